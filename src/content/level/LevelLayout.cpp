/*
 * Turns plane-local outlines and holes into board positions, answers which holes higher layers
 * cover, and lists the layout rules a level breaks. Every position goes through PlaneToWorld and
 * is worked out afresh on each call; nothing is cached. LayoutProblems runs the checks in turn,
 * and each appends its lines to one shared list instead of stopping, so a single pass reports
 * faults of every kind. A smaller group index means a higher layer throughout. The indices in a
 * HoleRef are used unchecked, so a ref must come from the same level it is used with.
 */
#include "content/level/LevelLayout.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/physics/PolygonDecompose.h"

namespace content {
namespace {

std::string PlaneLabel(const LevelData& level, std::size_t group, std::size_t plane) {
    return fmt::format("group {} \"{}\", plane {} \"{}\"", group, level.groups[group].name, plane,
                       level.groups[group].planes[plane].name);
}

std::string HoleLabel(const LevelData& level, const HoleRef& hole) {
    return fmt::format("{}, hole {}", PlaneLabel(level, hole.group, hole.plane), hole.hole);
}

const PlaneDef& PlaneOf(const LevelData& level, const HoleRef& hole) {
    return level.groups[hole.group].planes[hole.plane];
}

// Testing the vertices is enough because the board is a rectangle: a polygon with all its corners
// inside lies inside as a whole. The limits themselves count as inside. The first vertex outside
// ends the plane's loop, so a plane gives at most one line.
void CheckInsideBoard(const LevelData& level, const LayoutRules& rules, std::vector<std::string>& problems) {
    for (std::size_t g = 0; g < level.groups.size(); ++g) {
        for (std::size_t p = 0; p < level.groups[g].planes.size(); ++p) {
            for (engine::Vec2 v : WorldOutline(level.groups[g].planes[p])) {
                if (v.x >= rules.left && v.x <= rules.right && v.y >= rules.bottom && v.y <= rules.top) continue;
                problems.push_back(
                    fmt::format("{}: vertex ({:.3f}, {:.3f}) lies outside the board x {} to {}, y {} to {}",
                                PlaneLabel(level, g, p), v.x, v.y, rules.left, rules.right, rules.bottom, rules.top));
                break;
            }
        }
    }
}

// Compares planes of one group only, as planes of different layers may lie over each other.
// Starting b at a + 1 takes each pair once, so three planes give the pairs 0-1, 0-2 and 1-2.
void CheckPlanesApart(const LevelData& level, std::vector<std::string>& problems) {
    for (std::size_t g = 0; g < level.groups.size(); ++g) {
        const auto& planes = level.groups[g].planes;
        for (std::size_t a = 0; a < planes.size(); ++a) {
            for (std::size_t b = a + 1; b < planes.size(); ++b) {
                if (!engine::PolygonsOverlap(WorldOutline(planes[a]), WorldOutline(planes[b]))) continue;
                problems.push_back(fmt::format("{}: overlaps plane {} \"{}\" of the same group",
                                               PlaneLabel(level, g, a), b, planes[b].name));
            }
        }
    }
}

void CheckHoleMargin(const LevelData& level, const HoleRef& hole, const LayoutRules& rules,
                     std::vector<std::string>& problems) {
    const PlaneDef& plane = PlaneOf(level, hole);
    // Hole and outline are both plane-local, and moving or turning a plane keeps its lengths, so
    // no world positions are needed here.
    const float margin = engine::DistanceToBoundary(plane.holes[hole.hole].position, plane.outline);
    if (margin < rules.holeMargin)
        problems.push_back(fmt::format("{}: {:.3f} from its outline's edge; keep at least {}", HoleLabel(level, hole),
                                       margin, rules.holeMargin));
}

void CheckHoleSpacing(const LevelData& level, const HoleRef& a, const HoleRef& b, const LayoutRules& rules,
                      std::vector<std::string>& problems) {
    // The two holes may belong to different planes, each with its own position and rotation, so
    // their distance only has meaning in world units.
    const float gap = (HoleWorldPosition(level, a) - HoleWorldPosition(level, b)).Length();
    if (gap < rules.holeSpacing)
        problems.push_back(fmt::format("{}: {:.3f} from hole {} of plane {} in the same group; keep at least {}",
                                       HoleLabel(level, a), gap, b.hole, b.plane, rules.holeSpacing));
}

// A hole just outside the blocking distance of a higher plane could read as
// blocked or free depending on the physics shapes: keep it clearly one or the other.
void CheckCoverIsClear(const LevelData& level, const HoleRef& hole, const LayoutRules& rules,
                       std::vector<std::string>& problems) {
    const engine::Vec2 at = HoleWorldPosition(level, hole);
    for (std::size_t g = 0; g < hole.group; ++g) {
        for (std::size_t p = 0; p < level.groups[g].planes.size(); ++p) {
            const auto outline = WorldOutline(level.groups[g].planes[p]);
            // A hole inside the higher plane is covered however near the edge it lies, so the
            // distance rule is only for holes outside.
            if (engine::PointInPolygon(at, outline)) continue;
            const float distance = engine::DistanceToBoundary(at, outline);
            // With a radius of 0.4 and a slack of 0.05, distances of 0.37 and 0.43 are both
            // reported, while 0.30 (clearly blocked) and 0.50 (clearly free) pass.
            if (std::abs(distance - kBlockRadius) < rules.coverSlack)
                problems.push_back(fmt::format("{}: {:.3f} from {}; keep clear of the blocking distance {} by {}",
                                               HoleLabel(level, hole), distance, PlaneLabel(level, g, p), kBlockRadius,
                                               rules.coverSlack));
        }
    }
}

std::string GroupLabel(const LevelData& level, std::size_t group) {
    return fmt::format("group {} \"{}\"", group, level.groups[group].name);
}

// Layers only make a puzzle when the upper ones hold back part of the lower ones.
void CheckLayersHoldBack(const LevelData& level, std::vector<std::string>& problems) {
    const std::size_t groups = level.groups.size();
    std::vector<bool> coversBelow(groups, false), covered(groups, false);
    // One covered hole settles both sides: the upper group has covered something and the hole's
    // group has something covered. The inner loop runs on after a hit, since each higher group
    // needs its own mark.
    for (const HoleRef& hole : HolesInOrder(level)) {
        for (std::size_t g = 0; g < hole.group; ++g) {
            if (!GroupCoversHole(level, g, hole)) continue;
            coversBelow[g] = true;
            covered[hole.group] = true;
        }
    }
    // The last group has nothing below it and is left out. Writing g + 1 < groups instead of g <
    // groups - 1 keeps an empty level from wrapping the unsigned count around.
    for (std::size_t g = 0; g + 1 < groups; ++g)
        if (!coversBelow[g]) problems.push_back(GroupLabel(level, g) + ": covers no hole of the groups below it");
    for (std::size_t g = 1; g < groups; ++g)
        if (!covered[g]) problems.push_back(GroupLabel(level, g) + ": no hole of it is covered at the start");
}

}  // namespace

// Turns the point about the plane's own origin first, then moves it by the plane's position. With
// rotation 90 and position (1, 2), the local point (1, 0) turns to (0, 1) and ends at (1, 3).
engine::Vec2 PlaneToWorld(const PlaneDef& plane, engine::Vec2 local) {
    const float radians = plane.rotation * engine::kDegToRad;
    const float c = std::cos(radians), s = std::sin(radians);
    return plane.position + engine::Vec2{c * local.x - s * local.y, s * local.x + c * local.y};
}

std::vector<engine::Vec2> WorldOutline(const PlaneDef& plane) {
    std::vector<engine::Vec2> outline;
    outline.reserve(plane.outline.size());
    for (engine::Vec2 v : plane.outline) outline.push_back(PlaneToWorld(plane, v));
    return outline;
}

std::vector<HoleRef> HolesInOrder(const LevelData& level) {
    std::vector<HoleRef> holes;
    for (std::size_t g = 0; g < level.groups.size(); ++g)
        for (std::size_t p = 0; p < level.groups[g].planes.size(); ++p)
            for (std::size_t h = 0; h < level.groups[g].planes[p].holes.size(); ++h) holes.push_back({g, p, h});
    return holes;
}

engine::Vec2 HoleWorldPosition(const LevelData& level, const HoleRef& hole) {
    const PlaneDef& plane = PlaneOf(level, hole);
    return PlaneToWorld(plane, plane.holes[hole.hole].position);
}

bool GroupCoversHole(const LevelData& level, std::size_t group, const HoleRef& hole) {
    const engine::Vec2 at = HoleWorldPosition(level, hole);
    for (const PlaneDef& plane : level.groups[group].planes)
        if (engine::CircleOverlapsPolygon(at, kBlockRadius, WorldOutline(plane))) return true;
    return false;
}

// A topGroup at or below the hole's own group leaves nothing to test and gives false. For a hole
// in group 2, topGroup 1 tests group 1 alone.
bool IsHoleCovered(const LevelData& level, const HoleRef& hole, std::size_t topGroup) {
    for (std::size_t g = topGroup; g < hole.group; ++g)
        if (GroupCoversHole(level, g, hole)) return true;
    return false;
}

std::vector<std::string> LayoutProblems(const LevelData& level, const LayoutRules& rules) {
    std::vector<std::string> problems;
    CheckInsideBoard(level, rules, problems);
    CheckPlanesApart(level, problems);
    CheckLayersHoldBack(level, problems);
    const std::vector<HoleRef> holes = HolesInOrder(level);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        CheckHoleMargin(level, holes[i], rules, problems);
        CheckCoverIsClear(level, holes[i], rules, problems);
        // HolesInOrder keeps the holes of a group next to each other, so the first hole of another
        // group ends the search. A different order there would make this loop miss pairs.
        for (std::size_t j = i + 1; j < holes.size() && holes[j].group == holes[i].group; ++j)
            CheckHoleSpacing(level, holes[i], holes[j], rules, problems);
    }
    return problems;
}

}  // namespace content
