/*
 * Lays out text in a Latin and a CJK font and checks the glyph quads that result: where lines
 * break, how they align, and whether layout survives an overflowing atlas. Each test gets a fresh
 * Font from the environment's settings, so no glyphs carry over between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/sdl/Font.h"

using namespace engine::sdl;

namespace {
struct Fonts : ::testing::Test {
    void SetUp() override {
        const FontSettings s = FontSettings::FromEnvironment();
        // Skipping in SetUp also keeps the test body from running, so the body may use font
        // without a null check.
        if (!std::filesystem::exists(s.latinPath) || !std::filesystem::exists(s.cjkPath))
            GTEST_SKIP() << "fonts-dejavu-core or fonts-wqy-microhei missing";
        font = std::make_unique<Font>(s);
    }
    std::unique_ptr<Font> font;
};

float Right(const TextBlock& b) {
    float r = 0;
    for (const auto& q : b.quads) r = std::max(r, q.x1);
    return r;
}
float Left(const TextBlock& b) {
    // Starts beyond any real position, so the first quad replaces it.
    float l = 1e9f;
    for (const auto& q : b.quads) l = std::min(l, q.x0);
    return l;
}
}  // namespace

TEST_F(Fonts, WrapsAtSpacesAndBetweenCjkCharactersWithinTheBox) {
    struct Case {
        const char* text;
        float box;
        int lines;
    };
    const Case cases[] = {
        {"Level 1", 0, 1},                           // no box: no wrapping
        {"one two three four five six", 200, 3},     // words move down whole
        {"这是一段很长的中文文字应该换行", 200, 3},  // CJK breaks between characters
        {"Supercalifragilistic", 100, 4},            // a word longer than the box is cut
        {"first\nsecond", 0, 2},
    };
    for (const Case& c : cases) {
        const TextBlock b = font->Layout(c.text, 32, c.box, TextAlign::Left);
        EXPECT_EQ(b.lines, c.lines) << c.text;
        if (c.box > 0) {
            EXPECT_LE(Right(b), c.box + 2) << c.text;  // a glyph may overhang its advance a little
        }
        EXPECT_GT(b.height, 32.0f * float(c.lines)) << c.text;
    }
}

TEST_F(Fonts, AlignsLinesInTheBoxAndShowsMissingCharactersOfLatinInCjk) {
    const TextBlock left = font->Layout("Next 下一关", 40, 600, TextAlign::Left);
    const TextBlock centre = font->Layout("Next 下一关", 40, 600, TextAlign::Center);
    const TextBlock right = font->Layout("Next 下一关", 40, 600, TextAlign::Right);
    // Four Latin letters and three CJK characters make seven quads; the space makes none.
    ASSERT_EQ(left.quads.size(), 7u) << "a character without a glyph in either font";
    EXPECT_LT(Left(left), 5);
    EXPECT_NEAR(Right(right), 600, 3);
    // Centred means that the gap on the left equals the gap on the right.
    EXPECT_NEAR(Left(centre), 600 - Right(centre), 3) << "not centred";
}

TEST_F(Fonts, KeepsWorkingWhenTheAtlasFillsUp) {
    // Large CJK glyphs at many sizes overflow one atlas several times over.
    for (int size = 60; size < 200; size += 7) {
        const TextBlock b = font->Layout("关卡完成恭喜过关下一关重新开始", float(size), 0, TextAlign::Left);
        // One quad for each of the 15 characters, including those laid out after the atlas has
        // filled up.
        EXPECT_EQ(b.quads.size(), 15u) << size;
    }
    EXPECT_TRUE(font->TakeChanges().has_value());
}
