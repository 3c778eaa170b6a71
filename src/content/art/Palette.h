#pragma once
#include <array>
#include <string_view>

#include "content/art/Canvas.h"

namespace content {

// A shape drawn on a screw head and on its box, so that a colour can also be told by form.
enum class Glyph { Circle, Triangle, Square, Diamond, Star, Cross, Heart, Hexagon, Crescent, Drop };

constexpr int kGlyphCount = 10;

// One screw and box colour: the name used in resource paths, its base colour and glyph.
struct ScrewColour {
    std::string_view name;
    Rgba base;
    Glyph glyph;
};

// In the order of the colour enumeration (Red 0 … Gray 9).
inline constexpr std::array<ScrewColour, 10> kScrewColours{{
    {"Red", Hex(0xE53935), Glyph::Circle},
    {"Green", Hex(0x14A044), Glyph::Triangle},
    {"Blue", Hex(0x1F6BF0), Glyph::Square},
    {"Orange", Hex(0xFF8A1E), Glyph::Diamond},
    {"Pink", Hex(0xFF6FB8), Glyph::Heart},
    {"Purple", Hex(0x9B3DD3), Glyph::Star},
    {"Yellow", Hex(0xFFD21A), Glyph::Hexagon},
    {"LightBlue", Hex(0x4FD2F7), Glyph::Drop},
    {"LightGreen", Hex(0xB4E655), Glyph::Crescent},
    {"Gray", Hex(0x8A8F98), Glyph::Cross},
}};

// Signed distance to a glyph of radius 1 centred at the origin (y down), in the same units.
float GlyphDistance(Glyph glyph, Vec2 p);

// Draws `glyph` centred at `centre` with outer radius `radius` pixels.
void DrawGlyph(Canvas& canvas, Glyph glyph, Vec2 centre, float radius, Rgba colour);

}  // namespace content
