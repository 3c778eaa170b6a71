/*
 * Paints the game's pictures on demand and keeps each finished image under its path. A catalogue,
 * built on first use and constant afterwards, pairs every path with its size data and a painter,
 * so questions about size or slicing paint nothing. Sprite paints at once on the calling thread,
 * while Prepare gives one picture at a time to a worker and is asked again until it returns true.
 * Both get their work from Job and share the cache and the single picture in the making. Neither
 * takes a lock, so they must be called from the same thread.
 */
#include "content/art/ArtLibrary.h"

#include <chrono>
#include <map>
#include <string_view>
#include <utility>

#include "content/art/ArtMetrics.h"
#include "content/art/LevelPicture.h"
#include "content/art/Painters.h"
#include "content/art/Worker.h"

namespace content {

namespace {

// Paints from what it is given alone, so that it may run on a worker: the level a
// level picture shows is fetched beforehand on the caller's thread.
using Painter = std::function<Canvas(const std::optional<LevelData>& level)>;

// Entries live in the static catalogue for the rest of the run, which lets a job on a worker refer
// to one without copying it.
struct SpriteEntry {
    SpriteInfo info;
    Painter paint;
    int level = 0;  // the level the picture shows; 0: none
};

using Catalogue = std::map<std::string, SpriteEntry>;

// Each name serves both as the end of a path and as the argument to the painter. The views point
// at literals, so a painter may hold on to one.
constexpr std::string_view kPrizeNames[] = {"AddOutPoint", "DestroyPlane",  "ClearOutPoint",
                                            "MixAddClear", "MixAddDestroy", "MixAll"};

// The size on the board follows from the pixel count, so painting a piece with more pixels also
// makes it larger in the world unless kBoardPixelsPerUnit changes too.
SpriteInfo BoardSprite(int width, int height) {
    return {width,
            height,
            {float(width) / kBoardPixelsPerUnit, float(height) / kBoardPixelsPerUnit},
            SpriteUnits::World,
            0};
}

// One pixel is one reference pixel here. A sliceBorder of 0 means the picture is not sliced.
SpriteInfo ScreenSprite(int width, int height, int sliceBorder = 0) {
    return {width, height, {float(width), float(height)}, SpriteUnits::ReferencePixels, sliceBorder};
}

// Backdrops cover the 9 x 16 unit view whatever their pixel count.
SpriteInfo BackgroundSprite() {
    return {paint::kBackgroundWidth, paint::kBackgroundHeight, {9.0f, 16.0f}, SpriteUnits::World, 0};
}

// Wraps a painter that needs no level so that it fits the common signature. The callable is copied
// into the closure, because it runs long after the catalogue was built.
template <class Draw>
Painter Fixed(Draw draw) {
    return [draw](const std::optional<LevelData>&) { return draw(); };
}

void AddScrews(Catalogue& catalogue) {
    SpriteInfo screw = BoardSprite(paint::kScrewPixels, paint::kScrewPixels);
    for (const ScrewColour& colour : kScrewColours) {
        std::string name(colour.name);
        // The capture copies the colour out of the loop's reference, so the stored painter does
        // not depend on the loop.
        catalogue["Texture/Screw/" + name] = {screw, Fixed([colour] { return paint::ScrewHead(colour); })};
        catalogue["Texture/Screw/" + name + "-Bottom"] = {screw,
                                                          Fixed([colour] { return paint::ScrewBottom(colour); })};
        for (int skin = 0; skin < kSkinCount; ++skin) {
            // The skin is a folder here, whereas the head and bottom above are shared by all skins
            // and have none.
            catalogue["Texture/Screw/Cross/" + std::to_string(skin) + "/" + name + "-Cross"] = {
                screw, Fixed([colour, skin] { return paint::ScrewCross(colour, skin); })};
        }
    }
    for (int stage = 1; stage <= 3; ++stage) {
        catalogue["Texture/Ice/" + std::to_string(stage)] = {screw, Fixed([stage] { return paint::Ice(stage); })};
    }
}

void AddBoxes(Catalogue& catalogue) {
    SpriteInfo box = BoardSprite(paint::kBoxWidth, paint::kBoxHeight);
    for (const ScrewColour& colour : kScrewColours) {
        std::string name(colour.name);
        // The first closing stage is shared by every skin and exists under skin 0 only.
        catalogue["Texture/Box/0/" + name + "-Cover-1"] = {box,
                                                           Fixed([colour] { return paint::BoxCover(colour, 0, 1); })};
        for (int skin = 0; skin < kSkinCount; ++skin) {
            std::string folder = "Texture/Box/" + std::to_string(skin) + "/" + name;
            catalogue[folder] = {box, Fixed([colour, skin] { return paint::BoxBody(colour, skin); })};
            // Stage 2 carries its number, but the last stage, 3, is plain "-Cover". For skin 1 the
            // stages are therefore Box/0/...-Cover-1, Box/1/...-Cover-2 and Box/1/...-Cover; there
            // is no Box/1/...-Cover-1 to ask for.
            catalogue[folder + "-Cover-2"] = {box, Fixed([colour, skin] { return paint::BoxCover(colour, skin, 2); })};
            catalogue[folder + "-Cover"] = {box, Fixed([colour, skin] { return paint::BoxCover(colour, skin, 3); })};
            // The badge is measured in reference pixels, unlike the box's other pictures, which
            // have world sizes.
            catalogue[folder + "-Badge"] = {ScreenSprite(paint::kBoxBadgeWidth, paint::kBoxBadgeHeight),
                                            Fixed([colour, skin] { return paint::BoxBadge(colour, skin); })};
        }
    }
}

void AddBoardPieces(Catalogue& catalogue) {
    catalogue["Texture/OutPoint/Base"] = {BoardSprite(paint::kOutPointPixels, paint::kOutPointPixels),
                                          Fixed(paint::OutPoint)};
    catalogue["Texture/Plane/Hole"] = {BoardSprite(paint::kHolePixels, paint::kHolePixels), Fixed(paint::Hole)};
    catalogue["Texture/Guide/Pointer"] = {BoardSprite(paint::kGuidePointerWidth, paint::kGuidePointerHeight),
                                          Fixed(paint::GuidePointer)};
    catalogue["Texture/FX/Particle"] = {BoardSprite(paint::kParticlePixels, paint::kParticlePixels),
                                        Fixed(paint::Particle)};
    catalogue["Texture/FX/Sparkle"] = {BoardSprite(paint::kSparklePixels, paint::kSparklePixels),
                                       Fixed(paint::Sparkle)};
    catalogue["Texture/BackGround/0"] = {BackgroundSprite(), Fixed(paint::PlainBackground)};
    for (int i = 0; i < kGradientBackgroundCount; ++i) {
        // The painter counts gradients from 0 while the path is shifted by
        // kFirstGradientBackground. That shift must keep clear of 0, the plain backdrop's number,
        // since assigning to an existing path silently replaces its entry.
        catalogue["Texture/BackGround/" + std::to_string(kFirstGradientBackground + i)] = {
            BackgroundSprite(), Fixed([i] { return paint::GradientBackground(i); })};
    }
}

void AddInterface(Catalogue& catalogue) {
    for (std::string_view prize : kPrizeNames) {
        catalogue["Texture/Prize/" + std::string(prize)] = {ScreenSprite(paint::kPrizePixels, paint::kPrizePixels),
                                                            Fixed([prize] { return paint::Prize(prize); })};
    }
    using paint::ButtonStyle;
    // A border of 48 on each side leaves a middle of 48 x 16 pixels to stretch. The three button
    // styles share size and border, so one can replace another without a change of layout.
    catalogue["Texture/UI/Button"] = {ScreenSprite(144, 112, 48),
                                      Fixed([] { return paint::Button(ButtonStyle::Primary); })};
    catalogue["Texture/UI/Button-Blue"] = {ScreenSprite(144, 112, 48),
                                           Fixed([] { return paint::Button(ButtonStyle::Secondary); })};
    catalogue["Texture/UI/Button-Gray"] = {ScreenSprite(144, 112, 48),
                                           Fixed([] { return paint::Button(ButtonStyle::Disabled); })};
    catalogue["Texture/UI/Window"] = {ScreenSprite(192, 192, 72), Fixed(paint::Window)};
    catalogue["Texture/UI/Panel"] = {ScreenSprite(96, 96, 30), Fixed(paint::Panel)};
    using paint::ItemIcon;
    const std::pair<std::string_view, ItemIcon> items[] = {{"AddOutPoint", ItemIcon::AddOutPoint},
                                                           {"DestroyPlane", ItemIcon::DestroyPlane},
                                                           {"ClearOutPoint", ItemIcon::ClearOutPoint}};
    for (const auto& [name, item] : items) {
        const ItemIcon icon = item;  // a lambda may not capture a structured binding in every compiler
        catalogue["Texture/UI/" + std::string(name)] = {ScreenSprite(180, 180),
                                                        Fixed([icon] { return paint::ItemButton(icon, false); })};
    }
    // Of the three items, just this one has a gray picture; the other names with "-Gray" are not
    // in the catalogue.
    catalogue["Texture/UI/AddOutPoint-Gray"] = {ScreenSprite(180, 180),
                                                Fixed([] { return paint::ItemButton(ItemIcon::AddOutPoint, true); })};
    catalogue["Texture/UI/Close"] = {ScreenSprite(96, 96), Fixed(paint::CloseButton)};
    catalogue["Texture/UI/TipMark"] = {ScreenSprite(48, 48), Fixed(paint::TipMark)};
    catalogue["Texture/UI/Video"] = {ScreenSprite(72, 72), Fixed(paint::VideoMark)};
    catalogue["Texture/UI/Lock"] = {ScreenSprite(96, 96), Fixed(paint::Lock)};
    catalogue["Texture/UI/Check"] = {ScreenSprite(64, 64), Fixed(paint::Check)};
    for (int n = 1; n <= kCollectPictureCount; ++n) {
        // These entries alone fill in the level field, which makes Job fetch level n before the
        // painter runs.
        catalogue["Texture/UI/Collect/" + std::to_string(n)] = {
            ScreenSprite(paint::kLevelPicturePixels, paint::kLevelPicturePixels),
            [n](const std::optional<LevelData>& level) {
                // The level is empty when the library has no level source or the source returned
                // nothing for n. A picture is painted even then, from StandInLevel.
                return paint::LevelPicture(level ? *level : paint::StandInLevel(n));
            },
            n};
    }
}

void AddMenu(Catalogue& catalogue) {
    using paint::MenuIcon;
    const std::pair<std::string_view, MenuIcon> icons[] = {
        {"SignIn", MenuIcon::SignIn},   {"TurnTable", MenuIcon::TurnTable}, {"WeeklyTasks", MenuIcon::WeeklyTasks},
        {"Option", MenuIcon::Option},   {"Skin", MenuIcon::Skin},           {"Collect", MenuIcon::Collect},
        {"Rank", MenuIcon::Rank},       {"Favorites", MenuIcon::Favorites}, {"Privacy", MenuIcon::Privacy}};
    for (auto [name, icon] : icons) {
        // The init-capture makes an ordinary copy of the structured binding, which gets round the
        // capture problem noted in AddInterface.
        catalogue["Texture/UI/Menu/" + std::string(name)] = {
            ScreenSprite(paint::kMenuIconPixels, paint::kMenuIconPixels), Fixed([icon = icon] { return paint::MenuButton(icon); })};
    }
    catalogue["Texture/UI/Turntable/Wheel"] = {ScreenSprite(paint::kWheelPixels, paint::kWheelPixels), Fixed(paint::Wheel)};
    catalogue["Texture/UI/Turntable/Pointer"] = {ScreenSprite(96, 128), Fixed(paint::WheelPointer)};
    catalogue["Texture/UI/Turntable/Light"] = {ScreenSprite(paint::kWheelPixels, paint::kWheelPixels),
                                               Fixed(paint::LightRays)};
    catalogue["Texture/UI/Turntable/Lamp"] = {ScreenSprite(48, 48), Fixed(paint::Lamp)};
    catalogue["Texture/UI/Chest"] = {ScreenSprite(200, 180), Fixed([] { return paint::Chest(false); })};
    catalogue["Texture/UI/Chest-Open"] = {ScreenSprite(200, 180), Fixed([] { return paint::Chest(true); })};
    catalogue["Texture/UI/Glow"] = {ScreenSprite(256, 256), Fixed(paint::Glow)};
    catalogue["Texture/UI/Star"] = {ScreenSprite(64, 64), Fixed(paint::Star)};
    catalogue["Texture/UI/Toggle-On"] = {ScreenSprite(200, 96), Fixed([] { return paint::Toggle(true); })};
    catalogue["Texture/UI/Toggle-Off"] = {ScreenSprite(200, 96), Fixed([] { return paint::Toggle(false); })};
    catalogue["Texture/UI/Frame"] = {ScreenSprite(96, 96, 40), Fixed(paint::Frame)};
}

const Catalogue& Sprites() {
    // The language guarantees that a static local is initialised once, even if threads race to it.
    // Nothing changes the map afterwards, so references to its entries stay valid and a worker may
    // read them while the caller looks up others.
    static const Catalogue catalogue = [] {
        Catalogue built;
        AddScrews(built);
        AddBoxes(built);
        AddBoardPieces(built);
        AddInterface(built);
        AddMenu(built);
        return built;
    }();
    return catalogue;
}

}  // namespace

ArtLibrary::ArtLibrary(LevelSource levelSource) : levels(std::move(levelSource)) {}

const std::vector<std::string>& ArtLibrary::SpritePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> all;
        // The order is the map's, by character and not by number: ".../Collect/10" comes before
        // ".../Collect/2".
        for (const auto& [path, entry] : Sprites()) all.push_back(path);
        return all;
    }();
    return paths;
}

bool ArtLibrary::HasSprite(const std::string& path) { return Sprites().count(path) > 0; }

std::optional<SpriteInfo> ArtLibrary::GetSpriteInfo(const std::string& path) {
    auto found = Sprites().find(path);
    if (found == Sprites().end()) return std::nullopt;
    return found->second.info;
}

// Hands out a copy the caller may change, while the cached image stays as it was. A picture not
// yet cached is painted during the call.
std::optional<engine::Image> ArtLibrary::GenerateSprite(const std::string& path) {
    std::shared_ptr<const engine::Image> image = Sprite(path);
    if (!image) return std::nullopt;
    return *image;
}

std::function<engine::Image()> ArtLibrary::Job(const std::string& path) const {
    auto found = Sprites().find(path);
    if (found == Sprites().end()) return nullptr;
    const SpriteEntry& entry = found->second;
    // The level source is called here, on the caller's thread, and only for an entry that names a
    // level. An empty source is skipped, since calling an empty std::function would throw.
    std::optional<LevelData> level = entry.level && levels ? levels(entry.level) : std::nullopt;
    // The closure owns its level and refers to nothing in the library but the static entry, so it
    // can run on another thread.
    return [&entry, level = std::move(level)] { return entry.paint(level).ToImage(); };
}

std::shared_ptr<const engine::Image> ArtLibrary::Sprite(const std::string& path) {
    // If this very picture is being painted, wait for it instead of painting it twice. A different
    // picture in the making is left to go on.
    if (making && making->path == path) KeepMade();
    if (auto cached = cache.find(path); cached != cache.end()) return cached->second;
    auto job = Job(path);
    if (!job) return nullptr;
    // The painting happens within this call, so the caller waits for all of it unless Prepare has
    // returned true for the path before.
    auto image = std::make_shared<const engine::Image>(job());
    cache.emplace(path, image);
    return image;
}

// True means that Sprite will answer without painting; false means ask again later. A path that is
// turned away is not queued: if B is asked for while A is being painted, B begins only when it is
// asked for again after A has finished.
bool ArtLibrary::Prepare(const std::string& path) {
    if (making) {
        // One picture at a time: the others wait for a later frame.
        if (making->image.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
        // Kept whether or not it is still asked for, so that the next can begin.
        KeepMade();
    }
    // Looked up after KeepMade, because the picture just stored may be the one asked for.
    if (cache.contains(path)) return true;
    auto job = Job(path);
    // Returning false here would keep a caller that waits for true asking forever.
    if (!job) return true;  // unknown: Sprite answers at once
    // The future is kept in making because one returned by std::async waits in its destructor for
    // an asynchronous task; dropping it here would block until the picture was done.
    making.emplace(Making{path, std::async(kWorker, std::move(job))});
    return false;
}

// Requires a picture in the making. The get blocks until the worker is done, which Prepare has
// ruled out by polling first but Sprite relies on. The image is taken out before reset discards
// the future.
void ArtLibrary::KeepMade() {
    cache.emplace(making->path, std::make_shared<const engine::Image>(making->image.get()));
    making.reset();
}

int ArtLibrary::SliceBorder(const std::string& path) {
    auto found = Sprites().find(path);
    // An unknown path gives 0, the same answer as a picture that is not sliced.
    return found == Sprites().end() ? 0 : found->second.info.sliceBorder;
}

// Paints at once from the level given and bypasses the catalogue and the cache, so each call
// paints anew.
engine::Image GenerateLevelPicture(const LevelData& level) { return paint::LevelPicture(level).ToImage(); }

}  // namespace content
