#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PlayHarness.h"

namespace {

// A simple player over the shipped levels: it taps a random free screw (an
// iced one when nothing else can be taken), now and then presses an item or an
// unlock button, and after every frame checks what must hold on any board.
// The short form runs in every test run; SCREW_LONG_TESTS=1 plays every
// shipped level on five seeds.

bool LongRun() {
    const char* longRun = std::getenv("SCREW_LONG_TESTS");
    return longRun && std::string(longRun) == "1";
}

struct SoakCase {
    int level;
    uint64_t seed;
};

std::vector<SoakCase> SoakCases() {
    std::vector<SoakCase> cases;
    if (LongRun()) {
        for (int level = 1; level <= 100; ++level)
            for (uint64_t seed = 1; seed <= 5; ++seed) cases.push_back({level, seed});
    } else {
        // The guide level, the iced endings once seen stuck (10 and 85), and a spread of sizes.
        for (int level : {1, 10, 33, 85, 100})
            for (uint64_t seed : {5, 8}) cases.push_back({level, seed});
    }
    return cases;
}

std::string LevelFile(int level) { return std::string(SCREW_TEST_DIR) + "/../data/levels/" + std::to_string(level) + ".json"; }

// Everything that must hold between any two frames; the text says what broke.
std::string BrokenInvariant(const json& state) {
    static const std::set<std::string> places = {"plane", "flying", "box", "outpoint", "backup", "removed"};
    const json& screws = state["screws"];
    std::map<std::string, int> at;
    for (size_t i = 0; i < screws.size(); ++i) {
        const json& screw = screws[i];
        if (screw["id"] != int(i)) return "screw " + std::to_string(i) + " has id " + screw["id"].dump();
        const std::string where = screw["where"];
        if (!places.count(where)) return "screw " + std::to_string(i) + " is nowhere known: " + where;
        ++at[where];
        if (screw["ice"].get<int>() > 0 && where != "plane") return "iced screw " + std::to_string(i) + " is " + where;
    }
    int held = 0;
    std::set<int> seen;
    for (const json& slot : state["outPoints"]) {
        if (slot.is_null()) continue;
        ++held;
        const int id = slot;
        if (!seen.insert(id).second) return "screw " + std::to_string(id) + " holds two out points";
        const json& where = screws[size_t(id)]["where"];  // there, or on its way
        if (where != "outpoint" && where != "flying") return "out point screw " + std::to_string(id) + " is " + where.dump();
    }
    if (state["outPoints"].size() > size_t(state["maxOutPointNum"].get<int>()) || state["outPoints"].size() > 7)
        return "more out points than the row holds: " + state["outPoints"].dump();
    if (held < at["outpoint"]) return "out points hold " + std::to_string(held) + ", screws say " + std::to_string(at["outpoint"]);
    int claimed = 0;
    for (const json& box : state["boxes"]) {
        if (box["claimed"].get<int>() > 3 || box["arrived"] > box["claimed"])
            return "a box claims more than its three slots: " + box.dump();
        claimed += box["claimed"].get<int>();
    }
    if (at["box"] > claimed) return std::to_string(at["box"]) + " screws in boxes that claim " + std::to_string(claimed);
    for (const json& id : state["backup"]) {
        const json& where = screws[id.get<size_t>()]["where"];  // there, or on its way
        if (where != "backup" && where != "flying") return "backup screw " + id.dump() + " is " + where.dump();
    }
    if (state["backup"].size() < size_t(at["backup"])) return "screws in the backup group that its list lacks";
    return {};
}

// Something a player can still do: take a free screw or thaw an iced one.
bool CanTakeATap(const json& state) {
    for (const json& screw : state["screws"])
        if (screw["where"] == "plane" && (screw["free"].get<bool>() || screw["ice"].get<int>() > 0)) return true;
    return false;
}

// A refused item shows a message over the board; a player reads it and closes it before tapping on.
bool MessageShown(const json& state) {
    for (const json& window : state["windows"])
        if (window == "Win_Massage") return true;
    return false;
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, EveryFrameKeepsTheBoardWholeAndTheLevelEnds) {
    const SoakCase c = GetParam();
    BoardRun run(LevelFile(c.level), c.level, c.seed);
    std::mt19937 random(unsigned(c.seed * 1000 + unsigned(c.level)));
    const int maxSteps = 2000;
    json state = run.State();
    int step = 0;
    for (; step < maxSteps && !state["won"].get<bool>() && !state["lost"].get<bool>(); ++step) {
        std::vector<int> free, iced;
        for (const json& screw : state["screws"])
            if (screw["where"] == "plane") {
                if (screw["free"].get<bool>()) free.push_back(screw["id"]);
                else if (screw["ice"].get<int>() > 0) iced.push_back(screw["id"]);
            }
        std::vector<std::string> presses;
        if (state.contains("hud"))
            for (auto& [path, point] : state["hud"]["buttons"].items())
                if (path.find("Item_") != std::string::npos || path.find("UnlockBox") != std::string::npos)
                    presses.push_back(path);
        if (MessageShown(state)) {
            run.Do("press Canvas/Win_Massage/Window/Button_Close");
        } else if (state["choosePlane"].get<bool>()) {
            const json& planes = state["planes"];
            const json& plane = planes[random() % planes.size()];
            run.Do("tapat " + plane["x"].dump() + " " + plane["y"].dump());
        } else if (!presses.empty() && random() % 20 == 0) {
            run.Do("press " + presses[random() % presses.size()]);
        } else if (!free.empty()) {
            run.Do("tap " + std::to_string(free[random() % free.size()]));
        } else if (!iced.empty()) {
            run.Do("tap " + std::to_string(iced[random() % iced.size()]));
        }
        for (int frame = 0; frame < 4; ++frame) {
            run.Do("frames 1");
            state = run.State();
            const std::string broken = BrokenInvariant(state);
            ASSERT_EQ(broken, "") << "level " << c.level << " seed " << c.seed << " step " << step;
        }
        if (free.empty() && iced.empty()) {
            run.Do("settle");
            state = run.State();
            ASSERT_TRUE(state["won"].get<bool>() || state["lost"].get<bool>() || CanTakeATap(state))
                << "level " << c.level << " seed " << c.seed << ": neither ended nor takes a tap\n" << state.dump();
        }
    }
    EXPECT_LT(step, maxSteps) << "level " << c.level << " seed " << c.seed << " did not end";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Soak, ::testing::ValuesIn(SoakCases()),
                         [](const auto& row) {
                             return "Level" + std::to_string(row.param.level) + "Seed" + std::to_string(row.param.seed);
                         });

}  // namespace
