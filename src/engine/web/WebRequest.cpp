// WebRequest in a browser: the page's own fetch, answered between frames on the
// page's thread. The browser checks the certificates and allows only what the
// page's origin may reach; the extra CA file has no meaning here.
#include "engine/net/WebRequest.h"

#include <emscripten/fetch.h>

#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

emscripten_fetch_t* AsFetch(void* handle) { return static_cast<emscripten_fetch_t*>(handle); }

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

}  // namespace

WebRequest::WebRequest(std::string url_, WebRequestOptions options_)
    : url(std::move(url_)), options(std::move(options_)), multi(nullptr) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(options.timeoutSeconds * 1000);
    attr.userData = this;
    attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
        auto* self = static_cast<WebRequest*>(fetch->userData);
        if (!self) return;  // destroyed before its answer came
        fetch->userData = nullptr;
        self->result = ResultOf(*fetch);
        self->multi = nullptr;
        emscripten_fetch_close(fetch);
        self->done.store(true, std::memory_order_release);
    };
    // An answer may come at once (a refused address): then the handle is closed already.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!IsDone()) multi = fetch;
}

WebRequest::~WebRequest() {
    if (!multi) return;
    // Closing a fetch in flight aborts it and calls its error handler at once.
    AsFetch(multi)->userData = nullptr;
    emscripten_fetch_close(AsFetch(multi));
}

}  // namespace engine
