/*
 * Serves a small site folder from a LoopbackServer built without certificates, hence over plain
 * HTTP, and checks what a browser would receive. Where the server runs, routes are added first and
 * Start then returns the port to connect to. One test walks a table of paths with an HTTP client,
 * another uses a raw socket to control when the request is sent, and the last needs no running
 * server because adding the route must itself throw.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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
    // The length is given because the text begins with a NUL byte; without it the string would end
    // up empty.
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
    // "/../index.html" must give 404 although index.html exists in the folder: a path that climbs
    // out of the root is refused, not trimmed to fit.
    for (const Expected& e : {Expected{"/", 200, "text/html; charset=utf-8", "<!doctype html>"},
                              Expected{"/screwpuzzle.wasm", 200, "application/wasm", std::string("\0asm", 4)},
                              Expected{"/GetCurrTime", 200, "application/json", R"({"time":1698850800000})"},
                              Expected{"/../index.html", 404, "", ""}, Expected{"/missing.js", 404, "", ""}}) {
        SCOPED_TRACE(e.path);
        auto answer = client.Get(e.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, e.status);
        // For the 404 rows only the status matters, so their type and body columns are not
        // compared.
        if (e.status != 200) continue;
        EXPECT_EQ(answer->get_header_value("Content-Type"), e.type);
        EXPECT_EQ(answer->body, e.body);
    }
    // "no-cache" lets a browser keep the page but makes it ask the server again before using it.
    EXPECT_EQ(client.Get("/")->get_header_value("Cache-Control"), "no-cache");
}

// A browser opens connections before it has requests for them; one that waited
// longer than the game's idle limit was closed unanswered, and a reload right
// after a page load failed to fetch its files.
TEST(WebSiteServerTest, AnswersOnAConnectionOpenedAheadOfItsRequest) {
    statetest::TempFolder site;
    WriteText(site.path / "index.html", "<!doctype html>");
    timeserver::LoopbackServer server;
    timeserver::AddSiteRoute(server.Routes(), site.path);
    const int port = server.Start(0);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Not a byte is sent until half a second after the idle limit, so a server that applied the
    // limit to a connection's first request would already have closed it.
    std::this_thread::sleep_for(std::chrono::seconds(timeserver::LoopbackServer::kIdleSeconds) +
                                std::chrono::milliseconds(500));
    const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the server into a failed assertion; otherwise
    // SIGPIPE could end the whole run.
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
    // Bounds the read to five seconds, so a silent server fails the test instead of hanging it.
    const timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char answer[64] = {};
    // Waits for 63 bytes, the close or the time-out, so a status line split over several packets
    // is still read whole.
    const ssize_t got = ::recv(fd, answer, sizeof answer - 1, MSG_WAITALL);
    ::close(fd);
    // A failed read becomes an empty string and fails the comparison. The expected text is exactly
    // 12 characters long.
    EXPECT_EQ(std::string(answer, got > 0 ? size_t(got) : 0).substr(0, 12), "HTTP/1.1 200");
}

TEST(WebSiteServerTest, RefusesAFolderWithoutAPage) {
    statetest::TempFolder empty;
    timeserver::LoopbackServer server;
    try {
        timeserver::AddSiteRoute(server.Routes(), empty.path);
        FAIL() << "a folder without index.html was served";
    } catch (const std::runtime_error& e) {
        // The message must name both the folder and the script that builds the page, so that the
        // user can act on it.
        EXPECT_NE(std::string(e.what()).find(empty.path.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("scripts/build-web"), std::string::npos) << e.what();
    }
}

}  // namespace
