/*
 * Turns UTF-8 text into textured quads with stb_truetype. A layout splits the text at newlines,
 * picks a face and an advance for each character, fills lines, and rasterises glyphs not yet seen
 * at that size into one shared atlas, whose altered area is gathered until TakeChanges hands it
 * over. When the atlas runs full it is wiped and the layout tried once more, so quads from earlier
 * calls no longer match it and have to be laid out anew.
 */
#include "engine/sdl/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unordered_map>
#include <utility>

#include "engine/io/Log.h"
#include "engine/ui/Utf8.h"

namespace engine::sdl {
namespace {
constexpr int kMaxPixelSize = 256;

// A variable that is set but empty counts as unset.
std::string EnvironmentOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Closing punctuation stays with the character before it.
bool NoBreakBefore(char32_t cp) {
    static constexpr std::array<char32_t, 14> kClosing{U'，', U'。', U'！', U'？', U'；', U'：', U'、',
                                                       U'）', U'》', U'」', U'』', U'”',  U'’',  U'…'};
    return std::find(kClosing.begin(), kClosing.end(), cp) != kClosing.end();
}

// The font info points into data rather than copying it, so the bytes must stay in place for as
// long as the face is used.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool loaded = false;

    bool Load(const std::string& path, int index) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return false;
        // One read of the whole file: a CJK collection is megabytes, and reading it a
        // character at a time held up the first frame.
        const std::streamoff size = in.tellg();
        // The file was opened at its end, so the position is its size; an empty file or a failed
        // query (-1) stops here.
        if (size <= 0) return false;
        data.resize(size_t(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(data.data()), size);
        data.resize(size_t(in.gcount()));
        // The offset is negative when the file has no face of that index.
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), index);
        loaded = offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
        return loaded;
    }
};

// A bitmap's place in the atlas, and its top left relative to the pen on the baseline. With y
// pointing down, yOffset is negative for whatever rises above the baseline.
struct Glyph {
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0;
};

// One character of a paragraph, measured.
struct Item {
    int face;
    int glyph;
    // In pixels and unrounded; kerning towards the next character is added once that one is
    // measured.
    float advance;
    bool space;
    bool breakBefore;  // a line may start here
};

// The range excludes end, and the width leaves out trailing spaces although they stay in the
// range.
struct Line {
    size_t begin, end;  // items
    float width;
};
}  // namespace

// The atlas is filled in shelves, rows of glyphs from left to right, each as high as its tallest
// glyph. The glyph map and the shelf position describe the atlas pixels, so the three are only
// reset together.
struct Font::State {
    std::array<Face, 2> faces;  // Latin, CJK
    Image atlas{kAtlasSize, kAtlasSize};
    std::unordered_map<uint64_t, Glyph> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::optional<AtlasRegion> changed;

    // Sets the line height and baseline of a whole text, even where its characters come from the
    // other face.
    const Face& Primary() const { return faces[0].loaded ? faces[0] : faces[1]; }

    // The face that has the character (Latin first) and its glyph; the Latin
    // face's missing-glyph box when neither has it.
    std::pair<int, int> Find(char32_t cp) const {
        for (int f = 0; f < 2; ++f) {
            if (!faces[size_t(f)].loaded) continue;
            if (int g = stbtt_FindGlyphIndex(&faces[size_t(f)].info, int(cp)); g != 0) return {f, g};
        }
        return {faces[0].loaded ? 0 : 1, 0};
    }

    // Scales by the em square, so both faces come out at the same nominal size whatever their
    // ascent and descent.
    float Scale(int face, int pixels) const {
        return stbtt_ScaleForMappingEmToPixels(&faces[size_t(face)].info, float(pixels));
    }

    void MarkChanged(AtlasRegion r) {
        if (!changed) {
            changed = r;
            return;
        }
        // Grows to the smallest rectangle around both: {0, 0, 10, 12} and {11, 0, 8, 14} become
        // {0, 0, 19, 14}.
        const int x0 = std::min(changed->x, r.x), y0 = std::min(changed->y, r.y);
        const int x1 = std::max(changed->x + changed->width, r.x + r.width);
        const int y1 = std::max(changed->y + changed->height, r.y + r.height);
        changed = AtlasRegion{x0, y0, x1 - x0, y1 - y0};
    }

    void ResetAtlas() {
        std::fill(atlas.rgba.begin(), atlas.rgba.end(), uint8_t(0));
        glyphs.clear();
        shelfX = shelfY = shelfHeight = 0;
        MarkChanged({0, 0, kAtlasSize, kAtlasSize});
    }

    // A free spot of the given size on the shelves, or none when the atlas is full.
    std::optional<std::pair<int, int>> Allocate(int w, int h) {
        constexpr int kPadding = 1;
        if (w + kPadding > kAtlasSize || h + kPadding > kAtlasSize) return std::nullopt;
        // A glyph that would cross the right edge opens a new shelf: at shelfX 1000 a width of 30
        // needs 1031 of 1024. The padding leaves an empty column and row after each glyph, so that
        // filtered sampling does not pick up its neighbour.
        if (shelfX + w + kPadding > kAtlasSize) {
            shelfY += shelfHeight;
            shelfX = shelfHeight = 0;
        }
        if (shelfY + h + kPadding > kAtlasSize) return std::nullopt;
        const std::pair<int, int> spot{shelfX, shelfY};
        shelfX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h + kPadding);
        return spot;
    }

    // The glyph at a pixel size, rasterised into the atlas on first use; none when the atlas is full.
    const Glyph* Rasterise(int face, int glyph, int pixels) {
        // Size, face and glyph have bits of their own: the size from bit 32, the face from bit 24,
        // the glyph below. TrueType glyph indices fit in 16 bits, so they do not reach the face.
        const uint64_t key = uint64_t(pixels) << 32 | uint64_t(face) << 24 | uint64_t(glyph);
        if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
        const stbtt_fontinfo& info = faces[size_t(face)].info;
        const float scale = Scale(face, pixels);
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        Glyph g{0, 0, x1 - x0, y1 - y0, x0, y0};
        // A glyph without ink, such as a space, is remembered too but takes no atlas room.
        if (g.width > 0 && g.height > 0) {
            auto spot = Allocate(g.width, g.height);
            if (!spot) return nullptr;
            g.atlasX = spot->first;
            g.atlasY = spot->second;
            std::vector<unsigned char> coverage(size_t(g.width) * size_t(g.height));
            stbtt_MakeGlyphBitmap(&info, coverage.data(), g.width, g.height, g.width, scale, scale, glyph);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    uint8_t* px = atlas.Pixel(g.atlasX + x, g.atlasY + y);
                    // White everywhere with the coverage as alpha lets the colour of the vertices
                    // tint the text.
                    px[0] = px[1] = px[2] = 255;
                    px[3] = coverage[size_t(y) * size_t(g.width) + size_t(x)];
                }
            MarkChanged({g.atlasX, g.atlasY, g.width, g.height});
        }
        // Growth of an unordered_map does not move its elements, so the pointer holds until
        // ResetAtlas clears the map.
        return &glyphs.emplace(key, g).first->second;
    }

    std::vector<Item> Measure(const std::vector<char32_t>& text, int pixels) const {
        std::vector<Item> items;
        items.reserve(text.size());
        char32_t previous = 0;
        for (char32_t cp : text) {
            auto [face, glyph] = Find(cp);
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&faces[size_t(face)].info, glyph, &advance, &bearing);
            // A break is allowed when either neighbour is CJK, so a Latin word may be parted from
            // the ideograph before it, but not ahead of closing punctuation.
            const bool cjkPair = (IsCjk(cp) || IsCjk(previous)) && !NoBreakBefore(cp);
            const bool afterSpace = !items.empty() && items.back().space;
            // Kerning widens or narrows the previous item, and only within one face, since glyph
            // indices of different fonts cannot be paired.
            if (!items.empty() && items.back().face == face)
                items.back().advance +=
                    float(stbtt_GetGlyphKernAdvance(&faces[size_t(face)].info, items.back().glyph, glyph)) *
                    Scale(face, pixels);
            items.push_back({face, glyph, float(advance) * Scale(face, pixels), cp == U' ',
                             !items.empty() && (afterSpace || cjkPair)});
            previous = cp;
        }
        return items;
    }

    // Greedy filling: a line ends at the last break before it would get wider than the box.
    static std::vector<Line> Wrap(const std::vector<Item>& items, float boxWidth) {
        // With a box of 50 and ten pixels a character, "ab cdef" overflows at "e" and goes back to
        // the break before "c": the first line is "ab " with width 20, the second "cdef" with 40.
        std::vector<Line> lines;
        size_t pos = 0;
        while (pos < items.size()) {
            size_t end = pos, lastBreak = pos;
            float width = 0;
            for (; end < items.size(); ++end) {
                if (end > pos && items[end].breakBefore) lastBreak = end;
                const bool overflows = boxWidth > 0 && width + items[end].advance > boxWidth;
                // Each line takes at least one item, however narrow the box, or the outer loop
                // would not advance. Spaces may hang over the edge.
                if (overflows && end > pos && !items[end].space) break;
                width += items[end].advance;
            }
            // Without a break inside the line, a long word is cut where it overflows.
            if (end < items.size() && lastBreak > pos) end = lastBreak;
            lines.push_back({pos, end, LineWidth(items, pos, end)});
            pos = end;
            while (pos < items.size() && items[pos].space) ++pos;  // a wrapped line starts at a word
        }
        // An empty paragraph still gives one line, so blank lines keep their height.
        if (lines.empty()) lines.push_back({0, 0, 0});
        return lines;
    }

    static float LineWidth(const std::vector<Item>& items, size_t begin, size_t end) {
        while (end > begin && items[end - 1].space) --end;  // trailing spaces take no room
        float width = 0;
        for (size_t i = begin; i < end; ++i) width += items[i].advance;
        return width;
    }

    static float AlignOffset(TextAlign align, float boxWidth, float lineWidth) {
        const float box = std::max(boxWidth, 0.0f);
        switch (align) {
            case TextAlign::Left: return 0;
            case TextAlign::Right: return box - lineWidth;
            case TextAlign::Center: break;
        }
        return (box - lineWidth) / 2;
    }

    // The laid-out text, or none when the atlas ran full on the way.
    std::optional<TextBlock> TryLayout(std::string_view text, int pixels, float boxWidth, TextAlign align) {
        const Face& primary = Primary();
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&primary.info, &ascent, &descent, &gap);
        const float scale = stbtt_ScaleForMappingEmToPixels(&primary.info, float(pixels));
        // stb_truetype gives the descent as a negative number, so subtracting it adds to the
        // height.
        const float lineHeight = float(ascent - descent + gap) * scale;
        TextBlock block;
        float top = 0;
        size_t start = 0;
        // The comparison includes the end, so a text ending in a newline gets a last, empty line.
        while (start <= text.size()) {
            const size_t newline = std::min(text.find('\n', start), text.size());
            const auto items = Measure(utf8::Decode(text.substr(start, newline - start)), pixels);
            for (const Line& line : Wrap(items, boxWidth)) {
                const float baseline = top + float(ascent) * scale;
                float pen = AlignOffset(align, boxWidth, line.width);
                for (size_t i = line.begin; i < line.end; ++i) {
                    const Item& item = items[i];
                    const Glyph* g = Rasterise(item.face, item.glyph, pixels);
                    if (!g) return std::nullopt;
                    if (g->width > 0) {
                        // Only the drawn position is rounded to whole pixels; the pen keeps its
                        // fraction, so rounding errors do not add up along the line.
                        const float x = std::round(pen) + float(g->xOffset),
                                    y = std::round(baseline) + float(g->yOffset);
                        constexpr float kInv = 1.0f / kAtlasSize;
                        block.quads.push_back({x, y, x + float(g->width), y + float(g->height), float(g->atlasX) * kInv,
                                               float(g->atlasY) * kInv, float(g->atlasX + g->width) * kInv,
                                               float(g->atlasY + g->height) * kInv});
                    }
                    pen += item.advance;
                }
                top += lineHeight;
                ++block.lines;
            }
            start = newline + 1;
        }
        // The gap belongs between lines, so the one after the last line is taken off.
        block.height = top - float(gap) * scale;
        return block;
    }
};

FontSettings FontSettings::FromEnvironment() {
    FontSettings s;
    s.latinPath = EnvironmentOr("SCREWPUZZLE_FONT_LATIN", s.latinPath);
    s.cjkPath = EnvironmentOr("SCREWPUZZLE_FONT_CJK", s.cjkPath);
    return s;
}

Font::Font(const FontSettings& settings) : state(std::make_unique<State>()) {
    if (!state->faces[0].Load(settings.latinPath, 0))
        Log::Write(fmt::format("Latin font \"{}\" cannot be read (set SCREWPUZZLE_FONT_LATIN to a TrueType file)",
                               settings.latinPath));
    if (!state->faces[1].Load(settings.cjkPath, settings.cjkIndex))
        Log::Write(fmt::format("CJK font \"{}\" face {} cannot be read (set SCREWPUZZLE_FONT_CJK to a TrueType file)",
                               settings.cjkPath, settings.cjkIndex));
    if (!Usable()) Log::Write("no font could be read: texts are not drawn");
}

Font::~Font() = default;

bool Font::Usable() const { return state->faces[0].loaded || state->faces[1].loaded; }

TextBlock Font::Layout(std::string_view text, float pixelSize, float boxWidth, TextAlign align) {
    if (!Usable() || text.empty()) return {};
    // Rounding to whole sizes lets near sizes share glyphs: 19.6 and 20.3 both use 20.
    const int pixels = std::clamp(int(std::lround(pixelSize)), 1, kMaxPixelSize);
    if (auto block = state->TryLayout(text, pixels, boxWidth, align)) return *block;
    // The atlas is full: start it afresh with the glyphs this text needs.
    state->ResetAtlas();
    if (auto block = state->TryLayout(text, pixels, boxWidth, align)) return *block;
    Log::Write(fmt::format("text at {} px does not fit the glyph atlas: \"{}\"", pixels, text));
    return {};
}

const Image& Font::Atlas() const { return state->atlas; }

// Handing the area over also forgets it; a caller that drops it is not told of those pixels again.
std::optional<AtlasRegion> Font::TakeChanges() { return std::exchange(state->changed, std::nullopt); }

}  // namespace engine::sdl
