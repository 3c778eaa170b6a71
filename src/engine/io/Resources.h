#pragma once
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// The folder of the data the game ships with (levels, string tables, settings),
// found at run time so that the built game can be moved, installed or packaged.
// The first of these that holds a "levels" folder is taken:
//   1. the folder the environment variable SCREWPUZZLE_RESOURCES names;
//   2. "data" beside the running program;
//   3. "../share/screwpuzzle/data" beside it (an installed game);
//   4. the build's own data folder: the source tree's on the desktop, so that
//      programs and tests run from the build tree, the preloaded files in a browser.
// The player's own files live elsewhere (PersistentData).
class Resources {
public:
    // Found on first use, then kept. When no candidate holds the data, the log
    // names every folder looked at and the build's folder is answered.
    static const std::filesystem::path& Root();
    // Tools and tests may point elsewhere.
    static void SetRoot(std::filesystem::path folder);

    // The candidates in order, for an environment value and the running program.
    static std::vector<std::filesystem::path> Candidates(const std::optional<std::filesystem::path>& environment,
                                                         const std::optional<std::filesystem::path>& program);
    // The first candidate holding the data, if any.
    static std::optional<std::filesystem::path> Choose(const std::vector<std::filesystem::path>& candidates);
};

}  // namespace engine
