#include <gtest/gtest.h>

#include <httplib.h>

#include "StateTestSupport.h"
#include "timeserver/TimeServer.h"

namespace {

using statetest::WriteText;

// The browser build served with its time service, over plain HTTP on loopback:
// the page, its code under the type a browser insists on, and the time.
TEST(WebSiteServerTest, ServesTheSiteAndTheTimeFromOneAddress) {
    statetest::TempFolder site;
    WriteText(site.path / "index.html", "<!doctype html>");
    WriteText(site.path / "screwpuzzle.wasm", std::string("\0asm", 4));
    timeserver::LoopbackServer server;
    timeserver::AddSiteRoute(server.Routes(), site.path);
    timeserver::AddTimeRoute(server.Routes(), {.fixedMs = 1698850800000});
    httplib::Client client("127.0.0.1", server.Start(0));

    struct Expected {
        const char* path;
        int status;
        const char* type;
        std::string body;
    };
    for (const Expected& e : {Expected{"/", 200, "text/html; charset=utf-8", "<!doctype html>"},
                              Expected{"/screwpuzzle.wasm", 200, "application/wasm", std::string("\0asm", 4)},
                              Expected{"/GetCurrTime", 200, "application/json", R"({"time":1698850800000})"},
                              Expected{"/../index.html", 404, "", ""}, Expected{"/missing.js", 404, "", ""}}) {
        SCOPED_TRACE(e.path);
        auto answer = client.Get(e.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, e.status);
        if (e.status != 200) continue;
        EXPECT_EQ(answer->get_header_value("Content-Type"), e.type);
        EXPECT_EQ(answer->body, e.body);
    }
    EXPECT_EQ(client.Get("/")->get_header_value("Cache-Control"), "no-cache");
}

TEST(WebSiteServerTest, RefusesAFolderWithoutAPage) {
    statetest::TempFolder empty;
    timeserver::LoopbackServer server;
    try {
        timeserver::AddSiteRoute(server.Routes(), empty.path);
        FAIL() << "a folder without index.html was served";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(empty.path.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("scripts/build-web"), std::string::npos) << e.what();
    }
}

}  // namespace
