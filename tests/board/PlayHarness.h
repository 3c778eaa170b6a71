#pragma once
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/play/ScriptedPlay.h"
#include "state/GlobalManager.h"

// Runs scripted play in-process on a fixture level with a fresh data folder.
struct PlayRun {
    int exitCode = 0;
    std::vector<nlohmann::json> states;
    std::vector<std::string> lines;  // everything printed, in order
    std::string errors;

    bool Logged(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

inline std::string Fixture(const std::string& name) { return std::string(SCREW_TEST_DIR) + "/board/fixtures/" + name; }

inline PlayRun Play(const std::string& script, const std::string& levelFile, int level = 2, uint64_t seed = 7) {
    game::GlobalManager::ResetForTests();
    static int runs = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("screwpuzzle-play-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    content::PlayOptions options;
    options.level = level;
    options.levelFile = levelFile;
    options.seed = seed;
    options.dataDir = dir.string();
    std::istringstream in(script);
    std::ostringstream out, err;
    PlayRun run;
    run.exitCode = content::RunScriptedPlay(options, in, out, err);
    run.errors = err.str();
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) {
        run.lines.push_back(line);
        if (line.starts_with("{")) run.states.push_back(nlohmann::json::parse(line));
    }
    std::filesystem::remove_all(dir);
    return run;
}
