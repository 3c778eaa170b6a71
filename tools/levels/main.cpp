// screwpuzzle-levels: prepares authored level files for play and checks them.
//   screwpuzzle-levels prepare FILE...   checks, builds the level tree, runs the preparation, rewrites FILE
//   screwpuzzle-levels check FILE...     checks and builds without writing
//   screwpuzzle-levels preview FILE PNG  draws every layer of the level, fully shown
#include <iostream>
#include <string>
#include <vector>

#include "board/PlaneManager.h"
#include "content/level/LevelData.h"
#include "content/level/LevelLayout.h"
#include "content/scene/GameContent.h"
#include "content/art/ArtLibrary.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace {
int Usage() {
    std::cerr << "usage: screwpuzzle-levels prepare|check FILE...\n"
                 "       screwpuzzle-levels preview FILE PNG\n";
    return 2;
}

// The level as its designer wants to see it: every layer active and opaque.
int Preview(const std::string& path, const std::string& png) {
    try {
        const content::LevelData level = content::LoadLevelFile(path);
        engine::World world;
        content::LevelLibrary unused("");
        content::RegisterGameContent(world, unused);
        world.CreateObject("Camera").AddComponent<engine::Camera>();
        engine::SceneObject& root = content::BuildLevel(world, level);
        world.Step();
        root.GetComponent<board::PlaneManager>()->ShowAllPlane();
        engine::sdl::OffscreenRenderer picture(540, 960, {std::make_shared<content::ArtLibrary>()});
        picture.Render(world);
        picture.WritePng(png);
        std::cout << png << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

// Builds the tree and steps it once, so outlines the physics cannot split are caught here.
void BuildAndStep(const content::LevelData& level) {
    engine::World world;
    content::LevelLibrary unused("");
    content::RegisterGameContent(world, unused);
    content::BuildLevel(world, level);
    world.Step();
}

// The authoring rules the shipped levels keep: an author sees them, the file still loads.
void WarnAboutLayout(const std::string& path, const content::LevelData& level) {
    for (const std::string& problem : content::LayoutProblems(level))
        std::cerr << path << ": warning: " << problem << "\n";
}

bool Process(const std::string& path, bool write) {
    try {
        content::LevelData level = content::LoadLevelFile(path);
        BuildAndStep(level);
        WarnAboutLayout(path, level);
        if (write) {
            level.prepared = true;
            // A full disk or a crash leaves the authored file as it was, never a part of it.
            if (const std::string failure = engine::WriteFileAtomically(path, content::SerializeLevel(level));
                !failure.empty()) {
                std::cerr << path << ": not prepared: " << failure << "\n";
                return false;
            }
        }
        std::cout << path << ": " << content::HoleCount(level) << " holes, " << level.groups.size() << " groups"
                  << (write ? ", prepared" : ", ok") << "\n";
        return true;
    } catch (const content::LevelError& e) {  // names the file itself
        std::cerr << e.what() << "\n";
        return false;
    } catch (const std::exception& e) {
        std::cerr << path << ": " << e.what() << "\n";
        return false;
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "preview") {
        engine::Log::SetStderr(false);
        return argc == 4 ? Preview(argv[2], argv[3]) : Usage();
    }
    if (command != "prepare" && command != "check") return Usage();
    engine::Log::SetStderr(false);
    bool ok = true;
    for (int i = 2; i < argc; ++i) ok = Process(argv[i], command == "prepare") && ok;
    return ok ? 0 : 1;
}
