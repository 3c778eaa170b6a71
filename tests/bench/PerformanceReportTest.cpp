// The performance report's verdicts, from results written the way Google
// Benchmark writes them: the median of repetitions, units, refused scenes and
// programs that could not run.
#include <gtest/gtest.h>

#include <sstream>

#include "report/PerformanceReport.h"

namespace {
using benchreport::Mark;
using benchreport::Outcome;
using benchreport::Results;
using nlohmann::json;

// Board sizes in screws. The expected texts and the growth table below list them in this order.
const std::vector<int> kSizes{12, 42, 150};

// Builds one entry of a Google Benchmark result list. Counters sit beside the standard members in
// the same object, so a counter named like one of those would be overwritten.
json Run(const std::string& name, json counters, const char* unit = "us", double real = 1, double cpu = 1) {
    json b = std::move(counters);
    b["name"] = b["run_name"] = name;
    b["run_type"] = "iteration";
    b["time_unit"] = unit;
    b["real_time"] = real;
    b["cpu_time"] = cpu;
    return b;
}

// Repetitions as Google Benchmark reports them with aggregates: the runs, then mean and median.
void Repeated(json& list, const std::string& name, const json& median, const char* unit = "us", double real = 1) {
    // The suffix mirrors a run with five repetitions, though a single repetition entry is enough
    // here.
    const std::string run = name + "/repeats:5";
    json worse = median;
    // The repetition and the mean carry three times each figure. A report that read either of them
    // instead of the median would show 12 µs per screw where 4 is expected.
    for (auto& [key, value] : worse.items())
        if (value.is_number()) value = value.get<double>() * 3;
    list.push_back(Run(run, worse, unit, real * 3, real * 3));
    for (const std::string aggregate : {"mean", "median"}) {
        const bool isMedian = aggregate == "median";
        // The run name stays the same for all entries; only the name set below gains the "_mean"
        // or "_median" ending.
        json b = Run(run, isMedian ? median : worse, unit, isMedian ? real : real * 3, isMedian ? real : real * 3);
        b["name"] = run + "_" + aggregate;
        b["run_type"] = "aggregate";
        b["aggregate_name"] = aggregate;
        list.push_back(b);
    }
}

// Every figure within its goal.
std::map<std::string, json> GoodFigures() {
    // One result list per benchmark program, keyed by the program's name. The tests start from
    // this set and spoil single figures in it.
    std::map<std::string, json> programs;
    json& board = programs["board_bench"];
    for (int n : kSizes) {
        const std::string s = std::to_string(n);
        // 4 µs and 0.4 µs of processor time per screw.
        Repeated(board, "BM_BuildLevel/" + s, json::object(), "ms", 4e-3 * n);
        // With 12 screws the build takes 0.048 ms and the raw one 0.0048 ms, hence the ratio of 10
        // expected below.
        Repeated(board, "BM_RawBox2DBuildOfLevel/" + s, json::object(), "ms", 4e-4 * n);
        board.push_back(Run("BM_FrameInPlay/" + s + "/iterations:1000/manual_time", {{"cpu_p50_us", 90}, {"cpu_p99_us", 200}}));
        board.push_back(Run("BM_EngineFrameOverRawBox2D/" + s + "/iterations:2000",
                            {{"engine_us", 110}, {"raw_us", 100}, {"ratio", 1.1}}));
    }
    // Entered for the largest board only, so just that size has figures for flying screws.
    board.push_back(Run("BM_FrameWithTenInFlight/150/iterations:2000/manual_time",
                        {{"cpu_p50_us", 200}, {"cpu_p99_us", 450}, {"p99_us", 900}, {"in_flight_mean", 11}}));
    // Two sizes are given so that a test can tell whether the largest board decides the verdict.
    board.push_back(Run("BM_HeadlessPlay/42/iterations:3", {{"realtime_x_cpu", 400}, {"realtime_x", 350}}, "ms"));
    board.push_back(Run("BM_HeadlessPlay/150/iterations:3", {{"realtime_x_cpu", 210}, {"realtime_x", 150}}, "ms"));
    programs["render_bench"].push_back(Run("BM_SoftwareFrameInPlayOfLargestLevel/iterations:1500/manual_time",
                                           {{"level", 99}, {"screws", 72}, {"cpu_p50_ms", 5.5}, {"cpu_p90_ms", 7.5},
                                            {"p50_ms", 9}, {"p90_ms", 12}},
                                           "ms"));
    json& save = programs["state_save_bench"];
    // The figures agree with each other: 700 µs of wall time over an anchor of 500 is the ratio
    // 1.4, and below 40 over 7 is about 5.7.
    Repeated(save, "BM_SaveFullRecord", {{"cpu_us", 250}, {"anchor_us", 500}, {"ratio", 1.4}}, "us", 700);
    Repeated(save, "BM_LoadFullRecord", {{"cpu_us", 38}, {"anchor_us", 7}, {"ratio", 5.7}}, "us", 40);
    // A peak of 143 MiB is 149.9 MB, just under the limit; a case below shows that 144 is too
    // much.
    programs["window_startup_bench"].push_back(
        Run("BM_WindowStartToFirstFrame/iterations:5/manual_time",
            {{"first_ms_median", 280}, {"first_ms_min", 250}, {"first_ms_max", 320}, {"first_cpu_ms_median", 150},
             {"peak_MiB_max", 143}, {"taps", 15}, {"help_ms_median", 20}, {"help_peak_MiB_median", 15}},
            "ms", 280));
    programs["startup_bench"].push_back(Run("BM_ReturningPlayerToFirstGameSceneFrame/iterations:5/manual_time",
                                            {{"first_frame_ms", 90}}, "ms", 900));
    json& jni = programs["jni_bridge_bench"];
    jni.push_back(Run("BM_JniCall", json::object(), "us", 0.5));
    jni.push_back(Run("BM_JniCallAndMessageBack", json::object(), "us", 1.5));
    // The time per message is a counter in µs, while the entry's own times are in ms.
    jni.push_back(Run("BM_JniMessagesFromAJavaThread", {{"us_per_message", 6.5}}, "ms", 6.5));
    return programs;
}

// Wraps each list as the "benchmarks" member of a document, the shape of a Google Benchmark result
// file. The empty text stands where a program that could not run gives its reason.
Results ResultsOf(const std::map<std::string, json>& programs) {
    Results results;
    for (auto& [name, list] : programs) results.Add(name, Outcome{json{{"benchmarks", list}}, "", name, 1});
    return results;
}

// The goal rows by the start of their figure's name.
std::map<std::string, benchreport::Row> Rows(const Results& results) {
    std::map<std::string, benchreport::Row> rows;
    // The key ends at the first comma, even inside a bracket, which is why some keys below have an
    // open one. A name without a comma is kept whole. Two rows with the same start would merge
    // into one.
    for (auto& row : benchreport::GoalRows(results)) rows[row.figure.substr(0, row.figure.find(','))] = row;
    return rows;
}

// Sets `field` of every entry of `program` whose name starts with `name`.
void Set(std::map<std::string, json>& programs, const std::string& program, const std::string& name,
         const std::string& field, double value) {
    // Matching by prefix reaches the repetition, the mean and the median alike. A name that
    // matches nothing changes nothing, and the case using it then fails because its row stays Met.
    for (auto& b : programs[program])
        if (b["name"].get<std::string>().starts_with(name)) b[field] = value;
}

TEST(PerformanceReport, FiguresWithinTheirGoalsAreMetAndReadFromTheMedianInTheirUnits) {
    const auto rows = Rows(ResultsOf(GoodFigures()));
    // The exact count also catches rows that merged under one key or went missing, which the loop
    // below would not notice.
    ASSERT_EQ(rows.size(), 11u);
    for (auto& [figure, row] : rows) EXPECT_EQ(row.mark, Mark::Met) << figure << ": " << row.measured;
    // The median, not the mean or a repetition (three times as much), in µs from the file's ms and µs.
    EXPECT_EQ(rows.at("level build").measured, "12: 4.00, 42: 4.00, 150: 4.00 µs");
    // 4 µs over 0.4 µs per screw.
    EXPECT_EQ(rows.at("level build").ratio, "10.0 ×");
    // Wall time is expected here, 700 µs from the median, whereas the level build is judged by
    // processor time.
    const auto& save = rows.at("save of a full record (flushed to disk");
    EXPECT_TRUE(save.measured.starts_with("700 µs wall")) << save.measured;
    EXPECT_EQ(save.ratio, "1.40 ×");
    const auto& returning =
        rows.at("returning player: start through the start-up screen to the first play-screen frame (Xvfb");
    EXPECT_TRUE(returning.measured.starts_with("900 ms")) << returning.measured;
}

// Spoils one figure at a time and expects exactly one row to change, which also proves that no
// goal reads another goal's figure.
TEST(PerformanceReport, AFigureBeyondItsGoalIsMissedAndOnlyThatOne) {
    // `field` is the member to overwrite, in the unit of that entry, and `row` is the key that
    // Rows gives the goal expected to fail.
    struct Case {
        const char* program;
        const char* name;
        const char* field;
        double value;
        const char* row;
    };
    // Several values sit right at or just past a goal: 5 µs per screw must already count as
    // missed, and 199 times real time fails where 210 passes. Changing a goal in the report means
    // changing these with it.
    const Case cases[] = {
        {"board_bench", "BM_EngineFrameOverRawBox2D/12", "ratio", 1.16, "engine frame over raw Box2D"},
        {"board_bench", "BM_BuildLevel/42", "cpu_time", 5e-3 * 42, "level build"},
        // Below 5 µs everywhere but growing with the screws: not linear.
        {"board_bench", "BM_BuildLevel/12", "cpu_time", 3e-3 * 12, "level build"},
        {"board_bench", "BM_FrameWithTenInFlight/150", "cpu_p99_us", 500, "frame with ten or more screws in flight"},
        {"render_bench", "BM_SoftwareFrame", "cpu_p90_ms", 8.0, "software frame in play"},
        {"render_bench", "BM_SoftwareFrame", "cpu_p50_ms", 6.0, "software frame in play"},
        {"window_startup_bench", "BM_WindowStart", "first_ms_median", 300, "window game: start to first presented frame of the largest level (Xvfb"},
        // 144 MiB is 151 MB.
        {"window_startup_bench", "BM_WindowStart", "peak_MiB_max", 144, "window game: peak memory playing the largest level (Xvfb"},
        {"startup_bench", "BM_Returning", "real_time", 1500, "returning player: start through the start-up screen to the first play-screen frame (Xvfb"},
        // The largest board decides; a smaller one may be faster.
        {"board_bench", "BM_HeadlessPlay/150", "realtime_x_cpu", 199, "headless play"},
        {"state_save_bench", "BM_SaveFullRecord", "real_time", 8400, "save of a full record (flushed to disk"},
        {"state_save_bench", "BM_LoadFullRecord", "real_time", 8400, "load of a full record"},
        {"jni_bridge_bench", "BM_JniCallAndMessageBack", "real_time", 50, "Java bridge: a call into a plug-in"},
        {"jni_bridge_bench", "BM_JniMessagesFromAJavaThread", "us_per_message", 51, "Java bridge: a call into a plug-in"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh good set, so no earlier change leaks into it.
        auto programs = GoodFigures();
        Set(programs, c.program, c.name, c.field, c.value);
        // A cheaper small board alone is not enough for this case. The three sizes are set to 3, 3
        // and 3.9 µs per screw, each below 5, so only the growth of 1.3 times from smallest to
        // largest can make the row fail.
        if (std::string(c.name) == "BM_BuildLevel/12") {
            Set(programs, c.program, "BM_BuildLevel/42", c.field, 3e-3 * 42);
            Set(programs, c.program, "BM_BuildLevel/150", c.field, 3.9e-3 * 150);
        }
        // All rows are checked, not just the expected one; a misspelt `row` fails too, because the
        // row that was really missed is then expected to be Met.
        for (auto& [figure, row] : Rows(ResultsOf(programs)))
            EXPECT_EQ(row.mark, figure == c.row ? Mark::Missed : Mark::Met)
                << c.name << " " << c.field << " = " << c.value << ": " << figure << ": " << row.measured;
    }
}

// Covers two ways a figure can be lacking: the benchmark ran but refused its scene, or the program
// gave no results. Both must end as Unknown with the reason in the row, not as Missed.
TEST(PerformanceReport, ARefusedSceneOrAProgramThatCouldNotRunIsNotMeasuredAndSaysWhy) {
    auto programs = GoodFigures();
    for (auto& b : programs["render_bench"]) {
        // Google Benchmark marks a run skipped with an error by these two members, while the other
        // figures of the entry are still present and must not be used.
        b["error_occurred"] = true;
        b["error_message"] = "the timed frames showed no flying screw, swinging plate or closing box";
    }
    Results results = ResultsOf(programs);
    // ResultsOf has already added good results under this name, so the test relies on the later
    // outcome taking their place. The null document means there is nothing to read figures from.
    results.Add("window_startup_bench", Outcome{nullptr, "not run: xvfb-run is not installed", "xvfb-run …", 0});
    results.Add("startup_bench", Outcome{nullptr, "ended after 300 s without finishing", "xvfb-run …", 300});
    const auto rows = Rows(results);

    const auto& render = rows.at("software frame in play");
    EXPECT_EQ(render.mark, Mark::Unknown);
    EXPECT_NE(render.measured.find("refused: the timed frames showed no flying screw"), std::string::npos) << render.measured;
    // Both rows draw on the same program, so both must give its reason.
    for (const char* figure : {"window game: start to first presented frame of the largest level (Xvfb",
                               "window game: peak memory playing the largest level (Xvfb"}) {
        EXPECT_EQ(rows.at(figure).mark, Mark::Unknown) << figure;
        EXPECT_EQ(rows.at(figure).measured, "window_startup_bench not run: xvfb-run is not installed");
    }
    const auto& returning =
        rows.at("returning player: start through the start-up screen to the first play-screen frame (Xvfb");
    EXPECT_EQ(returning.mark, Mark::Unknown);
    EXPECT_EQ(returning.measured, "startup_bench ended after 300 s without finishing");
    // Results from programs that did run keep their verdict.
    EXPECT_EQ(rows.at("headless play").mark, Mark::Met);

    std::ostringstream commands;
    // The list of commands must repeat the reason, so that a reader sees there too why figures are
    // lacking.
    benchreport::PrintCommands(results, commands);
    EXPECT_NE(commands.str().find("- startup_bench: ended after 300 s without finishing"), std::string::npos) << commands.str();
}

TEST(PerformanceReport, TheGrowthTableHasARowForEveryBoardSizeRun) {
    std::ostringstream table;
    benchreport::PrintGrowth(ResultsOf(GoodFigures()), table);
    const std::string text = table.str();
    // The line break and the bars pin the number to the first cell of a row, so a 12 elsewhere in
    // the table cannot satisfy the check.
    for (int n : kSizes) EXPECT_NE(text.find("\n| " + std::to_string(n) + " | "), std::string::npos) << n << "\n" << text;
    // 150 screws at 4 µs each: 0.6 ms.
    EXPECT_NE(text.find("| 150 | 0.600 | 4.00 | 0.400 | 90.0 / 200 | 200 / 450 | 110 / 100 | 1.10 × | 210 × |"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("The largest board, 150 screws, is the most a level file may hold"), std::string::npos);
}

}  // namespace
