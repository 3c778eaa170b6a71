#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "content/art/ArtMetrics.h"
#include "content/art/Palette.h"
#include "support/ColourDistance.h"

namespace content {
namespace {
using namespace colourtest;

const std::array<std::string, 10> kColourNames{"Red",    "Green",  "Blue",      "Orange",     "Pink",
                                               "Purple", "Yellow", "LightBlue", "LightGreen", "Gray"};

int OpaquePixels(const engine::Image& image) {
    int count = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) count += image.rgba[i] > 128 ? 1 : 0;
    return count;
}

// Mean absolute difference per channel, 0..255.
double MeanDifference(const engine::Image& p, const engine::Image& q) {
    double sum = 0;
    for (size_t i = 0; i < p.rgba.size(); ++i) sum += std::abs(int(p.rgba[i]) - int(q.rgba[i]));
    return sum / double(p.rgba.size());
}

// Share of the pixels set in either mask that are set in only one of them.
double MaskDifference(const std::vector<bool>& p, const std::vector<bool>& q) {
    int either = 0, one = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        either += (p[i] || q[i]) ? 1 : 0;
        one += (p[i] != q[i]) ? 1 : 0;
    }
    return either == 0 ? 0.0 : double(one) / double(either);
}

engine::Image Sprite(ArtLibrary& library, const std::string& path) {
    std::optional<engine::Image> image = library.GenerateSprite(path);
    if (!image) ADD_FAILURE() << "no sprite for " << path;
    return image.value_or(engine::Image(1, 1));
}

TEST(ArtLibrary, EveryListedPathGivesAVisibleImageOfItsDeclaredSize) {
    ArtLibrary library;
    ASSERT_FALSE(ArtLibrary::SpritePaths().empty());
    for (const std::string& path : ArtLibrary::SpritePaths()) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ArtLibrary::HasSprite(path));
        std::optional<SpriteInfo> info = ArtLibrary::GetSpriteInfo(path);
        ASSERT_TRUE(info);
        engine::Image image = Sprite(library, path);
        EXPECT_EQ(image.width, info->pixelWidth);
        EXPECT_EQ(image.height, info->pixelHeight);
        EXPECT_GT(info->designSize.x, 0);
        EXPECT_GT(info->designSize.y, 0);
        EXPECT_GT(OpaquePixels(image), 0);
    }
}

TEST(ArtLibrary, CoversEveryPathTheGameLoads) {
    std::vector<std::string> expected{
        "Texture/BackGround/0", "Texture/UI/AddOutPoint-Gray", "Texture/Ice/1",         "Texture/Ice/2",
        "Texture/Ice/3",        "Texture/UI/Collect/1",        "Texture/UI/Collect/100"};
    for (const char* prize :
         {"AddOutPoint", "DestroyPlane", "ClearOutPoint", "MixAddClear", "MixAddDestroy", "MixAll"}) {
        expected.push_back(std::string("Texture/Prize/") + prize);
    }
    for (int b = kFirstGradientBackground; b < kFirstGradientBackground + kGradientBackgroundCount; ++b) {
        expected.push_back("Texture/BackGround/" + std::to_string(b));
    }
    for (const std::string& c : kColourNames) {
        expected.push_back("Texture/Screw/" + c);
        expected.push_back("Texture/Screw/" + c + "-Bottom");
        expected.push_back("Texture/Box/0/" + c + "-Cover-1");
        for (int s = 0; s < kSkinCount; ++s) {
            std::string skin = std::to_string(s);
            expected.push_back("Texture/Screw/Cross/" + skin + "/" + c + "-Cross");
            expected.push_back("Texture/Box/" + skin + "/" + c);
            expected.push_back("Texture/Box/" + skin + "/" + c + "-Cover-2");
            expected.push_back("Texture/Box/" + skin + "/" + c + "-Cover");
        }
    }
    for (const std::string& path : expected) EXPECT_TRUE(ArtLibrary::HasSprite(path)) << path;
}

TEST(ArtLibrary, UnknownPathsGiveNothing) {
    ArtLibrary library;
    // Cover-1 is shared by the skins and lives under skin 0 only; there is no seventh skin.
    for (const char* path : {"Texture/Box/1/Red-Cover-1", "Texture/Box/6/Red", "Texture/Screw/Teal",
                             "Texture/UI/Collect/0", "Texture/UI/Collect/101", "texture/screw/red", ""}) {
        EXPECT_FALSE(ArtLibrary::HasSprite(path)) << path;
        EXPECT_FALSE(ArtLibrary::GetSpriteInfo(path)) << path;
        EXPECT_FALSE(library.GenerateSprite(path)) << path;
    }
}

TEST(ArtLibrary, ServesTheRendererFromItsCache) {
    ArtLibrary library;
    engine::SpriteSource& source = library;
    std::shared_ptr<const engine::Image> first = source.Sprite("Texture/Box/2/Pink");
    ASSERT_TRUE(first);
    EXPECT_EQ(source.Sprite("Texture/Box/2/Pink"), first);  // drawn once, the same picture afterwards
    EXPECT_EQ(library.GenerateSprite("Texture/Box/2/Pink")->rgba, first->rgba);
    EXPECT_FALSE(source.Sprite("Texture/Box/2/Teal"));
    EXPECT_EQ(source.SliceBorder("Texture/UI/Window"), ArtLibrary::GetSpriteInfo("Texture/UI/Window")->sliceBorder);
    EXPECT_EQ(source.SliceBorder("Texture/Screw/Red"), 0);
    EXPECT_EQ(source.SliceBorder("Texture/Nothing"), 0);
}

TEST(ArtLibrary, BoardAndInterfaceSpritesDeclareTheirUnits) {
    struct Case {
        const char* path;
        SpriteUnits units;
        int sliceBorder;
    };
    const Case cases[] = {
        // path                       units                          nine-slice border
        {"Texture/Screw/Red", SpriteUnits::World, 0},
        {"Texture/Box/3/Gray-Cover", SpriteUnits::World, 0},
        {"Texture/BackGround/0", SpriteUnits::World, 0},
        {"Texture/Prize/MixAll", SpriteUnits::ReferencePixels, 0},
        {"Texture/UI/Button", SpriteUnits::ReferencePixels, 48},
        {"Texture/UI/Window", SpriteUnits::ReferencePixels, 72},
        {"Texture/UI/Panel", SpriteUnits::ReferencePixels, 30},
    };
    for (const Case& c : cases) {
        SpriteInfo info = ArtLibrary::GetSpriteInfo(c.path).value();
        EXPECT_EQ(info.units, c.units) << c.path;
        EXPECT_EQ(info.sliceBorder, c.sliceBorder) << c.path;
        EXPECT_LT(2 * info.sliceBorder, std::min(info.pixelWidth, info.pixelHeight)) << c.path;
    }
    // A screw head fits the head radius the board is laid out for, and the box holds three of them side by side.
    SpriteInfo head = ArtLibrary::GetSpriteInfo("Texture/Screw/Red").value();
    SpriteInfo box = ArtLibrary::GetSpriteInfo("Texture/Box/0/Red").value();
    EXPECT_GT(head.designSize.x, 2 * kScrewHeadRadius);
    EXPECT_GT(box.designSize.x, kBoxSlotOffsets[2].x - kBoxSlotOffsets[0].x + 2 * kScrewHeadRadius);
}

TEST(ArtLibrary, TheTenColoursStayApartToTheEye) {
    ArtLibrary library;
    for (const char* kind : {"Texture/Screw/", "Texture/Box/0/"}) {
        std::vector<Lab> means;
        for (const std::string& c : kColourNames) means.push_back(MeanColour(Sprite(library, kind + c)));
        for (size_t i = 0; i < means.size(); ++i) {
            for (size_t j = i + 1; j < means.size(); ++j) {
                EXPECT_GT(DeltaE(means[i], means[j]), kApartToTheEye) << kind << kColourNames[i] << " vs " << kColourNames[j];
            }
        }
    }
}

std::vector<bool> GlyphMask(Glyph glyph) {
    constexpr int size = 64;
    std::vector<bool> mask;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            engine::Vec2 p{(float(x) + 0.5f) / size * 2 - 1, (float(y) + 0.5f) / size * 2 - 1};
            mask.push_back(GlyphDistance(glyph, p) < 0);
        }
    }
    return mask;
}

// The glyph as drawn: head pixels near the centre whose lightness is far from the head's own.
std::vector<bool> HeadGlyphMask(const engine::Image& head, const Rgba& base) {
    double baseLightness = ToLab(base.r * 255, base.g * 255, base.b * 255).l;
    std::vector<bool> mask;
    int half = head.width / 2, reach = head.width / 4;
    for (int y = half - reach; y < half + reach; ++y) {
        for (int x = half - reach; x < half + reach; ++x) {
            const uint8_t* p = head.Pixel(x, y);
            mask.push_back(std::fabs(ToLab(p[0], p[1], p[2]).l - baseLightness) > 25);
        }
    }
    return mask;
}

TEST(ArtLibrary, EveryColourHasItsOwnGlyphOnTheHead) {
    std::set<Glyph> glyphs;
    for (const ScrewColour& colour : kScrewColours) glyphs.insert(colour.glyph);
    EXPECT_EQ(glyphs.size(), kScrewColours.size());

    ArtLibrary library;
    for (size_t i = 0; i < kScrewColours.size(); ++i) {
        for (size_t j = i + 1; j < kScrewColours.size(); ++j) {
            std::string names = std::string(kScrewColours[i].name) + " vs " + std::string(kScrewColours[j].name);
            EXPECT_GT(MaskDifference(GlyphMask(kScrewColours[i].glyph), GlyphMask(kScrewColours[j].glyph)), 0.15)
                << names;
            auto headMask = [&](size_t k) {
                return HeadGlyphMask(Sprite(library, "Texture/Screw/" + std::string(kScrewColours[k].name)),
                                     kScrewColours[k].base);
            };
            EXPECT_GT(MaskDifference(headMask(i), headMask(j)), 0.15) << names;
        }
    }
}

TEST(ArtLibrary, SkinsLookDifferent) {
    ArtLibrary library;
    for (const std::string& c : {std::string("Blue"), std::string("Yellow"), std::string("Orange")}) {
        for (int a = 0; a < kSkinCount; ++a) {
            for (int b = a + 1; b < kSkinCount; ++b) {
                std::string sa = std::to_string(a), sb = std::to_string(b);
                SCOPED_TRACE(c + " skins " + sa + " and " + sb);
                EXPECT_GT(MeanDifference(Sprite(library, "Texture/Box/" + sa + "/" + c),
                                         Sprite(library, "Texture/Box/" + sb + "/" + c)),
                          6.0);
                EXPECT_GT(MeanDifference(Sprite(library, "Texture/Screw/Cross/" + sa + "/" + c + "-Cross"),
                                         Sprite(library, "Texture/Screw/Cross/" + sb + "/" + c + "-Cross")),
                          3.0);
            }
        }
    }
}

TEST(ArtLibrary, LidCoversMoreAtEachClosingStage) {
    ArtLibrary library;
    for (int s = 0; s < kSkinCount; ++s) {
        std::string folder = "Texture/Box/" + std::to_string(s) + "/Green";
        SCOPED_TRACE(folder);
        int first = OpaquePixels(Sprite(library, "Texture/Box/0/Green-Cover-1"));
        int second = OpaquePixels(Sprite(library, folder + "-Cover-2"));
        int closed = OpaquePixels(Sprite(library, folder + "-Cover"));
        int body = OpaquePixels(Sprite(library, folder));
        EXPECT_LT(first, second);
        EXPECT_LT(second, closed);
        EXPECT_GE(closed, body * 9 / 10);  // the closed lid hides the tray
    }
}

TEST(ArtLibrary, IceLosesPiecesAsItBreaks) {
    ArtLibrary library;
    int three = OpaquePixels(Sprite(library, "Texture/Ice/3"));
    int two = OpaquePixels(Sprite(library, "Texture/Ice/2"));
    int one = OpaquePixels(Sprite(library, "Texture/Ice/1"));
    EXPECT_GT(three, two);
    EXPECT_GT(two, one);
}

TEST(ArtLibrary, GreyAddOutPointButtonHasNoColour) {
    ArtLibrary library;
    Lab grey = MeanColour(Sprite(library, "Texture/UI/AddOutPoint-Gray"));
    Lab normal = MeanColour(Sprite(library, "Texture/UI/AddOutPoint"));
    EXPECT_LT(std::hypot(grey.a, grey.b), 3.0);
    EXPECT_GT(std::hypot(normal.a, normal.b), std::hypot(grey.a, grey.b) + 2.0);
}

// One square plane of the top layer with a hole in its middle, standing right of the board's centre.
LevelData OnePlaneLevel() {
    PlaneDef plane{"Plane", {1, 0}, 0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {{{0, 0}, false}}};
    LevelData level;
    level.groups.push_back({"Group", {plane}});
    return level;
}

TEST(LevelPicture, DrawsThePlanesInTheLayerColourWithTheirHoles) {
    engine::Image picture = GenerateLevelPicture(OnePlaneLevel());
    ASSERT_EQ(picture.width, 256);
    // The plane fills the picture's middle; its hole is at the centre and darker than the plane around it.
    const uint8_t* hole = picture.Pixel(128, 128);
    const uint8_t* body = picture.Pixel(128 + 60, 128 - 60);
    EXPECT_LT(ToLab(hole[0], hole[1], hole[2]).l + 30, ToLab(body[0], body[1], body[2]).l);
    EXPECT_LT(DeltaE(ToLab(body[0], body[1], body[2]), ToLab(0xA4, 0xDB, 0xD3)), 5.0);  // the first layer colour
}

TEST(LevelPicture, LibraryDrawsCollectPicturesFromTheLevelSourceOnce) {
    int calls = 0;
    ArtLibrary library([&](int number) -> std::optional<LevelData> {
        ++calls;
        if (number == 7) return OnePlaneLevel();
        return std::nullopt;
    });
    engine::Image fromSource = library.GenerateSprite("Texture/UI/Collect/7").value();
    EXPECT_EQ(fromSource.rgba, GenerateLevelPicture(OnePlaneLevel()).rgba);
    library.GenerateSprite("Texture/UI/Collect/7");
    EXPECT_EQ(calls, 1);
    // A level the source does not have still gets a picture, a stand-in that differs from level to level.
    engine::Image standIn = library.GenerateSprite("Texture/UI/Collect/8").value();
    EXPECT_GT(MeanDifference(standIn, library.GenerateSprite("Texture/UI/Collect/9").value()), 3.0);
    EXPECT_GT(MeanDifference(standIn, fromSource), 3.0);
}

// Made ahead on a worker, one picture at a time, with the level read on the asking
// thread (the level source is not made for other threads): the same picture as one
// made at once, and the frames that ask for it meanwhile are told to ask again.
TEST(LevelPicture, LibraryMakesPicturesAheadOnAWorkerOneAtATime) {
    const std::thread::id asking = std::this_thread::get_id();
    std::vector<std::pair<int, bool>> reads;  // level, read on the asking thread
    ArtLibrary library([&](int number) -> std::optional<LevelData> {
        reads.emplace_back(number, std::this_thread::get_id() == asking);
        return OnePlaneLevel();
    });
    engine::SpriteSource& source = library;
    const auto untilMade = [&](const std::string& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!source.Prepare(path) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const std::vector<uint8_t> expected = GenerateLevelPicture(OnePlaneLevel()).rgba;
    EXPECT_FALSE(source.Prepare("Texture/UI/Collect/7")) << "begun, not made yet";
    // It waits for the picture being made, or, when the worker was quicker than this
    // thread, is begun: not ready either way.
    EXPECT_FALSE(source.Prepare("Texture/UI/Collect/8"));
    untilMade("Texture/UI/Collect/7");
    EXPECT_EQ(source.Sprite("Texture/UI/Collect/7")->rgba, expected);
    // A picture begun but no longer asked for (its element gone) does not hold up the
    // next. (It may be made already, if it was begun above.)
    source.Prepare("Texture/UI/Collect/8");
    untilMade("Texture/UI/Collect/9");
    EXPECT_TRUE(source.Prepare("Texture/UI/Collect/9"));
    // One asked for while it is being made is waited for.
    EXPECT_FALSE(source.Prepare("Texture/UI/Collect/10"));
    EXPECT_EQ(source.Sprite("Texture/UI/Collect/10")->rgba, expected);
    for (const char* kept : {"Texture/UI/Collect/7", "Texture/UI/Collect/8", "Texture/UI/Collect/9"}) {
        EXPECT_TRUE(source.Prepare(kept)) << kept;
        EXPECT_EQ(source.Sprite(kept)->rgba, expected) << kept;
    }
    EXPECT_EQ(reads, (std::vector<std::pair<int, bool>>{{7, true}, {8, true}, {9, true}, {10, true}}))
        << "each level read once, on the asking thread";
    EXPECT_TRUE(source.Prepare("Texture/UI/Nothing")) << "an unknown path is answered at once";
    EXPECT_FALSE(source.Sprite("Texture/UI/Nothing"));
    // A library that goes away while a picture is being made waits for it.
    EXPECT_FALSE(ArtLibrary().Prepare("Texture/UI/Collect/9"));
}

}  // namespace
}  // namespace content
