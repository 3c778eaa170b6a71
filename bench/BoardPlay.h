// Generated boards and a player for the benchmarks: the player taps, every other
// frame, a free screw whose colour an open box still needs (or, with room to spare,
// one for the holding slots), so the board it plays stays busy and is never lost.
// Each benchmark checks the board with these views and refuses a scene that is not
// what its name says.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Timing.h"
#include "board/BoxData.h"
#include "board/GameCtrl.h"
#include "board/ScrewData.h"
#include "content/level/LevelLayout.h"
#include "content/play/GameSession.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "state/GlobalManager.h"

namespace bench {

// Layers of up to ten upright strips with three holes each, the top three shown,
// laid out as an authored level must be (docs/levels.md): planes of one layer
// apart, holes well inside their plane and apart, and a screw either clearly
// covered by a higher plane or clearly free. Planes of one layer that overlap
// push each other every frame and never come to rest, which no shipped level
// does; a board that breaks a layout rule is refused.
inline std::string WriteBoard(const std::filesystem::path& folder, int screws, int colours) {
    nlohmann::json level{{"colorNum", colours}, {"firstProgress", 0}, {"firstColorNum", 0}, {"prepared", true}};
    level["groups"] = nlohmann::json::array();
    const int plates = screws / 3;
    for (int g = 0; g * 10 < plates; ++g) {
        nlohmann::json planes = nlohmann::json::array();
        for (int p = 0; p < 10 && g * 10 + p < plates; ++p) {
            const float x = -3.0f + 1.5f * float(p % 5) + (g % 2 ? 0.2f : 0);
            const float y = 1.3f - 3.1f * float(p / 5) - 0.2f * float(g % 3);
            planes.push_back({{"name", "Plane" + std::to_string(g * 10 + p)},
                              {"position", {x, y}},
                              {"rotation", 10 * (p % 3 - 1)},
                              {"outline", {{-0.45, -1.3}, {0.45, -1.3}, {0.45, 1.3}, {-0.45, 1.3}}},
                              {"holes", {{{"position", {0, -0.85}}}, {{"position", {0, 0}}}, {{"position", {0, 0.85}}}}}});
        }
        level["groups"].push_back({{"name", "Group" + std::to_string(g)}, {"planes", planes}});
    }
    const auto path = folder / ("board-" + std::to_string(screws) + ".json");
    std::ofstream(path) << level.dump();
    const auto problems = content::LayoutProblems(content::ParseLevel(level.dump(), path.string()));
    if (!problems.empty()) throw std::logic_error("the generated board breaks a layout rule: " + problems.front());
    return path.string();
}

// A scratch folder for the player record and the generated boards, gone at exit.
struct Scratch {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("screwpuzzle-bench-" + std::to_string(getpid()));
    Scratch() {
        std::filesystem::create_directories(folder);
        engine::Log::SetStderr(std::getenv("SCREWPUZZLE_BENCH_LOG") != nullptr);  // to see why a board was refused
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    static Scratch& Shared() {
        static Scratch s;
        return s;
    }
};

// A session playing one level (a shipped one by number, or a file as level 2).
inline std::unique_ptr<content::GameSession> Session(int level, const std::string& file = {}) {
    game::GlobalManager::ResetForTests();
    auto session = std::make_unique<content::GameSession>(
        content::SessionOptions{level, file, 5, Scratch::Shared().folder.string(), {}});
    session->StartPlay();
    return session;
}

class BoardPlayer {
public:
    explicit BoardPlayer(content::GameSession& s) : session(s), world(s.World()) {
        ctrl = world.FindComponent<board::GameCtrl>();
        ctrlObject = ctrl ? ctrl->Object().Ref() : engine::ObjRef();
    }

    // The board this player started on is still there: the game has not reloaded it.
    bool SameBoard() const { return ctrl && ctrlObject && world.FindComponent<board::GameCtrl>() == ctrl; }
    bool Lost() const { return SameBoard() && int(ctrl->outScrewList.size()) >= ctrl->maxOutPointNum && ctrl->maxOutPointNum > 0; }
    bool Won() const { return SameBoard() && ctrl->IsWon(); }
    board::GameCtrl& Ctrl() const { return *ctrl; }

    int InFlight() const {
        int n = 0;
        for (auto& ref : ctrl->AllScrews())
            if (auto* s = ref.Get())
                if (auto* d = s->GetComponent<board::ScrewData>(); d && (d->startAction || d->isMove)) ++n;
        return n;
    }

    // Opens every box position, as the extra-box item does, so that more screws can fly at once.
    void OpenAllBoxes() {
        while (ctrl->limitBoxNum < ctrl->maxBoxNum && ctrl->UnlockBox(ctrl->limitBoxNum, false)) {
        }
    }

    // Queues a press on a useful free screw if the last press has been seen; true if it did.
    bool Tap() {
        const auto frame = world.GetTime().frameCount;
        if (frame < lastPress + 2) return false;
        engine::SceneObject* screw = Choose();
        if (!screw) return false;
        world.GetInput().QueuePress(world.MainCamera()->WorldToScreen(screw->Position()));
        lastPress = frame;
        ++taps;
        return true;
    }

    // Steps, tapping, until at least `flying` screws are in flight; false if the board
    // cannot get there within `frames` (won, lost, or nothing left to tap).
    bool FillFlights(int flying, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!SameBoard() || Lost() || Won()) return false;
            if (InFlight() >= flying) return true;
            Tap();
            world.Step();
        }
        return SameBoard() && !Lost() && InFlight() >= flying;
    }

    int Taps() const { return taps; }

private:
    engine::SceneObject* Choose() const {
        engine::SceneObject* spare = nullptr;
        std::vector<board::BoxData*> boxes;
        for (auto* box : ctrl->LiveBoxes())
            if (auto* b = box->GetComponent<board::BoxData>(); b && !b->Closing() && b->nowScrewNum < 3) boxes.push_back(b);
        for (auto& ref : ctrl->AllScrews()) {
            engine::SceneObject* s = ref.Get();
            if (!s || !ctrl->WouldAcceptTap(*s)) continue;
            const auto colour = s->GetComponent<board::ScrewData>()->NowColor;
            if (std::any_of(boxes.begin(), boxes.end(), [&](auto* b) { return b->NowColor == colour; })) return s;
            if (!spare) spare = s;
        }
        // Two holding slots stay free: a full row loses the level.
        return int(ctrl->outScrewList.size()) + 2 < ctrl->maxOutPointNum ? spare : nullptr;
    }

    content::GameSession& session;
    engine::World& world;
    board::GameCtrl* ctrl = nullptr;
    engine::ObjRef ctrlObject;
    uint64_t lastPress = 0;
    int taps = 0;
};

}  // namespace bench
