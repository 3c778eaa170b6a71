// Percentiles of a sample, for the benchmarks that report a spread.
#pragma once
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

}  // namespace bench
