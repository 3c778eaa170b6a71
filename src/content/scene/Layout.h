#pragma once
#include "engine/scene/Math.h"

// Where things stand on the play screen, in world units. The camera shows 9 x 16
// units centred on the origin; the board fills the middle, boxes and holding slots
// sit above it, the interface takes the top and bottom strips.
namespace content::layout {

inline constexpr float kCameraHalfHeight = 8;
inline constexpr float kBoxRowY = 6.0f;
inline constexpr float kBoxSpacing = 2.2f;
inline constexpr engine::Vec2 kBoxSize{2.125f, 1.1875f};
inline constexpr float kOutPointY = 4.3f;
inline constexpr float kOutPointSpacing = 1.2f;
inline constexpr int kStartOutPoints = 5;
inline constexpr engine::Vec2 kBackUpPoint{0, -6.1f};
inline constexpr float kCatcherY = -14;
// Sprite sizes follow the art (128 pixels a unit).
inline constexpr float kScrewSize = 0.75f;
inline constexpr float kScrewRadius = 0.3f;
inline constexpr float kHoleSize = 0.625f;
inline constexpr float kOutPointSize = 0.75f;
inline constexpr engine::Color kSilhouette{0.62f, 0.64f, 0.68f, 1};

// Collision layers.
inline constexpr int kScrewLayer = 0;
inline constexpr int kCatcherLayer = 11;

// Draw orders of the fixed parts (planes use negative orders, screws on planes too).
inline constexpr int kBoxOrder = 20;
inline constexpr int kOutPointOrder = 20;
inline constexpr int kBackUpOrder = 20;
inline constexpr int kFxOrder = 1100;
inline constexpr int kBackgroundOrder = -10000;

}  // namespace content::layout
