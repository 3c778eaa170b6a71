// The results of the benchmark programs the performance report runs, as Google
// Benchmark writes them in JSON, looked up by program and benchmark name.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace benchreport {

// One program's run: its results, or why there are none.
struct Outcome {
    nlohmann::json results;  // Google Benchmark's JSON, or null
    std::string problem;     // why there are no results
    std::string command;     // as a person would type it, from the repository root
    double seconds = 0;
};

// One benchmark's figures: the median of its repetitions, or its single run.
struct Result {
    const nlohmann::json* entry = nullptr;
    std::string error;  // the benchmark refused its scene, or did not run
    explicit operator bool() const { return entry && error.empty(); }
    std::optional<double> Counter(const std::string& name) const;
    // Wall-clock ("real_time") or processor ("cpu_time") time per iteration, in milliseconds.
    std::optional<double> Ms(const char* field) const;
};

class Results {
public:
    void Add(const std::string& program, Outcome outcome);
    // In the order they were added.
    std::vector<std::pair<std::string, const Outcome*>> All() const;
    // The benchmark named `name` ("BM_BuildLevel/42") of `program`.
    Result Find(const std::string& program, const std::string& name) const;
    // The sizes (numbers of screws) a benchmark ran at, from its names "BM_X/N…".
    std::vector<int> Sizes(const std::string& program, const std::string& family) const;

private:
    std::vector<std::string> order;
    std::map<std::string, Outcome> outcomes;
};

}  // namespace benchreport
