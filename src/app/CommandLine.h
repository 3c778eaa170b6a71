#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Arguments {
    bool play = false;      // the `play` sub-command
    bool headless = false;
    bool help = false;
    bool verbose = false;   // the window game shows every log line on the terminal
    std::optional<int> level;
    std::string levelFile;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string script;
    std::string screenshot;
    std::string stateFile;  // the window game writes its state here, for tests and tools
    std::string scene;      // the first scene; empty: see FirstScene
};

// The scene a run starts in: the one named with --scene; else the play scene
// when a level is asked for or the run is headless; else the start-up scene.
std::string FirstScene(const Arguments& args);
// Whether the run is a tester's: a chosen level, a level file or scripted play.
bool PlaysOutsideTheRecord(const Arguments& args);

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Arguments ParseArguments(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
