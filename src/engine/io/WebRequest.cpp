/*
 * Connects requests to one process-wide transport, held in a function-local static so that it
 * exists whenever it is first used; a request keeps its transfer even if the transport is replaced
 * later.
 */
#include "engine/io/WebRequest.h"

namespace engine {
namespace {
WebTransport& Transport() {
    static WebTransport transport;
    return transport;
}
}  // namespace

WebRequest::WebRequest(std::string url_, WebRequestOptions options) : url(std::move(url_)) {
    if (Transport())
        transfer = Transport()(url, options);
    else
        unsent.error = "no web transport installed: this build cannot make web requests";
}

WebRequest::~WebRequest() = default;

void WebRequest::SetTransport(WebTransport transport) { Transport() = std::move(transport); }

}  // namespace engine
