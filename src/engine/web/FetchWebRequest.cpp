// The browser's web transport: the page's own fetch, answered between frames on the
// page's thread. The browser checks the certificates and allows only what the
// page's origin may reach; the extra CA file has no meaning here.
#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <cstring>

#include "engine/io/WebRequest.h"
#include "engine/net/PlatformWebRequests.h"

namespace engine {
namespace {

WebResult ResultOf(const emscripten_fetch_t& fetch) {
    WebResult result;
    result.status = fetch.status;
    if (fetch.data && fetch.numBytes > 0) result.body.assign(fetch.data, size_t(fetch.numBytes));
    if (fetch.status == 0) {
        result.error = "no answer (refused, timed out, or not allowed from the page's origin)";
    } else if (fetch.status >= 400) {
        result.outcome = WebResult::Outcome::ProtocolError;
        result.error = fmt::format("HTTP status {}", fetch.status);
    } else {
        result.outcome = WebResult::Outcome::Success;
    }
    return result;
}

class FetchTransfer final : public WebTransfer {
public:
    FetchTransfer(const std::string& url, const WebRequestOptions& options);
    ~FetchTransfer() override;
    bool IsDone() const override { return done; }
    const WebResult& Result() const override { return result; }

private:
    emscripten_fetch_t* inFlight = nullptr;
    bool done = false;
    WebResult result;
};

FetchTransfer::FetchTransfer(const std::string& url, const WebRequestOptions& options) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(options.timeoutSeconds * 1000);
    attr.userData = this;
    attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchTransfer*>(fetch->userData);
        if (!self) return;  // destroyed before its answer came
        fetch->userData = nullptr;
        self->result = ResultOf(*fetch);
        self->inFlight = nullptr;
        emscripten_fetch_close(fetch);
        self->done = true;
    };
    // An answer may come at once (a refused address): then the handle is closed already.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!done) inFlight = fetch;
}

FetchTransfer::~FetchTransfer() {
    if (!inFlight) return;
    // Closing a fetch in flight aborts it and calls its error handler at once.
    inFlight->userData = nullptr;
    emscripten_fetch_close(inFlight);
}

}  // namespace

namespace net {
void UsePlatformWebRequests() {
    WebRequest::SetTransport([](const std::string& url, const WebRequestOptions& options) {
        return std::make_unique<FetchTransfer>(url, options);
    });
}
}  // namespace net

}  // namespace engine
