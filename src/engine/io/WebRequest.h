#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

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

// One request in flight, as a platform performs it (libcurl on a worker thread on
// the desktop, the page's fetch in a browser). Destroying it cancels it at once.
class WebTransfer {
public:
    virtual ~WebTransfer() = default;
    virtual bool IsDone() const = 0;
    virtual const WebResult& Result() const = 0;  // only once IsDone() is true
};

// Starts a transfer of an HTTPS GET.
using WebTransport = std::function<std::unique_ptr<WebTransfer>(const std::string& url, const WebRequestOptions&)>;

// One HTTPS GET that never makes the frame loop wait: poll IsDone() each frame,
// then read Result(). Certificate checks stay on. Destroying a request that is
// still running cancels it. The platform installs its transport at start-up; with
// none installed every request fails at once, saying so.
class WebRequest {
public:
    WebRequest(std::string url, WebRequestOptions options);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return !transfer || transfer->IsDone(); }
    // Only valid once IsDone() is true.
    const WebResult& Result() const { return transfer ? transfer->Result() : unsent; }
    const std::string& Url() const { return url; }

    // The platform's transport; an empty one uninstalls it.
    static void SetTransport(WebTransport transport);

private:
    std::string url;
    std::unique_ptr<WebTransfer> transfer;
    WebResult unsent;  // the answer when no transport is installed
};

}  // namespace engine
