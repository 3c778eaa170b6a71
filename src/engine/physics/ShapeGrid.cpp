#include "engine/physics/ShapeGrid.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {
// About twice a screw's sample ring across: a question about a ring meets one to four cells.
constexpr float kCellSize = 1.0f;
// A shape over more cells than this (the catcher under the board, a wide plate) is
// looked at by every query instead of being listed in each of its cells.
constexpr float kWideCells = 16;
// The grid grows coarser until it has no more cells than this many per shape (and
// a floor), so shapes scattered far apart cost no more than shapes close together.
constexpr size_t kCellsPerShape = 4;
constexpr size_t kFewestCells = 64;

float CellsAcross(const b2AABB& box, float cell) {
    const b2Vec2 size = box.upperBound - box.lowerBound;
    return (size.x / cell + 1) * (size.y / cell + 1);
}
}  // namespace

void ShapeGrid::Clear() {
    entries.clear();
    wide.clear();
    cellEntries.clear();
    cellStart.clear();
    columns = rows = 0;
}

int ShapeGrid::Cell(float v, float from, int count) const {
    const float f = (v - from) * inverseCell;
    if (!(f > 0)) return 0;
    if (f >= float(count)) return count - 1;
    return int(f);
}

ShapeGrid::CellRange ShapeGrid::CellsOf(const b2AABB& box) const {
    return {Cell(box.lowerBound.x, origin.x, columns), Cell(box.lowerBound.y, origin.y, rows),
            Cell(box.upperBound.x, origin.x, columns), Cell(box.upperBound.y, origin.y, rows)};
}

uint32_t ShapeGrid::NextStamp() {
    if (++stamp == 0) {
        std::fill(seenAt.begin(), seenAt.end(), 0);
        stamp = 1;
    }
    return stamp;
}

void ShapeGrid::Build(b2World& world) {
    Clear();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        // A disabled body's shapes are out of the broad phase, so no query finds them.
        if (!body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                Entry e{{}, f};
                f->GetShape()->ComputeAABB(&e.box, body->GetTransform(), child);
                entries.push_back(e);
            }
    }
    seenAt.assign(entries.size(), 0);
    stamp = 0;

    constexpr float kFar = std::numeric_limits<float>::max();
    b2AABB bounds{{kFar, kFar}, {-kFar, -kFar}};
    ranges.assign(entries.size(), CellRange{-1, -1, -1, -1});  // wide ones keep no range
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (CellsAcross(entries[i].box, kCellSize) > kWideCells) {
            wide.push_back(i);
            continue;
        }
        bounds.Combine(entries[i].box);
        ranges[i].x0 = 0;
    }
    if (wide.size() == entries.size()) return;

    float cell = kCellSize;
    const size_t most = std::max(kFewestCells, kCellsPerShape * entries.size());
    for (;;) {
        columns = int((bounds.upperBound.x - bounds.lowerBound.x) / cell) + 1;
        rows = int((bounds.upperBound.y - bounds.lowerBound.y) / cell) + 1;
        if (size_t(columns) * size_t(rows) <= most) break;
        cell *= 2;
    }
    origin = bounds.lowerBound;
    inverseCell = 1 / cell;

    // Counted, then filled: each cell's entries in one run of a single array.
    cellStart.assign(size_t(columns) * size_t(rows) + 1, 0);
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (ranges[i].x0 < 0) continue;
        const CellRange r = ranges[i] = CellsOf(entries[i].box);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) ++cellStart[CellIndex(x, y) + 1];
    }
    for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    cellEntries.resize(cellStart.back());
    filling.assign(cellStart.begin(), cellStart.end() - 1);
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const CellRange& r = ranges[i];
        if (r.x0 < 0) continue;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) cellEntries[filling[CellIndex(x, y)]++] = i;
    }
}

}  // namespace engine
