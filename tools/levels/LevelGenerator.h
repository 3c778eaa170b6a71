#pragma once
#include <cstdint>
#include <string>

#include "content/level/LevelData.h"

namespace levels {

// What a generated level asks for.
struct Profile {
    int groups = 3;
    int holes = 12;           // rounded down to a multiple of three: boxes take three screws
    int colorNum = 3;
    int iceScrews = 0;
    int firstColorNum = 0;
    float firstProgress = 0;
    float cover = 0.5f;       // share of a layer's holes that the layers above cover
    bool operator==(const Profile&) const = default;
};

// The difficulty curve of the shipped levels: `harder` shifts one level's
// profile for tuning (two steps one more colour, an odd step more cover).
Profile ProfileForLevel(int level, int harder = 0);
std::string Describe(const Profile& profile);

// An authored level (not prepared) from a seed: planes of several shapes in
// mirrored pairs and singles, holes placed so that the layers above cover part
// of each layer below. The same seed and profile give the same level.
// Throws std::runtime_error when no layout keeps the rules with at least two
// thirds of the holes asked for.
content::LevelData Generate(uint64_t seed, const Profile& profile);

// Level 1: a bar of three free screws, the guide's, over two plates.
content::LevelData GuideLevel();

}  // namespace levels
