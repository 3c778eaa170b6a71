#pragma once
#include <string>

#include "content/level/LevelData.h"

namespace levels {
// Builds the level tree and steps it once, so outlines the physics cannot split are caught.
void BuildAndStep(const content::LevelData& level);
// Draws the level with every layer shown and opaque (the editing view) into a 540 x 960 picture.
void WritePreview(const content::LevelData& level, const std::string& png);
}  // namespace levels
