#pragma once
#include <cstdint>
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
};

// Answers GET /GetCurrTime with {"time": <ms since 1970 UTC>}.
void AddTimeRoute(httplib::Server& routes, TimeSource source);

// An HTTPS server on 127.0.0.1, serving on its own thread.
class LoopbackHttpsServer {
public:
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
