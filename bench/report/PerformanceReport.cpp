// The performance report's tables: each figure from the benchmarks' results
// beside its anchor, its goal and whether the goal is met, and how the board's
// costs grow with the number of screws.
#include "report/PerformanceReport.h"

#include <algorithm>
#include <cstdio>

namespace benchreport {
namespace {

// One frame at 60 Hz in milliseconds, about 16.67.
constexpr double kFrameMs = 1000.0 / 60;

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Three significant digits or so, which is as much as a shared machine gives.
std::string Num(double v) { return Fixed(v, v >= 100 ? 0 : v >= 10 ? 1 : v >= 1 ? 2 : 3); }
// A missing figure becomes a dash, so rows can format a counter without testing for it first.
std::string Num(const std::optional<double>& v) { return v ? Num(*v) : "—"; }
std::string Whole(const std::optional<double>& v) { return v ? Fixed(*v, 0) : "?"; }

const char* Text(Mark m) { return m == Mark::Met ? "met" : m == Mark::Missed ? "**MISSED**" : "not measured"; }

// A figure that was not measured is Unknown whatever `met` says, so callers may pass a condition
// that is false merely because the value is missing.
Mark Holds(bool measured, bool met) { return !measured ? Mark::Unknown : met ? Mark::Met : Mark::Missed; }

// Both figures must be in the same unit. A missing one, or a divisor of zero or less, gives a dash
// instead of a division.
std::string Ratio(std::optional<double> a, std::optional<double> b) {
    return a && b && *b > 0 ? Num(*a / *b) + " ×" : "—";
}

// The board sizes every board benchmark ran at, from the level build's.
std::vector<int> BoardSizes(const Results& r) { return r.Sizes("board_bench", "BM_BuildLevel"); }

// Goes through the board sizes and keeps the one with the highest ratio; the measured and anchor
// cells belong to that same size. Ratios of 1.05, 1.12 and 1.08 put 1.12 in the row, which meets
// the goal of 1.15.
Row EngineOverRaw(const Results& r) {
    Row row{"engine frame over raw Box2D, same world (idle board, processor time)", "", "", "", "≤ 1.15 × at every size"};
    std::optional<double> worst;
    int worstAt = 0;
    std::string problem;
    for (int n : BoardSizes(r)) {
        const Result b = r.Find("board_bench", "BM_EngineFrameOverRawBox2D/" + std::to_string(n));
        const auto ratio = b.Counter("ratio");
        // A size without a ratio does not end the loop: the remaining sizes can still supply the
        // worst case, and the problem is shown beside it.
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
    if (!problem.empty()) row.measured = worst ? row.measured + "; " + problem : problem;
    row.ratio = worst ? Num(*worst) + " × (worst, at " + std::to_string(worstAt) + ")" : "—";
    // One size without a ratio leaves the whole row unmeasured, since the goal speaks of every
    // size.
    row.mark = Holds(worst && problem.empty(), worst && *worst <= 1.15);
    return row;
}

// The build thread's processor time per screw of a build at n screws, in µs.
std::optional<double> CpuPerScrewUs(const Result& b, int n) {
    const auto ms = b.Ms("cpu_time");
    // Milliseconds to microseconds, then shared among the screws: 0.21 ms at 42 screws is 5 µs
    // each.
    return ms ? std::optional<double>(*ms * 1e3 / n) : std::nullopt;
}

// Lists the cost per screw at each size, compares the largest board with raw Box2D, and marks the
// goal met when each size stays under 5 µs and the cost does not climb with the board.
Row LevelBuild(const Results& r) {
    Row row{"level build, per screw (processor time)", "", "", "", "< 5 µs per screw at every size, linear"};
    const std::vector<int> sizes = BoardSizes(r);
    std::vector<double> perScrew;
    std::string problem;
    for (int n : sizes) {
        const Result b = r.Find("board_bench", "BM_BuildLevel/" + std::to_string(n));
        const auto v = CpuPerScrewUs(b, n);
        if (!v) problem = b.error;
        else perScrew.push_back(*v);
        if (!row.measured.empty()) row.measured += ", ";
        row.measured += std::to_string(n) + ": " + Num(v);
    }
    // With no sizes the loop above never ran, so a lookup by the bare family name supplies the
    // reason, such as that the program was not run.
    if (sizes.empty()) problem = r.Find("board_bench", "BM_BuildLevel").error;
    // A problem takes the place of the whole list, even when some sizes were measured.
    row.measured = problem.empty() ? row.measured + " µs" : problem;
    if (!sizes.empty()) {
        // Sizes come in ascending order, so the last is the largest board.
        const int n = sizes.back();
        const auto engine = CpuPerScrewUs(r.Find("board_bench", "BM_BuildLevel/" + std::to_string(n)), n);
        const auto raw = CpuPerScrewUs(r.Find("board_bench", "BM_RawBox2DBuildOfLevel/" + std::to_string(n)), n);
        row.anchor = "the same bodies made in raw Box2D, " + std::to_string(n) + " screws: " + Num(raw) + " µs per screw";
        row.ratio = Ratio(engine, raw);
    }
    // Linear: the largest board costs no more per screw than 1.25 × the cheapest smaller one
    // (the smallest boards carry the level's fixed costs, so their share per screw is higher).
    bool linear = perScrew.size() >= 2;
    // Growth needs two sizes to compare; with fewer, `linear` stays false.
    if (linear) {
        // The range stops before the last element, so the largest board is not compared with
        // itself. With 4.0, 3.0 and 3.6 µs the cheapest smaller one is 3.0 and the limit 3.75, so
        // 3.6 passes.
        const double cheapest = *std::min_element(perScrew.begin(), perScrew.end() - 1);
        linear = perScrew.back() <= 1.25 * cheapest;
    }
    const bool under = !perScrew.empty() && *std::max_element(perScrew.begin(), perScrew.end()) < 5;
    // The count is checked as well as the problem text, because a benchmark can be found without
    // an error and still carry no processor time.
    row.mark = Holds(problem.empty() && perScrew.size() == sizes.size() && !sizes.empty(), under && linear);
    if (problem.empty() && !linear && perScrew.size() >= 2) row.measured += " (grows faster than the screws)";
    return row;
}

// Reads the benchmark at the largest board size. When no size is known the name ends in "?", the
// lookup finds nothing, and its error fills the measured cell.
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
    // The counter is in microseconds and the frame in milliseconds: a p99 of 250 µs is 0.25 ms,
    // 1.5 % of the frame.
    row.ratio = p99 ? Num(*p99 / 1e3 / kFrameMs * 100) + " % of it (p99)" : "—";
    // 500 µs is the goal's 0.5 ms; exactly 500 misses it.
    row.mark = Holds(p99.has_value(), p99 && *p99 < 500);
    return row;
}

// The goal has two limits, on the median and on the p90, and both counters must be present before
// either is judged.
Row SoftwareFrame(const Results& r) {
    Row row{"software frame in play, largest shipped level, 540 × 960 (processor time)", "", "", "",
            "median < 6 ms, p90 < 8 ms"};
    const Result b = r.Find("render_bench", "BM_SoftwareFrameInPlayOfLargestLevel");
    const auto p50 = b.Counter("cpu_p50_ms"), p90 = b.Counter("cpu_p90_ms");
    if (p50 && p90) {
        // The level and its number of screws are known from the results alone, so the general
        // title set above is replaced once there are figures.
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
    // The sizes come from this benchmark's own names, not from the level build's, so the two may
    // cover different boards.
    const std::vector<int> sizes = r.Sizes("board_bench", "BM_HeadlessPlay");
    const std::string n = sizes.empty() ? "?" : std::to_string(sizes.back());
    Row row{"headless play, " + n + " screws (processor time)", "", "real time", "", "≥ 200 × real time"};
    const Result b = r.Find("board_bench", "BM_HeadlessPlay/" + n);
    const auto x = b.Counter("realtime_x_cpu");
    row.measured = x ? Num(x) + " × (wall " + Num(b.Counter("realtime_x")) + " ×)" : b.error;
    // Smaller boards are added to the text for comparison, and those without a figure are passed
    // over. The mark below depends on the largest board alone.
    for (int smaller : sizes)
        if (smaller != sizes.back())
            if (auto v = r.Find("board_bench", "BM_HeadlessPlay/" + std::to_string(smaller)).Counter("realtime_x_cpu"))
                row.measured += "; " + std::to_string(smaller) + " screws: " + Num(v) + " ×";
    // The counter is already a multiple of real time, so it serves as the ratio unchanged.
    row.ratio = x ? Num(x) + " ×" : "—";
    row.mark = Holds(x.has_value(), x && *x >= 200);
    return row;
}

// Start-up is judged by the median wall time in milliseconds, 300 being the goal's 0.3 s. The
// program's usage run shows how much of that time goes into merely starting it.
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
    // The benchmark counts in MiB and the goal is in MB, so the peak is converted before it is
    // judged: 143 MiB is 149.9 MB and passes, 144 MiB is 151 MB and does not.
    constexpr double kMBPerMiB = 1.048576;
    row.measured = peak ? Num(*peak * kMBPerMiB) + " MB (" + Num(peak) + " MiB, the most of the runs), " +
                              Num(b.Counter("taps")) + " taps a run"
                        : b.error;
    row.anchor = bare ? "the same program printing its usage: " + Num(*bare * kMBPerMiB) + " MB" : "—";
    // Both peaks are in MiB here, so the ratio needs no conversion.
    row.ratio = Ratio(peak, bare);
    row.mark = Holds(peak.has_value(), peak && *peak * kMBPerMiB < 150);
    return row;
}

// Takes its figure from one program and its anchor from another. If the anchor's program gave no
// result, the anchor and ratio become dashes while the goal is still judged.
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

// One row builder for both directions: `save` picks the texts and the benchmark, while the limit,
// half a frame or 8.33 ms, is the same.
Row SaveOrLoad(const Results& r, bool save) {
    Row row{save ? "save of a full record (flushed to disk, renamed over)" : "load of a full record", "", "", "",
            "well inside a 60 Hz frame: < 8.3 ms (half of it; the drawing may take the other half)"};
    const Result b = r.Find("state_save_bench", save ? "BM_SaveFullRecord" : "BM_LoadFullRecord");
    // A save waits for the disk: its wall time is the one a frame feels.
    const auto ms = b.Ms("real_time");
    row.measured = ms ? Num(*ms * 1e3) + " µs wall (" + Num(b.Counter("cpu_us")) + " µs processor), median of 5 runs"
                      : b.error;
    row.anchor = ms ? std::string(save ? "the same bytes written, flushed and renamed with plain system calls, in turn: "
                                       : "the same bytes read with plain system calls, in turn: ") +
                          Num(b.Counter("anchor_us")) + " µs"
                    : "—";
    // The ratio is the benchmark's own counter, not worked out from the two times shown in this
    // row.
    row.ratio = b.Counter("ratio") ? Num(b.Counter("ratio")) + " ×" : "—";
    row.mark = Holds(ms.has_value(), ms && *ms < kFrameMs / 2);
    return row;
}

// Three benchmarks make one row, and the slowest of them decides the goal. The two calls are timed
// in milliseconds per iteration and the thread's messages are counted in µs, so the calls are
// multiplied by 1000 before they are compared.
Row JavaBridge(const Results& r) {
    Row row{"Java bridge: a call into a plug-in, a call with its message back, messages from a Java thread (wall)", "",
            "", "", "< 50 µs each"};
    const Result call = r.Find("jni_bridge_bench", "BM_JniCall");
    const Result back = r.Find("jni_bridge_bench", "BM_JniCallAndMessageBack");
    const Result thread = r.Find("jni_bridge_bench", "BM_JniMessagesFromAJavaThread");
    const auto callMs = call.Ms("real_time"), backMs = back.Ms("real_time");
    const auto perMessage = thread.Counter("us_per_message");
    // With one of the three missing, the first failing benchmark's error goes into the row and it
    // returns early, before a ratio is worked out or the goal judged.
    if (!callMs || !backMs || !perMessage) {
        row.measured = !callMs ? call.error : !backMs ? back.error : thread.error;
        return row;
    }
    const double worst = std::max({*callMs * 1e3, *backMs * 1e3, *perMessage});
    row.measured = Num(*callMs * 1e3) + ", " + Num(*backMs * 1e3) + " and " + Num(perMessage) + " µs";
    row.anchor = "the bare call: " + Num(*callMs * 1e3) + " µs";
    row.ratio = Num(worst / (*callMs * 1e3)) + " × (the slowest)";
    // The early return has dealt with missing figures, so measured is plainly true here. Times of
    // 2, 5 and 60 µs give a worst of 60, which misses the goal.
    row.mark = Holds(true, worst < 50);
    return row;
}

}  // namespace

// The order here is the order of the printed table.
std::vector<Row> GoalRows(const Results& r) {
    return {EngineOverRaw(r),     LevelBuild(r),        FrameWithTenInFlight(r), SoftwareFrame(r),
            WindowStart(r),       ReturningStart(r),    HeadlessPlay(r),         SaveOrLoad(r, true),
            SaveOrLoad(r, false), WindowMemory(r),      JavaBridge(r)};
}

// Writes the rows as a Markdown table whose last column, left without a heading, holds the mark,
// and counts the marks on the way.
void PrintGoals(const Results& r, std::ostream& out) {
    const std::vector<Row> rows = GoalRows(r);
    out << "| figure | measured | anchor | ratio | goal | |\n|---|---|---|---|---|---|\n";
    int met = 0, missed = 0;
    for (auto& row : rows) {
        out << "| " << row.figure << " | " << row.measured << " | " << row.anchor << " | " << row.ratio << " | "
            << row.goal << " | " << Text(row.mark) << " |\n";
        met += row.mark == Mark::Met;
        missed += row.mark == Mark::Missed;
    }
    // What is neither met nor missed was not measured: 11 rows with 8 met and 1 missed leave 2.
    out << "\n" << met << " goals met, " << missed << " missed, " << rows.size() - size_t(met + missed)
        << " not measured.\n";
}

// Prints one line per board size, putting the results of six board benchmarks side by side. The
// sizes come from the level build, so a benchmark that did not run at one of them shows dashes
// there and the line is still printed.
void PrintGrowth(const Results& r, std::ostream& out) {
    const std::vector<int> sizes = BoardSizes(r);
    out << "| screws | build (ms) | build per screw (µs) | raw Box2D build (µs per screw) | frame in play, median / p99 (µs) | "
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
        // The first counter decides whether the cell is a dash; if just the second is missing, its
        // half alone becomes one.
        const auto pair = [](const Result& b, const char* a, const char* c) {
            return b.Counter(a) ? Num(b.Counter(a)) + " / " + Num(b.Counter(c)) : "—";
        };
        out << "| " << s << " | " << Num(build.Ms("cpu_time")) << " | " << Num(CpuPerScrewUs(build, n)) << " | "
            << Num(CpuPerScrewUs(raw, n)) << " | " << pair(play, "cpu_p50_us", "cpu_p99_us") << " | "
            << pair(ten, "cpu_p50_us", "cpu_p99_us") << " | " << pair(same, "engine_us", "raw_us") << " | "
            << (same.Counter("ratio") ? Num(same.Counter("ratio")) + " ×" : "—") << " | "
            << (headless.Counter("realtime_x_cpu") ? Num(headless.Counter("realtime_x_cpu")) + " ×" : "—") << " |\n";
    }
    // Without sizes there is no largest board to name, and back() on an empty vector would be
    // undefined.
    if (!sizes.empty())
        out << "\nThe largest board, " << sizes.back()
            << " screws, is the most a level file may hold: the level reader refuses larger ones, so boards of 300 "
               "or 900 screws cannot be built.\n";
}

// Lists the command of each program in the order added, those that failed included, then the
// reasons for the failures.
void PrintCommands(const Results& r, std::ostream& out) {
    out << "Commands (from the repository root, with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy):\n\n";
    // Four leading spaces make Markdown show the commands as a code block.
    for (auto& [name, outcome] : r.All()) out << "    " << outcome->command << "\n";
    bool first = true;
    for (auto& [name, outcome] : r.All())
        if (!outcome->problem.empty()) {
            // The heading is written with the first failure, so it does not appear when every
            // program gave results.
            out << (first ? "\nNot measured:\n" : "") << "- " << name << ": " << outcome->problem << "\n";
            first = false;
        }
}

}  // namespace benchreport
