// A returning player's start, measured from outside the game process: from
// starting the window game to its first presented frame of "GameScene" (seen as
// the play screen's blue buttons in the window's pixels on the X server), through
// the start-up scene with the desktop store log-in and the bundled time service on
// loopback (the start-up's own half-second share included). Run it on an X
// display, for example under xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SpawnQuiet.h"
#include "timeserver/TimeServer.h"
// After the time service: Xlib's macros (Success, None, …) clash with httplib's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("screwpuzzle-startup-bench-" + std::to_string(getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path / "data");
    }
    ~Folder() { fs::remove_all(path); }
};

// The game's scripted play on pipes: the script goes in whole, the printed lines come out.
struct Played {
    std::vector<std::string> lines;  // what it printed, in order
    std::vector<double> seconds;     // when each line arrived, from the start of the program
    std::string error;
};

Played Play(const fs::path& data, const std::string& script) {
    Played played;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        played.error = "no pipes";
        return played;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], 0);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&files, fd);
    std::vector<std::string> args = {SCREW_GAME, "play", "--headless", "--scene", "StartScene",
                                     "--data-dir", data.string(), "--script", "-"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t game = 0;
    const bool started = posix_spawn(&game, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    close(in[0]);
    close(out[1]);
    if (started) {
        if (write(in[1], script.data(), script.size()) != ssize_t(script.size())) played.error = "the script was not taken";
    } else {
        played.error = "the game could not be started";
    }
    close(in[1]);
    FILE* printed = fdopen(out[0], "r");
    char* line = nullptr;
    size_t capacity = 0;
    for (ssize_t n; (n = getline(&line, &capacity, printed)) > 0;) {
        played.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        played.lines.emplace_back(line, size_t(n) - (line[n - 1] == '\n' ? 1 : 0));
    }
    free(line);
    fclose(printed);
    int status = 0;
    if (started && (waitpid(game, &status, 0) != game || !WIFEXITED(status) || WEXITSTATUS(status) != 0) &&
        played.error.empty())
        played.error = "the game failed (status " + std::to_string(status) + ")";
    return played;
}

// A window that goes away between the listing and the look at its pixels is no fault.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

struct Shown {
    bool anyFrame = false;   // the window's centre is no longer black
    bool playScreen = false;  // the play screen's top-left button is blue; nothing of the start-up screen is
};

unsigned long PixelAt(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

Shown WhatIsShown(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Shown shown;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return shown;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable || a.width < 200) continue;
        shown.anyFrame = shown.anyFrame || PixelAt(display, children[i], a.width / 2, a.height / 2) != 0;
        const unsigned long button = PixelAt(display, children[i], a.width * 75 / 1000, a.height * 40 / 1000);
        const int r = int(button >> 16 & 0xff), g = int(button >> 8 & 0xff), b = int(button & 0xff);
        shown.playScreen = shown.playScreen || (b > r + 80 && b > g + 20);
    }
    if (children) XFree(children);
    return shown;
}

struct Start {
    double firstFrameSeconds = -1;  // from starting the window game to its first frame (the start-up screen)
    double playScreenSeconds = -1;  // … to its first frame of the play screen
};

Start WindowStartToPlayScreen(Display* display, const fs::path& data) {
    Start run;
    const auto start = Clock::now();
    pid_t game = bench::SpawnQuiet({SCREW_GAME, "--data-dir", data.string()});
    if (!game) return run;
    const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    while (run.playScreenSeconds < 0 && since() < 20 && waitpid(game, nullptr, WNOHANG) != game) {
        const Shown shown = WhatIsShown(display);
        if (shown.anyFrame && run.firstFrameSeconds < 0) run.firstFrameSeconds = since();
        if (shown.playScreen) run.playScreenSeconds = since();
        else usleep(300);
    }
    kill(game, SIGTERM);
    waitpid(game, nullptr, 0);
    return run;
}

bool Printed(const Played& played, const std::string& text) {
    for (auto& l : played.lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void BM_ReturningPlayerToFirstGameSceneFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs an X display: run it under xvfb-run");
    if (!std::getenv("SDL_RENDER_DRIVER")) setenv("SDL_RENDER_DRIVER", "software", 1);
    Folder folder;
    timeserver::LoopbackServer server(timeserver::EnsureCertificates(folder.path / "timeserver"));
    timeserver::AddTimeRoute(server.Routes(), {});
    const int port = server.Start(0);
    setenv("SCREWPUZZLE_TIME_URL", ("https://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("SCREWPUZZLE_TIME_CA", (folder.path / "timeserver" / "ca.pem").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The first start, untimed and headless: the player agrees, logs in and reaches the level.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Played first = Play(folder.path / "data",
                              "until window UserPrivite\npress Canvas/FirstUI/UserPrivite/Window/Button_Agree\n"
                              "until scene GameScene\nstate\n");
    unsetenv("SDL_VIDEODRIVER");  // the window game then opens its window on the X display
    if (!first.error.empty()) return state.SkipWithError(first.error.c_str());
    if (!Printed(first, "\"scene\":\"GameScene\"")) return state.SkipWithError("the first start never reached GameScene");

    Display* display = XOpenDisplay(nullptr);
    if (!display) return state.SkipWithError("the X display cannot be opened");
    XSetErrorHandler(IgnoreXError);
    if (WhatIsShown(display).anyFrame) return state.SkipWithError("another window is already on the display");
    double firstFrames = 0;
    for (auto _ : state) {
        const Start run = WindowStartToPlayScreen(display, folder.path / "data");
        if (run.playScreenSeconds < 0 || run.firstFrameSeconds < 0) {
            state.SkipWithError("the play screen never showed");
            break;
        }
        state.SetIterationTime(run.playScreenSeconds);
        firstFrames += run.firstFrameSeconds;
    }
    XCloseDisplay(display);
    state.counters["first_frame_ms"] = 1000 * firstFrames / double(state.iterations());
}
}  // namespace

BENCHMARK(BM_ReturningPlayerToFirstGameSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
