// The game in a desktop window, and the pictures of headless runs.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/CommandLine.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SoundLibrary.h"
#include "content/play/BoardState.h"
#include "content/play/GameSession.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "engine/sdl/AudioMixer.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/Window.h"
#include "engine/sdl/WindowLoop.h"
#include "state/GetCurrTime.h"

namespace {
constexpr int kShotWidth = 540, kShotHeight = 960;

std::shared_ptr<content::ArtLibrary> Art(const content::LevelLibrary* levels) {
    return std::make_shared<content::ArtLibrary>([levels](int n) -> std::optional<content::LevelData> {
        if (!levels) return std::nullopt;
        try {
            return levels->Load(n);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    });
}

// The platform's per-user folder, unless the command line or the environment names one.
void ChooseDataFolder(const app::Arguments& args) {
    if (!args.dataDir.empty() || std::getenv("SCREWPUZZLE_DATA_DIR")) return;
    if (char* pref = SDL_GetPrefPath("", "screwpuzzle")) {
        engine::PersistentData::Set(pref);
        SDL_free(pref);
    }
}

void WriteState(engine::World& world, const std::string& path) {
    const std::string temporary = path + ".tmp";
    std::ofstream(temporary) << content::BoardStateJson(world).dump() << "\n";
    std::filesystem::rename(temporary, path);
}
}  // namespace

bool WriteScreenshot(engine::World& world, const std::string& path) {
    static auto art = Art(nullptr);
    engine::sdl::OffscreenRenderer picture(kShotWidth, kShotHeight, {art});
    picture.Render(world);
    try {
        picture.WritePng(path);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Write(e.what());
        return false;
    }
}

int RunWindowGame(const app::Arguments& args) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "screwpuzzle: cannot open a window: " << SDL_GetError() << "\n"
                  << "Run it on a desktop, or use: screwpuzzle play --headless\n";
        return 1;
    }
    ChooseDataFolder(args);
    int exitCode = 0;
    {
        content::GameSession session({args.level, args.levelFile, args.seed, args.dataDir, {}});
        engine::World& world = session.World();
        engine::sdl::Window window({.services = {Art(&session.Levels())}});
        window.Attach(world);
        engine::sdl::AudioMixer mixer(std::make_shared<content::SoundLibrary>());
        session.StartPlay();
        // The day and week roll-over follow the time service from the first frame on.
        if (auto* canvas = world.Find("Canvas")) canvas->AddComponent<game::GetCurrTime>().GetNowTime("login");

        uint64_t frames = 0;
        engine::sdl::RunWindowLoop(world, window, [&] {
            mixer.Update(world);
            // Until the main menu exists, going back from the play screen leaves the game.
            if (world.GetInput().BackPressed()) window.RequestQuit();
            if (!args.stateFile.empty() && ++frames % 10 == 0) WriteState(world, args.stateFile);
        });
        if (!args.stateFile.empty()) WriteState(world, args.stateFile);
        if (!args.screenshot.empty() && !WriteScreenshot(world, args.screenshot)) exitCode = 1;
    }
    SDL_Quit();
    return exitCode;
}
