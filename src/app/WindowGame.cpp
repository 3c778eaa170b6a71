// Until the window back-end lands, the game runs its play scene headless and
// reports what it shows.
#include <iostream>

#include "app/CommandLine.h"
#include "content/play/BoardState.h"
#include "content/play/GameSession.h"

bool WriteScreenshot(engine::World&, const std::string&) { return false; }

int RunWindowGame(const app::Arguments& args) {
    content::GameSession session({args.level, args.levelFile, args.seed, args.dataDir, {}});
    session.StartPlay();
    session.World().RunSeconds(1);
    std::cout << content::BoardStateJson(session.World()).dump(2) << std::endl;
    return 0;
}
