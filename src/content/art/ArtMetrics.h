#pragma once
#include <array>

#include "engine/scene/Math.h"

// Sizes the generated art is drawn for, shared with the templates that place it.
namespace content {

// Board sprites are drawn at this many pixels per world unit.
constexpr float kBoardPixelsPerUnit = 128.0f;

// Number of skins (box and cross picture sets).
constexpr int kSkinCount = 6;

// Number of level pictures under "Texture/UI/Collect/" (levels 1 to this).
constexpr int kCollectPictureCount = 100;

// Gradient backgrounds are numbered from 8 (0 to 7 are tints of "Texture/BackGround/0").
constexpr int kFirstGradientBackground = 8;
constexpr int kGradientBackgroundCount = 6;

// Screw head radius, and the centres of the three box sockets relative to the box
// centre, in world units with y up. A box's slot markers go here so that screws
// land in the drawn sockets.
constexpr float kScrewHeadRadius = 40.0f / kBoardPixelsPerUnit;
constexpr std::array<engine::Vec2, 3> kBoxSlotOffsets{{
    {-84.0f / kBoardPixelsPerUnit, 18.0f / kBoardPixelsPerUnit},
    {0.0f, 18.0f / kBoardPixelsPerUnit},
    {84.0f / kBoardPixelsPerUnit, 18.0f / kBoardPixelsPerUnit},
}};

}  // namespace content
