#pragma once
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The boxes of a world's shapes as they stand, in cells of a grid. While the
// simulation stands still between steps, many small overlap questions are answered
// from it for less than the broad phase's tree takes per question: a level's first
// contact dispatch has every screw that touches something look at what overlaps it.
// It holds the shapes Box2D's queries can find (those of enabled bodies), and knows
// nothing of later changes: whoever keeps one clears it when the world moves.
class ShapeGrid {
public:
    void Build(b2World& world);
    void Clear();

    // Calls visit(fixture) once for each shape whose box meets `box`.
    template <class Visit>
    void Query(const b2AABB& box, Visit&& visit);

private:
    struct Entry {
        b2AABB box;
        b2Fixture* fixture;
    };
    struct CellRange {
        int x0, y0, x1, y1;
    };
    CellRange CellsOf(const b2AABB& box) const;  // clamped to the grid
    int Cell(float v, float from, int count) const;
    size_t CellIndex(int x, int y) const { return size_t(y) * size_t(columns) + size_t(x); }
    uint32_t NextStamp();

    std::vector<Entry> entries;
    std::vector<uint32_t> cellStart;  // per cell, its first place in cellEntries; one more at the end
    std::vector<uint32_t> cellEntries;
    std::vector<uint32_t> wide;     // entries over too many cells, looked at by every query
    std::vector<uint32_t> seenAt;   // per entry, the query that last visited it
    std::vector<CellRange> ranges;   // per entry while building: its cells; x0 < 0 for a wide one
    std::vector<uint32_t> filling;  // per cell while building: where its next entry goes
    b2Vec2 origin{0, 0};
    float inverseCell = 1;
    int columns = 0, rows = 0;
    uint32_t stamp = 0;
};

template <class Visit>
void ShapeGrid::Query(const b2AABB& box, Visit&& visit) {
    const uint32_t now = NextStamp();
    for (uint32_t i : wide)
        if (b2TestOverlap(entries[i].box, box)) visit(entries[i].fixture);
    if (columns == 0) return;
    const CellRange r = CellsOf(box);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const size_t cell = CellIndex(x, y);
            for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                const uint32_t i = cellEntries[k];
                if (seenAt[i] == now) continue;
                seenAt[i] = now;
                if (b2TestOverlap(entries[i].box, box)) visit(entries[i].fixture);
            }
        }
}

}  // namespace engine
