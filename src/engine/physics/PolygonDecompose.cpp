/*
 * Tests plane outlines for simplicity, area, containment and overlap, and cuts a simple one into
 * convex pieces. DecomposeConvex rejects outlines that fail the checks, turns the rest
 * counter-clockwise and hands them to Decomposer. There the outline becomes a ring of vertex
 * indices, is clipped into triangles, and the triangles are merged back while the result stays
 * convex and within the vertex limit. Indices become coordinates again only at the end. The checks
 * compare exactly, while the cutting treats turns within a tolerance as straight.
 */
#include "engine/physics/PolygonDecompose.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Geometry runs in double so that the products of float coordinates keep
// their sign.
struct Point {
    double x, y;
};

Point ToPoint(Vec2 v) { return {v.x, v.y}; }
Vec2 ToVec2(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Twice the signed area of the triangle o, a, b: positive for a left turn.
double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Dot(Point o, Point a, Point b) { return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y); }
bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Reduces a cross product to -1, 0 or 1, so that multiplying two sides in SegmentsTouch cannot
// underflow to zero or overflow.
int Sign(double v) { return (v > 0) - (v < 0); }

// For p on the line through a and b: whether it lies within the segment.
bool WithinSegment(Point a, Point b, Point p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments a-b and c-d share at least one point.
bool SegmentsTouch(Point a, Point b, Point c, Point d) {
    const int abc = Sign(Cross(a, b, c)), abd = Sign(Cross(a, b, d));
    const int cda = Sign(Cross(c, d, a)), cdb = Sign(Cross(c, d, b));
    // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
    if (abc * abd < 0 && cda * cdb < 0) return true;
    // A zero means an end lies on the other segment's line, so only its range is left to test.
    // With a (0,0), b (4,0), c (2,0), d (2,3), abc is 0 and c lies between a and b: they touch.
    // Overlapping collinear segments are caught here too.
    return (abc == 0 && WithinSegment(a, b, c)) || (abd == 0 && WithinSegment(a, b, d)) ||
           (cda == 0 && WithinSegment(c, d, a)) || (cdb == 0 && WithinSegment(c, d, b));
}

double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    // The nearest point as a fraction of the way from a to b, held to 0..1 by the clamp below so
    // that it stays on the segment. A segment without length uses a itself.
    double t = lengthSq > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Wraps around, so index size() is the first vertex again and callers can ask for i + 1 on the
// last edge. The polygon must not be empty, as the remainder would divide by zero.
Point VertexAt(const Polygon& polygon, std::size_t i) { return ToPoint(polygon[i % polygon.size()]); }

// Neighbouring edges share one vertex; they are in contact when either has no
// length or the second doubles back along the first.
bool NeighboursFold(Point shared, Point before, Point after) {
    if (SamePoint(shared, before) || SamePoint(shared, after)) return true;
    // On one line, a positive dot product puts both neighbours on the same side of the shared
    // vertex. With shared (2,0) and before (0,0), after (1,0) gives 2, a fold; after (3,0) gives
    // -2, a straight run that is allowed.
    return Cross(shared, before, after) == 0 && Dot(shared, before, after) > 0;
}

// Cuts a counter-clockwise simple polygon into triangles by ear clipping, then
// merges neighbouring pieces while their union stays convex and small enough.
class Decomposer {
public:
    Decomposer(std::vector<Point> points, int pieceLimit) : pts(std::move(points)), maxVertices(pieceLimit) {
        double extent = 0;
        // Reads pts, since points has already been moved from. The tolerance is compared with
        // cross products, which are areas, hence the square: a largest coordinate of 10 gives
        // 1e-7.
        for (const Point& p : pts) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
        // Turns smaller than this count as straight: it absorbs the rounding
        // of float coordinates without hiding any real corner.
        epsilon = 1e-9 * std::max(extent * extent, 1e-12);
    }

    // Works on indices until the last loop, so that Join can recognise shared edges by comparing
    // integers. Straight vertices go only after merging, because a merge may still need the edges
    // that end at them.
    std::vector<Polygon> Run() {
        std::vector<std::vector<int>> pieces = EarClip();
        MergeNeighbours(pieces);
        std::vector<Polygon> result;
        result.reserve(pieces.size());
        for (const auto& piece : pieces) result.push_back(WithoutStraightVertices(piece));
        return result;
    }

private:
    // Counter-clockwise and unchanged after construction; rings and pieces hold indices into it.
    std::vector<Point> pts;
    int maxVertices;
    double epsilon;

    // Positive for a left turn at ring[i], which is a convex corner in a counter-clockwise ring.
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
    double Turn(const std::vector<int>& ring, std::size_t i) const {
        const std::size_t n = ring.size();
        return Cross(pts[static_cast<std::size_t>(ring[(i + n - 1) % n])], pts[static_cast<std::size_t>(ring[i])],
                     pts[static_cast<std::size_t>(ring[(i + 1) % n])]);
    }

    bool IsStraight(const std::vector<int>& ring, std::size_t i) const {
        const std::size_t n = ring.size();
        const Point before = pts[static_cast<std::size_t>(ring[(i + n - 1) % n])];
        const Point here = pts[static_cast<std::size_t>(ring[i])];
        const Point after = pts[static_cast<std::size_t>(ring[(i + 1) % n])];
        // The negative dot product requires the neighbours to lie on opposite sides, so a spike
        // that doubles back is not taken for a straight run.
        return std::abs(Cross(before, here, after)) <= epsilon && Dot(here, before, after) < 0;
    }

    // Drops vertices that lie on the straight line between their neighbours;
    // they add nothing to the area and would give zero-area triangles.
    void DropStraightVertices(std::vector<int>& ring) const {
        for (std::size_t i = 0; ring.size() > 3 && i < ring.size();) {
            if (IsStraight(ring, i)) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                // The vertex before the erased one has a new neighbour and may have become
                // straight, so it is looked at again.
                i = i > 0 ? i - 1 : 0;
            } else {
                ++i;
            }
        }
    }

    // Needs a, b, c counter-clockwise. Points on an edge count as inside, which keeps IsEar from
    // accepting a cut that runs through another vertex.
    bool InsideTriangle(Point p, Point a, Point b, Point c) const {
        return Cross(a, b, p) >= -epsilon && Cross(b, c, p) >= -epsilon && Cross(c, a, p) >= -epsilon;
    }

    bool IsEar(const std::vector<int>& ring, std::size_t i) const {
        const std::size_t n = ring.size();
        // A reflex or straight corner cannot be cut off: its triangle would lie outside the ring
        // or have no area.
        if (Turn(ring, i) <= epsilon) return false;
        const int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
        const Point a = pts[static_cast<std::size_t>(ia)], b = pts[static_cast<std::size_t>(ib)],
                    c = pts[static_cast<std::size_t>(ic)];
        for (int other : ring) {
            if (other != ia && other != ib && other != ic &&
                InsideTriangle(pts[static_cast<std::size_t>(other)], a, b, c))
                return false;
        }
        return true;
    }

    std::vector<std::vector<int>> EarClip() const {
        std::vector<int> ring(pts.size());
        for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
        DropStraightVertices(ring);
        std::vector<std::vector<int>> triangles;
        std::size_t start = 0;
        while (ring.size() > 3) {
            const std::size_t ear = FindEar(ring, start);
            const std::size_t n = ring.size();
            triangles.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
            // Removing the ear joins its two neighbours directly, which can leave either of them
            // on a straight line.
            DropStraightVertices(ring);
            // The erased position now normally holds the vertex after the ear. Cutting ear 4 of 5
            // leaves 4 vertices, and 4 % 4 continues at 0.
            start = ear % ring.size();
        }
        // Three vertices remain, so the turn at any of them is twice the triangle's area; a
        // remainder without area is left out.
        if (Turn(ring, 1) > epsilon) triangles.push_back(ring);
        return triangles;
    }

    // Searching from where the last ear was cut spreads the cuts around the
    // outline instead of fanning every triangle from one vertex.
    std::size_t FindEar(const std::vector<int>& ring, std::size_t start) const {
        // Tries each vertex once. The search can fail even after the exact simplicity check,
        // because IsEar judges with a tolerance.
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const std::size_t i = (start + k) % ring.size();
            if (IsEar(ring, i)) return i;
        }
        throw std::invalid_argument("DecomposeConvex: no ear found; the outline is not a simple polygon");
    }

    // The union of two pieces that share the edge a-b (a then b in `first`),
    // or an empty list when they share no edge.
    static std::vector<int> Join(const std::vector<int>& first, const std::vector<int>& second) {
        const std::size_t n = first.size(), m = second.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int a = first[i], b = first[(i + 1) % n];
            for (std::size_t j = 0; j < m; ++j) {
                // Both pieces run counter-clockwise, so a shared edge appears in opposite
                // directions. For {0,1,2} and {0,2,3} the match is 2-0 against 0-2, and the loops
                // below give {0,1,2,3}, naming each shared vertex once.
                if (second[j] != b || second[(j + 1) % m] != a) continue;
                std::vector<int> joined;
                for (std::size_t k = 1; k <= n; ++k) joined.push_back(first[(i + k) % n]);  // b ... a
                for (std::size_t k = 2; k < m; ++k) joined.push_back(second[(j + k) % m]);  // after a, before b
                return joined;
            }
        }
        return {};
    }

    // One right turn makes the union concave and rejects it. Straight vertices do not count
    // towards the limit, since WithoutStraightVertices drops them by the same tolerance; two
    // triangles forming a square have 4 corners and are refused at a limit of 3.
    bool AcceptableMerge(const std::vector<int>& ring) const {
        int corners = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const double turn = Turn(ring, i);
            if (turn < -epsilon) return false;
            if (turn > epsilon) ++corners;
        }
        return corners <= maxVertices;
    }

    void MergeNeighbours(std::vector<std::vector<int>>& pieces) const {
        // Starts over after every merge, because the grown piece may now fit one that was passed
        // over. Each merge removes a piece, so the loop ends.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
                for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                    std::vector<int> joined = Join(pieces[i], pieces[j]);
                    if (joined.empty() || !AcceptableMerge(joined)) continue;
                    pieces[i] = std::move(joined);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }

    Polygon WithoutStraightVertices(const std::vector<int>& ring) const {
        Polygon piece;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            if (Turn(ring, i) > epsilon) piece.push_back(ToVec2(pts[static_cast<std::size_t>(ring[i])]));
        }
        return piece;
    }
};

}  // namespace

// Sums the cross products of successive vertices, which is twice the area: the counter-clockwise
// unit square gives 0 + 1 + 1 + 0, so 1. An empty polygon gives 0.
float SignedArea(const Polygon& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = VertexAt(polygon, i), b = VertexAt(polygon, i + 1);
        twice += a.x * b.y - b.x * a.y;
    }
    return static_cast<float>(twice / 2);
}

std::optional<std::pair<std::size_t, std::size_t>> FindEdgeContact(const Polygon& polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const Point a = VertexAt(polygon, i), b = VertexAt(polygon, i + 1);
            const Point c = VertexAt(polygon, j), d = VertexAt(polygon, j + 1);
            // Neighbouring edges share a vertex and would count as touching, so they are only
            // tested for folding. The shared vertex is b for successive edges, and a, vertex 0,
            // when the first edge meets the last.
            const bool contact = j == i + 1             ? NeighboursFold(b, a, d)
                                 : i == 0 && j == n - 1 ? NeighboursFold(a, b, c)
                                                        : SegmentsTouch(a, b, c, d);
            if (contact) return std::pair{i, j};
        }
    }
    return std::nullopt;
}

bool IsSimplePolygon(const Polygon& polygon) { return polygon.size() >= 3 && !FindEdgeContact(polygon); }

bool PointInPolygon(Vec2 point, const Polygon& polygon) {
    const Point p = ToPoint(point);
    bool inside = false;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Point a = VertexAt(polygon, i), b = VertexAt(polygon, i + 1);
        // Counts edges crossed by a ray to the right. Comparing strictly on both ends counts a
        // vertex at the ray's height once per passage and skips horizontal edges, so the division
        // never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

float DistanceToBoundary(Vec2 point, const Polygon& polygon) {
    // Stays infinite for a polygon without vertices, so such a polygon is out of reach of a disc
    // of finite radius.
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < polygon.size(); ++i)
        best = std::min(best, SegmentDistance(ToPoint(point), VertexAt(polygon, i), VertexAt(polygon, i + 1)));
    return static_cast<float>(best);
}

bool CircleOverlapsPolygon(Vec2 centre, float radius, const Polygon& polygon) {
    // The strict comparison means a disc outside that merely touches an edge does not overlap.
    return PointInPolygon(centre, polygon) || DistanceToBoundary(centre, polygon) < radius;
}

bool PolygonsOverlap(const Polygon& a, const Polygon& b) {
    // The containment test at the end reads the first vertex of both.
    if (a.empty() || b.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (SegmentsTouch(VertexAt(a, i), VertexAt(a, i + 1), VertexAt(b, j), VertexAt(b, j + 1))) return true;
        }
    }
    // No boundaries meet: either one lies wholly inside the other, or they are apart.
    return PointInPolygon(a[0], b) || PointInPolygon(b[0], a);
}

std::vector<Polygon> DecomposeConvex(const Polygon& polygon, int maxVertices) {
    if (maxVertices < 3) throw std::invalid_argument("DecomposeConvex: pieces need at least 3 vertices");
    if (!IsSimplePolygon(polygon)) throw std::invalid_argument("DecomposeConvex: the outline is not a simple polygon");
    const float area = SignedArea(polygon);
    if (area == 0) throw std::invalid_argument("DecomposeConvex: the outline has no area");
    std::vector<Point> points;
    points.reserve(polygon.size());
    for (Vec2 v : polygon) points.push_back(ToPoint(v));
    // Ear clipping reads a left turn as convex, so a clockwise outline is reversed first; the
    // pieces come out counter-clockwise for either winding.
    if (area < 0) std::reverse(points.begin(), points.end());
    return Decomposer(std::move(points), maxVertices).Run();
}

}  // namespace engine
