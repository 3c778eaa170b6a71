// Percentiles of a sample, for the benchmarks that report a spread, and the
// processor time of the calling thread, which a busy machine does not stretch.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// The value at fraction p (0 the least, 1 the most) of the sample, in the sample's unit.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The wall-clock and processor times of timed frames, reported as the medians and
// 90th percentiles of each (p50_ms, p90_ms, cpu_p50_ms, cpu_p90_ms).
class FrameTimes {
public:
    // Runs the frame and returns its wall-clock seconds.
    template <class Frame>
    double Time(Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall.push_back(seconds * 1e3);
        cpu.push_back((ThreadSeconds() - cpuStart) * 1e3);
        return seconds;
    }
    size_t Frames() const { return wall.size(); }
    // Leaves out the frame timed last: one that did not show what the benchmark times.
    void Forget() {
        wall.pop_back();
        cpu.pop_back();
    }
    void Report(benchmark::State& state) const {
        state.counters["p50_ms"] = Percentile(wall, 0.5);
        state.counters["p90_ms"] = Percentile(wall, 0.9);
        state.counters["cpu_p50_ms"] = Percentile(cpu, 0.5);
        state.counters["cpu_p90_ms"] = Percentile(cpu, 0.9);
    }

private:
    std::vector<double> wall, cpu;  // milliseconds
};

}  // namespace bench
