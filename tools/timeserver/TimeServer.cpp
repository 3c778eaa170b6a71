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

std::string TimeSource::Problem() const {
    constexpr int64_t kLastMs = 253402300799999;  // 9999-12-31 23:59:59.999 UTC
    if (fixedMs && (*fixedMs < 0 || *fixedMs > kLastMs))
        return fmt::format("--fixed-ms {} is outside 0 to {} (1970 to 9999)", *fixedMs, kLastMs);
    if (fixedMs) return {};
    using namespace std::chrono;
    const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Checked before adding, so that the check itself cannot overflow.
    if (offsetMs < -now || offsetMs > kLastMs - now)
        return fmt::format("--offset-ms {} puts the time outside 1970 to 9999", offsetMs);
    return {};
}

void AddTimeRoute(httplib::Server& routes, TimeSource source) {
    routes.Get("/GetCurrTime", [source](const httplib::Request&, httplib::Response& response) {
        response.set_content(fmt::format("{{\"time\":{}}}", source.NowMs()), "application/json");
    });
}

void AddSiteRoute(httplib::Server& routes, const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / "index.html", error))
        throw std::runtime_error(fmt::format("\"{}\" has no index.html: build it with scripts/build-web", folder.string()));
    routes.set_mount_point("/", folder.string(), {{"Cache-Control", "no-cache"}});
    routes.set_file_extension_and_mimetype_mapping("html", "text/html; charset=utf-8");
    routes.set_file_extension_and_mimetype_mapping("js", "text/javascript");
    routes.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    routes.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
}

LoopbackServer::LoopbackServer(const CertificateFiles& certificates)
    : server(std::make_unique<httplib::SSLServer>(certificates.serverCert.c_str(), certificates.serverKey.c_str())) {
    if (!server->is_valid())
        throw std::runtime_error(fmt::format("cannot load the certificate \"{}\" or its key \"{}\"",
                                             certificates.serverCert.string(), certificates.serverKey.string()));
    LimitIdleConnections(kIdleSeconds);
}

LoopbackServer::LoopbackServer() : server(std::make_unique<httplib::Server>()) {
    LimitIdleConnections(kBrowserIdleSeconds);
}

// Each connection holds a worker until it is done or times out, so idle
// connections (from any local user) must not outlast a few seconds, and there
// are enough workers that a real request still gets one at once.
void LoopbackServer::LimitIdleConnections(int idleSeconds) {
    server->set_read_timeout(idleSeconds);
    server->set_write_timeout(idleSeconds);
    server->set_keep_alive_timeout(idleSeconds);
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
}

LoopbackServer::~LoopbackServer() { Stop(); }

int LoopbackServer::Start(int port) {
    int bound = port;
    if (port == 0)
        bound = server->bind_to_any_port("127.0.0.1");
    else if (!server->bind_to_port("127.0.0.1", port))
        bound = -1;
    if (bound < 0) throw std::runtime_error(fmt::format("cannot listen on 127.0.0.1:{}", port));
    thread = std::thread([this] {
        server->listen_after_bind();
        listenEnded.store(true);
    });
    // The library offers no readiness wait; it reports running within moments.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(fmt::format("127.0.0.1:{} did not start serving", bound));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

void LoopbackServer::Stop() {
    if (!thread.joinable()) return;
    // The library's stop does nothing before its thread has begun to serve, and that
    // thread would then serve for ever: a start that gave up waiting for it would
    // hang here.
    while (!server->is_running() && !listenEnded.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server->stop();
    thread.join();
}

}  // namespace timeserver
