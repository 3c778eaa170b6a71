#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/play/ScriptedPlay.h"
#include "engine/scene/World.h"
#include "state/GlobalManager.h"

using nlohmann::json;

inline std::string Fixture(const std::string& name) { return std::string(SCREW_TEST_DIR) + "/board/fixtures/" + name; }

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        static int count = 0;
        path = std::filesystem::temp_directory_path() /
               ("screwpuzzle-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

// The play scene of one level, driven through scripted play one command at a time.
class BoardRun {
public:
    explicit BoardRun(const std::string& levelFile, int level = 2, uint64_t seed = 7) {
        game::GlobalManager::ResetForTests();
        options.session.level = level;
        options.session.levelFile = levelFile;
        options.session.seed = seed;
        options.session.dataDir = data.path.string();
        // Rewarded adverts count as watched at once, so a press settles within its frame.
        std::ofstream(data.path / "adverts.json") << R"({"desktop": {"advert_seconds": 0}})";
        player = std::make_unique<content::ScriptedPlayer>(options, out);
    }

    void Do(const std::string& commands) {
        std::istringstream lines(commands);
        for (std::string line; std::getline(lines, line);) player->Execute(line);
    }
    json State() {
        Clear();
        player->Execute("state");
        return json::parse(out.str());
    }
    std::vector<std::string> Log() {
        Clear();
        player->Execute("log");
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string l; std::getline(printed, l);) lines.push_back(l);
        return lines;
    }
    bool Logged(const std::string& text) {
        for (auto& l : Log())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Taps the first free screw matching the filter; false when none is free.
    template <class F>
    bool TapFirstFree(F&& want) {
        const json state = State();
        for (auto& s : state["screws"])
            if (s["free"].get<bool>() && want(s)) {
                Do("tap " + std::to_string(s["id"].get<int>()));
                return true;
            }
        return false;
    }
    std::string DataFolder() const { return data.path.string(); }
    engine::World& World() { return player->World(); }

private:
    void Clear() {
        out.str("");
        out.clear();
    }
    TempFolder data;
    content::PlayOptions options;
    std::ostringstream out;
    std::unique_ptr<content::ScriptedPlayer> player;
};

// A level file written from a compact description, for fixtures that vary by test.
struct PlaneSpec {
    float x, y, width, height;
    std::vector<std::pair<float, float>> holes;  // plane-local
    std::vector<int> iced = {};                   // indices of iced holes
    float rotation = 0;
};

inline std::string WriteLevel(const TempFolder& folder, const std::vector<std::vector<PlaneSpec>>& groups,
                              int colorNum, float firstProgress = 0, int firstColorNum = 0) {
    json level{{"colorNum", colorNum}, {"firstProgress", firstProgress}, {"firstColorNum", firstColorNum},
               {"prepared", true}, {"groups", json::array()}};
    int planeCount = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        json planes = json::array();
        for (auto& p : groups[g]) {
            const float hw = p.width / 2, hh = p.height / 2;
            json holes = json::array();
            for (size_t i = 0; i < p.holes.size(); ++i)
                holes.push_back({{"position", {p.holes[i].first, p.holes[i].second}},
                                 {"isIceScrew", std::find(p.iced.begin(), p.iced.end(), int(i)) != p.iced.end()}});
            planes.push_back({{"name", "Plane" + std::to_string(planeCount++)},
                              {"position", {p.x, p.y}},
                              {"rotation", p.rotation},
                              {"outline", {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}},
                              {"holes", holes}});
        }
        level["groups"].push_back({{"name", "Group" + std::to_string(g)}, {"planes", planes}});
    }
    const std::string path = folder.File("level-" + std::to_string(std::hash<std::string>{}(level.dump())) + ".json");
    std::ofstream(path) << level.dump(2);
    return path;
}

// A row of holes along a bar, centred.
inline std::vector<std::pair<float, float>> Row(int count, float spacing = 0.8f) {
    std::vector<std::pair<float, float>> holes;
    for (int i = 0; i < count; ++i) holes.push_back({spacing * (float(i) - float(count - 1) / 2), 0});
    return holes;
}

// Groups of side-by-side planes that cover nothing: every screw of a shown layer is free.
inline std::vector<std::vector<PlaneSpec>> SideBySide(int groups, int planesPerGroup, int holesPerPlane) {
    std::vector<std::vector<PlaneSpec>> out;
    for (int g = 0; g < groups; ++g) {
        std::vector<PlaneSpec> planes;
        for (int p = 0; p < planesPerGroup; ++p) {
            const float x = 2.7f * (float(p) - float(planesPerGroup - 1) / 2);
            const float y = 2.5f - 1.3f * float(g);
            planes.push_back({x, y, 0.8f * float(holesPerPlane) + 0.2f, 0.9f, Row(holesPerPlane)});
        }
        out.push_back(planes);
    }
    return out;
}

// One layer of planes two to a row, from the top of the board down; screws in plane order.
inline std::vector<PlaneSpec> OneLayer(int planes, int holesPerPlane) {
    std::vector<PlaneSpec> out;
    for (int p = 0; p < planes; ++p)
        out.push_back({p % 2 ? 1.35f : -1.35f, 2.5f - 1.3f * float(p / 2), 0.8f * float(holesPerPlane) + 0.2f, 0.9f,
                       Row(holesPerPlane)});
    return out;
}

inline int Count(const json& screws, const std::string& where) {
    int n = 0;
    for (auto& s : screws) n += s["where"] == where;
    return n;
}

// Taps free screws whose colour has no box until `count` wait in the out points.
inline void FillOutPoints(BoardRun& run, int count) {
    for (int i = 0; i < count; ++i) {
        const json state = run.State();
        std::vector<std::string> boxed;
        for (auto& b : state["boxes"]) boxed.push_back(b["color"]);
        ASSERT_TRUE(run.TapFirstFree([&](const json& s) {
            return std::find(boxed.begin(), boxed.end(), s["color"].get<std::string>()) == boxed.end();
        })) << "no screw without a box is free";
        run.Do("settle");
    }
}
