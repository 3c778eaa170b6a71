#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A straight (not premultiplied) RGBA8 picture, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* Pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Mono PCM at 44100 Hz, samples in [-1, 1].
struct SoundClip {
    static constexpr int kSampleRate = 44100;
    std::vector<float> samples;
    bool loop = false;
};

}  // namespace engine
