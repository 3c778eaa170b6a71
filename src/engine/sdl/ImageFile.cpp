#include "engine/sdl/ImageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/io/PersistentData.h"

namespace engine::sdl {

void WritePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0)
        throw std::runtime_error("cannot write PNG \"" + path + "\": the picture is empty");
    // Encoded in memory and written with every step checked, so a full disk
    // fails here instead of leaving a cut picture behind.
    int length = 0;
    const std::unique_ptr<unsigned char, decltype(&std::free)> png(
        stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width, image.height, 4, &length), &std::free);
    if (!png) throw std::runtime_error("cannot write PNG \"" + path + "\": the picture cannot be encoded");
    const std::string failure = WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(png.get()), static_cast<std::size_t>(length)));
    if (!failure.empty()) throw std::runtime_error("cannot write PNG \"" + path + "\": " + failure);
}

}  // namespace engine::sdl
