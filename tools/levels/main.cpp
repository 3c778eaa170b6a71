// screwpuzzle-levels: prepares authored level files for play and checks them.
//   screwpuzzle-levels prepare FILE...   checks, builds the level tree, runs the preparation, rewrites FILE
//   screwpuzzle-levels check FILE...     checks and builds without writing
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "board/PlaneManager.h"
#include "content/level/LevelData.h"
#include "content/scene/GameContent.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace {
int Usage() {
    std::cerr << "usage: screwpuzzle-levels prepare|check FILE...\n";
    return 2;
}

// Builds the tree and steps it once, so outlines the physics cannot split are caught here.
void BuildAndStep(const content::LevelData& level) {
    engine::World world;
    content::LevelLibrary unused("");
    content::RegisterGameContent(world, unused);
    content::BuildLevel(world, level);
    world.Step();
}

bool Process(const std::string& path, bool write) {
    try {
        content::LevelData level = content::LoadLevelFile(path);
        BuildAndStep(level);
        if (write) {
            level.prepared = true;
            std::ofstream(path) << content::SerializeLevel(level);
        }
        std::cout << path << ": " << content::HoleCount(level) << " holes, " << level.groups.size() << " groups"
                  << (write ? ", prepared" : ", ok") << "\n";
        return true;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return false;
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command != "prepare" && command != "check") return Usage();
    engine::Log::SetStderr(false);
    bool ok = true;
    for (int i = 2; i < argc; ++i) ok = Process(argv[i], command == "prepare") && ok;
    return ok ? 0 : 1;
}
