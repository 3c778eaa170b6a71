#pragma once
#include <string>

#include "engine/render/Image.h"

namespace engine::sdl {

// Writes the picture as a PNG file; throws std::runtime_error naming the path when it cannot.
void WritePng(const Image& image, const std::string& path);

}  // namespace engine::sdl
