#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/ColorState.h"

namespace content {
class ScriptedPlayer;
}
namespace board {
class GameCtrl;
}

namespace levels {

// One seeded run of a level through the headless game, the same session and
// commands as scripted play.
struct RunSpec {
    std::string levelFile;  // a prepared level file
    int level = 2;          // the number it is played as; level 1 runs the guide
    uint64_t seed = 1;
    std::string dataDir;    // a scratch folder for the run's player record
};

// A screw the player could tap now, with what a player sees of it.
struct Choice {
    int id = 0;
    board::ColorState color{};
    bool iced = false;       // free but iced: a tap only thaws
    bool fitsBox = false;    // a live box of its colour has a free slot
    bool closesBox = false;  // it would be that box's third screw
    float frees = 0;         // screws it would free: 1 for each screw only its plane blocks, shared by that plane's pins
    int pairsWaiting = 0;    // screws of its colour already waiting in the out points
    int boxDraw = 0;         // screws of its colour among those a new box's colour is drawn from, when no box has it
    const void* plane = nullptr;  // the plane it pins: screws of one colour on one plane are alike
};

// The play scene of one run, tapped one screw at a time. Every tap is followed
// by a settle, and both go into the script, so the script replays the run.
class LiveBoard {
public:
    explicit LiveBoard(const RunSpec& spec);
    ~LiveBoard();
    LiveBoard(const LiveBoard&) = delete;
    LiveBoard& operator=(const LiveBoard&) = delete;

    void Tap(int id);
    bool Won() const;
    bool Lost() const;  // every out point assigned
    // Free screws on shown layers; iced ones only when no other is free.
    std::vector<Choice> Choices() const;
    int OutPointsInUse() const;
    // Layers of ice left on the board: a tap on an iced screw that lowers it is progress.
    int IceLeft() const;
    // The position as the rules see it: the screws still on the board with their
    // ice, what waits in the out points and what the live boxes hold. Two tap
    // orders that reach one position play on alike but for the planes' swing
    // and the draw of later boxes: near enough for the solver to search it once.
    uint64_t PositionKey() const;
    int MostOutPointsUsed() const { return mostOutPoints; }
    int Taps() const { return taps; }
    // A run far longer than its screws need is given up.
    int TapLimit() const;
    uint64_t Frames() const;
    const std::vector<std::string>& Script() const { return script; }

private:
    board::GameCtrl& Ctrl() const;
    void Run(const std::string& line);

    std::unique_ptr<content::ScriptedPlayer> player;
    std::vector<std::string> script;
    int taps = 0;
    int mostOutPoints = 0;
};

// The script header that names the run, then the commands.
std::string ScriptText(const RunSpec& spec, const std::vector<std::string>& commands);
// The seed written in a script's header; none when it has no such line.
bool ReadScriptSeed(const std::string& text, uint64_t& seed);

// A private folder for the player records of auto-played runs, removed with it,
// so no run touches a player's own record.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};
}  // namespace levels
