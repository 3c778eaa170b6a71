#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>

#include "content/play/GameSession.h"

namespace engine {
class World;
}

namespace content {

// Draws a frame to a picture file, the level pictures those of `levels`.
using ScreenshotWriter = std::function<void(engine::World&, const LevelLibrary& levels, const std::string& path)>;

struct PlayOptions {
    SessionOptions session;             // level, level file, seed, data folder
    std::string screenshot;             // a picture of the last frame
    // Draws the world's current frame to a picture file, or throws naming the file
    // and the cause; the full game build installs it.
    ScreenshotWriter writeScreenshot;
};

// A bad script command: what was wrong with it.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run cannot go on through no fault of the script: the level cannot be
// played, a picture cannot be written. The message names the file and the cause.
class PlayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The play scene driven one command at a time (docs/scripted-play.md).
class ScriptedPlayer {
public:
    // Builds the play scene; throws PlayError when the level cannot be played.
    ScriptedPlayer(const PlayOptions& options, std::ostream& out);
    ~ScriptedPlayer();
    // Runs one script line; throws ScriptError for a bad command, PlayError for a failed screenshot.
    void Execute(const std::string& line);
    // Ends the run (the closing screenshot, if one was asked for).
    void Finish();
    engine::World& World();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

// Runs a whole script. Returns 0; 2 after a bad command (the message names the line on `err`);
// 1 when the level cannot be played or a screenshot cannot be written (the message names the file).
int RunScriptedPlay(const PlayOptions& options, std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace content
