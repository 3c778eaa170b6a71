#include "engine/ui/UI.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
const Canvas* CanvasOf(const SceneObject& o) { return o.GetComponentInParent<Canvas>(); }

Rect ParentRect(const SceneObject& o) {
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
        if (auto* rt = p->GetComponent<RectTransform>()) return rt->ReferenceRect();
        if (p->GetComponent<Canvas>()) break;
    }
    return {0, 0, Canvas::kReference.x, Canvas::kReference.y};
}

bool TakesPointer(const Component& c) {
    if (auto* image = dynamic_cast<const UIImage*>(&c)) return image->raycastTarget;
    if (auto* text = dynamic_cast<const UIText*>(&c)) return text->raycastTarget;
    return false;
}

void CollectGraphics(const SceneObject& o, std::vector<Graphic*>& out) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    for (auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled && TakesPointer(*g)) out.push_back(g);
    for (auto* child : o.Children()) CollectGraphics(*child, out);
}
}  // namespace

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
    const Rect r = ReferenceRect();
    return {offsetX + r.x * scale, screen.y - offsetY - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

float Canvas::Scale() const {
    const Vec2 screen = GetWorld().ScreenSize();
    return std::min(screen.x / kReference.x, screen.y / kReference.y);
}

void Canvas::OnUpdate() {
    auto& input = GetWorld().GetInput();
    if (!input.PointerDown()) return;
    Graphic* hit = ui::HitTest(GetWorld(), input.PointerPosition());
    if (!hit || CanvasOf(hit->Object()) != this) return;
    for (SceneObject* o = &hit->Object(); o; o = o->Parent())
        if (auto* button = o->GetComponent<UIButton>()) {
            button->Click();
            return;
        }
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
    for (auto* top : tops)
        if (top->GetComponent<Canvas>() && top->ActiveSelf()) canvases.push_back(top);
    std::stable_sort(canvases.begin(), canvases.end(), [](SceneObject* a, SceneObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    for (auto* c : canvases) CollectGraphics(*c, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        auto* rt = (*it)->Object().GetComponent<RectTransform>();
        if (rt && rt->ScreenRect().Contains(screen)) return *it;
    }
    return nullptr;
}

bool PointerOverUI(const World& world, Vec2 screen) { return HitTest(world, screen) != nullptr; }
}  // namespace ui

}  // namespace engine
