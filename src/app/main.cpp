// screwpuzzle: the game in a window, or `screwpuzzle play --headless …` for scripted play.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/play/ScriptedPlay.h"
#include "engine/io/PersistentData.h"
#include "engine/net/PlatformWebRequests.h"
#include "engine/platform/PlatformServices.h"

int RunWindowGame(const app::Arguments& args);
// Scripted play's screenshots; each throws naming the file and the cause.
content::ScreenshotWriter MakeScreenshotWriter();

namespace {
int RunPlay(const app::Arguments& args) {
    content::PlayOptions options;
    options.session = {args.level, args.levelFile, args.seed, args.dataDir, {}, app::FirstScene(args)};
    options.screenshot = args.screenshot;
    options.writeScreenshot = MakeScreenshotWriter();
    if (args.script.empty() || args.script == "-") return content::RunScriptedPlay(options, std::cin, std::cout, std::cerr);
    std::ifstream file(args.script);
    if (!file) {
        std::cerr << "cannot open script \"" << args.script << "\"\n";
        return 2;
    }
    return content::RunScriptedPlay(options, file, std::cout, std::cerr);
}
}  // namespace

int main(int argc, char** argv) {
    engine::net::UsePlatformWebRequests();
    engine::platform::UsePlatformServices();
    app::Arguments args;
    try {
        args = app::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::cerr << "screwpuzzle: " << e.what() << "\n\n" << app::Usage();
        return 2;
    }
    if (args.help) {
        std::cout << app::Usage();
        return 0;
    }
    // The player's record is the player's: a tester's run on a chosen level or a
    // script reads it but changes nothing in it, unless it names a folder of its own.
    // An empty SCREWPUZZLE_DATA_DIR names no folder: the platform then uses the player's own.
    const char* namedFolder = std::getenv("SCREWPUZZLE_DATA_DIR");
    if (app::PlaysOutsideTheRecord(args) && args.dataDir.empty() && (!namedFolder || !*namedFolder))
        engine::PersistentData::ReadOnly("a chosen level or scripted play saves nothing in the player's own folder "
                                         "(--data-dir names one that keeps what it plays)");
    if (args.play && args.headless) return RunPlay(args);
    return RunWindowGame(args);
}
