// Colour dealing: runs of a multiple of three over a shuffled list, the first
// colour set, the guide colours, and the shuffle itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "PlayHarness.h"
#include "board/GameCtrl.h"
#include "engine/io/Random.h"

namespace {
const std::vector<std::string> kNames{"Red",    "Green",  "Blue",      "Orange",     "Pink",
                                      "Purple", "Yellow", "LightBlue", "LightGreen", "Gray"};
int Index(const std::string& name) { return int(std::find(kNames.begin(), kNames.end(), name) - kNames.begin()); }

// Colour counts, starting from the colour with the most screws, then around the colour wheel.
std::vector<int> CountsFromFirst(const json& screws, size_t from, size_t to) {
    std::map<int, int> counts;
    for (size_t i = from; i < to; ++i) ++counts[Index(screws[i]["color"])];
    int first = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<int> out;
    for (int k = 0; k < 10; ++k) {
        auto it = counts.find((first + k) % 10);
        if (it == counts.end()) break;
        out.push_back(it->second);
    }
    return out;
}

struct DealCase {
    const char* name;
    int planes, colorNum;
    float firstProgress;
    int firstColorNum;
    std::vector<int> upper, lower;  // counts around the wheel; upper: the first colour set's part
};

class Dealing : public ::testing::TestWithParam<DealCase> {};
}  // namespace

TEST_P(Dealing, RunsFollowTheColourWheel) {
    const DealCase& c = GetParam();
    TempFolder folder;
    // All planes in the top layer: hole order is plane order.
    BoardRun run(WriteLevel(folder, {OneLayer(c.planes, 3)}, c.colorNum, c.firstProgress, c.firstColorNum));
    json screws = run.State()["screws"];
    const size_t split = size_t(c.firstProgress * float(screws.size())) / 3 * 3 * (c.firstColorNum ? 1 : 0);
    if (!c.upper.empty()) {
        EXPECT_EQ(CountsFromFirst(screws, 0, split), c.upper);
    }
    EXPECT_EQ(CountsFromFirst(screws, split, screws.size()), c.lower);
    if (c.firstColorNum) {
        EXPECT_TRUE(run.Logged("Range" + std::to_string(split)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Dealing,
    ::testing::Values(
        //       name            planes colours first  set  upper part   rest
        DealCase{"ThirtyInFour", 10, 4, 0, 0, {}, {12, 6, 6, 6}},
        DealCase{"TwentySevenInFour", 9, 4, 0, 0, {}, {9, 6, 6, 6}},
        DealCase{"TwelveInFive", 4, 5, 0, 0, {}, {3, 3, 3, 3}},
        DealCase{"HalfFromTwo", 10, 4, 0.5f, 2, {9, 6}, {6, 3, 3, 3}},
        DealCase{"TooFewForAFirstPart", 3, 3, 0.2f, 2, {}, {3, 3, 3}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Dealing, ShuffleDrawsOncePerElement) {
    engine::Random::Seed(3);
    std::vector<int> empty, one{7}, many{1, 2, 3, 4, 5, 6, 7, 8};
    board::GameCtrl::RandomList(empty);
    EXPECT_EQ(engine::Random::Draws(), 0u);
    board::GameCtrl::RandomList(one);
    EXPECT_EQ(engine::Random::Draws(), 1u);
    EXPECT_EQ(one, std::vector<int>{7});
    board::GameCtrl::RandomList(many);
    EXPECT_EQ(engine::Random::Draws(), 9u);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Dealing, ASeededRunRepeatsExactly) {
    TempFolder folder;
    const std::string level = WriteLevel(folder, SideBySide(2, 3, 3), 6);
    auto play = [&] {
        BoardRun run(level, 2, 42);
        run.Do("wait 1\ntap 0\ntap 4\ntap 8\nsettle");
        json s = run.State();
        s.erase("planes");  // float poses may differ in the last bit between processes, not runs
        return s.dump();
    };
    EXPECT_EQ(play(), play());
}
