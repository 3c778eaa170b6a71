// Percentiles of a sample, for the benchmarks that report a spread, and the
// processor time of the calling thread, which a busy machine does not stretch.
#pragma once
#include <time.h>

#include <algorithm>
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

}  // namespace bench
