#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "content/level/LevelData.h"

// Where a level's planes and holes stand on the board, which screws the
// planes above them block, and the layout rules an authored level keeps.
namespace content {

// A screw samples the bodies within this radius of it; a body of a higher
// layer among them blocks the screw.
inline constexpr float kBlockRadius = 0.4f;

struct LayoutRules {
    float holeMargin = 0.4f;   // hole to its own outline's edge: the screw head sits on the plane
    float holeSpacing = 0.8f;  // between holes of one group: screws of one layer must not overlap
    // A hole outside a higher plane keeps this much more than kBlockRadius
    // from it (and one inside is covered anyway), so that the physics shapes'
    // skin cannot turn a free screw into a blocked one.
    float coverSlack = 0.05f;
    // The board area the camera shows below the boxes and holding slots.
    float left = kBoardArea.left, right = kBoardArea.right, bottom = kBoardArea.bottom, top = kBoardArea.top;
};

// A hole by its indices in the level tree.
struct HoleRef {
    std::size_t group = 0, plane = 0, hole = 0;
    bool operator==(const HoleRef&) const = default;
};

// Planes stand in their group's frame and groups at the origin, so this is
// the board position of a plane-local point.
engine::Vec2 PlaneToWorld(const PlaneDef& plane, engine::Vec2 local);
std::vector<engine::Vec2> WorldOutline(const PlaneDef& plane);

// Every hole in screw order: group by group from the top layer, plane by
// plane, hole by hole.
std::vector<HoleRef> HolesInOrder(const LevelData& level);
engine::Vec2 HoleWorldPosition(const LevelData& level, const HoleRef& hole);

// Whether a plane of the group lies within kBlockRadius of the hole.
bool GroupCoversHole(const LevelData& level, std::size_t group, const HoleRef& hole);

// Whether a plane of a higher layer blocks the hole's screw, counting only
// the groups from topGroup down (the groups above topGroup are gone).
bool IsHoleCovered(const LevelData& level, const HoleRef& hole, std::size_t topGroup = 0);

// Every broken rule, one line each naming the group, plane and hole; empty
// for a level that keeps them all. Besides the distances of LayoutRules, each
// group but the last must cover some hole below it and each group but the top
// must have some hole covered at the start.
std::vector<std::string> LayoutProblems(const LevelData& level, const LayoutRules& rules = {});

}  // namespace content
