#pragma once
// Colour distance as the eye sees it: CIELAB and the plain Euclidean difference.
#include <cmath>

#include "engine/render/Image.h"

namespace colourtest {

struct Lab {
    double l, a, b;
};

// sRGB (0..255) to CIELAB under D65.
inline Lab ToLab(double r, double g, double b) {
    auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double R = linear(r), G = linear(g), B = linear(b);
    double x = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    double y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    double z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double DeltaE(Lab p, Lab q) {
    return std::sqrt(std::pow(p.l - q.l, 2) + std::pow(p.a - q.a, 2) + std::pow(p.b - q.b, 2));
}

// Alpha-weighted mean colour of the picture.
inline Lab MeanColour(const engine::Image& image) {
    double r = 0, g = 0, b = 0, weight = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        double a = image.rgba[i + 3];
        r += image.rgba[i] * a, g += image.rgba[i + 1] * a, b += image.rgba[i + 2] * a, weight += a;
    }
    return ToLab(r / weight, g / weight, b / weight);
}

// Two colours the art tells apart at a glance are at least this far apart.
inline constexpr double kApartToTheEye = 20.0;

}  // namespace colourtest
