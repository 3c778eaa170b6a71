// The performance report: runs the benchmarks behind every performance goal once
// and prints each figure beside its anchor (a baseline timed by the same benchmark
// process, shown as a ratio; or the 60 Hz frame a cost must fit in), its goal and
// whether the goal is met; then how the board's costs grow with the number of
// screws. Each benchmark program writes its results as JSON into a scratch folder;
// the window benchmarks run on a display of their own under xvfb-run. Progress goes
// to the error stream, the report (Markdown tables) to the output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60;
constexpr auto kRunLimit = std::chrono::seconds(300);

// ---- running the benchmark programs ----------------------------------------------

struct Program {
    std::string name;    // the benchmark program in the bench folder
    std::string filter;  // --benchmark_filter, empty for all
    bool window = false;  // needs an X display
    std::string what;    // shown while it runs
};

const std::vector<Program>& Programs() {
    static const std::vector<Program> programs{
        {"board_bench",
         "BM_(BuildLevel|RawBox2DBuildOfLevel|FrameWithTenInFlight|FrameInPlay|EngineFrameOverRawBox2D|HeadlessPlay)/",
         false, "level build, frames in play, engine against raw Box2D, headless play"},
        {"render_bench", "", false, "software frames of the largest shipped level in play"},
        {"state_save_bench", "", false, "save and load of a full record"},
        {"window_startup_bench", "", true, "the window game from outside: start to first frame, peak memory"},
        {"startup_bench", "", true, "a returning player through the start-up screen"},
    };
    return programs;
}

const char* kXvfbArgs = "-screen 0 1280x1024x24 -nolisten tcp";

std::string Quoted(const std::vector<std::string>& args) {
    std::string line;
    for (auto& a : args) {
        if (!line.empty()) line += ' ';
        // The shell would read spaces, quotes, brackets and bars; none of the arguments holds a '.
        line += a.find_first_of(" \"()|*") == std::string::npos ? a : "'" + a + "'";
    }
    return line;
}

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / tool).c_str(), X_OK) == 0) return true;
    return false;
}

struct Outcome {
    json results;          // Google Benchmark's JSON, or null
    std::string problem;   // why there are no results
    std::string command;   // as a person would type it, from the repository root
    double seconds = 0;
};

// The command line that runs `p`, and the one to show (relative to the repository).
std::vector<std::string> CommandOf(const Program& p, const fs::path& benchDir, const fs::path& out, bool shown) {
    std::vector<std::string> args;
    if (p.window) args = {"xvfb-run", "-a", "-s", kXvfbArgs, "env", "-u", "SDL_VIDEODRIVER"};
    args.push_back(shown ? "build/bench/" + p.name : (benchDir / p.name).string());
    if (!p.filter.empty()) args.push_back("--benchmark_filter=" + p.filter);
    if (!shown) {
        args.push_back("--benchmark_color=false");
        args.push_back("--benchmark_out_format=json");
        args.push_back("--benchmark_out=" + out.string());
    }
    return args;
}

// Starts the program in a process group of its own (xvfb-run starts a server and the
// benchmark below it, and a run that overstays is ended with all of them), passes its
// output on as progress and ends it after kRunLimit.
Outcome RunProgram(const Program& p, const fs::path& benchDir, const fs::path& scratch, std::ostream& progress) {
    Outcome outcome;
    const fs::path out = scratch / (p.name + ".json");
    outcome.command = Quoted(CommandOf(p, benchDir, out, true));
    if (!fs::exists(benchDir / p.name)) {
        outcome.problem = "not built (" + (benchDir / p.name).string() + ")";
        return outcome;
    }
    if (p.window && !OnPath("xvfb-run")) {
        outcome.problem = "not run: xvfb-run is not installed";
        return outcome;
    }
    std::vector<std::string> args = CommandOf(p, benchDir, out, false);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        outcome.problem = "no pipe";
        return outcome;
    }
    const fs::path log = scratch / (p.name + ".log");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&files, pipeFds[0]);
    posix_spawn_file_actions_addclose(&files, pipeFds[1]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[1]);
    const auto start = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    if (!started) {
        ::close(pipeFds[0]);
        outcome.problem = "could not be started";
        return outcome;
    }
    std::string pending;
    std::set<std::string> shown;
    bool overstayed = false;
    for (;;) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, 1000);
        if (Clock::now() - start > kRunLimit) {
            overstayed = true;
            break;
        }
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        pending.append(chunk, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (!line.starts_with("BM_")) continue;
            // One progress line per benchmark, not per repetition or aggregate.
            std::string name = line.substr(0, line.find(' '));
            name = name.substr(0, name.find("/repeats:"));
            name = name.substr(0, name.find("/iterations:"));
            if (!shown.insert(name).second) continue;
            char at[32];
            std::snprintf(at, sizeof at, "%6.1f s", elapsed());
            progress << "      " << at << "  " << name
                     << (line.find("ERROR OCCURRED") != std::string::npos ? " refused its scene" : " done") << std::endl;
        }
    }
    ::close(pipeFds[0]);
    if (overstayed) ::kill(-pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.seconds = elapsed();
    if (overstayed) {
        outcome.problem = "ended after " + std::to_string(kRunLimit.count()) + " s without finishing";
        return outcome;
    }
    std::ifstream in(out);
    outcome.results = json::parse(in, nullptr, false);
    if (outcome.results.is_discarded() || !outcome.results.contains("benchmarks")) {
        outcome.results = nullptr;
        outcome.problem = "wrote no results (exit status " + std::to_string(WEXITSTATUS(status)) + ", see " + log.string() + ")";
    }
    return outcome;
}

// ---- reading the results -------------------------------------------------------------

// One benchmark's figures: the median of its repetitions, or its single run.
struct Result {
    const json* entry = nullptr;
    std::string error;  // the benchmark refused its scene, or did not run
    explicit operator bool() const { return entry && error.empty(); }
    std::optional<double> Counter(const std::string& name) const {
        if (!*this || !entry->contains(name) || !(*entry)[name].is_number()) return std::nullopt;
        return (*entry)[name].get<double>();
    }
    // Wall-clock ("real_time") or processor ("cpu_time") time per iteration, in milliseconds.
    std::optional<double> Ms(const char* field) const {
        if (!*this || !entry->contains(field)) return std::nullopt;
        const std::string unit = entry->value("time_unit", "ns");
        const double scale = unit == "s" ? 1e3 : unit == "ms" ? 1 : unit == "us" ? 1e-3 : 1e-6;
        return (*entry)[field].get<double>() * scale;
    }
};

class Results {
public:
    void Add(const std::string& program, Outcome outcome) {
        order.push_back(program);
        outcomes[program] = std::move(outcome);
    }
    // In the order they ran.
    std::vector<std::pair<std::string, const Outcome*>> All() const {
        std::vector<std::pair<std::string, const Outcome*>> all;
        for (auto& name : order) all.emplace_back(name, &outcomes.at(name));
        return all;
    }

    // The benchmark named `name` ("BM_BuildLevel/42") of `program`.
    Result Find(const std::string& program, const std::string& name) const {
        Result r;
        const auto it = outcomes.find(program);
        if (it == outcomes.end() || it->second.results.is_null()) {
            r.error = program + " " + (it == outcomes.end() ? "was not run" : it->second.problem);
            return r;
        }
        for (auto& b : it->second.results["benchmarks"]) {
            const std::string run = b.value("run_name", b.value("name", ""));
            if (run != name && !run.starts_with(name + "/")) continue;
            if (b.value("error_occurred", false)) {
                r.entry = &b;
                r.error = name + " refused: " + b.value("error_message", "");
                return r;
            }
            const bool aggregate = b.value("run_type", "") == "aggregate";
            if (aggregate && b.value("aggregate_name", "") != "median") continue;
            r.entry = &b;
            if (aggregate) return r;  // the median of the repetitions wins over any single one
        }
        if (!r.entry) r.error = name + " was not reported by " + program;
        return r;
    }

    // The sizes (numbers of screws) a benchmark ran at, from its names "BM_X/N…".
    std::vector<int> Sizes(const std::string& program, const std::string& family) const {
        std::set<int> sizes;
        const auto it = outcomes.find(program);
        if (it == outcomes.end() || it->second.results.is_null()) return {};
        for (auto& b : it->second.results["benchmarks"]) {
            const std::string run = b.value("run_name", b.value("name", ""));
            if (run.starts_with(family + "/")) sizes.insert(std::atoi(run.c_str() + family.size() + 1));
        }
        return {sizes.begin(), sizes.end()};
    }

private:
    std::vector<std::string> order;
    std::map<std::string, Outcome> outcomes;
};

// ---- the report ---------------------------------------------------------------------

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Three significant digits or so, which is as much as a shared machine gives.
std::string Num(double v) { return Fixed(v, v >= 100 ? 0 : v >= 10 ? 1 : v >= 1 ? 2 : 3); }
std::string Num(const std::optional<double>& v) { return v ? Num(*v) : "—"; }
std::string Whole(const std::optional<double>& v) { return v ? Fixed(*v, 0) : "?"; }

enum class Mark { Met, Missed, Unknown };

const char* Text(Mark m) { return m == Mark::Met ? "met" : m == Mark::Missed ? "**MISSED**" : "not measured"; }

struct Row {
    std::string figure, measured, anchor, ratio, goal;
    Mark mark = Mark::Unknown;
};

Mark Holds(bool measured, bool met) { return !measured ? Mark::Unknown : met ? Mark::Met : Mark::Missed; }

std::string Ratio(std::optional<double> a, std::optional<double> b) {
    return a && b && *b > 0 ? Num(*a / *b) + " ×" : "—";
}

// The board sizes every board benchmark ran at, from the level build's.
std::vector<int> BoardSizes(const Results& r) { return r.Sizes("board_bench", "BM_BuildLevel"); }

Row EngineOverRaw(const Results& r) {
    Row row{"engine frame over raw Box2D, same world (idle board, processor time)", "", "", "", "≤ 1.15 × at every size"};
    std::optional<double> worst;
    int worstAt = 0;
    std::string problem;
    for (int n : BoardSizes(r)) {
        const Result b = r.Find("board_bench", "BM_EngineFrameOverRawBox2D/" + std::to_string(n));
        const auto ratio = b.Counter("ratio");
        if (!ratio) {
            problem = b.error.empty() ? "no ratio at " + std::to_string(n) : b.error;
            continue;
        }
        if (!worst || *ratio > *worst) {
            worst = ratio;
            worstAt = n;
            row.measured = Num(b.Counter("engine_us")) + " µs at " + std::to_string(n) + " screws";
            row.anchor = "raw Box2D step of a copy: " + Num(b.Counter("raw_us")) + " µs";
        }
    }
    if (!worst) row.measured = problem;
    row.ratio = worst ? Num(*worst) + " × (worst, at " + std::to_string(worstAt) + ")" : "—";
    row.mark = Holds(worst && problem.empty(), worst && *worst <= 1.15);
    return row;
}

Row LevelBuild(const Results& r) {
    Row row{"level build, per screw (wall)", "", "", "", "< 5 µs per screw at every size, linear"};
    const std::vector<int> sizes = BoardSizes(r);
    std::vector<double> perScrew;
    std::string problem;
    for (int n : sizes) {
        const auto v = r.Find("board_bench", "BM_BuildLevel/" + std::to_string(n)).Counter("us_per_screw");
        if (!v) problem = r.Find("board_bench", "BM_BuildLevel/" + std::to_string(n)).error;
        else perScrew.push_back(*v);
        if (!row.measured.empty()) row.measured += ", ";
        row.measured += std::to_string(n) + ": " + Num(v);
    }
    if (sizes.empty()) problem = r.Find("board_bench", "BM_BuildLevel").error;
    row.measured = problem.empty() ? row.measured + " µs" : problem;
    if (!sizes.empty()) {
        const std::string largest = std::to_string(sizes.back());
        const Result engine = r.Find("board_bench", "BM_BuildLevel/" + largest);
        const Result raw = r.Find("board_bench", "BM_RawBox2DBuildOfLevel/" + largest);
        row.anchor = "the same bodies made in raw Box2D, " + largest + " screws: " + Num(raw.Counter("us_per_screw")) +
                     " µs per screw";
        row.ratio = Ratio(engine.Counter("us_per_screw"), raw.Counter("us_per_screw"));
    }
    // Linear: the largest board costs no more per screw than 1.25 × the cheapest smaller one
    // (the smallest boards carry the level's fixed costs, so their share per screw is higher).
    bool linear = perScrew.size() >= 2;
    if (linear) {
        const double cheapest = *std::min_element(perScrew.begin(), perScrew.end() - 1);
        linear = perScrew.back() <= 1.25 * cheapest;
    }
    const bool under = !perScrew.empty() && *std::max_element(perScrew.begin(), perScrew.end()) < 5;
    row.mark = Holds(problem.empty() && perScrew.size() == sizes.size() && !sizes.empty(), under && linear);
    if (problem.empty() && !linear && perScrew.size() >= 2) row.measured += " (grows faster than the screws)";
    return row;
}

Row FrameWithTenInFlight(const Results& r) {
    const std::vector<int> sizes = BoardSizes(r);
    const std::string n = sizes.empty() ? "?" : std::to_string(sizes.back());
    Row row{"frame with ten or more screws in flight, " + n + " screws (processor time)", "", "", "", "p99 < 0.5 ms"};
    const Result b = r.Find("board_bench", "BM_FrameWithTenInFlight/" + n);
    const auto p99 = b.Counter("cpu_p99_us");
    row.measured = p99 ? "median " + Num(b.Counter("cpu_p50_us")) + " µs, p99 " + Num(p99) + " µs (wall p99 " +
                             Num(b.Counter("p99_us")) + " µs); " + Num(b.Counter("in_flight_mean")) + " in flight on average"
                       : b.error;
    row.anchor = "60 Hz frame, 16.7 ms";
    row.ratio = p99 ? Num(*p99 / 1e3 / kFrameMs * 100) + " % of it (p99)" : "—";
    row.mark = Holds(p99.has_value(), p99 && *p99 < 500);
    return row;
}

Row SoftwareFrame(const Results& r) {
    Row row{"software frame in play, largest shipped level, 540 × 960 (processor time)", "", "", "",
            "median < 6 ms, p90 < 8 ms"};
    const Result b = r.Find("render_bench", "BM_SoftwareFrameInPlayOfLargestLevel");
    const auto p50 = b.Counter("cpu_p50_ms"), p90 = b.Counter("cpu_p90_ms");
    if (p50 && p90) {
        row.figure = "software frame in play, level " + Whole(b.Counter("level")) + " (" + Whole(b.Counter("screws")) +
                     " screws), 540 × 960 (processor time)";
        row.measured = "median " + Num(p50) + " ms, p90 " + Num(p90) + " ms (wall " + Num(b.Counter("p50_ms")) + " / " +
                       Num(b.Counter("p90_ms")) + ")";
    } else {
        row.measured = b.error;
    }
    row.anchor = "60 Hz frame, 16.7 ms";
    row.ratio = p90 ? Num(*p90 / kFrameMs * 100) + " % of it (p90)" : "—";
    row.mark = Holds(p50 && p90, p50 && p90 && *p50 < 6 && *p90 < 8);
    return row;
}

Row HeadlessPlay(const Results& r) {
    const std::vector<int> sizes = r.Sizes("board_bench", "BM_HeadlessPlay");
    const std::string n = sizes.empty() ? "?" : std::to_string(sizes.back());
    Row row{"headless play, " + n + " screws (processor time)", "", "real time", "", "≥ 200 × real time"};
    const Result b = r.Find("board_bench", "BM_HeadlessPlay/" + n);
    const auto x = b.Counter("realtime_x_cpu");
    row.measured = x ? Num(x) + " × (wall " + Num(b.Counter("realtime_x")) + " ×)" : b.error;
    for (int smaller : sizes)
        if (smaller != sizes.back())
            if (auto v = r.Find("board_bench", "BM_HeadlessPlay/" + std::to_string(smaller)).Counter("realtime_x_cpu"))
                row.measured += "; " + std::to_string(smaller) + " screws: " + Num(v) + " ×";
    row.ratio = x ? Num(x) + " ×" : "—";
    row.mark = Holds(x.has_value(), x && *x >= 200);
    return row;
}

Row WindowStart(const Results& r) {
    Row row{"window game: start to first presented frame of the largest level (Xvfb, software renderer, wall)", "", "",
            "", "< 0.3 s"};
    const Result b = r.Find("window_startup_bench", "BM_WindowStartToFirstFrame");
    const auto median = b.Counter("first_ms_median"), bare = b.Counter("help_ms_median");
    row.measured = median ? "median " + Num(median) + " ms (" + Num(b.Counter("first_ms_min")) + "–" +
                                Num(b.Counter("first_ms_max")) + "), " + Num(b.Counter("first_cpu_ms_median")) +
                                " ms of the game's processor time"
                          : b.error;
    row.anchor = bare ? "the same program printing its usage: " + Num(bare) + " ms" : "—";
    row.ratio = Ratio(median, bare);
    row.mark = Holds(median.has_value(), median && *median < 300);
    return row;
}

Row WindowMemory(const Results& r) {
    Row row{"window game: peak memory playing the largest level (Xvfb, software renderer)", "", "", "", "< 150 MB"};
    const Result b = r.Find("window_startup_bench", "BM_WindowStartToFirstFrame");
    const auto peak = b.Counter("peak_MiB_max"), bare = b.Counter("help_peak_MiB_median");
    constexpr double kMBPerMiB = 1.048576;
    row.measured = peak ? Num(*peak * kMBPerMiB) + " MB (" + Num(peak) + " MiB, the most of the runs), " +
                              Num(b.Counter("taps")) + " taps a run"
                        : b.error;
    row.anchor = bare ? "the same program printing its usage: " + Num(*bare * kMBPerMiB) + " MB" : "—";
    row.ratio = Ratio(peak, bare);
    row.mark = Holds(peak.has_value(), peak && *peak * kMBPerMiB < 150);
    return row;
}

Row ReturningStart(const Results& r) {
    Row row{"returning player: start through the start-up screen to the first play-screen frame (Xvfb, wall)", "", "",
            "", "< 1.5 s"};
    const Result b = r.Find("startup_bench", "BM_ReturningPlayerToFirstGameSceneFrame");
    const auto ms = b.Ms("real_time");
    row.measured = ms ? Num(ms) + " ms (mean of the runs; first frame of the start-up screen " +
                            Num(b.Counter("first_frame_ms")) + " ms)"
                      : b.error;
    const Result w = r.Find("window_startup_bench", "BM_WindowStartToFirstFrame");
    row.anchor = w.Counter("help_ms_median") ? "the same program printing its usage: " + Num(w.Counter("help_ms_median")) + " ms"
                                             : "—";
    row.ratio = Ratio(ms, w.Counter("help_ms_median"));
    row.mark = Holds(ms.has_value(), ms && *ms < 1500);
    return row;
}

Row SaveOrLoad(const Results& r, bool save) {
    Row row{save ? "save of a full record (flushed to disk, renamed over)" : "load of a full record", "", "", "",
            "well inside a 60 Hz frame: < 4 ms (a quarter of it)"};
    const Result b = r.Find("state_save_bench", save ? "BM_SaveFullRecord" : "BM_LoadFullRecord");
    const Result anchor = r.Find("state_save_bench", save ? "BM_WriteSyncAndRenameRecordBytes" : "BM_ReadRecordBytes");
    // A save waits for the disk: its wall time is the one a frame feels.
    const auto ms = b.Ms("real_time"), anchorMs = anchor.Ms("real_time");
    row.measured = ms ? Num(*ms * 1e3) + " µs wall (" + Num(*b.Ms("cpu_time") * 1e3) + " µs processor), median of 5 runs"
                      : b.error;
    row.anchor = anchorMs ? std::string(save ? "the same bytes written, flushed and renamed with plain system calls: "
                                             : "the same bytes read with plain system calls: ") +
                                Num(*anchorMs * 1e3) + " µs"
                          : anchor.error;
    row.ratio = Ratio(ms, anchorMs);
    row.mark = Holds(ms.has_value(), ms && *ms < 4);
    return row;
}

void PrintGoals(const Results& r, std::ostream& out) {
    const std::vector<Row> rows{EngineOverRaw(r),  LevelBuild(r),          FrameWithTenInFlight(r),
                                SoftwareFrame(r),  WindowStart(r),         ReturningStart(r),
                                HeadlessPlay(r),   SaveOrLoad(r, true),    SaveOrLoad(r, false),
                                WindowMemory(r)};
    out << "| figure | measured | anchor | ratio | goal | |\n|---|---|---|---|---|---|\n";
    int met = 0, missed = 0;
    for (auto& row : rows) {
        out << "| " << row.figure << " | " << row.measured << " | " << row.anchor << " | " << row.ratio << " | "
            << row.goal << " | " << Text(row.mark) << " |\n";
        met += row.mark == Mark::Met;
        missed += row.mark == Mark::Missed;
    }
    out << "\n" << met << " goals met, " << missed << " missed, " << rows.size() - size_t(met + missed)
        << " not measured.\n";
}

void PrintGrowth(const Results& r, std::ostream& out) {
    const std::vector<int> sizes = BoardSizes(r);
    out << "| screws | build (ms, wall) | build per screw (µs, wall) | raw Box2D build (µs per screw, wall) | frame in play, median / p99 (µs) | "
           "ten in flight, median / p99 (µs) | engine / raw Box2D step (µs) | ratio | headless play |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    for (int n : sizes) {
        const std::string s = std::to_string(n);
        const Result build = r.Find("board_bench", "BM_BuildLevel/" + s);
        const Result raw = r.Find("board_bench", "BM_RawBox2DBuildOfLevel/" + s);
        const Result play = r.Find("board_bench", "BM_FrameInPlay/" + s);
        const Result ten = r.Find("board_bench", "BM_FrameWithTenInFlight/" + s);
        const Result same = r.Find("board_bench", "BM_EngineFrameOverRawBox2D/" + s);
        const Result headless = r.Find("board_bench", "BM_HeadlessPlay/" + s);
        const auto pair = [](const Result& b, const char* a, const char* c) {
            return b.Counter(a) ? Num(b.Counter(a)) + " / " + Num(b.Counter(c)) : "—";
        };
        const auto perScrew = build.Counter("us_per_screw");
        out << "| " << s << " | " << (perScrew ? Num(*perScrew * n / 1e3) : "—") << " | " << Num(perScrew) << " | "
            << Num(raw.Counter("us_per_screw")) << " | " << pair(play, "cpu_p50_us", "cpu_p99_us") << " | "
            << pair(ten, "cpu_p50_us", "cpu_p99_us") << " | " << pair(same, "engine_us", "raw_us") << " | "
            << (same.Counter("ratio") ? Num(same.Counter("ratio")) + " ×" : "—") << " | "
            << (headless.Counter("realtime_x_cpu") ? Num(headless.Counter("realtime_x_cpu")) + " ×" : "—") << " |\n";
    }
    if (!sizes.empty())
        out << "\nThe largest board, " << sizes.back()
            << " screws, is the most a level file may hold: the level reader refuses larger ones, so boards of 300 "
               "or 900 screws cannot be built.\n";
}

std::string FirstLine(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key)) return line.substr(line.find(':') + 1);
    return {};
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintMachine(std::ostream& out, const std::string& loadBefore) {
    utsname system{};
    ::uname(&system);
    std::string cpu = FirstLine("/proc/cpuinfo", "model name");
    cpu.erase(0, cpu.find_first_not_of(' '));
    std::string memory = FirstLine("/proc/meminfo", "MemTotal");
    memory.erase(0, memory.find_first_not_of(' '));
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    if (const char* commit = std::getenv("SCREW_REPORT_COMMIT")) out << "Commit " << commit << ".\n";
    out << "Machine: " << cpu << ", " << std::thread::hardware_concurrency() << " cores, " << memory << " of memory, "
        << system.sysname << " " << system.release << "; " << date << ".\n"
        << "Load average (1, 5, 15 minutes) before: " << loadBefore << ", after: " << LoadAverage()
        << ". On a busy machine wall-clock times stretch; processor times much less.\n";
}

void PrintCommands(const Results& r, std::ostream& out) {
    out << "Commands (from the repository root, with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy):\n\n";
    for (auto& [name, outcome] : r.All()) out << "    " << outcome->command << "\n";
    bool first = true;
    for (auto& [name, outcome] : r.All())
        if (!outcome->problem.empty()) {
            out << (first ? "\nNot measured:\n" : "") << "- " << name << ": " << outcome->problem << "\n";
            first = false;
        }
}
}  // namespace

int main(int argc, char** argv) {
    const fs::path benchDir = argc > 1 ? fs::path(argv[1]) : fs::path(SCREW_BENCH_DIR);
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::cerr << "usage: bench_report [BENCH_FOLDER]\n"
                     "Runs the benchmarks (a few minutes) and prints every performance figure beside its\n"
                     "anchor and goal as Markdown; progress goes to the error stream.\n";
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path scratch = fs::temp_directory_path() / ("screwpuzzle-bench-report-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::string loadBefore = LoadAverage();
    Results results;
    const auto& programs = Programs();
    const auto start = Clock::now();
    for (size_t i = 0; i < programs.size(); ++i) {
        const Program& p = programs[i];
        std::cerr << "[" << i + 1 << "/" << programs.size() << "] " << p.name << ": " << p.what << std::endl;
        Outcome outcome = RunProgram(p, benchDir, scratch, std::cerr);
        std::cerr << "      " << (outcome.problem.empty() ? "done" : outcome.problem) << " in " << Fixed(outcome.seconds, 1)
                  << " s" << std::endl;
        results.Add(p.name, std::move(outcome));
    }
    std::cerr << "all in " << Fixed(std::chrono::duration<double>(Clock::now() - start).count(), 0) << " s\n\n";
    std::cout << "# Performance report\n\n";
    PrintMachine(std::cout, loadBefore);
    std::cout << "\n## Figures and goals\n\n";
    PrintGoals(results, std::cout);
    std::cout << "\n## How the board's costs grow with the number of screws (processor time unless marked)\n\n";
    PrintGrowth(results, std::cout);
    std::cout << "\n";
    PrintCommands(results, std::cout);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
