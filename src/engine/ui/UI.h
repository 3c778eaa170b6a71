#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class SceneObject;
class World;

// Interface layout: rectangles anchored in their parent's rectangle, in pixels of
// a 1080 x 1920 reference screen (y up), scaled to the real screen by the canvas.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner (top-left on the screen)
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle in reference pixels, y up, from the canvas origin; scales not applied.
    Rect ReferenceRect() const;
    // The rectangle on the screen in screen pixels, y down. The local scales of this
    // object and its ancestors apply about their pivots, so a window that is scaled
    // while it opens is drawn and hit where it shows.
    Rect ScreenRect() const;
    // Screen pixels per reference pixel here: the canvas scale times the local scales.
    Vec2 ScreenScale() const;
};

// The root of an interface tree; it hands pointer presses to its elements.
class Canvas : public Component {
public:
    static constexpr Vec2 kReference{1080, 1920};
    int sortingOrder = 0;
    float Scale() const;  // reference pixels to screen pixels

protected:
    void OnUpdate() override;

private:
    // The element of this canvas under the screen point, if any.
    SceneObject* TargetAt(Vec2 screen) const;
    void PressAt(Vec2 screen);
};

// Multiplies the alpha of every graphic in its subtree: windows fade as a whole.
class CanvasGroup : public Component {
public:
    float alpha = 1;
};

class UIImage : public Graphic {
public:
    std::string sprite;    // resource path; empty draws a plain rounded rectangle of the colour
    float fillAmount = 1;  // horizontal fill from the left, 0..1
    bool raycastTarget = true;
};

class UIText : public Graphic {
public:
    std::string text;
    float fontSize = 48;  // reference pixels
    enum class Align { Left, Center, Right } align = Align::Center;
    bool raycastTarget = false;
};

// An element that reacts when the pointer goes down on it: buttons, sliders, text fields.
// The last one pressed is the interface's selected element.
class Selectable : public Component {
public:
    bool interactable = true;

    // The pointer went down on this element; the canvas calls it. Ignored while not interactable.
    void Press(Vec2 screen);
    // Pressed and not yet released.
    bool IsHeld() const { return held; }
    uint64_t PressedFrame() const { return pressedFrame; }

protected:
    virtual void OnPress(Vec2 screen) = 0;
    void OnUpdate() override;  // derived frame steps call this first

private:
    uint64_t pressedFrame = 0;  // 0: never pressed
    bool held = false;
};

class UIButton : public Selectable {
public:
    UIButton();
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    // Runs the click handlers when the button can be pressed; false otherwise.
    bool Click();

protected:
    void OnPress(Vec2) override;
    void OnUpdate() override;
};

// A horizontal slider over its own rectangle. A child "Fill" with a UIImage shows the
// value as its fill amount; a child "Handle" with a RectTransform is anchored at the value.
class UISlider : public Selectable {
public:
    float value = 0;  // 0..1
    std::vector<std::function<void(float)>> onValueChanged;

    // Clamps to 0..1 and calls the handlers when the value changes.
    void SetValue(float v);

protected:
    void OnPress(Vec2 screen) override;
    void OnUpdate() override;

private:
    float ValueAt(Vec2 screen) const;
    void ShowValue();
    bool dragging = false;
};

// A one-line text entry. Pressing it gives it the keyboard focus; a press anywhere
// else takes the focus away. It shows its text (or the placeholder) in the first
// UIText of its subtree, with a caret while focused.
class UIInputField : public Selectable {
public:
    std::string text;
    std::string placeholder;
    bool digitsOnly = false;
    int characterLimit = 0;  // code points; 0: no limit
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;  // enter, or the focus lost

    bool IsFocused() const { return focused; }
    void Focus() { focused = true; }
    void Blur();
    // Replaces the text, filtered by digitsOnly and characterLimit.
    void SetText(const std::string& value);

protected:
    void OnPress(Vec2) override { Focus(); }
    void OnUpdate() override;

private:
    // Appends the accepted code points of typed text; true when something was added.
    bool Accept(const std::string& typed);
    void Type(const std::vector<Input::TextEvent>& events);
    void ShowText() const;
    bool focused = false;
};

// A scrolling list: its children are stacked top-down inside its rectangle with a
// spacing, dragged vertically by the pointer and clipped to the rectangle. Each
// child keeps its horizontal layout; its vertical anchors are set to the top.
// With more than one column the children fill rows left to right, each centred in
// its column, and a row is as tall as its tallest child.
class UIScrollContent : public Component {
public:
    int columns = 1;
    float spacing = 0;  // reference pixels between children
    float padding = 0;  // reference pixels above the first and below the last child
    float scroll = 0;   // reference pixels the list is moved up; 0 shows its top

    // Places the children and clamps the scroll; the frame step calls it.
    void Layout();
    float ContentHeight() const;
    // The pointer went down on this list or one of its children.
    void BeginDrag(Vec2 screen);
    // The mouse wheel turned over this list: each notch away from the player moves it
    // kWheelStep reference pixels towards its top.
    void Wheel(float notches);
    static constexpr float kWheelStep = 160;

protected:
    void OnUpdate() override;

private:
    std::vector<std::vector<RectTransform*>> Rows() const;
    bool dragging = false;
    float lastPointerY = 0;
};

// Pictures a renderer should make ready before they are first shown (a list that
// opens later, say): one a frame while the object is active, so that opening it
// costs no picture-making; a picture that the sprite source makes off the frame's
// thread is waited for over the frames it takes. With hiddenBelow, first the pictures of every hidden
// element below the object as they stand (closed windows), then the list.
class UIPreload : public Component {
public:
    std::vector<std::string> sprites;
    size_t preloaded = 0;  // how many of them the renderer has made ready
    bool hiddenBelow = false;
    bool hiddenReady = false;  // the renderer found no hidden picture left to make
};

namespace ui {
// Whether an active element that takes pointer input lies under a screen point.
bool PointerOverUI(const World& world, Vec2 screen);
// The topmost element under a screen point that takes pointer input, if any.
// Parts of a scroll list outside its rectangle are not hit.
Graphic* HitTest(const World& world, Vec2 screen);
// The object of the element pressed last (a button, slider or text field), or null.
SceneObject* Selected(const World& world);
// Whether a text field has the keyboard focus (platforms show their keyboard then).
bool TextEntryFocused(const World& world);
// The product of the CanvasGroup alphas from the object up to its root.
float GroupAlpha(const SceneObject& object);
// The world point an object is seen at: for an interface element the point under
// the centre of its rectangle (through the main camera), else its position.
Vec3 WorldPoint(const SceneObject& object);
}  // namespace ui

}  // namespace engine
