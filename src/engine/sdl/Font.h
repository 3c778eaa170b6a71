#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine::sdl {

// Where the fonts are: a Latin font and a CJK fallback for every character the
// Latin one lacks. The environment variables SCREWPUZZLE_FONT_LATIN and
// SCREWPUZZLE_FONT_CJK override the Debian defaults.
struct FontSettings {
    std::string latinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string cjkPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    int cjkIndex = 0;  // the face inside a collection (.ttc)

    static FontSettings FromEnvironment();
};

enum class TextAlign { Left, Center, Right };

// One glyph's rectangle in pixels and its part of the atlas (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Laid-out text: quads from the top left of a box of the requested width, lines
// aligned in it; height covers every line.
struct TextBlock {
    std::vector<GlyphQuad> quads;
    float height = 0;
    int lines = 0;
};

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

// UTF-8 text set in the two fonts, glyphs rasterised on first use into one atlas
// picture (white, coverage in alpha). Lines break at "\n", and at spaces or
// between CJK characters where a line would get wider than the box. A missing
// font file is logged once; with neither font every text is empty.
class Font {
public:
    static constexpr int kAtlasSize = 1024;

    explicit Font(const FontSettings& settings);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Usable() const;
    // boxWidth 0 or less: no wrapping, lines aligned about x = 0 (centre) or to its side.
    TextBlock Layout(std::string_view text, float pixelSize, float boxWidth, TextAlign align);

    const Image& Atlas() const;
    // The part of the atlas changed since the previous call, if any.
    std::optional<AtlasRegion> TakeChanges();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine::sdl
