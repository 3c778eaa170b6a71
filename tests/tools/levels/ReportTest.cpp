#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Difficulty.h"
#include "LevelGenerator.h"
#include "LevelPreview.h"
#include "WorkPool.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Level, solution and docs folders of a test's own, so nothing shipped is touched.
struct ScratchData {
    levels::ScratchFolder folder;
    levels::Paths paths{(fs::path(folder.Path()) / "levels").string(),
                        (fs::path(folder.Path()) / "levels" / "solutions").string(),
                        (fs::path(folder.Path()) / "docs").string()};
    ScratchData() {
        engine::Log::SetStderr(false);
        fs::create_directories(paths.levels);
    }
};

// Two small levels in a folder of their own, measured on two seeds.
TEST(Report, WritesARowAChartAndAPreviewForEveryLevel) {
    const ScratchData scratch;
    const levels::Paths& paths = scratch.paths;
    levels::WritePrepared(levels::GuideLevel(), (fs::path(paths.levels) / "1.json").string());
    levels::WritePrepared(levels::Generate(3, {.groups = 3, .holes = 12, .colorNum = 3}),
                          (fs::path(paths.levels) / "2.json").string());

    const auto stats = levels::WriteReport(paths, 2, 2);
    ASSERT_EQ(stats.size(), 2u);
    for (const auto& s : stats) {
        EXPECT_EQ(s.seeds, 2);
        EXPECT_EQ(s.solverWins, 2) << "level " << s.level;
        EXPECT_GT(s.winTaps, 0) << "level " << s.level;
        EXPECT_TRUE(fs::file_size(fs::path(paths.docs) / "level-previews" / (std::to_string(s.level) + ".png")) > 0);
    }
    EXPECT_EQ(stats[0].screws, 9);
    const std::string md = Read(fs::path(paths.docs) / "levels-report.md");
    EXPECT_NE(md.find("| 1 | 9 | 2 | 3 | 0 | 2/2 |"), std::string::npos) << md;
    EXPECT_NE(md.find("[png](level-previews/2.png)"), std::string::npos) << md;
    EXPECT_GT(fs::file_size(fs::path(paths.docs) / "levels-report.png"), 0u);
}

// Every file of the report, by its path inside the docs folder.
std::map<std::string, std::string> ReportFiles(const levels::Paths& paths) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(paths.docs))
        if (e.is_regular_file()) files[fs::relative(e.path(), paths.docs).string()] = Read(e.path());
    return files;
}

// A report run again over levels that did not change rewrites its files with the
// same bytes, so the shipped thumbnails and chart change only with their levels.
TEST(Report, TheSameLevelsGiveTheSameFiles) {
    const ScratchData scratch;
    const levels::Paths& paths = scratch.paths;
    levels::WritePrepared(levels::Generate(5, {.groups = 4, .holes = 15, .colorNum = 4}),
                          (fs::path(paths.levels) / "1.json").string());
    levels::WriteReport(paths, 2, 2);
    const auto first = ReportFiles(paths);
    // Each run of the tool starts its generator anew.
    engine::Random::SeedFromEntropy();
    levels::WriteReport(paths, 2, 2);
    const auto second = ReportFiles(paths);
    ASSERT_EQ(first.size(), 3u);  // the table, the chart, the thumbnail
    for (const auto& [file, bytes] : first) EXPECT_TRUE(second.at(file) == bytes) << file << " changed";
}

// A selective retune leaves a level whose casual rate is on its target as it is.
TEST(Tune, KeepsALevelCloseToItsTarget) {
    const ScratchData scratch;
    const levels::Paths& paths = scratch.paths;
    const fs::path file = fs::path(paths.levels) / "2.json";
    levels::WritePrepared(levels::Generate(3, {.groups = 3, .holes = 12, .colorNum = 3}), file.string());
    const std::string before = Read(file);

    const std::string line = levels::TuneLevel(2, paths, {.seeds = 2, .missing = 0.1});
    EXPECT_NE(line.find("kept"), std::string::npos) << line;
    EXPECT_EQ(Read(file), before);
    EXPECT_FALSE(fs::exists(fs::path(paths.solutions) / "2.txt"));
}

TEST(Preview, ShrinkingAveragesEachSquareOfPixels) {
    engine::Image big(4, 2);
    const uint8_t values[] = {0, 10, 100, 100, 20, 30, 200, 40};  // red of each pixel, row by row
    for (int i = 0; i < 8; ++i) {
        uint8_t* p = big.Pixel(i % 4, i / 4);
        p[0] = values[i], p[1] = 0, p[2] = 255, p[3] = 255;
    }
    const engine::Image small = levels::Shrunk(big, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.Pixel(0, 0)[0], 15);
    EXPECT_EQ(small.Pixel(1, 0)[0], 110);
    EXPECT_EQ(small.Pixel(1, 0)[2], 255);
}

}  // namespace
