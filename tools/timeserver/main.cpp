// screwpuzzle-timeserver: the game's time service for machines without the
// internet. Serves GET /GetCurrTime over HTTPS on 127.0.0.1 with a local CA it
// makes on first run; with --web, the browser build and its time service over
// plain HTTP on 127.0.0.1.
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "Certificates.h"
#include "TimeServer.h"
#include "engine/platform/DesktopPlatform.h"

namespace {

// Printed to stdout with exit code 0 when help is asked for, and to stderr after the error text
// with exit code 2 when the options are refused.
constexpr const char* kUsage =
    "usage: screwpuzzle-timeserver [--port P] [--data-dir DIR] [--web DIR] [--fixed-ms T | --offset-ms D]\n"
    "  --port P        port on 127.0.0.1 (default 47300; 0 picks a free one)\n"
    "  --data-dir DIR  the game's data folder; certificates go to DIR/timeserver\n"
    "                  (default: the game's own data folder)\n"
    "  --web DIR       serve the browser build in DIR (scripts/build-web writes\n"
    "                  build-web/site) with the time service, over plain HTTP\n"
    "  --fixed-ms T    always answer T ms since 1970-01-01 00:00:00 UTC\n"
    "  --offset-ms D   answer the system clock plus D ms (D may be negative)\n"
    "Every answer must lie between 1970 and the end of 9999.\n";

// The member defaults are what a run without arguments uses. The game's data folder is looked up
// whenever an Options is built, even if --data-dir then replaces it.
struct Options {
    int port = 47300;
    std::filesystem::path dataDir = engine::platform::DesktopStorage().Folder();
    std::optional<std::filesystem::path> webDir;
    timeserver::TimeSource source;
};

// Accepts a value only if from_chars consumes the whole text: "-5" gives -5, while "12x" stops at
// the x and is refused, as are an empty text, a leading "+" or space, and a number too large for
// 64 bits.
int64_t ParseInteger(std::string_view option, std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(fmt::format("{} needs a whole number, not \"{}\"", option, text));
    return value;
}

// Reads the arguments as pairs of option and value; a repeated option keeps its last value. Bad
// input leaves as std::invalid_argument, which main turns into the usage text.
Options ParseOptions(int argc, char** argv) {
    Options options;
    // An offset of 0 is also the default, so the value alone can't show that the option was given;
    // with this flag, "--fixed-ms 5 --offset-ms 0" is still refused.
    bool offsetGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Runs before the name is looked at, so a last argument without a value ends here whether
        // or not it is a known option.
        if (i + 1 >= argc) throw std::invalid_argument(fmt::format("unknown option or missing value: {}", option));
        const std::string_view value = argv[++i];
        if (option == "--port") {
            const int64_t port = ParseInteger(option, value);
            // The range is checked on the 64-bit value, before the cast: 4294967376 would
            // otherwise become port 80 in a 32-bit int.
            if (port < 0 || port > 65535) throw std::invalid_argument(fmt::format("--port {} is not a port", value));
            options.port = static_cast<int>(port);
        } else if (option == "--data-dir") {
            options.dataDir = value;
        } else if (option == "--web") {
            options.webDir = value;
        } else if (option == "--fixed-ms") {
            options.source.fixedMs = ParseInteger(option, value);
        } else if (option == "--offset-ms") {
            options.source.offsetMs = ParseInteger(option, value);
            offsetGiven = true;
        } else {
            throw std::invalid_argument(fmt::format("unknown option: {}", option));
        }
    }
    if (options.source.fixedMs && offsetGiven)
        throw std::invalid_argument("--fixed-ms and --offset-ms exclude each other");
    if (auto problem = options.source.Problem(); !problem.empty()) throw std::invalid_argument(problem);
    return options;
}

// Blocks SIGINT and SIGTERM in every thread, so that the main thread can wait
// for them and shut the server down in order.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the thread that creates it, so this must run before the
    // server starts its own.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Needs the signals already blocked: one that arrives before this call then stays pending and ends
// the wait at once.
void WaitForStop(const sigset_t& stopSignals) {
    int received = 0;
    sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    // Help counts only as the sole argument; "--help --port 80" goes to ParseOptions and is
    // refused as an unknown option.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        fmt::print("{}", kUsage);
        return 0;
    }
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        fmt::print(stderr, "screwpuzzle-timeserver: {}\n{}", e.what(), kUsage);
        return 2;
    }
    const sigset_t stopSignals = BlockStopSignals();
    try {
        // This branch makes no certificates and leaves dataDir unused. The routes are added before
        // Start, since requests can arrive from then on.
        if (options.webDir) {
            timeserver::LoopbackServer server;
            timeserver::AddSiteRoute(server.Routes(), *options.webDir);
            timeserver::AddTimeRoute(server.Routes(), options.source);
            // With --port 0 the port is known only from the return value, so the printed address
            // uses that.
            const int port = server.Start(options.port);
            fmt::print("screwpuzzle-timeserver: the game in a browser: http://127.0.0.1:{}/\n", port);
            // Output to a pipe or file is usually held in a buffer, and the wait below could keep
            // the address from its reader until exit.
            std::fflush(stdout);
            WaitForStop(stopSignals);
            return 0;
        }
        // The certificate files must exist before the HTTPS server is built from them; a failure
        // in either step is reported below with exit code 1.
        const auto certificates = timeserver::EnsureCertificates(options.dataDir / "timeserver");
        timeserver::LoopbackServer server(certificates);
        timeserver::AddTimeRoute(server.Routes(), options.source);
        const int port = server.Start(options.port);
        fmt::print("screwpuzzle-timeserver: serving https://127.0.0.1:{}/GetCurrTime\n", port);
        fmt::print("CA certificate a client must trust: {}\n", certificates.caCert.string());
        fmt::print("for a game with another data folder: SCREWPUZZLE_TIME_URL=https://127.0.0.1:{} "
                   "SCREWPUZZLE_TIME_CA={}\n",
                   port, certificates.caCert.string());
        std::fflush(stdout);
        WaitForStop(stopSignals);
    } catch (const std::exception& e) {
        fmt::print(stderr, "screwpuzzle-timeserver: {}\n", e.what());
        return 1;
    }
    return 0;
}
