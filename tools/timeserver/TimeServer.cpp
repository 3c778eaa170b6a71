#include "TimeServer.h"

#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

namespace timeserver {

int64_t TimeSource::NowMs() const {
    if (fixedMs) return *fixedMs;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + offsetMs;
}

void AddTimeRoute(httplib::Server& routes, TimeSource source) {
    routes.Get("/GetCurrTime", [source](const httplib::Request&, httplib::Response& response) {
        response.set_content(fmt::format("{{\"time\":{}}}", source.NowMs()), "application/json");
    });
}

LoopbackHttpsServer::LoopbackHttpsServer(const CertificateFiles& certificates)
    : server(certificates.serverCert.c_str(), certificates.serverKey.c_str()) {
    if (!server.is_valid())
        throw std::runtime_error(fmt::format("cannot load the certificate \"{}\" or its key \"{}\"",
                                             certificates.serverCert.string(), certificates.serverKey.string()));
}

LoopbackHttpsServer::~LoopbackHttpsServer() { Stop(); }

int LoopbackHttpsServer::Start(int port) {
    int bound = port;
    if (port == 0)
        bound = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        bound = -1;
    if (bound < 0) throw std::runtime_error(fmt::format("cannot listen on 127.0.0.1:{}", port));
    thread = std::thread([this] { server.listen_after_bind(); });
    // The library offers no readiness wait; it reports running within moments.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(fmt::format("127.0.0.1:{} did not start serving", bound));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

void LoopbackHttpsServer::Stop() {
    server.stop();
    if (thread.joinable()) thread.join();
}

}  // namespace timeserver
