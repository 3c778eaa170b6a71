#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <optional>
#include <thread>

#include <httplib.h>

#include "Certificates.h"

namespace timeserver {

// The instant the service reports: a fixed one, or the system clock shifted
// by an offset (so that day and week roll-overs can be shown on demand).
struct TimeSource {
    std::optional<int64_t> fixedMs;
    int64_t offsetMs = 0;

    int64_t NowMs() const;
    // What is wrong with the source, or an empty text: the instants it gives
    // must lie between 1970 and the end of year 9999, as the game requires.
    std::string Problem() const;
};

// Answers GET /GetCurrTime with {"time": <ms since 1970 UTC>}.
void AddTimeRoute(httplib::Server& routes, TimeSource source);

// Serves the files of `folder` (the browser build's site) at "/", never cached,
// so that a reload takes a new build. Throws std::runtime_error when the folder
// has no index.html.
void AddSiteRoute(httplib::Server& routes, const std::filesystem::path& folder);

// A server on 127.0.0.1, serving on its own thread: HTTPS for the game, or
// plain HTTP for a browser on this machine (browsers refuse a page whose
// certificate comes from a CA they do not know, and treat a loopback address
// as secure).
class LoopbackServer {
public:
    static constexpr int kIdleSeconds = 1;
    // A browser opens connections ahead of the requests it will send on them and
    // keeps them for the next page: a second is too short for it.
    static constexpr int kBrowserIdleSeconds = 5;
    static constexpr std::size_t kWorkers = 64;

    // HTTPS; throws std::runtime_error when the certificates cannot be loaded.
    explicit LoopbackServer(const CertificateFiles& certificates);
    // Plain HTTP.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return *server; }
    // Binds the port (0: any free one) and starts serving; returns the port.
    // Throws std::runtime_error when the port cannot be bound.
    int Start(int port);
    void Stop();

private:
    void LimitIdleConnections(int idleSeconds);

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
};

}  // namespace timeserver
