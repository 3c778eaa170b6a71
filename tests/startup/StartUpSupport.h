/*
 * Fixture for tests that run the start-up scene against a local time service and a desktop bridge
 * that records log-in calls. The constructor clears process-wide state and writes settings that
 * point the game at the service; a test may then hold or fail its answers before calling Start,
 * which builds the session, installs the bridge and begins play. After that the test moves frames
 * on, presses buttons and looks at the scene. The helpers that reach the world need Start to have
 * run.
 */
#pragma once
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "content/play/GameSession.h"
#include "engine/bridge/PluginMessages.h"
#include "engine/bridge/desktop/DesktopBridge.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "state/GlobalManager.h"
#include "timeserver/TimeServer.h"

namespace startuptest {

using testsupport::TempFolder;

// The desktop bridge, with every call to the store log-in plug-in written down.
class RecordingBridge final : public engine::JavaBridge {
public:
    static constexpr const char* kStore = "com.pelmark.xiaomilibrary.MainActivity";
    explicit RecordingBridge(std::shared_ptr<engine::JavaBridge> real) : inner(std::move(real)) {}
    std::vector<std::string> calls;  // "new" and the methods called, in order

    std::shared_ptr<engine::JavaObject> NewObject(const std::string& className) override {
        // Other classes are passed on without a record, so advert calls do not disturb the order a
        // test compares.
        if (className == kStore) calls.push_back("new");
        return inner->NewObject(className);
    }
    std::shared_ptr<engine::JavaObject> CurrentActivity() override { return inner->CurrentActivity(); }
    std::shared_ptr<engine::JavaObject> ApplicationContext(const std::shared_ptr<engine::JavaObject>& a) override {
        return inner->ApplicationContext(a);
    }
    void Call(const std::shared_ptr<engine::JavaObject>& object, const std::string& method,
              const std::vector<engine::JavaArg>& args) override {
        // A null object has no class to compare; it goes to the inner bridge unrecorded.
        if (object && object->ClassName() == kStore) calls.push_back(method);
        inner->Call(object, method, args);
    }
    size_t Count(const std::string& method) const { return size_t(std::count(calls.begin(), calls.end(), method)); }

private:
    std::shared_ptr<engine::JavaBridge> inner;
};

// The time service on loopback. It answers at once unless held, and fails
// (HTTP 500) as many times as asked first.
class TimeService {
public:
    TimeService() {
        // The handler runs on the server's side while the test changes the same values, which is
        // why they are atomic.
        server.Routes().Get("/GetCurrTime", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the wait and before any failure, so a test can see that a request has
            // arrived while it is still held.
            ++requests;
            // A held request is answered after ten seconds at the latest, so a test that never
            // releases it cannot block the server for good.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (held && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // With failuresLeft at 2, the first two requests get status 500 and the third gets the
            // time.
            if (failuresLeft > 0) {
                --failuresLeft;
                response.status = 500;
                return;
            }
            response.set_content(fmt::format("{{\"time\": {}}}", kAnswerMs), "application/json");
        });
        // Port 0 lets the system pick a free one; the port returned is what WriteSettings puts
        // into the address.
        port = server.Start(0);
    }
    static constexpr int64_t kAnswerMs = 1698850800000;  // 2023-11-01 15:00:00 UTC

    static const timeserver::CertificateFiles& Certificates() {
        // Both statics are made on the first call and shared by later services in the process. The
        // folder comes first because the files are written into it, and so it is also removed
        // last.
        static TempFolder folder;
        static const auto files = timeserver::EnsureCertificates(folder.path / "timeserver");
        return files;
    }
    void WriteSettings(const std::filesystem::path& dataDir) const {
        // Doubled braces are fmt's way to write one brace. The CA file goes in with the address
        // because the service speaks https with a certificate made here.
        std::ofstream(dataDir / "settings.json") << fmt::format(
            R"({{"time_service_url": "https://127.0.0.1:{}", "time_service_ca_file": "{}"}})", port,
            Certificates().caCert.string());
    }

    std::atomic<bool> held{false};
    std::atomic<int> failuresLeft{0};
    std::atomic<int> requests{0};

private:
    // Declared after the values its handler uses, so it is destroyed before them.
    timeserver::LoopbackServer server{Certificates()};
    int port = 0;
};

// A fresh player (or, with firstPlay set, a returning one) starting the game in
// the start-up scene, with the desktop stand-ins behind a recording bridge.
class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() {
        engine::Log::SetStderr(false);
        engine::PluginMessages::ClearForTests();
        engine::Application::ResetForTests();
        game::GlobalManager::ResetForTests();
        engine::PersistentData::Set(folder.path);
        time.WriteSettings(folder.path);
    }
    ~StartUpTest() override {
        // Ended here by hand: as a member it would go only after this body, when the shared state
        // had already been reset under it.
        session.reset();
        engine::PluginMessages::ClearForTests();
        engine::Application::ResetForTests();
        game::GlobalManager::ResetForTests();
        engine::Log::SetStderr(true);
    }

    void Start(engine::DesktopBridgeOptions options = {}) {
        // The session comes first because the desktop bridge needs its world. The bridge is
        // installed before StartPlay, so calls made as the scene starts are recorded too.
        session.emplace(content::SessionOptions{.dataDir = folder.path.string(), .scene = "StartScene"});
        // Overwrites whatever receivers the caller passed; the other options are kept.
        options.loginReceiver = "XiaoMiLogin";
        options.advertReceiver = "SdkManager";
        bridge = std::make_shared<RecordingBridge>(std::make_shared<engine::DesktopBridge>(World(), options));
        engine::JavaBridge::Install(bridge);
        session->StartPlay();
    }

    engine::World& World() { return session->World(); }
    void Frames(int n) { World().RunFrames(n); }
    void Seconds(double s) { World().RunSeconds(s); }
    // Frames until the condition holds, at most `limit` seconds of real time,
    // giving the time service's answers a moment to arrive.
    bool FramesUntil(const std::function<bool()>& condition, double limit = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        // The condition is tested before the time limit, so one that already holds runs no frame,
        // and one met by the last step still counts.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            World().Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    void Press(const std::string& path) {
        engine::SceneObject* o = World().Find(path);
        // A failing ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(o) << path;
        auto* button = o->GetComponent<engine::UIButton>();
        ASSERT_TRUE(button && button->Click()) << path << " cannot be pressed";
        // One frame, so that the effects of the press can be seen when the call returns.
        World().Step();
    }
    bool Shown(const std::string& path) {
        engine::SceneObject* o = World().Find(path);
        // A destroyed object may still be found by its path, and an active one may sit under a
        // hidden parent; neither counts as shown.
        return o && !o->IsDestroyed() && o->ActiveInHierarchy();
    }
    // Reads through the found object unchecked, so it may be asked only while the first screen
    // exists.
    float Bar() { return World().Find("Canvas/FirstUI/Progress")->GetComponent<engine::UISlider>()->value; }
    std::string Scene() { return World().ActiveScene(); }
    std::string WarningText() {
        return World().Find("Canvas/Warning_Massage/Window/Text")->GetComponent<engine::UIText>()->text;
    }

    TempFolder folder;
    TimeService time;
    engine::LogCapture log;
    // Empty until Start, since the settings file must be written before the game is built.
    std::optional<content::GameSession> session;
    std::shared_ptr<RecordingBridge> bridge;
};

}  // namespace startuptest
