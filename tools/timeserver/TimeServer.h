#pragma once
#include <cstddef>
#include <cstdint>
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

// An HTTPS server on 127.0.0.1, serving on its own thread.
class LoopbackHttpsServer {
public:
    static constexpr int kIdleSeconds = 1;
    static constexpr std::size_t kWorkers = 64;

    // Throws std::runtime_error when the certificates cannot be loaded.
    explicit LoopbackHttpsServer(const CertificateFiles& certificates);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    httplib::Server& Routes() { return server; }
    // Binds the port (0: any free one) and starts serving; returns the port.
    // Throws std::runtime_error when the port cannot be bound.
    int Start(int port);
    void Stop();

private:
    httplib::SSLServer server;
    std::thread thread;
};

}  // namespace timeserver
