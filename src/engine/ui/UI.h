#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class World;

// Interface layout: rectangles anchored in their parent's rectangle, in pixels of
// a 1080 x 1920 reference screen (y up), scaled to the real screen by the canvas.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle in reference pixels, y up, from the canvas origin.
    Rect ReferenceRect() const;
    // The rectangle on the screen in screen pixels, y down.
    Rect ScreenRect() const;
};

// The root of an interface tree; it turns presses into button clicks.
class Canvas : public Component {
public:
    static constexpr Vec2 kReference{1080, 1920};
    int sortingOrder = 0;
    float Scale() const;  // reference pixels to screen pixels

protected:
    void OnUpdate() override;
};

class UIImage : public Graphic {
public:
    std::string sprite;      // resource path; empty draws a plain rectangle of the colour
    float fillAmount = 1;    // horizontal fill from the left, 0..1
    bool raycastTarget = true;
};

class UIText : public Graphic {
public:
    std::string text;
    float fontSize = 48;  // reference pixels
    enum class Align { Left, Center, Right } align = Align::Center;
    bool raycastTarget = false;
};

class UIButton : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    // Runs the click handlers when the button can be pressed; false otherwise.
    bool Click();
};

namespace ui {
// Whether an active element that takes pointer input lies under a screen point.
bool PointerOverUI(const World& world, Vec2 screen);
// The topmost element under a screen point that takes pointer input, if any.
Graphic* HitTest(const World& world, Vec2 screen);
}  // namespace ui

}  // namespace engine
