#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace content {

struct PlayOptions {
    std::optional<int> level;           // the level to play this run; the record's otherwise
    std::string levelFile;              // a level file to play in place of data/levels
    std::optional<uint64_t> seed;       // the shared generator's seed; unseeded without it
    std::string dataDir;                // where the record lives; the default data folder if empty
    std::string levelsDir;              // data/levels of the source tree if empty
    std::string screenshot;             // a picture of the last frame
    // Draws the world's current frame to a picture file; the full game build installs it.
    std::function<bool(engine::World&, const std::string& path)> writeScreenshot;
};

// Drives the play scene headless from a script, one command a line (docs/scripted-play.md).
// Returns 0, or 2 after a bad command (the message names the line on `err`).
int RunScriptedPlay(const PlayOptions& options, std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace content
