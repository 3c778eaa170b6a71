#include "engine/sdl/ImageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stdexcept>

namespace engine::sdl {

void WritePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0)
        throw std::runtime_error("cannot write PNG \"" + path + "\": the picture is empty");
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw std::runtime_error("cannot write PNG \"" + path + "\"");
}

}  // namespace engine::sdl
