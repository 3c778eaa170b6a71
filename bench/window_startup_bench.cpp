// The real game process in a real window, measured from outside: the time from
// starting the program to its first presented frame (seen as the window's pixels
// on the X server), and the peak memory of the process while a player taps free
// screws of the largest shipped level for some seconds; beside them, the same
// program's start and peak when it only prints its usage. Run it on an X display,
// for example under xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp".
// The window draws with SDL's software renderer unless SDL_RENDER_DRIVER says otherwise;
// the bundled time service answers on loopback.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShippedLevels.h"
#include "SpawnQuiet.h"
#include "Timing.h"
#include "timeserver/TimeServer.h"
// After the time service: Xlib's macros (Success, None, …) clash with httplib's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kPlaySeconds = 8;
constexpr auto kTapEvery = std::chrono::milliseconds(300);

// A window that goes away between the listing and the look at its pixels is no fault.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A mapped top-level window of at least game size whose centre is no longer black:
// the game has presented a frame into it.
std::optional<Window> PresentedWindow(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable || a.width < 200) continue;
        XImage* image = XGetImage(display, children[i], a.width / 2 - 4, a.height / 2 - 4, 8, 8, AllPlanes, ZPixmap);
        if (!image) continue;
        for (int y = 0; y < 8 && !found; ++y)
            for (int x = 0; x < 8 && !found; ++x)
                if (XGetPixel(image, x, y) != 0) found = children[i];
        XDestroyImage(image);
    }
    if (children) XFree(children);
    return found;
}

// Processor seconds (user and system) the process has used so far, from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

struct Run {
    double firstFrameSeconds = 0;
    double firstFrameCpuSeconds = 0;
    double peakMiB = 0;
    int taps = 0;
    std::string error;
};

// Clicks, through xdotool as a player's pointer, a free screw of the last state the game wrote.
bool TapFreeScrew(const fs::path& stateFile, int windowX, int windowY) {
    std::ifstream in(stateFile);
    const auto state = nlohmann::json::parse(in, nullptr, false);
    if (state.is_discarded() || !state.contains("screws")) return false;
    for (auto& s : state["screws"]) {
        if (!s.value("free", false) || !s.contains("screen")) continue;
        const int x = windowX + int(s["screen"][0].get<double>()), y = windowY + int(s["screen"][1].get<double>());
        pid_t tool = bench::SpawnQuiet({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
        if (tool) waitpid(tool, nullptr, 0);
        return tool != 0;
    }
    return false;
}

Run StartAndPlay(const std::string& level) {
    Run run;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        run.error = "the X display cannot be opened";
        return run;
    }
    XSetErrorHandler(IgnoreXError);
    const fs::path folder = fs::temp_directory_path() / ("screwpuzzle-window-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path stateFile = folder / "state.json";
    const auto start = Clock::now();
    pid_t game = bench::SpawnQuiet({SCREW_GAME, "--level", level, "--seed", "3", "--data-dir", folder.string(), "--state-file",
                        stateFile.string()});
    if (!game) run.error = "the game could not be started";
    std::optional<Window> window;
    while (game && !window && Clock::now() - start < std::chrono::seconds(20)) {
        window = PresentedWindow(display);
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // looking often loads the X server
        if (waitpid(game, nullptr, WNOHANG) == game) {
            game = 0;
            run.error = "the game ended before it showed a frame";
        }
    }
    run.firstFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (game && window) run.firstFrameCpuSeconds = CpuSeconds(game);
    if (game && !window) run.error = "no frame was presented within 20 s";
    if (game && window) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, *window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        const auto playUntil = Clock::now() + std::chrono::duration<double>(kPlaySeconds);
        while (Clock::now() < playUntil) {
            std::this_thread::sleep_for(kTapEvery);
            run.taps += TapFreeScrew(stateFile, x, y) ? 1 : 0;
        }
    }
    if (game) {
        kill(game, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(game, &status, 0, &usage);
        run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    }
    XCloseDisplay(display);
    fs::remove_all(folder);
    return run;
}

// The anchor of start-up and memory: the same program started only to print its
// usage (process start, dynamic linking of every library, no window, no level).
struct Bare {
    double seconds = -1;
    double peakMiB = 0;
};

Bare BareStart() {
    Bare bare;
    const auto start = Clock::now();
    const pid_t game = bench::SpawnQuiet({SCREW_GAME, "--help"});
    int status = 0;
    rusage usage{};
    if (!game || wait4(game, &status, 0, &usage) != game || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return bare;
    bare.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    bare.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return bare;
}

// The bundled time service on loopback, answering the game's time request as a
// reachable one would, so that no network failure window covers the board.
struct TimeService {
    fs::path folder = fs::temp_directory_path() / ("screwpuzzle-window-bench-time-" + std::to_string(getpid()));
    timeserver::LoopbackServer server{timeserver::EnsureCertificates(folder)};
    TimeService() {
        timeserver::AddTimeRoute(server.Routes(), {});
        const int port = server.Start(0);
        setenv("SCREWPUZZLE_TIME_URL", ("https://127.0.0.1:" + std::to_string(port)).c_str(), 1);
        setenv("SCREWPUZZLE_TIME_CA", (folder / "ca.pem").c_str(), 1);
    }
    ~TimeService() {
        server.Stop();
        fs::remove_all(folder);
    }
};

void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs an X display: run it under xvfb-run");
    if (!std::getenv("SDL_RENDER_DRIVER")) setenv("SDL_RENDER_DRIVER", "software", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    TimeService time;
    const int level = bench::LargestShippedLevel();
    std::vector<double> firstFrame, firstFrameCpu, peak;
    int taps = 0;
    for (auto _ : state) {
        const Run run = StartAndPlay(std::to_string(level));
        if (!run.error.empty()) return state.SkipWithError(run.error.c_str());
        state.SetIterationTime(run.firstFrameSeconds);
        firstFrame.push_back(run.firstFrameSeconds * 1e3);
        firstFrameCpu.push_back(run.firstFrameCpuSeconds * 1e3);
        peak.push_back(run.peakMiB);
        taps += run.taps;
    }
    if (taps == 0) return state.SkipWithError("no screw could be tapped: the peak is not of a played level");
    std::vector<double> bareMillis, barePeak;
    for (int i = 0; i < 5; ++i) {
        const Bare bare = BareStart();
        if (bare.seconds < 0) return state.SkipWithError("the game did not print its usage");
        bareMillis.push_back(bare.seconds * 1e3);
        barePeak.push_back(bare.peakMiB);
    }
    state.counters["level"] = level;
    state.counters["first_ms_min"] = bench::Percentile(firstFrame, 0);
    state.counters["first_ms_median"] = bench::Percentile(firstFrame, 0.5);
    state.counters["first_ms_max"] = bench::Percentile(firstFrame, 1);
    // The processor time the game had used by then: the part of start-up that a busy machine does not stretch.
    state.counters["first_cpu_ms_median"] = bench::Percentile(firstFrameCpu, 0.5);
    state.counters["peak_MiB_median"] = bench::Percentile(peak, 0.5);
    state.counters["peak_MiB_max"] = bench::Percentile(peak, 1);
    state.counters["taps"] = double(taps) / double(state.iterations());
    state.counters["help_ms_median"] = bench::Percentile(bareMillis, 0.5);
    state.counters["help_peak_MiB_median"] = bench::Percentile(barePeak, 0.5);
}
}  // namespace

BENCHMARK(BM_WindowStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
