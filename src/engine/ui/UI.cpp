/*
 * Computes interface rectangles and routes pointer input through the scene tree. Layout walks up
 * the parents in reference pixels with y up; ScreenRect then applies the local scales and converts
 * to screen pixels with y down. On a press or wheel turn, a canvas asks ui::HitTest for the
 * topmost graphic and looks upwards from it for the element and the list that should react.
 * Rectangles are worked out anew on each request, so hits follow the current layout and scales.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
const Canvas* CanvasOf(const SceneObject& o) { return o.GetComponentInParent<Canvas>(); }

// The list that a press or the wheel on `target` at the screen point moves: the one
// the target belongs to, else, between its rows, a list the target holds there.
UIScrollContent* ListUnder(SceneObject& target, Vec2 screen) {
    if (auto* list = target.GetComponentInParent<UIScrollContent>()) return list;
    for (auto* list : target.GetComponentsInChildren<UIScrollContent>(false))
        if (const auto* rt = list->Object().GetComponent<RectTransform>(); rt && rt->ScreenRect().Contains(screen))
            return list;
    return nullptr;
}

// Ancestors without a RectTransform are passed over, so a plain grouping object does not disturb
// the layout. A canvas without a RectTransform, or the end of the tree, gives the full reference
// area. ReferenceRect calls this in turn, so the two recurse up to the canvas.
Rect ParentRect(const SceneObject& o) {
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
        if (auto* rt = p->GetComponent<RectTransform>()) return rt->ReferenceRect();
        if (p->GetComponent<Canvas>()) break;
    }
    return {0, 0, Canvas::kReference.x, Canvas::kReference.y};
}

// Graphics other than images and texts let the pointer through.
bool TakesPointer(const Component& c) {
    if (auto* image = dynamic_cast<const UIImage*>(&c)) return image->raycastTarget;
    if (auto* text = dynamic_cast<const UIText*>(&c)) return text->raycastTarget;
    return false;
}

// Scroll lists clip their children: a point outside a list's rectangle misses them.
bool InsideScrollClips(const SceneObject& o, Vec2 screen) {
    // The walk starts at the parent because a list does not clip itself, and it goes on past the
    // first list because nested lists must each contain the point.
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
        if (!p->GetComponent<UIScrollContent>()) continue;
        if (auto* rt = p->GetComponent<RectTransform>(); rt && !rt->ScreenRect().Contains(screen)) return false;
    }
    return true;
}

// Where an object scales about, in reference pixels: its pivot, or the centre of the
// rectangle it inherits when it has no RectTransform.
Vec2 PivotPoint(const SceneObject& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) {
        const Rect r = rt->ReferenceRect();
        return {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
    }
    const Rect r = ParentRect(o);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

Rect ScaleAbout(Rect r, Vec2 centre, Vec2 s) {
    float x0 = centre.x + (r.x - centre.x) * s.x, x1 = centre.x + (r.x + r.width - centre.x) * s.x;
    float y0 = centre.y + (r.y - centre.y) * s.y, y1 = centre.y + (r.y + r.height - centre.y) * s.y;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each object from this one up to the canvas scales everything below it about its pivot.
Rect ApplyLocalScales(const SceneObject& object, Rect r) {
    // Goes from the inside out. Each pivot comes from the unscaled layout, which fits because the
    // scales of outer objects are applied later, to the result. The loop ends before the canvas,
    // so its own local scale has no effect.
    for (const SceneObject* o = &object; o && !o->GetComponent<Canvas>(); o = o->Parent()) {
        const Vec3 s = o->LocalScale();
        if (s.x == 1 && s.y == 1) continue;
        r = ScaleAbout(r, PivotPoint(*o), {s.x, s.y});
    }
    return r;
}

// The nearest one wins, beginning with the hit object itself, so a hit on a picture inside a
// button presses the button.
Selectable* SelectableAbove(SceneObject& hit) {
    for (SceneObject* o = &hit; o; o = o->Parent())
        if (auto* s = o->GetComponent<Selectable>()) return s;
    return nullptr;
}

// Lists parents before children and siblings in order, the sequence HitTest reads backwards to
// find the topmost. An inactive or destroyed object cuts off its whole subtree.
void CollectGraphics(const SceneObject& o, std::vector<Graphic*>& out) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    for (auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled() && TakesPointer(*g)) out.push_back(g);
    for (auto* child : o.Children()) CollectGraphics(*child, out);
}
}  // namespace

// The anchors span a box in the parent, sizeDelta is added to the size of that box, and
// anchoredPosition shifts the pivot from its place in the box. In a parent 1080 wide with both x
// anchors and the pivot at 0.5 and sizeDelta.x 100, px is 540 and the left edge 490. Anchors at 0
// and 1 with sizeDelta 0 fill the parent.
Rect RectTransform::ReferenceRect() const {
    const Rect parent = ParentRect(Object());
    const float minX = parent.x + parent.width * anchorMin.x, maxX = parent.x + parent.width * anchorMax.x;
    const float minY = parent.y + parent.height * anchorMin.y, maxY = parent.y + parent.height * anchorMax.y;
    const float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
    const float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = CanvasOf(Object());
    const float scale = canvas ? canvas->Scale() : 1;
    const Vec2 screen = GetWorld().ScreenSize();
    // Centre the reference area on the screen when the aspect ratios differ.
    const float offsetX = (screen.x - Canvas::kReference.x * scale) / 2;
    const float offsetY = (screen.y - Canvas::kReference.y * scale) / 2;
    const Rect r = ApplyLocalScales(Object(), ReferenceRect());
    // Flipping y makes the upper edge, r.y + r.height, the new origin. On a 1080 x 2400 screen the
    // scale is 1 and offsetY 240, so a rectangle at y 0 with height 100 lands at 2400 - 240 - 100
    // = 2060.
    return {offsetX + r.x * scale, screen.y - offsetY - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

Vec2 RectTransform::ScreenScale() const {
    const Canvas* canvas = CanvasOf(Object());
    Vec2 s{1, 1};
    if (canvas) s = {canvas->Scale(), canvas->Scale()};
    // Absolute values keep the factor positive for mirrored objects, in line with the edge swap in
    // ScaleAbout.
    for (const SceneObject* o = &Object(); o && !o->GetComponent<Canvas>(); o = o->Parent())
        s = {s.x * std::fabs(o->LocalScale().x), s.y * std::fabs(o->LocalScale().y)};
    return s;
}

float Canvas::Scale() const {
    const Vec2 screen = GetWorld().ScreenSize();
    // The smaller ratio lets the whole reference area fit; the other direction is left with
    // margins.
    return std::min(screen.x / kReference.x, screen.y / kReference.y);
}

void Canvas::OnUpdate() {
    const Input& input = GetWorld().GetInput();
    if (input.PointerDown()) PressAt(input.PointerPosition());
    // The wheel scrolls the list under the pointer, as a drag would.
    if (input.WheelTurned() == 0) return;
    if (SceneObject* target = TargetAt(input.PointerPosition()))
        if (UIScrollContent* list = ListUnder(*target, input.PointerPosition())) list->Wheel(input.WheelTurned());
}

SceneObject* Canvas::TargetAt(Vec2 screen) const {
    const Graphic* hit = ui::HitTest(GetWorld(), screen);
    // The hit test covers the canvases of the whole world, so a hit that belongs to another canvas
    // is dropped here. This way only the canvas holding the topmost graphic acts on it.
    return hit && CanvasOf(hit->Object()) == this ? &hit->Object() : nullptr;
}

void Canvas::PressAt(Vec2 at) {
    SceneObject* target = TargetAt(at);
    Selectable* pressed = target ? SelectableAbove(*target) : nullptr;
    // Fields lose the focus before the null check, so a press on empty space or on another canvas
    // also ends their entry. It happens before Press as well, so onEndEdit handlers run ahead of
    // the new element's reaction.
    for (auto* field : Object().GetComponentsInChildren<UIInputField>())
        if (field != pressed && field->IsFocused()) field->Blur();
    if (!target) return;
    if (pressed) pressed->Press(at);
    if (UIScrollContent* list = ListUnder(*target, at)) list->BeginDrag(at);
}

void Selectable::Press(Vec2 screen) {
    if (!interactable || !IsActiveAndEnabled()) return;
    // Both fields are set before OnPress, so the element's reaction already sees itself as held
    // and as the latest pressed.
    pressedFrame = GetWorld().GetTime().frameCount;
    held = true;
    OnPress(screen);
}

void Selectable::OnUpdate() {
    // The release is polled from the input, so it is noticed wherever the pointer is by then.
    if (held && !GetWorld().GetInput().PointerHeld()) held = false;
}

// A button's frame step only looks for the release of a press: it is stepped while held.
UIButton::UIButton() { SetFrameStepsWanted(false); }

void UIButton::OnPress(Vec2) {
    SetFrameStepsWanted(true);
    Click();
}

void UIButton::OnUpdate() {
    // The base step has to run first: it clears the held state that the next line tests.
    Selectable::OnUpdate();
    if (!IsHeld()) SetFrameStepsWanted(false);
}

bool UIButton::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    auto handlers = onClick;  // a handler may replace the list (or destroy the button)
    for (auto& f : handlers) f();
    return true;
}

namespace ui {
Graphic* HitTest(const World& world, Vec2 screen) {
    // Later canvases and later elements are drawn on top: search from the end.
    std::vector<Graphic*> graphics;
    auto tops = world.TopLevelObjects();
    std::vector<SceneObject*> canvases;
    // Just the top-level canvases are sorted. A canvas nested below one of them is searched as
    // part of that tree.
    for (auto* top : tops)
        if (top->GetComponent<Canvas>() && top->ActiveSelf() && !top->IsDestroyed()) canvases.push_back(top);
    // The sort must be stable: canvases of equal order keep the world's order, and the later one
    // is hit first.
    std::stable_sort(canvases.begin(), canvases.end(), [](SceneObject* a, SceneObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    for (auto* c : canvases) CollectGraphics(*c, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        const SceneObject& o = (*it)->Object();
        auto* rt = o.GetComponent<RectTransform>();
        if (rt && rt->ScreenRect().Contains(screen) && InsideScrollClips(o, screen)) return *it;
    }
    return nullptr;
}

bool PointerOverUI(const World& world, Vec2 screen) { return HitTest(world, screen) != nullptr; }

SceneObject* Selected(const World& world) {
    Selectable* last = nullptr;
    for (auto* top : world.TopLevelObjects()) {
        if (top->IsDestroyed()) continue;
        // The strict comparison lets the first element found win when two were pressed in the same
        // frame.
        for (auto* s : top->GetComponentsInChildren<Selectable>())
            if (s->PressedFrame() > 0 && (!last || s->PressedFrame() > last->PressedFrame())) last = s;
    }
    return last ? &last->Object() : nullptr;
}

Vec3 WorldPoint(const SceneObject& object) {
    const auto* rt = object.GetComponent<RectTransform>();
    const Camera* camera = object.GetWorld().MainCamera();
    if (!rt || !camera) return object.Position();
    const Rect r = rt->ScreenRect();
    return camera->ScreenToWorld({r.x + r.width / 2, r.y + r.height / 2});
}

bool TextEntryFocused(const World& world) {
    for (auto* top : world.TopLevelObjects()) {
        if (top->IsDestroyed()) continue;
        for (auto* field : top->GetComponentsInChildren<UIInputField>(false))
            if (field->IsFocused()) return true;
    }
    return false;
}

float GroupAlpha(const SceneObject& object) {
    // An object without any group gets 1; a group of 0.5 inside another of 0.5 gives 0.25.
    float alpha = 1;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>()) alpha *= group->alpha;
    return alpha;
}
}  // namespace ui

}  // namespace engine
