#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Difficulty.h"
#include "LevelGenerator.h"
#include "WorkPool.h"
#include "engine/io/Log.h"

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two small levels in a folder of their own, measured on two seeds.
TEST(Report, WritesARowAChartAndAPreviewForEveryLevel) {
    engine::Log::SetStderr(false);
    levels::ScratchFolder scratch;
    const fs::path root = scratch.Path();
    const levels::Paths paths{(root / "levels").string(), (root / "levels" / "solutions").string(),
                              (root / "docs").string()};
    fs::create_directories(paths.levels);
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

}  // namespace
