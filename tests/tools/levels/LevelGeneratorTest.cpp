#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelGenerator.h"
#include "content/level/LevelLayout.h"

namespace {
using content::HoleRef;
using content::LevelData;
using levels::Profile;

struct Row {
    const char* name;
    uint64_t seed;
    Profile profile;
};

// Small and large layers, ice, a first colour set, and hole counts that are
// not multiples of three.
const Row kRows[] = {
    {"Small", 7, {.groups = 3, .holes = 12, .colorNum = 3}},
    {"IcedOddCount", 8, {.groups = 4, .holes = 26, .colorNum = 4, .iceScrews = 2}},
    {"FirstColours", 9, {.groups = 5, .holes = 40, .colorNum = 5, .firstColorNum = 2, .firstProgress = 0.4f}},
    {"Deep", 10, {.groups = 9, .holes = 70, .colorNum = 6, .iceScrews = 6, .cover = 0.8f}},
};

class Generated : public testing::TestWithParam<Row> {
protected:
    void SetUp() override { level = levels::Generate(GetParam().seed, GetParam().profile); }
    LevelData level;
};

TEST_P(Generated, KeepsTheRulesOfShippedLevels) {
    const Profile& p = GetParam().profile;
    EXPECT_THAT(content::LayoutProblems(level), testing::IsEmpty());
    EXPECT_EQ(content::HoleCount(level) % 3, 0);
    EXPECT_LE(content::HoleCount(level), p.holes);
    EXPECT_GE(content::HoleCount(level) * 3, p.holes * 2) << "the layers hold far fewer holes than asked";
    EXPECT_EQ(int(level.groups.size()), p.groups);
    EXPECT_EQ(level.colorNum, p.colorNum);
    EXPECT_EQ(level.firstColorNum, p.firstColorNum);
    EXPECT_FALSE(level.prepared);
    // Each layer holds back part of the one below it.
    const auto holes = content::HolesInOrder(level);
    for (std::size_t g = 1; g < level.groups.size(); ++g) {
        EXPECT_TRUE(std::any_of(holes.begin(), holes.end(), [&](const HoleRef& h) {
            return h.group == g && content::GroupCoversHole(level, g - 1, h);
        })) << "group " << g - 1 << " covers no hole of group " << g;
    }
}

// Iced screws stay out of the two bottom layers, so a level never ends
// waiting for thaws, and the generator places as many as asked.
TEST_P(Generated, PutsIceOnTheUpperLayersOnly) {
    int iced = 0;
    for (const HoleRef& h : content::HolesInOrder(level)) {
        if (!level.groups[h.group].planes[h.plane].holes[h.hole].isIceScrew) continue;
        ++iced;
        EXPECT_LT(h.group + 2, std::max<std::size_t>(level.groups.size(), 3)) << "ice on group " << h.group;
    }
    EXPECT_EQ(iced, GetParam().profile.iceScrews);
}

TEST_P(Generated, IsTheSameForTheSameSeed) {
    EXPECT_EQ(levels::Generate(GetParam().seed, GetParam().profile), level);
    EXPECT_NE(levels::Generate(GetParam().seed + 1, GetParam().profile), level);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Generated, testing::ValuesIn(kRows), [](const auto& row) { return row.param.name; });

TEST(Generator, RefusesAProfileNoBoardHolds) {
    EXPECT_THROW(levels::Generate(1, {.groups = 1, .holes = 90, .colorNum = 3}), std::runtime_error);
}

// The guide needs its first three screws free and the fourth to exist.
TEST(Generator, GuideLevelSuitsTheGuide) {
    const LevelData level = levels::GuideLevel();
    EXPECT_THAT(content::LayoutProblems(level), testing::IsEmpty());
    const auto holes = content::HolesInOrder(level);
    ASSERT_GE(holes.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(content::IsHoleCovered(level, holes[i])) << i;
    EXPECT_TRUE(content::IsHoleCovered(level, holes[3])) << "the plates lie under the bar";
}

// Ice and the first colour set each appear first on a level of their own.
TEST(Generator, CurveTeachesIceAndFirstColoursOneAtATime) {
    const Profile ice = levels::ProfileForLevel(4), first = levels::ProfileForLevel(7);
    EXPECT_GT(ice.iceScrews, 0);
    EXPECT_EQ(ice.firstColorNum, 0);
    EXPECT_GT(first.firstColorNum, 0);
    EXPECT_EQ(first.iceScrews, 0);
    for (int n = 2; n < 4; ++n) EXPECT_EQ(levels::ProfileForLevel(n).iceScrews, 0) << n;
    for (int n = 2; n < 7; ++n) EXPECT_EQ(levels::ProfileForLevel(n).firstColorNum, 0) << n;
}

}  // namespace
