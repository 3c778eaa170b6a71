#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AutoPlayers.h"
#include "Difficulty.h"
#include "engine/io/Log.h"

namespace {
namespace fs = std::filesystem;

std::vector<int> ShippedLevels() {
    std::vector<int> numbers;
    for (int n = 1; fs::exists(fs::path(levels::DefaultPaths().levels) / (std::to_string(n) + ".json")); ++n)
        numbers.push_back(n);
#ifdef __SANITIZE_ADDRESS__
    // Every replay runs the same code; the sanitizer build checks it on the
    // first, a middle and the last level, the normal build on all of them.
    if (numbers.size() > 3) numbers = {numbers.front(), numbers[numbers.size() / 2], numbers.back()};
#endif
    return numbers;
}

class ShippedSolution : public testing::TestWithParam<int> {};

// A rule change that makes a shipped level unwinnable shows here at once: the
// winning taps the solver stored for the level no longer win it.
TEST_P(ShippedSolution, StillWinsOnItsSeed) {
    engine::Log::SetStderr(false);
    const levels::Paths paths = levels::DefaultPaths();
    const int n = GetParam();
    const fs::path script = fs::path(paths.solutions) / (std::to_string(n) + ".txt");
    std::ifstream in(script);
    ASSERT_TRUE(in) << "level " << n << " has no stored winning script " << script;
    std::stringstream text;
    text << in.rdbuf();
    uint64_t seed = 0;
    ASSERT_TRUE(levels::ReadScriptSeed(text.str(), seed)) << script << " names no seed";
    levels::ScratchFolder scratch;
    const std::string file = (fs::path(paths.levels) / (std::to_string(n) + ".json")).string();
    EXPECT_TRUE(levels::ReplayWins({file, n, seed, scratch.Path()}, text.str())) << script << " no longer wins";
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedSolution, testing::ValuesIn(ShippedLevels()),
                         [](const auto& row) { return "Level" + std::to_string(row.param); });

}  // namespace
