// The JNI bridge on a real JVM with the tests' Java plug-ins: one call into a
// plug-in method, and one message from Java back through the main-thread queue
// to its scene object, from the calling thread and from a Java thread of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/bridge/PluginMessages.h"
#include "engine/bridge/jni/JniBridge.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace {
using engine::JavaArg;

constexpr const char* kAdvert = "com.vardo.mylibrary.MainActivity";
constexpr int kBurst = 1000;

class Counter : public engine::Component {
public:
    int64_t received = 0;

protected:
    bool OnMessage(std::string_view, const std::string&) override {
        ++received;
        return true;
    }
};

struct Setup {
    engine::JniBridge bridge{engine::JniBridge::StartJvm(SCREW_TEST_PLUGINS)};
    engine::World world;
    Counter& counter = world.CreateObject("ADSdkUI").AddComponent<Counter>();
    std::shared_ptr<engine::JavaObject> plugin = bridge.NewObject(kAdvert);
    engine::LogCapture log;  // a call that went wrong is logged
    Setup() {
        engine::Log::SetStderr(false);
        engine::PluginMessages::ClearForTests();
    }
    ~Setup() { engine::Log::SetStderr(true); }
};

void BM_JniCall(benchmark::State& state) {
    Setup s;
    if (!s.plugin) return state.SkipWithError("the plug-in class was not found");
    for (auto _ : state) s.bridge.Call(s.plugin, "Noop");
    if (!s.log.TakeLines().empty()) return state.SkipWithError("a call went wrong: see the log");
}

// Java calls back at once on the calling thread; the queue delivers it to the object.
void BM_JniCallAndMessageBack(benchmark::State& state) {
    Setup s;
    if (!s.plugin) return state.SkipWithError("the plug-in class was not found");
    const std::vector<JavaArg> text{JavaArg::Text("reward")};
    for (auto _ : state) {
        s.bridge.Call(s.plugin, "Echo", text);
        engine::PluginMessages::Deliver(s.world);
    }
    if (s.counter.received != int64_t(state.iterations()))
        return state.SkipWithError("not every message reached its object");
    if (!s.log.TakeLines().empty()) return state.SkipWithError("a call went wrong: see the log");
}

// Messages sent from a Java thread, as a plug-in answers: the time per message
// from the call until the last one has been delivered on the main thread.
void BM_JniMessagesFromAJavaThread(benchmark::State& state) {
    Setup s;
    if (!s.plugin) return state.SkipWithError("the plug-in class was not found");
    const std::vector<JavaArg> count{JavaArg::Text(std::to_string(kBurst))};
    double seconds = 0;
    for (auto _ : state) {
        const int64_t wanted = s.counter.received + kBurst;
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds(10);
        s.bridge.Call(s.plugin, "Burst", count);
        while (s.counter.received < wanted && std::chrono::steady_clock::now() < deadline)
            engine::PluginMessages::Deliver(s.world);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s.counter.received < wanted) return state.SkipWithError("the Java thread's messages did not all arrive");
    }
    state.counters["us_per_message"] = 1e6 * seconds / double(state.iterations()) / kBurst;
}
}  // namespace

BENCHMARK(BM_JniCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JniCallAndMessageBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JniMessagesFromAJavaThread)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
