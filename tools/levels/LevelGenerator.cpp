/*
 * Turns a seed and a profile into a level, laying its groups from the top layer down. Generate
 * makes one Dice and lets TryLevel draw from it until a layout passes. For each layer TryLevel
 * calls LayGroup, which tries random planes and has AddHoles choose screw places by how the planes
 * already laid above cover them. The full stack is then trimmed to a multiple of three holes, iced
 * and checked, in that order, because trimming can remove holes the later steps depend on.
 * ProfileForLevel supplies the difficulty curve, and GuideLevel is set by hand without a draw.
 */
#include "LevelGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include "content/level/LevelLayout.h"
#include "engine/physics/PolygonDecompose.h"

namespace levels {
using content::GroupDef;
using content::HoleDef;
using content::LevelData;
using content::PlaneDef;
using engine::Vec2;
using Outline = std::vector<Vec2>;

namespace {

// Kept a little wider than the layout rules, so rounding never breaks them.
constexpr float kHoleMargin = 0.46f;
constexpr float kHoleSpacing = 0.86f;
constexpr float kPlaneGap = 0.15f;
constexpr float kBoardInset = 0.1f;
constexpr float kClearLow = 0.32f, kClearHigh = 0.48f;  // around the blocking distance 0.4
// The three limits nest: a level gets 40 tries, each group up to 30 within one, and each group try
// up to 150 planes. Raising one multiplies the worst running time.
constexpr int kLevelTries = 40;
constexpr int kGroupTries = 30;
constexpr int kPlaneTries = 150;

// Nearest multiple of step: 1.234 with step 0.05 is 24.68 steps, rounds to 25 and gives 1.25.
float Round(float v, float step) { return std::round(v / step) * step; }

// One generator serves the whole level, so the order of the draws is part of the result. An added,
// removed or moved draw changes what every later draw returns, and with it the level a seed gives.
class Dice {
public:
    explicit Dice(uint64_t seed) : gen(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
    // Both ends can be drawn, so an index into a list needs size - 1 as its upper end.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    bool Chance(float p) { return Uniform(0, 1) < p; }
    template <class T>
    void Shuffle(std::vector<T>& v) { std::shuffle(v.begin(), v.end(), gen); }

private:
    std::mt19937_64 gen;
};

// ---- shapes, plane-local and counter-clockwise --------------------------------------

Outline Rect(float w, float h) { return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}; }

// Gives steps + 1 points, both ends included. The angle must grow from `from` to `to` for the
// points to run counter-clockwise.
Outline Arc(Vec2 centre, float r, float from, float to, int steps) {
    Outline points;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * float(i) / float(steps);
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return points;
}

// A bar with rounded ends.
Outline Bar(float w, float h) {
    // Each end is a half circle of five points, ten in all, and the straight sides are simply the
    // edges that join the two arcs. The width must exceed the height, or the arc centres meet or
    // change sides.
    const float r = h / 2, pi = std::numbers::pi_v<float>;
    Outline right = Arc({w / 2 - r, 0}, r, -pi / 2, pi / 2, 4);
    Outline left = Arc({-w / 2 + r, 0}, r, pi / 2, 3 * pi / 2, 4);
    right.insert(right.end(), left.begin(), left.end());
    return right;
}

Outline Disc(float r, int sides) {
    Outline points = Arc({0, 0}, r, 0, 2 * std::numbers::pi_v<float>, sides);
    // A full turn ends on its starting point; without the pop the outline would have an edge of
    // almost no length. What remains is exactly `sides` points.
    points.pop_back();
    return points;
}

// The upright stands on the left and the foot runs along the bottom, both t thick. The inner
// corner makes it concave, so it has to be split for the physics; t must be smaller than w and h.
Outline LShape(float w, float h, float t) {
    return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, -h / 2 + t}, {-w / 2 + t, -h / 2 + t}, {-w / 2 + t, h / 2},
            {-w / 2, h / 2}};
}

Outline TShape(float w, float h, float t) {
    return {{-t / 2, -h / 2}, {t / 2, -h / 2}, {t / 2, h / 2 - t}, {w / 2, h / 2 - t},
            {w / 2, h / 2},   {-w / 2, h / 2}, {-w / 2, h / 2 - t}, {-t / 2, h / 2 - t}};
}

// The origin is the centroid, a third of the height above the base, so a rotated triangle turns
// about its middle.
Outline Triangle(float w, float h) { return {{-w / 2, -h / 3}, {w / 2, -h / 3}, {0, 2 * h / 3}}; }

Outline Trapezoid(float bottom, float top, float h) {
    return {{-bottom / 2, -h / 2}, {bottom / 2, -h / 2}, {top / 2, h / 2}, {-top / 2, h / 2}};
}

Outline RandomShape(Dice& dice) {
    Outline shape;
    // Seven equally likely shapes; a draw of 6 lands in the default branch.
    switch (dice.Int(0, 6)) {
        case 0: shape = Rect(Round(dice.Uniform(1.6f, 3.4f), 0.1f), Round(dice.Uniform(1.0f, 2.0f), 0.1f)); break;
        case 1: shape = Bar(Round(dice.Uniform(2.2f, 4.4f), 0.1f), Round(dice.Uniform(1.0f, 1.2f), 0.1f)); break;
        case 2: shape = Disc(Round(dice.Uniform(0.9f, 1.4f), 0.05f), dice.Int(12, 16)); break;
        case 3: shape = LShape(Round(dice.Uniform(1.8f, 2.8f), 0.1f), Round(dice.Uniform(1.8f, 2.8f), 0.1f), 1.0f); break;
        case 4: shape = TShape(Round(dice.Uniform(2.4f, 3.4f), 0.1f), Round(dice.Uniform(1.9f, 2.6f), 0.1f), 1.0f); break;
        case 5: shape = Triangle(Round(dice.Uniform(2.4f, 3.2f), 0.1f), Round(dice.Uniform(2.1f, 2.8f), 0.1f)); break;
        default:
            shape = Trapezoid(Round(dice.Uniform(2.4f, 3.6f), 0.1f), Round(dice.Uniform(1.2f, 2.0f), 0.1f),
                              Round(dice.Uniform(1.2f, 1.8f), 0.1f));
    }
    // Snapped here, before any hole is placed, so the edge distances measured later belong to the
    // outline that is stored. Arc points move by at most 0.005 on each axis.
    for (Vec2& p : shape) p = {Round(p.x, 0.01f), Round(p.y, 0.01f)};
    return shape;
}

// Reflects the plane across the board's centre line x = 0. The angle changes sign along with the x
// values, so a hole at world (x, y) ends up at (-x, y). The name is copied too, and callers must
// give the twin its own.
PlaneDef Mirrored(const PlaneDef& plane) {
    PlaneDef m = plane;
    m.position.x = -plane.position.x;
    m.rotation = -plane.rotation;
    for (Vec2& p : m.outline) p.x = -p.x;
    std::reverse(m.outline.begin(), m.outline.end());  // keeps the winding counter-clockwise
    for (HoleDef& h : m.holes) h.position.x = -h.position.x;
    return m;
}

// ---- placement -------------------------------------------------------------------------

float Gap(const Outline& a, const Outline& b) {
    // Two polygons that don't overlap are closest at a corner of one of them, so checking the
    // corners of each against the edges of the other is enough. Both loops are needed, since the
    // closest corner may belong to either.
    if (engine::PolygonsOverlap(a, b)) return 0;
    float gap = 1e9f;
    for (Vec2 p : a) gap = std::min(gap, engine::DistanceToBoundary(p, b));
    for (Vec2 p : b) gap = std::min(gap, engine::DistanceToBoundary(p, a));
    return gap;
}

// Testing the corners is enough because the board is a rectangle: a shape whose corners lie inside
// a convex area lies inside it whole.
bool InsideBoard(const Outline& world) {
    const content::LayoutRules board;
    return std::all_of(world.begin(), world.end(), [&](Vec2 p) {
        return p.x >= board.left + kBoardInset && p.x <= board.right - kBoardInset &&
               p.y >= board.bottom + kBoardInset && p.y <= board.top - kBoardInset;
    });
}

// Keeps planes of one layer apart. Planes of other layers aren't looked at, since overlap between
// layers is what covers screws.
bool FitsGroup(const PlaneDef& plane, const GroupDef& group) {
    const Outline world = content::WorldOutline(plane);
    if (!InsideBoard(world)) return false;
    return std::all_of(group.planes.begin(), group.planes.end(),
                       [&](const PlaneDef& other) { return Gap(world, content::WorldOutline(other)) >= kPlaneGap; });
}

// How a board point stands to the planes already laid above it.
enum class Cover { Free, Covered, Unclear };

Cover CoverAt(Vec2 at, const std::vector<Outline>& above) {
    Cover cover = Cover::Free;
    for (const Outline& o : above) {
        if (engine::PointInPolygon(at, o)) {
            // The loop goes on after a cover is found, since one plane with its edge at an unclear
            // distance rules the point out even when another covers it.
            cover = Cover::Covered;
            continue;
        }
        const float d = engine::DistanceToBoundary(at, o);
        if (d > kClearLow && d < kClearHigh) return Cover::Unclear;
        if (d <= kClearLow) cover = Cover::Covered;
    }
    return cover;
}

// The local point goes into the hole definition; the world point is for spacing and cover, which
// compare holes of differently turned planes.
struct Spot {
    Vec2 local, world;
    bool covered;
};

// Points of the plane where a screw may stand: far enough from its edge,
// from the group's other holes and from the blocking distance of planes above.
std::vector<Spot> Spots(const PlaneDef& plane, const std::vector<Vec2>& groupHoles, const std::vector<Outline>& above) {
    // The scan runs over the bounding box in plane-local coordinates, so the 0.1 grid turns with
    // the plane.
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (Vec2 p : plane.outline) lo = std::min(lo, p.x), hi = std::max(hi, p.x), bottom = std::min(bottom, p.y),
                                 top = std::max(top, p.y);
    std::vector<Spot> spots;
    for (float x = Round(lo, 0.1f); x <= hi; x += 0.1f) {
        for (float y = Round(bottom, 0.1f); y <= top; y += 0.1f) {
            // Rounded again because repeated steps of 0.1f drift away from the grid.
            const Vec2 local{Round(x, 0.1f), Round(y, 0.1f)};
            if (!engine::PointInPolygon(local, plane.outline) ||
                engine::DistanceToBoundary(local, plane.outline) < kHoleMargin)
                continue;
            const Vec2 world = content::PlaneToWorld(plane, local);
            const bool crowded = std::any_of(groupHoles.begin(), groupHoles.end(),
                                             [&](Vec2 h) { return (h - world).Length() < kHoleSpacing; });
            const Cover cover = CoverAt(world, above);
            if (!crowded && cover != Cover::Unclear) spots.push_back({local, world, cover == Cover::Covered});
        }
    }
    return spots;
}

// Picks `count` holes on the plane, each covered with the chance `cover`.
bool AddHoles(PlaneDef& plane, int count, float cover, std::vector<Vec2>& groupHoles,
              const std::vector<Outline>& above, Dice& dice) {
    // Scanned once per plane. Later holes only need the neighbours of the previous one removed, as
    // the scan has already dealt with the group's older holes. On failure, plane and groupHoles
    // keep the holes added so far, so callers must pass copies or throw both away.
    std::vector<Spot> spots = Spots(plane, groupHoles, above);
    for (int i = 0; i < count; ++i) {
        if (i > 0)  // the hole just placed crowds out its neighbours
            std::erase_if(spots, [&](const Spot& s) { return (s.world - groupHoles.back()).Length() < kHoleSpacing; });
        if (spots.empty()) return false;
        const bool wantCovered = dice.Chance(cover);
        std::vector<Spot> wanted;
        std::copy_if(spots.begin(), spots.end(), std::back_inserter(wanted),
                     [&](const Spot& s) { return s.covered == wantCovered; });
        // The wish for a covered or free spot gives way when no such spot is left, so the real
        // share of covered holes can differ from `cover`.
        const std::vector<Spot>& from = wanted.empty() ? spots : wanted;
        const Spot& spot = from[std::size_t(dice.Int(0, int(from.size()) - 1))];
        plane.holes.push_back({spot.local, false});
        groupHoles.push_back(spot.world);
    }
    return true;
}

std::vector<Outline> OutlinesOf(const std::vector<GroupDef>& groups) {
    std::vector<Outline> outlines;
    for (const auto& g : groups)
        for (const auto& p : g.planes) outlines.push_back(content::WorldOutline(p));
    return outlines;
}

// One layer with about `holes` holes under the layers already laid.
std::optional<GroupDef> LayGroup(int index, int holes, float cover, const std::vector<GroupDef>& above, Dice& dice) {
    GroupDef group{"Group" + std::to_string(index), {}};
    const std::vector<Outline> aboveOutlines = OutlinesOf(above);
    std::vector<Vec2> groupHoles;
    int laid = 0;
    // Stops when enough holes are laid or the attempts run out, so a group may come back with
    // fewer holes than asked for.
    for (int attempt = 0; attempt < kPlaneTries && laid < holes; ++attempt) {
        PlaneDef plane;
        plane.outline = RandomShape(dice);
        plane.rotation = float(15 * dice.Int(-4, 4));
        plane.position = {Round(dice.Uniform(-3.0f, 3.0f), 0.05f), Round(dice.Uniform(-4.0f, 2.0f), 0.05f)};
        // Only a plane well off the centre line gets a twin; closer in, the two would mostly
        // collide. Half of the singles move to the centre line instead.
        const bool pair = std::abs(plane.position.x) > 1.3f && dice.Chance(0.7f);
        if (!pair && dice.Chance(0.5f)) plane.position.x = 0;
        // A pair lays `each` twice, so it shares what is left: with 5 holes to go a pair gets at
        // most 2 per plane. The floor of 1 lets a pair overshoot, as 1 hole to go still lays 2.
        const int each = std::min(dice.Int(2, 4), std::max(1, (holes - laid) / (pair ? 2 : 1)));
        if (!FitsGroup(plane, group)) continue;
        // The attempt works on a copy, so leaving through any `continue` below keeps the group's
        // holes as they were.
        std::vector<Vec2> tryHoles = groupHoles;
        if (!AddHoles(plane, each, cover, tryHoles, aboveOutlines, dice)) continue;
        if (pair) {
            PlaneDef twin = Mirrored(plane);
            GroupDef withPlane = group;
            // The twin is tested against its own partner as well, since a wide plane can reach
            // across the centre line.
            withPlane.planes.push_back(plane);
            if (!FitsGroup(twin, withPlane)) continue;
            // The twin's holes are reflected, not chosen from spots, and the layers above need not
            // be symmetric, so cover and spacing are tested again. A twin hole may be covered
            // where its partner is free.
            const bool twinClear = std::all_of(twin.holes.begin(), twin.holes.end(), [&](const HoleDef& h) {
                const Vec2 w = content::PlaneToWorld(twin, h.position);
                return CoverAt(w, aboveOutlines) != Cover::Unclear &&
                       std::none_of(tryHoles.begin(), tryHoles.end(),
                                    [&](Vec2 o) { return (o - w).Length() < kHoleSpacing; });
            });
            if (!twinClear) continue;
            for (const HoleDef& h : twin.holes) tryHoles.push_back(content::PlaneToWorld(twin, h.position));
            group.planes.push_back(plane);
            group.planes.push_back(twin);
            laid += 2 * each;
        } else {
            group.planes.push_back(plane);
            laid += each;
        }
        groupHoles = tryHoles;
    }
    if (group.planes.empty()) return std::nullopt;
    // Named last, when the order is final; until then a twin shares its partner's name.
    for (std::size_t p = 0; p < group.planes.size(); ++p) group.planes[p].name = "Plane" + std::to_string(p);
    return group;
}

// True when at least one hole in `lower` is covered by `upper`; a smaller group index means a
// higher layer.
bool CoversSomeHoleOf(const LevelData& level, std::size_t upper, std::size_t lower) {
    const auto holes = content::HolesInOrder(level);
    return std::any_of(holes.begin(), holes.end(), [&](const content::HoleRef& h) {
        return h.group == lower && content::GroupCoversHole(level, upper, h);
    });
}

// Drops holes from the bottom layers, free ones first and never a plane's
// last, until the count is a multiple of three.
bool TrimToThrees(LevelData& level) {
    // The first round drops only free holes, the second only covered ones, which keeps cover as
    // long as possible. A level with 26 holes loses two, and the count is tested before each
    // removal so it stops at 24.
    for (int covered = 0; covered < 2; ++covered) {
        for (std::size_t g = level.groups.size(); g-- > 0 && content::HoleCount(level) % 3 != 0;) {
            for (std::size_t p = 0; p < level.groups[g].planes.size() && content::HoleCount(level) % 3 != 0; ++p) {
                auto& holes = level.groups[g].planes[p].holes;
                // Counts down so that erasing a hole doesn't shift those still to be visited.
                for (std::size_t h = holes.size(); h-- > 0 && holes.size() > 1 && content::HoleCount(level) % 3 != 0;) {
                    if ((content::IsHoleCovered(level, {g, p, h}) ? 1 : 0) != covered) continue;
                    holes.erase(holes.begin() + std::ptrdiff_t(h));
                }
            }
        }
    }
    // Fails when every plane is down to one hole and the count still doesn't divide by three.
    return content::HoleCount(level) % 3 == 0 && content::HoleCount(level) > 0;
}

// Ice only on the upper layers, so no level ends on screws that wait for thaws.
void AddIce(LevelData& level, int count, Dice& dice) {
    // Groups below this index may take ice: with 6 groups that is 0 to 3, with three or fewer only
    // the top one. The size test comes before the subtraction because the type is unsigned and
    // would wrap.
    const std::size_t lastIced = std::max<std::size_t>(1, level.groups.size() > 2 ? level.groups.size() - 2 : 1);
    std::vector<content::HoleRef> spots;
    for (const auto& h : content::HolesInOrder(level))
        if (h.group < lastIced && level.groups[h.group].planes[h.plane].holes.size() > 1) spots.push_back(h);
    // Shuffling and taking the first `count` spots never picks a hole twice. Too few spots simply
    // means less ice.
    dice.Shuffle(spots);
    for (int i = 0; i < count && i < int(spots.size()); ++i)
        level.groups[spots[std::size_t(i)].group].planes[spots[std::size_t(i)].plane].holes[spots[std::size_t(i)].hole]
            .isIceScrew = true;
}

// Cover between neighbouring layers is tested again although TryLevel tested it while laying,
// since trimming may have removed the only covered hole of a layer.
bool KeepsShippedRules(const LevelData& level) {
    if (!content::LayoutProblems(level).empty()) return false;
    for (std::size_t g = 1; g < level.groups.size(); ++g)
        if (!CoversSomeHoleOf(level, g - 1, g)) return false;
    for (const auto& group : level.groups)
        for (const auto& plane : group.planes)
            if (engine::DecomposeConvex(plane.outline).empty()) return false;
    return true;
}

std::optional<LevelData> TryLevel(const Profile& profile, Dice& dice) {
    LevelData level;
    level.colorNum = profile.colorNum;
    level.firstColorNum = profile.firstColorNum;
    level.firstProgress = profile.firstProgress;
    const int holes = profile.holes / 3 * 3;
    for (int g = 0; g < profile.groups; ++g) {
        const int left = holes - content::HoleCount(level);
        // Shares what is left among the groups still to come, so a shortfall or excess carries on.
        // For 15 holes in 3 groups the first is asked for 5; if it lays 6, the second is asked for
        // 9 / 2 = 4.
        const int want = std::max(1, left / (profile.groups - g));
        std::optional<GroupDef> group;
        for (int t = 0; t < kGroupTries && !group; ++t) {
            group = LayGroup(g, want, g == 0 ? 0.0f : profile.cover, level.groups, dice);
            if (!group) continue;
            // The group joins the level only for the cover test, which reads both layers from it.
            // It is popped whatever the outcome, and a failed test clears it so that the loop
            // tries again.
            level.groups.push_back(*group);
            if (g > 0 && !CoversSomeHoleOf(level, std::size_t(g) - 1, std::size_t(g))) group.reset();
            level.groups.pop_back();
        }
        if (!group) return std::nullopt;
        level.groups.push_back(*group);
    }
    // A layout much sparser than asked would make another level than the profile's.
    if (!TrimToThrees(level) || content::HoleCount(level) * 3 < holes * 2) return std::nullopt;
    // Ice follows trimming, so no iced hole is dropped and the number asked for isn't reduced that
    // way.
    AddIce(level, profile.iceScrews, dice);
    if (!KeepsShippedRules(level)) return std::nullopt;
    return level;
}

}  // namespace

// Levels 2 to 11 climb in steps, from 3 groups and 12 holes to 6 and 48. From level 12 both follow
// t and reach 9 groups and 72 holes at level 100.
Profile ProfileForLevel(int level, int harder) {
    Profile p;
    const float t = std::clamp(float(level - 2) / 98.0f, 0.0f, 1.0f);  // 0 on level 2, 1 on level 100
    const bool hardLevel = level % 5 == 0;
    p.groups = level <= 11 ? 3 + (level - 2) / 3 : 6 + int(std::lround(t * 3));
    p.holes = level <= 11 ? 12 + 4 * (level - 2) : 45 + int(std::lround(t * 27));
    // The colours make most of the difficulty: each one more halves the casual player's wins or worse.
    const int colours = level <= 6 ? 3 : level <= 35 ? 4 : level <= 80 ? 5 : 6;
    // Division and remainder both round toward zero, so a negative `harder` eases the level in the
    // same steps: 3 adds one colour and 0.15 cover, -3 takes both away, within the clamps.
    p.colorNum = std::clamp(colours + (hardLevel && level > 5 ? 1 : 0) + harder / 2, 2, 10);
    p.cover = std::clamp(0.3f + 0.3f * t + 0.15f * float(harder % 2), 0.1f, 0.9f);
    // Ice is taught on level 4, a first colour set on level 7, each alone.
    if (level == 4) p.iceScrews = 2;
    else if (level >= 8) p.iceScrews = std::min(6, 1 + level / 20) + (hardLevel ? 1 : 0);
    // Besides level 7 this picks 13, 19, 25 and so on. Level 13 has level / 6 = 2, giving 2 first
    // colours over 0.5; level 19 has 3, giving 3 over 0.3.
    if (level == 7 || (level >= 13 && (level - 13) % 6 == 0)) {
        p.firstColorNum = level == 7 ? 2 : 2 + (level / 6) % 2;
        p.firstProgress = level == 7 ? 0.4f : 0.3f + 0.1f * float((level / 6) % 3);
    }
    return p;
}

std::string Describe(const Profile& p) {
    return fmt::format("{} groups, {} holes, {} colours, {} ice, first set {} over {}, cover {:.2f}", p.groups,
                       p.holes, p.colorNum, p.iceScrews, p.firstColorNum, p.firstProgress, p.cover);
}

LevelData Generate(uint64_t seed, const Profile& profile) {
    // Made once, outside the loop: each attempt goes on from where the last one stopped. A new
    // Dice per attempt would repeat the same failed layout.
    Dice dice(seed);
    for (int attempt = 0; attempt < kLevelTries; ++attempt)
        if (auto level = TryLevel(profile, dice)) return *level;
    throw std::runtime_error(fmt::format("no layout keeps the rules for seed {} ({})", seed, Describe(profile)));
}

LevelData GuideLevel() {
    LevelData level;
    level.colorNum = 3;
    PlaneDef bar{"Plane0", {0, 0.8f}, 0, Rect(5.4f, 1.0f), {{{-2, 0}}, {{0, 0}}, {{2, 0}}}};
    // The upper hole stands at world (-2.5, 0.2), 0.1 below the bar's lower edge and so within
    // blocking distance; the two at y = -1 are free. With the mirrored plate the level has 3 + 3 +
    // 3 = 9 screws.
    PlaneDef left{"Plane0", {-1.9f, -0.4f}, 0, Rect(2.4f, 2.4f), {{{-0.6f, 0.6f}}, {{0.6f, -0.6f}}, {{-0.6f, -0.6f}}}};
    level.groups = {{"Group0", {bar}}, {"Group1", {left, Mirrored(left)}}};
    level.groups[1].planes[1].name = "Plane1";
    return level;
}

}  // namespace levels
