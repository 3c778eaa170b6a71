/*
 * Turns the command line into an Arguments struct and works out the first scene and whether the
 * run stays out of the player's record. ParseArguments walks the words once from left to right,
 * and a bad one throws UsageError with a message for the user. An option that is not given keeps
 * its default; for text that is an empty string, which FirstScene and PlaysOutsideTheRecord read
 * as not given.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
// The whole text must be a number that fits T. from_chars stops at the first foreign character, so
// "12x" leaves end short of the text's end, while an empty or out-of-range text sets error.
template <class T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(option + " expects a number, not \"" + text + "\"");
    return value;
}
}  // namespace

Arguments ParseArguments(const std::vector<std::string>& args) {
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the next word, so the loop does not read it again as an option. The word is
        // taken as it is, even when it starts with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        // Counts only as the first word; anywhere else it is an unknown option.
        if (arg == "play" && i == 0) a.play = true;
        else if (arg == "--headless") a.headless = true;
        else if (arg == "--help" || arg == "-h") a.help = true;
        else if (arg == "--verbose") a.verbose = true;
        else if (arg == "--level") {
            a.level = Number<int>(arg, value());
            if (*a.level < 1) throw UsageError("--level counts from 1");
        } else if (arg == "--level-file") a.levelFile = value();
        else if (arg == "--seed") a.seed = Number<uint64_t>(arg, value());
        else if (arg == "--data-dir") a.dataDir = value();
        else if (arg == "--script") a.script = value();
        else if (arg == "--screenshot") a.screenshot = value();
        else if (arg == "--state-file") a.stateFile = value();
        else if (arg == "--scene") a.scene = value();
        else throw UsageError("unknown option \"" + arg + "\"");
    }
    if (a.headless && !a.play) throw UsageError("--headless goes with the play command");
    return a;
}

std::string FirstScene(const Arguments& args) {
    if (!args.scene.empty()) return args.scene;
    return args.level || !args.levelFile.empty() || args.headless ? "GameScene" : "StartScene";
}

bool PlaysOutsideTheRecord(const Arguments& args) { return args.headless || args.level || !args.levelFile.empty(); }

std::string Usage() {
    return "usage: screwpuzzle [--level N] [--level-file PATH] [--data-dir DIR] [--seed S] [--state-file FILE]\n"
           "                   [--verbose] [--scene StartScene|GameScene|MainScene]\n"
           "       screwpuzzle play --headless [--level N | --level-file PATH] [--seed S]\n"
           "                        [--data-dir DIR] [--script FILE|-] [--screenshot FILE] [--scene NAME]\n"
           "The window game starts with the start-up scene, or with the level when one is named.\n"
           "The data folder can also be set with SCREWPUZZLE_DATA_DIR. The window game logs to\n"
           "screwpuzzle.log there and shows only warnings on the terminal, all lines with --verbose.\n"
           "A chosen level or scripted play reads the player's record but saves nothing in it;\n"
           "a folder named by --data-dir or SCREWPUZZLE_DATA_DIR keeps what it plays. The game's\n"
           "own data (levels, strings) is found by itself; SCREWPUZZLE_RESOURCES may name its\n"
           "folder, or an APK whose assets hold it.\n";
}

}  // namespace app
