/*
 * Checks how the game fetches the time, using loopback HTTPS servers that give good, bad, endless
 * or withheld answers. In most tests a route is added to the fixture's server, the server is
 * started, settings are pointed at its port, a TimeRequest is built and polled until done, and
 * ApplyAnswer is then called with a mode. The component tests write the settings to a file and
 * step a World instead of polling. The results are read from the shared GlobalManager, the login
 * counter, the log and the save file. Two table tests check answer parsing and the server's time
 * source without any network.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "StateTestSupport.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "state/GetCurrTime.h"
#include "state/TimeRequest.h"
#include "timeserver/TimeServer.h"

namespace {

using game::TimeRequest;
using statetest::WriteText;

constexpr int64_t kAnswerMs = 1698850800000;  // 2023-11-01 15:00:00 UTC

// Counts how often LoginDateEvent is raised: once for an applied login, and not at all for a
// failure or for the turntable mode.
struct LoginCounter {
    int raised = 0;
    void OnLogin() { ++raised; }
};

// Holds an answer back until the test lets it go (or ten seconds pass, so that
// a fault cannot hang the run).
class Gate {
public:
    // The predicate is checked before sleeping, so a handler that arrives after Open passes
    // straight through, and a spurious wake-up does not release it early. If the limit passes with
    // the gate still shut, timedOut is set and stays set.
    void Wait(std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, limit, [&] { return open; })) timedOut = true;
    }
    // Nothing shuts the gate again, so a second call changes nothing; the fixture's destructor
    // relies on this when a test has already opened it.
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    // Takes the lock because the flag is written on a server thread and read on the test's thread.
    bool TimedOut() {
        std::lock_guard lock(mutex);
        return timedOut;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool timedOut = false;
};

// A real HTTPS server on loopback with the local CA the bundled time service
// makes; the game side trusts that CA through its settings.
class TimeServiceTest : public statetest::StateTest {
protected:
    // Runs once per suite, and again for each suite derived from this fixture, before any of its
    // tests is constructed. That order matters because the server member is built from
    // `certificates`.
    static void SetUpTestSuite() {
        certificateFolder.emplace();
        certificates = timeserver::EnsureCertificates(certificateFolder->path / "timeserver");
    }
    static void TearDownTestSuite() { certificateFolder.reset(); }

    TimeServiceTest() { Manager().LoginDateEvent.Subscribe<LoginCounter>(logins, &LoginCounter::OnLogin); }
    // A destructor's body runs before the members are destroyed, so a handler still waiting is
    // released before the server's stop begins to wait for it. Without this, a test that ended
    // early would sit out the gate's limit.
    ~TimeServiceTest() override { gate.Open(); }

    int StartTimeService() {
        // A fixed instant rather than the real clock, so that tests can compare the stored date
        // exactly.
        timeserver::AddTimeRoute(server.Routes(), timeserver::TimeSource{kAnswerMs, 0});
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the caller
        // needs the returned number to build the URL.
        return server.Start(0);
    }
    static game::GameSettings SettingsFor(int port) {
        game::GameSettings settings;
        settings.time_service_url = fmt::format("https://127.0.0.1:{}", port);
        settings.time_service_ca_file = certificates.caCert.string();
        return settings;
    }
    // The 20 second bound turns a request that never finishes into a test failure instead of a
    // hang. The fatal assertion leaves only this helper, not the test that called it.
    static void WaitUntilDone(const TimeRequest& request) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(request.IsDone());
    }
    // Compares with the first-use state that the base fixture sets up, so it holds only in a test
    // where nothing was applied or saved beforehand.
    void ExpectNothingApplied() {
        EXPECT_TRUE(Manager().lastLogInDate.empty());
        EXPECT_TRUE(Manager().lastTurnTableDate.empty());
        EXPECT_EQ(Manager().nowLogInDay, 0);
        EXPECT_EQ(logins->raised, 0);
        EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    }

    // Optional, so that the folder's life is tied to the suite's set-up and tear-down rather than
    // to the whole program.
    static inline std::optional<statetest::TempFolder> certificateFolder;
    static inline timeserver::CertificateFiles certificates;
    // Both variables are cleared while a test lives, so that values set in the developer's shell
    // cannot reach the code under test.
    statetest::ScopedEnv noUrlOverride{"SCREWPUZZLE_TIME_URL", std::nullopt};
    statetest::ScopedEnv noCaOverride{"SCREWPUZZLE_TIME_CA", std::nullopt};
    // For a handler that holds its answer back. It outlives the server, whose
    // stop waits for every handler: a handler woken by Open may take a while to
    // leave the gate on a loaded machine, and one that reaches the gate only
    // after the request gave up must still find it open.
    Gate gate;
    timeserver::LoopbackServer server{certificates};
    std::shared_ptr<LoginCounter> logins = std::make_shared<LoginCounter>();
};

// An applied answer gives nullopt. The date is kept as the decimal text of the milliseconds, the
// login day goes from 0 to 1, and the event is raised once.
TEST_F(TimeServiceTest, AnAnsweredLogInIsApplied) {
    auto settings = SettingsFor(StartTimeService());
    settings.time_service_url += "/";  // a trailing slash is no second one in the path
    TimeRequest request(settings);
    WaitUntilDone(request);

    EXPECT_EQ(request.ApplyAnswer("login"), std::nullopt);

    EXPECT_EQ(Manager().lastLogInDate, std::to_string(kAnswerMs));
    EXPECT_EQ(Manager().nowLogInDay, 1);
    EXPECT_EQ(logins->raised, 1);
}

struct FailureCase {
    // Also becomes the test's name suffix, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    int status;        // 0: no server answers at all
    std::string body;  // the answer
    bool trustCa = true;
    const char* logged = "";  // part of the logged cause
};

class TimeServiceFailureTest : public TimeServiceTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever goes wrong, the player sees code -3 and the record stays as it was.
TEST_P(TimeServiceFailureTest, GivesTheFailureCodeAndAppliesNothing) {
    const FailureCase& c = GetParam();
    // The route is added before Start, and its handler runs on a server thread; it may refer to
    // `c` because the parameter outlives the test body.
    server.Routes().Get("/GetCurrTime", [&](const httplib::Request&, httplib::Response& response) {
        response.status = c.status;
        response.set_content(c.body, "application/json");
    });
    const int port = server.Start(0);
    // Starting and then stopping yields a port that was just free and now has no listener, so the
    // connection fails without a hard-coded port number.
    if (c.status == 0) server.Stop();
    auto settings = SettingsFor(port);
    // Without the CA file, the same server's certificate is no longer vouched for, although its
    // answer is a good one.
    if (!c.trustCa) settings.time_service_ca_file.clear();
    TimeRequest request(settings);
    WaitUntilDone(request);

    // One finished request is asked in both modes: each must report the failure, and neither may
    // touch the record.
    EXPECT_EQ(request.ApplyAnswer("login"), TimeRequest::kFailureCode);
    EXPECT_EQ(request.ApplyAnswer("turntable"), TimeRequest::kFailureCode);

    ExpectNothingApplied();
    // The log line names the full URL first and the cause after it; the next check looks for that
    // cause.
    EXPECT_TRUE(log.Contains(fmt::format("GetCurrTime: https://127.0.0.1:{}/GetCurrTime: ", port)));
    EXPECT_TRUE(log.Contains(c.logged)) << log.Lines().back();
}

// Each bad answer is built to fail for one reason. Http500 carries a usable time, so only its
// status can be at fault. PaddedAnswer is valid JSON of 21 + 5000 + 1 = 5022 bytes, so only the
// 4096 byte limit stops it. DeeplyNested has 2000 bytes, which is under that limit, so the nesting
// check is the one reached.
INSTANTIATE_TEST_SUITE_P(
    Answers, TimeServiceFailureTest,
    ::testing::Values(FailureCase{"ServerDown", 0, "", true, ""},
                      FailureCase{"Http500", 500, R"({"time":1698850800000})", true, "HTTP status 500"},
                      FailureCase{"NotJson", 200, "<html>time</html>", true, "not valid JSON"},
                      FailureCase{"PaddedAnswer", 200, R"({"time":1698850800000)" + std::string(5000, ' ') + "}",
                                  true, "longer than 4096 bytes"},
                      FailureCase{"DeeplyNested", 200, std::string(1000, '[') + std::string(1000, ']'), true,
                                  "nested deeper than"},
                      FailureCase{"NoTime", 200, R"({"now":1698850800000})", true, R"(no member "time")"},
                      FailureCase{"TimeAsText", 200, R"({"time":"1698850800000"})", true, "not a number"},
                      FailureCase{"TimeBefore1970", 200, R"({"time":-1})", true, "outside 1970 to 9999"},
                      FailureCase{"UntrustedCertificate", 200, R"({"time":1698850800000})", false,
                                  "certificate"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TimeAnswerTest, ReadsTheNumberOfMillisecondsRoundedToTheNearest) {
    struct Case {
        std::string body;
        int64_t ms;
        const char* problem;  // empty: usable
    };
    // The rows sit on the edges of the rules: a fraction of .4 rounds down and .5 rounds up to
    // ...801; 253402300799999 is accepted and one millisecond more is refused. 1e300 is far beyond
    // what int64_t can hold, and is expected to be refused as out of range. A repeated "time" is
    // refused rather than settled in favour of either value.
    const Case cases[] = {
        {R"({"time":1698850800000})", 1698850800000, ""},
        {R"({"time":1698850800000.4})", 1698850800000, ""},
        {R"({"time":1698850800000.5})", 1698850800001, ""},
        {R"({"time":1.6988508e12,"zone":"UTC"})", 1698850800000, ""},
        {R"({"time":0})", 0, ""},
        {R"({"time":253402300799999})", 253402300799999, ""},
        {R"({"time":253402300800000})", 0, "outside 1970 to 9999"},
        {R"({"time":1e300})", 0, "outside 1970 to 9999"},
        {R"({"time":null})", 0, "not a number"},
        {R"({"time":[1]})", 0, "not a number"},
        {R"([{"time":1}])", 0, "not a JSON object"},
        {"", 0, "not valid JSON"},
        {std::string(100, '[') + std::string(100, ']'), 0, "nested deeper than 8"},
        {R"({"time":1,"time":1698850800000})", 0, "appears twice"},
    };
    for (const Case& c : cases) {
        const game::TimeAnswer answer = game::ParseTimeAnswer(c.body);
        // An empty text is found in any string, so for usable rows this check passes whatever
        // happens; the next one is what requires the problem to be empty.
        EXPECT_NE(answer.problem.find(c.problem), std::string::npos) << c.body << ": " << answer.problem;
        EXPECT_EQ(answer.problem.empty(), std::string_view(c.problem).empty()) << c.body;
        // For refused rows the table's ms is only a filler and is not compared.
        if (answer.problem.empty()) {
            EXPECT_EQ(answer.epochMs, c.ms) << c.body;
        }
    }
}

// Idle connections, which any local user can open, used to hold every worker
// until a real request ran into the game's time-out.
TEST_F(TimeServiceTest, IdleConnectionsDoNotStarveARealRequest) {
    const int port = StartTimeService();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Opened all at once, and waited for together, so that the listen queue's
    // retries overlap.
    std::vector<pollfd> idle;
    // The sockets are non-blocking, so connect returns before the handshake is over and one slow
    // connection does not delay the next. Its result is not needed here, since the poll loop below
    // waits for the outcome.
    for (int i = 0; i < 100; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // POLLOUT is reported once the connection is made; an error is reported too, so either
        // outcome ends the wait for that socket.
        idle.push_back({fd, POLLOUT, 0});
    }
    // One deadline covers all 100 sockets together, not 20 seconds for each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (pollfd& p : idle)
        while (p.revents == 0 && std::chrono::steady_clock::now() < deadline) ::poll(&p, 1, 100);

    // The request is made while the idle connections are still open; they are closed only after
    // its answer has been checked.
    TimeRequest request(SettingsFor(port));
    WaitUntilDone(request);
    EXPECT_EQ(request.ApplyAnswer("login"), std::nullopt) << log.Lines().back();
    EXPECT_EQ(Manager().lastLogInDate, std::to_string(kAnswerMs));
    for (const pollfd& p : idle) ::close(p.fd);
}

TEST(TimeSourceTest, RefusesInstantsOutsideTheGamesRange) {
    struct Case {
        timeserver::TimeSource source;
        const char* problem;  // empty: usable
    };
    // Both ends of the fixed range, 0 and 253402300799999, are accepted, and so is an offset of
    // seven days (604800000 ms) either way. INT64_MAX plus the present time would overflow
    // int64_t, so that row can be refused only if the check does not rely on a plain sum.
    const Case cases[] = {
        {{0, 0}, ""},
        {{253402300799999, 0}, ""},
        {{-5, 0}, "--fixed-ms -5 is outside 0 to 253402300799999"},
        {{253402300800000, 0}, "--fixed-ms 253402300800000 is outside"},
        {{std::nullopt, 604800000}, ""},
        {{std::nullopt, -604800000}, ""},
        {{std::nullopt, INT64_MAX}, "--offset-ms 9223372036854775807 puts the time outside 1970 to 9999"},
        {{std::nullopt, INT64_MIN}, "--offset-ms -9223372036854775808 puts the time outside"},
    };
    for (const Case& c : cases) {
        const std::string problem = c.source.Problem();
        // A substring match, because some rows give only the start of the message.
        EXPECT_THAT(problem, testing::HasSubstr(c.problem));
        EXPECT_EQ(problem.empty(), std::string_view(c.problem).empty()) << problem;
    }
}

// An answer that never ends is cut off at the limit, long before the time-out.
TEST_F(TimeServiceTest, AnEndlessAnswerFailsAtTheSizeLimit) {
    // The provider is called again for as long as it returns true, and it never marks the body as
    // finished, so sending goes on until a write fails or the server shuts down. Its first block
    // of 16384 bytes is already beyond the 4096 byte limit.
    server.Routes().Get("/GetCurrTime", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
            static const std::string padding(16 * 1024, ' ');
            return sink.write(padding.data(), padding.size());
        });
    });
    const int port = server.Start(0);
    const auto started = std::chrono::steady_clock::now();
    TimeRequest request(SettingsFor(port));
    WaitUntilDone(request);

    EXPECT_EQ(request.ApplyAnswer("login"), TimeRequest::kFailureCode);
    // Finishing before the time-out shows that the size limit ended the request; the log check
    // below confirms the cause.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(TimeRequest::kTimeoutSeconds));
    EXPECT_TRUE(log.Contains("the answer is longer than 4096 bytes"));
    ExpectNothingApplied();
}

// A server that takes the request and never answers: the failure comes at the
// time-out, not later.
TEST_F(TimeServiceTest, AServerThatNeverAnswersFailsAtTheTimeOut) {
    server.Routes().Get("/GetCurrTime", [&](const httplib::Request&, httplib::Response& response) {
        gate.Wait(std::chrono::seconds(TimeRequest::kTimeoutSeconds * 2));  // well past the time-out
        response.set_content(R"({"time":1698850800000})", "application/json");
    });
    const int port = server.Start(0);
    const auto started = std::chrono::steady_clock::now();
    TimeRequest request(SettingsFor(port));
    WaitUntilDone(request);
    // Taken before the gate opens, so the measured time cannot include an answer from the server.
    const auto took = std::chrono::steady_clock::now() - started;
    gate.Open();

    EXPECT_EQ(request.ApplyAnswer("login"), TimeRequest::kFailureCode);
    // Allows 100 ms below the time-out for differences in timing, and two seconds above it for a
    // loaded machine.
    EXPECT_GE(took, std::chrono::seconds(TimeRequest::kTimeoutSeconds) - std::chrono::milliseconds(100));
    EXPECT_LT(took, std::chrono::seconds(TimeRequest::kTimeoutSeconds + 2));
    ExpectNothingApplied();
}

TEST_F(TimeServiceTest, ARequestRunsBesideTheCallerAndCanBeAbandoned) {
    server.Routes().Get("/GetCurrTime", [&](const httplib::Request&, httplib::Response& response) {
        gate.Wait();
        response.set_content(R"({"time":1})", "application/json");
    });
    const int port = server.Start(0);
    {
        TimeRequest request(SettingsFor(port));
        EXPECT_FALSE(request.IsDone());  // the answer is held back, yet the caller goes on
    }  // abandoned while the server still holds the answer
    // The gate opens only after the request is destroyed. Had its destructor waited for the
    // answer, the handler would have sat in Wait for the full ten seconds and set timedOut.
    gate.Open();
    // Stop waits for the handler, so the flag read next is final.
    server.Stop();
    EXPECT_FALSE(gate.TimedOut()) << "destroying a pending request waited for its answer";
}

// The component on a screen's scene object, run by the frame loop.
class GetCurrTimeComponentTest : public TimeServiceTest {
protected:
    GetCurrTimeComponentTest() {
        // A minimal warning window: it has just the Window/Text path with a UIText, which the
        // failure test reads.
        world.RegisterTemplate("Prefab/UI/Warning_Massage", [](engine::World& w) -> engine::SceneObject& {
            auto& root = w.CreateObject("Warning_Massage");
            auto& window = w.CreateObject("Window", &root);
            w.CreateObject("Text", &window).AddComponent<engine::UIText>();
            return root;
        });
        auto& canvas = world.CreateObject("Canvas");
        screen = &world.CreateObject("FirstUI", &canvas);
        component = &screen->AddComponent<game::GetCurrTime>();
    }
    // The component is handed no settings object, so the address reaches it through settings.json
    // in the test's data folder. Call this before GetNowTime.
    void UseTimeServiceAt(int port) {
        nlohmann::json settings;
        settings["time_service_url"] = fmt::format("https://127.0.0.1:{}", port);
        settings["time_service_ca_file"] = certificates.caCert.string();
        WriteText(folder.path / "settings.json", settings.dump());
    }
    // Steps frames, with the network running meanwhile, until `done` holds.
    void RunUntil(const std::function<bool()>& done) {
        // Every frame sleeps for at least 1 ms, so the loop gives a request at least 20 seconds
        // before it gives up.
        for (int frame = 0; frame < 20000 && !done(); ++frame) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    // Destroyed before the base fixture's destructor opens the gate, so a component with a pending
    // request has to go without waiting for its answer.
    engine::World world;
    engine::SceneObject* screen = nullptr;
    game::GetCurrTime* component = nullptr;
};

// Two requests overlap and the later mode wins: the turntable date is set, while the login date
// and event stay untouched.
TEST_F(GetCurrTimeComponentTest, AppliesTheAnswerInTheModeOfTheLatestRequest) {
    UseTimeServiceAt(StartTimeService());
    component->GetNowTime("login");
    component->GetNowTime("turntable");

    // Waits for all coroutines to end rather than for the date to appear, so a late login answer
    // would still be caught by the checks below.
    RunUntil([&] { return world.CoroutineCount() == 0; });

    EXPECT_EQ(Manager().lastTurnTableDate, std::to_string(kAnswerMs));
    EXPECT_TRUE(Manager().lastLogInDate.empty());
    EXPECT_EQ(logins->raised, 0);
    EXPECT_EQ(world.Find("Canvas/Warning_Massage"), nullptr);
}

// The window must appear under Canvas, the root above the screen, and not under FirstUI, which
// asked for the time.
TEST_F(GetCurrTimeComponentTest, AFailureOpensTheWarningWindowOnTheScreensRoot) {
    const int port = server.Start(0);
    server.Stop();
    UseTimeServiceAt(port);
    component->GetNowTime("login");

    RunUntil([&] { return world.Find("Canvas/Warning_Massage") != nullptr; });

    auto* window = world.Find("Canvas/Warning_Massage");
    // The window must sit at the origin and at full size relative to its new parent.
    EXPECT_EQ(window->LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(window->LocalScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(window->Require("Window/Text").GetComponent<engine::UIText>()->text,
              engine::Localization::Get("UILocalization", "Warning_NetFailed") + "Error Code:-3");
    ExpectNothingApplied();
}

TEST_F(GetCurrTimeComponentTest, AnAnswerArrivingAfterTheScreenIsGoneIsNeverApplied) {
    server.Routes().Get("/GetCurrTime", [&](const httplib::Request&, httplib::Response& response) {
        gate.Wait();
        response.set_content(R"({"time":1698850800000})", "application/json");
    });
    UseTimeServiceAt(server.Start(0));
    component->GetNowTime("login");
    world.Step();

    // The gate is still shut here, so the screen is certain to be gone before any answer can
    // arrive.
    screen->Destroy();
    world.Step();
    gate.Open();
    // Gives a surviving coroutine 30 frames in which to apply the answer, so that the checks below
    // would notice it.
    for (int frame = 0; frame < 30; ++frame) world.Step();
    server.Stop();  // the handler is done with the gate

    EXPECT_EQ(world.CoroutineCount(), 0u);
    ExpectNothingApplied();
}

}  // namespace
