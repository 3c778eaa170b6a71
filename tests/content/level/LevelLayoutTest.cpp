/*
 * Checks the level layout functions against a small two-group level built in code, so that
 * expected distances can be worked out by hand. One helper builds a rectangular plane and another
 * stacks two of them, a bar over a plate. The fault cases each start from a new copy of that
 * level, spoil it and look for the matching text among the reported problems. They prove something
 * only because the unspoiled level reports none, which has a test of its own.
 */
#include "content/level/LevelLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using content::HoleRef;
using content::LevelData;
using content::PlaneDef;
using engine::Vec2;

PlaneDef Rect(std::string name, Vec2 position, float halfWidth, float halfHeight, std::vector<Vec2> holes,
              float rotation = 0) {
    const float w = halfWidth, h = halfHeight;
    // The corners run counter-clockwise from the lower left around the local origin, so the
    // position is the rectangle's centre. Holes are measured from that centre too, before
    // rotation.
    PlaneDef plane{std::move(name), position, rotation, {{-w, -h}, {w, -h}, {w, h}, {-w, h}}, {}};
    for (Vec2 at : holes) plane.holes.push_back({at, false});
    return plane;
}

// A bar on top; below it a plate with one hole under the bar, one clear of
// it and one well away.
LevelData TwoLayers() {
    LevelData level;
    level.groups = {
        {"Top", {Rect("Plane0", {0, 1}, 2, 0.5f, {{-1.5f, 0}, {0, 0}, {1.5f, 0}})}},
        {"Under", {Rect("Plane1", {0, 0}, 3, 1.5f, {{-2, 0.8f}, {2, -1}, {0, -1}})}},
    };
    return level;
}

TEST(LevelLayout, PlaneToWorldRotatesCounterClockwiseAboutThePlanePosition) {
    const PlaneDef plane = Rect("Plane", {1, 2}, 1, 1, {{0, 0}}, 90);
    // A quarter turn takes local (1, 0) to (0, 1); adding the position (1, 2) gives (1, 3).
    const Vec2 p = content::PlaneToWorld(plane, {1, 0});
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 3, 1e-6);
}

TEST(LevelLayout, HolesComeInScrewOrder) {
    const auto holes = content::HolesInOrder(TwoLayers());
    ASSERT_EQ(holes.size(), 6u);
    EXPECT_EQ(holes[0], (HoleRef{0, 0, 0}));
    EXPECT_EQ(holes[2], (HoleRef{0, 0, 2}));
    // The top group has holes 0 to 2, so index 3 must be the first hole of the group below.
    EXPECT_EQ(holes[3], (HoleRef{1, 0, 0}));
}

TEST(LevelLayout, CoverFollowsTheBlockingRadiusAndOnlyHigherGroups) {
    LevelData level = TwoLayers();
    EXPECT_TRUE(content::IsHoleCovered(level, {1, 0, 0})) << "right under the bar";
    EXPECT_FALSE(content::IsHoleCovered(level, {1, 0, 1})) << "1.5 below the bar";
    EXPECT_FALSE(content::IsHoleCovered(level, {0, 0, 1})) << "the top layer is never covered";
    // With 1 as the last argument, group 0 no longer counts, which leaves nothing above group 1.
    EXPECT_FALSE(content::IsHoleCovered(level, {1, 0, 0}, 1)) << "free once the group above is gone";

    // The bar's bottom edge is at y 0.5: a hole 0.35 below it is within reach, 0.45 below is not.
    level.groups[1].planes[0].holes[2].position = {0, 0.15f};
    EXPECT_TRUE(content::IsHoleCovered(level, {1, 0, 2}));
    level.groups[1].planes[0].holes[2].position = {0, 0.05f};
    EXPECT_FALSE(content::IsHoleCovered(level, {1, 0, 2}));
}

TEST(LevelLayout, TheFixtureKeepsEveryRule) { EXPECT_THAT(content::LayoutProblems(TwoLayers()), testing::IsEmpty()); }

struct LayoutCase {
    std::string name;
    // Changes the level in place.
    std::function<void(LevelData&)> spoil;
    std::string expected;
};

// Test names, not bytes, in failure reports.
void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }

class LayoutFault : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutFault, IsReported) {
    LevelData level = TwoLayers();
    GetParam().spoil(level);
    // One change may break several rules, so other problems may be listed beside the expected one.
    EXPECT_THAT(content::LayoutProblems(level), testing::Contains(testing::HasSubstr(GetParam().expected)));
}

// The numbers follow from the fixture: a hole at x 1.7 on a half width of 2 is 0.300 from the
// edge, and a plate moved to x 1.5 reaches 1.5 + 3 = 4.5. With the bar at y 2.4 its bottom edge is
// at 1.9, 1.1 above the highest hole below, so the same move serves the last two cases. Row names
// become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, LayoutFault,
    testing::Values(
        LayoutCase{"HoleNearItsEdge", [](LevelData& l) { l.groups[0].planes[0].holes[2].position = {1.7f, 0}; },
                   "group 0 \"Top\", plane 0 \"Plane0\", hole 2: 0.300 from its outline's edge"},
        LayoutCase{"HolesOfOneGroupTooClose",
                   [](LevelData& l) { l.groups[0].planes[0].holes.push_back({{0.6f, 0}, false}); },
                   "plane 0 \"Plane0\", hole 1: 0.600 from hole 3 of plane 0 in the same group"},
        LayoutCase{"PlanesOfOneGroupOverlap",
                   [](LevelData& l) { l.groups[1].planes.push_back(Rect("Plane3", {2.5f, -1}, 1, 1, {{0, 0}})); },
                   "group 1 \"Under\", plane 0 \"Plane1\": overlaps plane 1 \"Plane3\""},
        LayoutCase{"PlaneOffTheBoard", [](LevelData& l) { l.groups[1].planes[0].position = {1.5f, 0}; },
                   "plane 0 \"Plane1\": vertex (4.500, -1.500) lies outside the board"},
        LayoutCase{"RotatedOffTheBoard", [](LevelData& l) { l.groups[1].planes[0].rotation = 45; },
                   "lies outside the board"},
        LayoutCase{"HoleAtTheBlockingDistance",
                   [](LevelData& l) { l.groups[1].planes[0].holes[2].position = {0, 0.08f}; },
                   "group 1 \"Under\", plane 0 \"Plane1\", hole 2: 0.420 from group 0 \"Top\", plane 0 \"Plane0\""},
        LayoutCase{"TopCoversNothing", [](LevelData& l) { l.groups[0].planes[0].position = {0, 2.4f}; },
                   "group 0 \"Top\": covers no hole of the groups below it"},
        LayoutCase{"LowerGroupAllFree", [](LevelData& l) { l.groups[0].planes[0].position = {0, 2.4f}; },
                   "group 1 \"Under\": no hole of it is covered at the start"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
