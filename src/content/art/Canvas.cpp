#include "content/art/Canvas.h"

namespace content {

void Canvas::Desaturate(float amount) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Premultiplied channels scale together, so the grey of them is the premultiplied grey.
        float grey = 0.3f * pixels[i] + 0.59f * pixels[i + 1] + 0.11f * pixels[i + 2];
        for (size_t c = 0; c < 3; ++c) pixels[i + c] += (grey - pixels[i + c]) * amount;
    }
}

engine::Image Canvas::ToImage() const {
    engine::Image image(width, height);
    // Plain pointers: bytes may alias anything, so the compiler would otherwise reload the vectors' buffers.
    uint8_t* out = image.rgba.data();
    const float* in = pixels.data();
    for (size_t i = 0, end = pixels.size(); i < end; i += 4) {
        float alpha = in[i + 3];
        if (alpha <= 0.0f) continue;  // the image starts transparent black
        // Premultiplied channels never exceed alpha, so only the top end needs a bound.
        float scale = 255.0f / alpha;
        out[i] = uint8_t(std::min(in[i] * scale, 255.0f) + 0.5f);
        out[i + 1] = uint8_t(std::min(in[i + 1] * scale, 255.0f) + 0.5f);
        out[i + 2] = uint8_t(std::min(in[i + 2] * scale, 255.0f) + 0.5f);
        out[i + 3] = uint8_t(std::min(alpha, 1.0f) * 255.0f + 0.5f);
    }
    return image;
}

}  // namespace content
