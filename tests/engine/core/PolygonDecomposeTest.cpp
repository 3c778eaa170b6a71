/*
 * Checks the splitting of outlines into small convex pieces, and the polygon queries that go with
 * it, on hand-made and generated shapes. Each shape is split, then its pieces are judged twice
 * over: by their summed area and by sample points that must lie in exactly one piece. Further
 * tables and single cases cover which outlines count as simple, point and circle tests on a
 * concave outline, and the overlap of two outlines.
 */
#include "engine/physics/PolygonDecompose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

using engine::Polygon;
using engine::Vec2;

// Counter-clockwise from (radius, 0). The angle is worked out in double and only the finished
// coordinates are narrowed to float.
Polygon Regular(int sides, float radius) {
    Polygon polygon;
    for (int i = 0; i < sides; ++i) {
        const double angle = 2 * std::numbers::pi * i / sides;
        polygon.push_back({static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))});
    }
    return polygon;
}

// Alternates outer and inner radius, so it has twice as many vertices as points, and starts with a
// tip straight up. The inner vertices are the reflex corners that force a split.
Polygon Star(int points, float outer, float inner) {
    Polygon polygon;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = std::numbers::pi * i / points + std::numbers::pi / 2;
        const float r = i % 2 == 0 ? outer : inner;
        polygon.push_back({static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
    }
    return polygon;
}

// Works on its own copy. The same outline walked the other way has the opposite sign of area.
Polygon Reversed(Polygon polygon) {
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

const Polygon kSquare{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
// A 3 by 1 foot with a 1 by 2 upright on it, area 5; its only reflex corner is (1, 1).
const Polygon kLShape{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
const Polygon kUShape{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
// Vertices in the middle of straight edges must not give zero-area pieces.
const Polygon kBarWithMidpoints{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0.5f}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};
// A comb: many reflex corners, so ear clipping has to pass over many vertices.
const Polygon kComb{{0, 0}, {5, 0}, {5, 2}, {4.5f, 2}, {4.5f, 1}, {3.5f, 1}, {3.5f, 2}, {3, 2}, {3, 1},
                    {2, 1}, {2, 2}, {1.5f, 2}, {1.5f, 1}, {0.5f, 1}, {0.5f, 2}, {0, 2}};

struct ShapeCase {
    std::string name;
    Polygon polygon;
};

// Test names, not bytes, in failure reports.
void PrintTo(const ShapeCase& row, std::ostream* out) { *out << row.name; }

class DecomposeShape : public testing::TestWithParam<ShapeCase> {};

// Tests the turn at every vertex, wrapping round at the end. A vertex in the middle of a straight
// edge turns by zero and fails, so leftover collinear points are caught as well.
bool StrictlyConvexCounterClockwise(const Polygon& piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
        // Cross product of the edges a to b and b to c, positive for a left turn. For (0, 0), (2,
        // 0), (2, 2) it is 2 * 2 - 0 * 0 = 4.
        const double turn = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
        if (turn <= 1e-9) return false;
    }
    return true;
}

TEST_P(DecomposeShape, PiecesAreSmallConvexAndCoverTheOutlineExactly) {
    const Polygon& polygon = GetParam().polygon;
    const std::vector<Polygon> pieces = engine::DecomposeConvex(polygon);
    ASSERT_FALSE(pieces.empty());

    double pieceArea = 0;
    for (const Polygon& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), static_cast<std::size_t>(engine::kMaxPieceVertices));
        EXPECT_TRUE(StrictlyConvexCounterClockwise(piece)) << "a piece is not strictly convex and counter-clockwise";
        EXPECT_GT(engine::SignedArea(piece), 1e-4f);
        pieceArea += engine::SignedArea(piece);
    }
    // Pieces are counter-clockwise whichever way the outline runs, so a clockwise outline's
    // negative area has to lose its sign first.
    EXPECT_NEAR(pieceArea, std::abs(engine::SignedArea(polygon)), 1e-4);

    // Independent of the area sums: every sample point inside the outline lies
    // in exactly one piece, and none outside lies in any.
    float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (Vec2 v : polygon) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    for (int i = 0; i <= 40; ++i) {
        for (int j = 0; j <= 40; ++j) {
            // The uneven offsets keep samples off the round coordinates of the shapes, and
            // dividing by 41 keeps them inside the bounding box. For a width of 3 they run from
            // about 0.027 to 2.954.
            const Vec2 p{minX + (maxX - minX) * (float(i) + 0.37f) / 41,
                         minY + (maxY - minY) * (float(j) + 0.61f) / 41};
            int containing = 0;
            // Close to an edge, rounding may put a point on either side. Edges of the pieces count
            // here too, since a cut through the interior is just as ambiguous as the outline.
            bool nearEdge = engine::DistanceToBoundary(p, polygon) < 1e-3f;
            for (const Polygon& piece : pieces) {
                containing += engine::PointInPolygon(p, piece) ? 1 : 0;
                nearEdge = nearEdge || engine::DistanceToBoundary(p, piece) < 1e-3f;
            }
            if (nearEdge) continue;
            // Overlapping pieces would give 2 and a gap between them 0, errors that could cancel
            // out in the area sum.
            EXPECT_EQ(containing, engine::PointInPolygon(p, polygon) ? 1 : 0) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

// Clockwise rows repeat shapes from the same table to show that winding does not matter. The row
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Shapes, DecomposeShape,
                         testing::Values(ShapeCase{"Square", kSquare}, ShapeCase{"SquareClockwise", Reversed(kSquare)},
                                         ShapeCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}},
                                         ShapeCase{"Circle16", Regular(16, 1.2f)},
                                         ShapeCase{"Circle16Clockwise", Reversed(Regular(16, 1.2f))},
                                         ShapeCase{"Circle40", Regular(40, 3)}, ShapeCase{"LShape", kLShape},
                                         ShapeCase{"LShapeClockwise", Reversed(kLShape)}, ShapeCase{"UShape", kUShape},
                                         ShapeCase{"Star", Star(5, 2, 0.8f)}, ShapeCase{"Comb", kComb},
                                         ShapeCase{"BarWithMidpoints", kBarWithMidpoints}),
                         [](const auto& row) { return row.param.name; });

TEST(DecomposeConvex, KeepsFewPieces) {
    // Merging is what keeps the physics cheap: a convex outline needs only as
    // many pieces as the vertex limit forces.
    EXPECT_EQ(engine::DecomposeConvex(Regular(8, 1)).size(), 1u);
    // Every cut adds two vertices, so k pieces of a 16-gon hold 16 + 2(k - 1) between them. With
    // eight to a piece, two pieces offer 16 places for 18 vertices and three are needed.
    EXPECT_LE(engine::DecomposeConvex(Regular(16, 1)).size(), 3u);
    // One reflex corner needs one cut, so two is the fewest possible.
    EXPECT_EQ(engine::DecomposeConvex(kLShape).size(), 2u);
    // The nine vertices describe a plain 3 by 1 rectangle, so the midpoints must not cost an extra
    // piece.
    EXPECT_EQ(engine::DecomposeConvex(kBarWithMidpoints).size(), 1u);
}

TEST(DecomposeConvex, RefusesOutlinesThatAreNotSimple) {
    // The diagonals cross at (1, 1). The next line has too few vertices to enclose anything.
    EXPECT_THROW(engine::DecomposeConvex({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), std::invalid_argument);
    EXPECT_THROW(engine::DecomposeConvex({{0, 0}, {1, 0}}), std::invalid_argument);
}

struct SimpleCase {
    std::string name;
    Polygon polygon;
    bool simple;
};

// Test names, not bytes, in failure reports.
void PrintTo(const SimpleCase& row, std::ostream* out) { *out << row.name; }

class SimplePolygon : public testing::TestWithParam<SimpleCase> {};

TEST_P(SimplePolygon, Recognised) { EXPECT_EQ(engine::IsSimplePolygon(GetParam().polygon), GetParam().simple); }

// Touching is refused as well as crossing. In VertexOnAnotherEdge the point (2, 0) lies on the
// edge from (0, 0) to (4, 0), in FoldsBack an edge runs back over the one before it, and in
// TouchesItselfAtAVertex the outline passes (1, 1) twice.
INSTANTIATE_TEST_SUITE_P(
    Outlines, SimplePolygon,
    testing::Values(
        //          name                 polygon                                          simple
        SimpleCase{"Square", kSquare, true}, SimpleCase{"Concave", kUShape, true},
        SimpleCase{"Star", Star(5, 2, 0.8f), true}, SimpleCase{"TwoVertices", {{0, 0}, {1, 0}}, false},
        SimpleCase{"BowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
        SimpleCase{"VertexOnAnotherEdge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}}, false},
        SimpleCase{"RepeatedVertex", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, false},
        SimpleCase{"FoldsBack", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, false},
        SimpleCase{"TouchesItselfAtAVertex", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, false}),
    [](const auto& row) { return row.param.name; });

TEST(PolygonQueries, PointInsideConcaveOutlineEitherWinding) {
    for (const Polygon& l : {kLShape, Reversed(kLShape)}) {
        EXPECT_TRUE(engine::PointInPolygon({0.5f, 2.5f}, l));
        EXPECT_TRUE(engine::PointInPolygon({2.5f, 0.5f}, l));
        EXPECT_FALSE(engine::PointInPolygon({2, 2}, l)) << "the notch of the L is outside";
        EXPECT_FALSE(engine::PointInPolygon({-0.5f, 0.5f}, l));
    }
    EXPECT_FLOAT_EQ(engine::SignedArea(kLShape), 5);
    EXPECT_FLOAT_EQ(engine::SignedArea(Reversed(kLShape)), -5);
}

TEST(PolygonQueries, CircleOverlapFollowsTheNearestEdge) {
    // The notch corner of the L is at (1, 1): distances are measured to edges, not vertices only.
    EXPECT_FLOAT_EQ(engine::DistanceToBoundary({2, 1.3f}, kLShape), 0.3f);
    EXPECT_TRUE(engine::CircleOverlapsPolygon({2, 1.3f}, 0.4f, kLShape));
    // The nearest edge is the top of the foot, 0.5 below the centre and so beyond the radius of
    // 0.4.
    EXPECT_FALSE(engine::CircleOverlapsPolygon({2, 1.5f}, 0.4f, kLShape));
    // The nearest edge is 0.5 away, more than the radius of 0.1, so the distance to the boundary
    // alone would deny the overlap.
    EXPECT_TRUE(engine::CircleOverlapsPolygon({0.5f, 0.5f}, 0.1f, kLShape)) << "a centre deep inside overlaps";
}

TEST(PolygonQueries, OverlapOfTwoOutlines) {
    const auto moved = [](Polygon p, Vec2 by) {
        for (Vec2& v : p) v = v + by;
        return p;
    };
    EXPECT_FALSE(engine::PolygonsOverlap(kSquare, moved(kSquare, {2.5f, 0})));
    EXPECT_TRUE(engine::PolygonsOverlap(kSquare, moved(kSquare, {1, 1})));
    EXPECT_TRUE(engine::PolygonsOverlap(kSquare, moved(kSquare, {2, 0}))) << "a shared edge counts";
    // No edges cross here: the square's farthest corner is about 2.83 from the centre and the
    // 16-gon's sides are about 2.94 away. Containment has to be tested separately.
    EXPECT_TRUE(engine::PolygonsOverlap(Regular(16, 3), kSquare)) << "one wholly inside the other";
    // The bounding boxes do overlap, but the square starts 0.5 clear of both inner edges of the L.
    EXPECT_FALSE(engine::PolygonsOverlap(kLShape, moved(kSquare, {1.5f, 1.5f}))) << "in the notch of the L";
}

}  // namespace
