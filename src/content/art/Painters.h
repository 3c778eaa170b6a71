#pragma once
#include <string_view>

#include "content/art/Canvas.h"
#include "content/art/Palette.h"

// The drawing routines behind the art library, one per kind of picture.
namespace content::paint {

// Screw parts, 96 x 96 pixels, all centred on the same point.
constexpr int kScrewPixels = 96;
Canvas ScrewHead(const ScrewColour& colour);
Canvas ScrewCross(const ScrewColour& colour, int skin);
Canvas ScrewBottom(const ScrewColour& colour);
Canvas Ice(int stage);  // 3 intact … 1 nearly broken

// Box body and its lid in three stages (1 and 2 closing, 3 closed), 272 x 152 pixels.
constexpr int kBoxWidth = 272;
constexpr int kBoxHeight = 152;
Canvas BoxBody(const ScrewColour& colour, int skin);
Canvas BoxCover(const ScrewColour& colour, int skin, int stage);
// A box's colour badge on its own, as it is on the box, 54 x 34 pixels: the skin
// previews show boxes too small for the badge's symbol to be made out, and lay it
// over them larger.
constexpr int kBoxBadgeWidth = 54;
constexpr int kBoxBadgeHeight = 34;
constexpr float kBoxBadgeGlyphRadius = 12.0f;
Canvas BoxBadge(const ScrewColour& colour, int skin);

// Other board pieces.
constexpr int kOutPointPixels = 96;
constexpr int kHolePixels = 80;
constexpr int kParticlePixels = 32;
constexpr int kGuidePointerWidth = 112;
constexpr int kGuidePointerHeight = 128;
constexpr int kSparklePixels = 64;
Canvas OutPoint();
Canvas Hole();
Canvas Particle();
Canvas GuidePointer();
Canvas Sparkle();

// Backgrounds, 360 x 640 pixels for a 9 x 16 unit backdrop.
constexpr int kBackgroundWidth = 360;
constexpr int kBackgroundHeight = 640;
Canvas PlainBackground();
Canvas GradientBackground(int index);  // 0-based among the gradients

// Item pictures drawn into a square region of an existing canvas.
enum class ItemIcon { AddOutPoint, DestroyPlane, ClearOutPoint };
void DrawItemIcon(Canvas& canvas, ItemIcon icon, Vec2 centre, float size);

// Prize pictures, 256 x 256 pixels; `name` is one of the prize picture names.
constexpr int kPrizePixels = 256;
Canvas Prize(std::string_view name);

// A rounded, raised plate: drop shadow, a darker lip under it, a graded face and a gloss band.
struct RaisedLook {
    Rgba top, bottom, lip;
};
inline constexpr RaisedLook kRaisedRed{Hex(0xFF7A6E), Hex(0xE8343F), Hex(0xA61E2B)};
inline constexpr RaisedLook kRaisedGreen{Hex(0x7BE86A), Hex(0x2DB64A), Hex(0x1C7A33)};
inline constexpr RaisedLook kRaisedBlue{Hex(0x7FD8FF), Hex(0x2F8CF0), Hex(0x1E58B3)};
inline constexpr RaisedLook kRaisedGold{Hex(0xFFD95A), Hex(0xF0A21C), Hex(0xB36A0F)};
void DrawRaised(Canvas& canvas, Vec2 centre, Vec2 half, float corner, const RaisedLook& look, float lip);

// Interface pieces.
enum class ButtonStyle { Primary, Secondary, Disabled };
Canvas Button(ButtonStyle style);
Canvas Window();
Canvas Panel();
Canvas ItemButton(ItemIcon icon, bool grey);
Canvas CloseButton();
Canvas TipMark();
Canvas VideoMark();
Canvas Lock();
Canvas Check();

// Main-menu pieces.
enum class MenuIcon { SignIn, TurnTable, WeeklyTasks, Option, Skin, Collect, Rank, Favorites, Privacy };
constexpr int kMenuIconPixels = 160;
Canvas MenuButton(MenuIcon icon);
constexpr int kWheelPixels = 512;
Canvas Wheel();         // eight sectors, sector k centred 45 k degrees clockwise from the top
Canvas WheelPointer();  // 96 x 128, pointing down
Canvas LightRays();     // 512 x 512 glow with rays, drawn behind the wheel
Canvas Lamp();          // 48 x 48 near-white ball that takes a tint
Canvas Chest(bool open);  // 200 x 180
Canvas Glow();          // 256 x 256 soft light
Canvas Star();          // 64 x 64
Canvas Toggle(bool on);  // 200 x 96
Canvas Frame();          // 96 x 96 highlight outline, nine-sliced

}  // namespace content::paint
