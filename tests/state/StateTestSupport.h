#pragma once
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Localization.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "state/GlobalManager.h"

namespace statetest {

inline std::string ReadText(const std::filesystem::path& path) {
    return engine::ReadWholeFile(path).value_or("");
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The save's temporary files in a folder ("<name>.tmp-XXXXXX").
inline std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

using testsupport::TempFolder;

using testsupport::ScopedEnv;

// Puts the process in a time zone while it lives. localtime_r does not re-read
// TZ by itself, hence tzset.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        env.emplace("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        env.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> env;
};

// Each test gets its own data folder, a first-use GlobalManager, the game's
// English texts and a capture of the log (kept off standard error).
class StateTest : public ::testing::Test {
protected:
    StateTest() {
        engine::Log::SetStderr(false);
        engine::PersistentData::Set(folder.path);
        game::GlobalManager::ResetForTests();
        static const bool loaded =
            engine::Localization::LoadFile(std::string(SCREW_TEST_DIR) + "/../data/strings/UILocalization.json");
        EXPECT_TRUE(loaded);
        engine::Localization::SetLocale("English (en)");
    }
    ~StateTest() override {
        game::GlobalManager::ResetForTests();
        engine::Log::SetStderr(true);
    }

    static game::GlobalManager& Manager() { return game::GlobalManager::Instance(); }
    std::filesystem::path SaveFile() const { return folder.path / "GameData"; }
    std::string SavedText() const { return ReadText(SaveFile()); }

    TempFolder folder;
    engine::LogCapture log;
};

}  // namespace statetest
