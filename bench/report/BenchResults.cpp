/*
 * Keeps one outcome per benchmark program and answers lookups by program and benchmark name. Add
 * stores the parsed JSON. Find walks its "benchmarks" array and hands back a Result that points
 * into that stored JSON, so a Result must not outlive the Results it came from, nor a second Add
 * of the same program. Missing programs, entries and counters come back as an error text or an
 * empty optional.
 */
#include "report/BenchResults.h"

#include <cstdlib>
#include <set>

namespace benchreport {
using nlohmann::json;

namespace {
const json& Benchmarks(const Outcome& outcome) {
    static const json none = json::array();
    return outcome.results.is_object() && outcome.results.contains("benchmarks") && outcome.results["benchmarks"].is_array()
               ? outcome.results["benchmarks"]
               : none;
}

std::string RunName(const json& b) { return b.value("run_name", b.value("name", "")); }
}  // namespace

std::optional<double> Result::Counter(const std::string& name) const {
    if (!*this || !entry->contains(name) || !(*entry)[name].is_number()) return std::nullopt;
    return (*entry)[name].get<double>();
}

// Google Benchmark names the unit beside the figure, and the scale brings it to milliseconds: 2500
// with "us" gives 2.5. An entry without a unit counts as nanoseconds.
std::optional<double> Result::Ms(const char* field) const {
    if (!*this || !entry->contains(field) || !(*entry)[field].is_number()) return std::nullopt;
    const std::string unit = entry->value("time_unit", "ns");
    const double scale = unit == "s" ? 1e3 : unit == "ms" ? 1 : unit == "us" ? 1e-3 : 1e-6;
    return (*entry)[field].get<double>() * scale;
}

void Results::Add(const std::string& program, Outcome outcome) {
    // A program added again keeps its first place in the order; its outcome is replaced.
    if (!outcomes.contains(program)) order.push_back(program);
    outcomes[program] = std::move(outcome);
}

std::vector<std::pair<std::string, const Outcome*>> Results::All() const {
    std::vector<std::pair<std::string, const Outcome*>> all;
    for (auto& name : order) all.emplace_back(name, &outcomes.at(name));
    return all;
}

Result Results::Find(const std::string& program, const std::string& name) const {
    Result r;
    const auto it = outcomes.find(program);
    if (it == outcomes.end() || !it->second.problem.empty()) {
        r.error = program + " " + (it == outcomes.end() ? "was not run" : it->second.problem);
        return r;
    }
    for (auto& b : Benchmarks(it->second)) {
        const std::string run = RunName(b);
        // The slash keeps sizes apart: "BM_X/4" matches "BM_X/4/iterations:20" but not "BM_X/42".
        if (run != name && !run.starts_with(name + "/")) continue;
        if (b.value("error_occurred", false)) {
            r.entry = &b;
            r.error = name + " refused: " + b.value("error_message", "");
            return r;
        }
        const bool aggregate = b.value("run_type", "") == "aggregate";
        if (aggregate && b.value("aggregate_name", "") != "median") continue;
        // Without a median entry the last matching single run stays.
        r.entry = &b;
        if (aggregate) return r;  // the median of the repetitions wins over any single one
    }
    if (!r.entry) r.error = name + " was not reported by " + program;
    return r;
}

std::vector<int> Results::Sizes(const std::string& program, const std::string& family) const {
    std::set<int> sizes;
    const auto it = outcomes.find(program);
    if (it == outcomes.end()) return {};
    for (auto& b : Benchmarks(it->second))
        if (const std::string run = RunName(b); run.starts_with(family + "/"))
            sizes.insert(std::atoi(run.c_str() + family.size() + 1));
    // The set has sorted the sizes and dropped repeats, so callers may take back() as the largest.
    return {sizes.begin(), sizes.end()};
}

}  // namespace benchreport
