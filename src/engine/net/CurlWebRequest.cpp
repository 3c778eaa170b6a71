// The desktop's web transport: libcurl, each request on a worker thread of its own.
#include <curl/curl.h>
#include <fmt/format.h>

#include <atomic>
#include <thread>

#include "engine/io/WebRequest.h"
#include "engine/net/PlatformWebRequests.h"

namespace engine {
namespace {

CURLM* NewMultiHandle() {
    // The global set-up must run on one thread before any worker starts; a
    // failure of it shows up as a failed request.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
    return curl_multi_init();
}

// What AppendBody gets through its user pointer: bytes go straight into the transfer's result, and
// tooLong lets Run() tell the limit from other write errors.
struct BodySink {
    std::string& body;
    std::size_t maxBytes;
    bool tooLong = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    auto& sink = *static_cast<BodySink*>(target);
    // The body never outgrows maxBytes, so the subtraction cannot wrap. With a limit of 100 and 60
    // bytes held, 40 more fit and 41 end the transfer.
    if (size * count > sink.maxBytes - sink.body.size()) {
        sink.tooLong = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    sink.body.append(data, size * count);
    return size * count;
}

class CurlTransfer final : public WebTransfer {
public:
    // Takes its own copies of the URL and options, since the worker reads them after the caller's
    // may be gone.
    CurlTransfer(std::string url_, WebRequestOptions options_)
        : url(std::move(url_)), options(std::move(options_)), multi(NewMultiHandle()) {
        worker = std::thread([this] { Run(); });
    }
    ~CurlTransfer() override {
        // The flag goes up before the wake-up, so the woken worker sees it and leaves its loop.
        // The multi handle is freed only after the join, as Run() uses it until its end.
        cancelled.store(true);
        curl_multi_wakeup(multi);
        worker.join();
        curl_multi_cleanup(multi);
    }
    // Pairs with the release store ending Run(): whoever sees true also sees the finished result.
    bool IsDone() const override { return done.load(std::memory_order_acquire); }
    const WebResult& Result() const override { return result; }

private:
    void Run();

    std::string url;
    WebRequestOptions options;
    CURLM* multi;  // lets the destructor wake the worker
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    WebResult result;
    std::thread worker;
};

// Runs on the worker and fills result, whose outcome stays ConnectionError unless an HTTP answer
// arrives in full.
void CurlTransfer::Run() {
    CURL* easy = curl_easy_init();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals are no way to time out a worker thread
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    BodySink sink{result.body, options.maxBodyBytes};
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_multi_add_handle(multi, easy);

    int running = 1;
    CURLMcode multiCode = CURLM_OK;
    while (running && !cancelled.load() && multiCode == CURLM_OK) {
        multiCode = curl_multi_perform(multi, &running);
        // Sleeps until there is socket activity, a wake-up from the destructor or a second has
        // passed.
        if (running && multiCode == CURLM_OK) multiCode = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    int queued = 0;
    const CURLMsg* message = curl_multi_info_read(multi, &queued);
    const CURLcode code = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_ABORTED_BY_CALLBACK;
    if (multiCode != CURLM_OK) {
        result.error = curl_multi_strerror(multiCode);
    } else if (sink.tooLong) {
        result.error = fmt::format("the answer is longer than {} bytes", options.maxBodyBytes);
        result.body.clear();
    } else if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        // An answer of 404 is a ProtocolError that keeps its status and body; 200 is a Success.
        result.outcome = result.status >= 400 ? WebResult::Outcome::ProtocolError : WebResult::Outcome::Success;
        if (result.status >= 400) result.error = fmt::format("HTTP status {}", result.status);
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    // Comes last: from here on the polling thread may read result, so the worker must no longer
    // touch it.
    done.store(true, std::memory_order_release);
}

}  // namespace

namespace net {
void UsePlatformWebRequests() {
    WebRequest::SetTransport([](const std::string& url, const WebRequestOptions& options) {
        return std::make_unique<CurlTransfer>(url, options);
    });
}
}  // namespace net

}  // namespace engine
