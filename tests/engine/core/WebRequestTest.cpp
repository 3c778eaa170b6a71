/*
 * Checks that a WebRequest gets its answer from the installed transport factory, and reports a
 * connection error when there is none. The factory is set through a static call and so outlives a
 * single request, which is why the test installs one, uses it, then clears it.
 */
#include <gtest/gtest.h>

#include "engine/io/WebRequest.h"

using namespace engine;

namespace {
// A transport that answers at once with what it was asked.
struct EchoTransfer : WebTransfer {
    WebResult result;
    explicit EchoTransfer(const std::string& url) {
        result.outcome = WebResult::Outcome::Success;
        result.status = 200;
        result.body = url;
    }
    // Done from the start, so the test can read the result without polling.
    bool IsDone() const override { return true; }
    const WebResult& Result() const override { return result; }
};
}  // namespace

TEST(WebRequestTest, GoesThroughTheInstalledTransportAndFailsAtOnceWithoutOne) {
    WebRequest::SetTransport([](const std::string& url, const WebRequestOptions&) {
        return std::make_unique<EchoTransfer>(url);
    });
    WebRequest answered("https://time.example/GetCurrTime", {});
    ASSERT_TRUE(answered.IsDone());
    EXPECT_EQ(answered.Result().outcome, WebResult::Outcome::Success);
    EXPECT_EQ(answered.Result().body, "https://time.example/GetCurrTime");

    // An empty function removes the transport. The next request must still finish, with an error,
    // or a caller waiting on IsDone would wait for ever.
    WebRequest::SetTransport({});
    WebRequest unsent("https://time.example/GetCurrTime", {});
    ASSERT_TRUE(unsent.IsDone());
    EXPECT_EQ(unsent.Result().outcome, WebResult::Outcome::ConnectionError);
    EXPECT_NE(unsent.Result().error.find("no web transport"), std::string::npos);
}
