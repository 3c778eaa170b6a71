#pragma once
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"

// Plane outlines are simple polygons that may be concave and come in either
// winding; physics shapes must be convex with few vertices. These helpers
// check outlines and cut them into such pieces.
namespace engine {

using Polygon = std::vector<Vec2>;

// The most vertices one convex collision shape may have.
inline constexpr int kMaxPieceVertices = 8;

// Positive when the vertices run counter-clockwise.
float SignedArea(const Polygon& polygon);

// The first two edges (edge i runs from vertex i to vertex i + 1) that meet
// where they must not: non-neighbouring edges touching anywhere, or
// neighbouring edges folding back over each other. None for a simple polygon.
std::optional<std::pair<std::size_t, std::size_t>> FindEdgeContact(const Polygon& polygon);

// At least three vertices and no edge contact. Zero area is not tested here.
bool IsSimplePolygon(const Polygon& polygon);

// Even-odd rule; a point exactly on the boundary may fall either way.
bool PointInPolygon(Vec2 point, const Polygon& polygon);

// Distance from the point to the nearest edge of the polygon.
float DistanceToBoundary(Vec2 point, const Polygon& polygon);

// True when a disc overlaps the polygon's area: its centre is inside, or an
// edge passes closer than the radius.
bool CircleOverlapsPolygon(Vec2 centre, float radius, const Polygon& polygon);

// True when two simple polygons share any point, boundary included.
bool PolygonsOverlap(const Polygon& a, const Polygon& b);

// Cuts a simple polygon (concave allowed, either winding) into convex,
// counter-clockwise pieces of 3 to maxVertices vertices with positive area,
// whose union is the polygon. Throws std::invalid_argument for a polygon that
// is not simple or has no area.
std::vector<Polygon> DecomposeConvex(const Polygon& polygon, int maxVertices = kMaxPieceVertices);

}  // namespace engine
