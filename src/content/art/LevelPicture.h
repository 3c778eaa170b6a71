#pragma once
#include "content/art/Canvas.h"
#include "content/level/LevelData.h"

namespace content::paint {

constexpr int kLevelPicturePixels = 256;

Canvas LevelPicture(const LevelData& level);

// A made-up arrangement of planes for a level whose data is not at hand, the
// same for the same number.
LevelData StandInLevel(int levelNumber);

}  // namespace content::paint
