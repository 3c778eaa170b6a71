#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/level/LevelData.h"
#include "content/level/LevelLayout.h"
#include "engine/physics/PolygonDecompose.h"

namespace {

using content::HoleRef;
using content::LevelData;

const std::filesystem::path kLevelDir = std::filesystem::path(SCREW_TEST_DIR) / ".." / "data" / "levels";

// Level numbers of data/levels/<n>.json, ascending.
std::vector<int> ShippedLevelNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(kLevelDir)) {
        if (entry.path().extension() == ".json") numbers.push_back(std::stoi(entry.path().stem().string()));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

LevelData LoadShipped(int number) {
    return content::LoadLevelFile((kLevelDir / (std::to_string(number) + ".json")).string());
}

std::string Describe(const HoleRef& hole) {
    return "group " + std::to_string(hole.group) + " plane " + std::to_string(hole.plane) + " hole " +
           std::to_string(hole.hole);
}

class ShippedLevel : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_NO_THROW(level = LoadShipped(GetParam())); }
    LevelData level;
};

TEST_P(ShippedLevel, KeepsTheLayoutRules) { EXPECT_THAT(content::LayoutProblems(level), testing::IsEmpty()); }

// Layers only make a puzzle when the upper ones hold back part of the lower
// ones: every group covers some hole below it, and every group but the top
// has some hole covered at the start.
TEST_P(ShippedLevel, EveryGroupHoldsBackPartOfTheGroupsBelow) {
    const std::size_t groups = level.groups.size();
    std::vector<bool> coversBelow(groups, false), covered(groups, false);
    for (const HoleRef& hole : content::HolesInOrder(level)) {
        for (std::size_t g = 0; g < hole.group; ++g) {
            if (!content::GroupCoversHole(level, g, hole)) continue;
            coversBelow[g] = true;
            covered[hole.group] = true;
        }
    }
    for (std::size_t g = 0; g + 1 < groups; ++g)
        EXPECT_TRUE(coversBelow[g]) << "group " << g << " covers no hole below it";
    for (std::size_t g = 1; g < groups; ++g) EXPECT_TRUE(covered[g]) << "no hole of group " << g << " is covered";
}

// The level can always be finished: clearing the groups above a hole frees it.
TEST_P(ShippedLevel, EveryHoleIsFreeOnceTheGroupsAboveAreGone) {
    for (const HoleRef& hole : content::HolesInOrder(level))
        EXPECT_FALSE(content::IsHoleCovered(level, hole, hole.group)) << Describe(hole);
}

// The board builds each plane's collision shapes from these pieces.
TEST_P(ShippedLevel, EveryOutlineDecomposesForThePhysics) {
    for (const auto& group : level.groups) {
        for (const auto& plane : group.planes) {
            std::vector<engine::Polygon> pieces;
            ASSERT_NO_THROW(pieces = engine::DecomposeConvex(plane.outline)) << group.name << " " << plane.name;
            EXPECT_FALSE(pieces.empty()) << group.name << " " << plane.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedLevel, testing::ValuesIn(ShippedLevelNumbers()),
                         [](const auto& row) { return "Level" + std::to_string(row.param); });

TEST(ShippedLevels, AreNumberedFromOneWithoutGaps) {
    const std::vector<int> numbers = ShippedLevelNumbers();
    ASSERT_GE(numbers.size(), 11u);
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
}

// The guide sends the first three screws (the red ones) to the red box one
// by one, and the second box takes the colour of the fourth screw.
TEST(ShippedLevels, LevelOneSuitsTheGuide) {
    const LevelData level = LoadShipped(1);
    const std::vector<HoleRef> holes = content::HolesInOrder(level);
    ASSERT_GE(holes.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(content::IsHoleCovered(level, holes[i])) << "guide screw " << i << " is covered";
        EXPECT_FALSE(level.groups[holes[i].group].planes[holes[i].plane].holes[holes[i].hole].isIceScrew)
            << "guide screw " << i << " is iced";
    }
}

}  // namespace
