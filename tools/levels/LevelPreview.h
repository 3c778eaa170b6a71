#pragma once
#include <string>

#include "content/level/LevelData.h"
#include "engine/render/Image.h"

namespace levels {
// Builds the level tree and steps it once, so outlines the physics cannot split are caught.
void BuildAndStep(const content::LevelData& level);
// Draws the level with every layer shown and opaque (the editing view) at 540 x 960
// and writes it shrunk to a thumbnail of 180 x 320, small enough to keep a
// hundred of them beside the difficulty report. The same level gives the same bytes.
void WritePreview(const content::LevelData& level, const std::string& png);
// Each `factor` x `factor` square of pixels averaged into one.
engine::Image Shrunk(const engine::Image& image, int factor);
}  // namespace levels
