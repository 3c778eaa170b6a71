// The game in a desktop window, and the pictures of headless runs.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SoundLibrary.h"
#include "content/play/MenuState.h"
#include "content/play/GameSession.h"
#include "content/play/ScriptedPlay.h"
#include "engine/io/Application.h"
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

constexpr const char* kLogFile = "screwpuzzle.log";

// The command line's folder, else the platform storage's.
void ChooseDataFolder(const app::Arguments& args) {
    if (!args.dataDir.empty()) engine::PersistentData::Set(args.dataDir);
}

// Every log line goes to "screwpuzzle.log" in the data folder (the previous
// run's is kept as "screwpuzzle.log.1"); the terminal shows only warnings
// unless asked for all. A second game on a held folder keeps the terminal, so
// that it does not write into the first one's log.
std::filesystem::path SendLogToDataFolder(bool verbose) {
    if (!engine::PersistentData::CanSave()) return {};
    const auto path = engine::PersistentData::Get() / kLogFile;
    std::error_code ignored;
    std::filesystem::rename(path, path.string() + ".1", ignored);
    engine::Log::SetFile(path.string());
    engine::Log::SetStderrWarningsOnly(!verbose);
    return path;
}

// While it lives, what libraries print on standard error themselves (the
// sound drivers' probing, mostly) goes to the log file instead.
class LibraryNoiseToLog {
public:
    explicit LibraryNoiseToLog(const std::filesystem::path& log) {
        if (log.empty()) return;
        const int file = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (file < 0) return;
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        if (saved >= 0) ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~LibraryNoiseToLog() {
        if (saved < 0) return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    LibraryNoiseToLog(const LibraryNoiseToLog&) = delete;
    LibraryNoiseToLog& operator=(const LibraryNoiseToLog&) = delete;

private:
    int saved = -1;
};

// Writes the board state for tests and tools. A file that cannot be written
// (a missing folder, a full disk) is reported once; the game goes on.
class StateWriter {
public:
    explicit StateWriter(std::string file) : path(std::move(file)) {}
    void Write(engine::World& world) {
        if (path.empty()) return;
        const std::string failure = engine::WriteFileAtomically(path, content::SceneStateJson(world).dump() + "\n");
        if (failure.empty()) {
            reported = false;
        } else if (!reported) {
            engine::Log::Warn(fmt::format("--state-file: {}", failure));
            reported = true;
        }
    }

private:
    std::string path;
    bool reported = false;
};

engine::sdl::WindowConfig PlacedOnTheDisplay(engine::sdl::WindowConfig config) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return config;
    const SDL_Rect placed = engine::sdl::PortraitPlacement(usable, config.height);
    config.x = placed.x;
    config.y = placed.y;
    config.width = placed.w;
    config.height = placed.h;
    return config;
}
}  // namespace

content::ScreenshotWriter MakeScreenshotWriter() {
    // The writer lives in the scripted player beside the session whose levels it is
    // handed, so its pictures, made once, draw that session's levels.
    return [art = std::shared_ptr<content::ArtLibrary>()](engine::World& world, const content::LevelLibrary& levels,
                                                          const std::string& path) mutable {
        if (!art) art = Art(&levels);
        engine::sdl::OffscreenRenderer picture(kShotWidth, kShotHeight, {art});
        picture.Render(world);
        picture.WritePng(path);
    };
}

int RunWindowGame(const app::Arguments& args) {
    ChooseDataFolder(args);
    const auto logFile = SendLogToDataFolder(args.verbose);
    std::optional<LibraryNoiseToLog> noise(std::in_place, logFile);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        noise.reset();
        std::cerr << "screwpuzzle: cannot open a window: " << SDL_GetError() << "\n"
                  << "Run it on a desktop, or use: screwpuzzle play --headless\n";
        return 1;
    }
    int exitCode = 0;
    {
        const std::string firstScene = app::FirstScene(args);
        content::GameSession session({args.level, args.levelFile, args.seed, {}, {}, firstScene});
        engine::World& world = session.World();
        engine::sdl::Window window(PlacedOnTheDisplay({.services = {Art(&session.Levels())}}));
        window.Attach(world);
        engine::sdl::AudioMixer mixer(std::make_shared<content::SoundLibrary>());
        noise.reset();
        session.StartPlay();
        // A level started at once skips the start-up, which asks for the time; the
        // day and week roll-over still follow the time service from the first frame on.
        if (auto* canvas = world.Find("Canvas"); canvas && firstScene == "GameScene")
            canvas->AddComponent<game::GetCurrTime>().GetNowTime("login");
        engine::Application::SetOpenURLBackend([](const std::string& url) { SDL_OpenURL(url.c_str()); });

        StateWriter state(args.stateFile);
        uint64_t frames = 0;
        engine::sdl::RunWindowLoop(world, window, [&] {
            mixer.Update(world);
            // Until the main menu exists, going back from the play screen leaves the game.
            if (world.GetInput().BackPressed() || engine::Application::QuitRequested()) window.RequestQuit();
            if (++frames % 10 == 0) state.Write(world);
        });
        state.Write(world);
        if (!args.screenshot.empty()) {
            try {
                MakeScreenshotWriter()(world, session.Levels(), args.screenshot);
            } catch (const std::exception& e) {
                engine::Log::Warn(e.what());
                exitCode = 1;
            }
        }
    }
    SDL_Quit();
    return exitCode;
}
