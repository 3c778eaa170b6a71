#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace engine {

struct WebRequestOptions {
    // A PEM file of extra certificate authorities to trust (for example a
    // local service's own CA); the system's certificate folder stays trusted.
    // Empty: the system's certificates only.
    std::string caFile;
    long timeoutSeconds = 10;  // for the whole request, connection included
    // A longer body fails the request as a connection error, so that an
    // endless or padded answer cannot fill the memory.
    std::size_t maxBodyBytes = 1024 * 1024;
};

struct WebResult {
    enum class Outcome { Success, ConnectionError, ProtocolError };
    Outcome outcome = Outcome::ConnectionError;
    long status = 0;    // HTTP status, 0 when no answer came
    std::string body;   // the answer's body, also for an HTTP error status
    std::string error;  // what went wrong; empty on success
};

// One HTTPS GET, run on a worker thread so that the frame loop never waits:
// poll IsDone() each frame, then read Result(). Certificate checks stay on.
// Destroying a request that is still running cancels it at once.
class WebRequest {
public:
    WebRequest(std::string url, WebRequestOptions options);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return done.load(std::memory_order_acquire); }
    // Only valid once IsDone() is true.
    const WebResult& Result() const { return result; }
    const std::string& Url() const { return url; }

private:
    void Run();

    std::string url;
    WebRequestOptions options;
    void* multi;  // the libcurl multi handle; lets the destructor wake the worker
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    WebResult result;
    std::thread worker;
};

}  // namespace engine
