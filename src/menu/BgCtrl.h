#pragma once
#include <array>
#include <cstdint>

#include "engine/render/Graphic.h"
#include "engine/scene/SceneObject.h"

namespace menu {

// Backgrounds 0 to 7 tint the plain picture with these colours; 8 and on are gradient pictures.
inline constexpr int kLastPlainBackground = 7;
inline constexpr std::array<engine::Color, 8> kPlainBackgroundColours{{
    {0.89f, 0.93f, 0.98f, 1},  // mist
    {0.99f, 0.88f, 0.89f, 1},  // blush
    {0.87f, 0.96f, 0.87f, 1},  // mint
    {1.00f, 0.94f, 0.80f, 1},  // cream
    {0.92f, 0.88f, 0.98f, 1},  // lilac
    {0.82f, 0.94f, 0.96f, 1},  // aqua
    {0.98f, 0.89f, 0.81f, 1},  // apricot
    {0.85f, 0.87f, 0.90f, 1},  // silver
}};

// The night gradient, the one background dark text cannot be read on.
inline constexpr int32_t kDarkBackground = 13;
inline bool IsDarkBackground(int32_t background) { return background == kDarkBackground; }

// Draws the stored background on its object's sprite, and has the texts on it
// follow (BackgroundInk).
class BgCtrl : public engine::Component {
public:
    // The background window with the plain swatches; without one (the menu has
    // none) the plain colours are the swatches' own.
    engine::ObjRef setBgUI;

    void ChangeBG();

protected:
    void OnStart() override { ShowBackground(); }

private:
    void ShowBackground();
    engine::Color PlainColour(int32_t background) const;
};

}  // namespace menu
