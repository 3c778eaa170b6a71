#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "board/PlayHarness.h"
#include "content/play/ScriptedPlay.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "state/GlobalManager.h"
#include "state/LocalDateTime.h"

namespace menutest {

// 2026-03-10 12:00 UTC, a Tuesday.
inline constexpr int64_t kTuesdayNoonMs = 1773144000000;
inline constexpr int64_t kDayMs = 24 * 3600 * 1000;

// The main menu run through scripted play, on a record prepared by `setup` and
// saved before the menu starts, with the device clock under the test's control.
// No time service answers, so the stored record is what the menu shows.
class MenuRun {
public:
    explicit MenuRun(const std::function<void(game::GlobalManager&)>& setup = {}) {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ::setenv("SCREWPUZZLE_TIME_URL", "https://127.0.0.1:9", 1);
        engine::Log::SetStderr(false);
        engine::Application::ResetForTests();
        game::GlobalManager::ResetForTests();
        auto& g = game::GlobalManager::Instance();
        g.SetDeviceClockForTests([this] { return clockMs; });
        engine::PersistentData::Set(data.path.string());
        // Rewarded adverts count as watched at once, so a paid spin starts within its frame.
        std::ofstream(data.path / "adverts.json") << R"({"desktop": {"advert_seconds": 0}})";
        g.InitWeeklyTasks();
        if (setup) setup(g);
        g.Save();
        options.session.seed = 11;
        options.session.dataDir = data.path.string();
        options.session.scene = "MainScene";
        player = std::make_unique<content::ScriptedPlayer>(options, out);
        Do("frames 1");  // the menu's start sequence
    }
    ~MenuRun() {
        player.reset();
        game::GlobalManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::Log::SetStderr(true);
    }

    void Do(const std::string& commands) {
        std::istringstream lines(commands);
        for (std::string line; std::getline(lines, line);) player->Execute(line);
    }
    void Press(const std::string& path) { Do("press " + path); }
    json State() {
        out.str("");
        player->Execute("state");
        return json::parse(out.str());
    }
    // The open windows, leaving out the warning that the absent time service causes.
    json Windows() {
        json open = json::array();
        const json state = State();
        for (const auto& name : state["windows"])
            if (name != "Warning_Massage") open.push_back(name);
        return open;
    }
    engine::World& World() { return player->World(); }
    engine::SceneObject& Menu() { return World().Find("Canvas")->Require("MainUI"); }
    engine::SceneObject& Part(const std::string& path) { return Menu().Require(path); }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Part(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // Button clicks still sounding: each plays one "Prefab/Sound/Button" for two seconds.
    int Clicks() {
        int clicks = 0;
        for (auto* o : World().TopLevelObjects())
            if (o->Name() == "SoundButton" && !o->IsDestroyed()) ++clicks;
        return clicks;
    }
    std::string SaveFile() const { return (data.path / "GameData").string(); }
    game::GlobalManager& Global() { return game::GlobalManager::Instance(); }

    int64_t clockMs = kTuesdayNoonMs;

private:
    TempFolder data;
    content::PlayOptions options;
    std::ostringstream out;
    std::unique_ptr<content::ScriptedPlayer> player;
};

}  // namespace menutest
