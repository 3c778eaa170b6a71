/*
 * Gives the slider, the text field and the scroll list their behaviour. In its frame step each
 * reads the pointer or the typed text, updates its own state and writes the result into the
 * components that show it. The slider and the field first run the Selectable step, which settles
 * whether they are still held, and report changes through Notify. The list reports nothing: Layout
 * clamps its scroll and places the children.
 */
#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {
template <class... Args, class Handlers>
void Notify(const Handlers& handlers, const Args&... args) {
    // The arguments refer to the widget's own fields, so if a handler sets a new value, the
    // handlers after it receive that one.
    auto copy = handlers;  // a handler may change the list
    for (auto& f : copy) f(args...);
}
}  // namespace

// ---- slider --------------------------------------------------------------------

void UISlider::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Stops repeated calls while the pointer rests, and ends the recursion when a handler sets the
    // value it was just given.
    if (v == value) return;
    value = v;
    ShowValue();
    Notify(onValueChanged, value);
}

void UISlider::OnPress(Vec2 screen) {
    dragging = true;
    SetValue(ValueAt(screen));
}

void UISlider::OnUpdate() {
    Selectable::OnUpdate();
    if (dragging && IsHeld()) SetValue(ValueAt(GetWorld().GetInput().PointerPosition()));
    if (!IsHeld()) dragging = false;
    // Shown on each step because value is public and can change without SetValue.
    ShowValue();
}

float UISlider::ValueAt(Vec2 screen) const {
    auto* rt = Object().GetComponent<RectTransform>();
    if (!rt) return value;
    const Rect r = rt->ScreenRect();
    // With the left edge at 100 and a width of 400, a pointer at 200 gives 0.25. Points outside
    // give values below 0 or above 1, which SetValue clamps. A width of 0 leaves the value as it
    // is.
    return r.width > 0 ? (screen.x - r.x) / r.width : value;
}

void UISlider::ShowValue() {
    if (auto* fill = Object().Find("Fill"))
        if (auto* image = fill->GetComponent<UIImage>()) image->fillAmount = value;
    if (auto* handle = Object().Find("Handle"))
        if (auto* rt = handle->GetComponent<RectTransform>()) rt->anchorMin.x = rt->anchorMax.x = value;
}

// ---- text field ----------------------------------------------------------------

void UIInputField::Blur() {
    if (!focused) return;
    // Cleared before the handlers run, so a handler that calls Blur again returns at once, and
    // ShowText draws no caret.
    focused = false;
    ShowText();
    Notify(onEndEdit, text);
}

void UIInputField::SetText(const std::string& value) {
    // Emptying the text first makes Accept count the limit from zero. Handlers hear only of a
    // different result: with digitsOnly, setting "1a2" over "12" notifies nobody.
    const std::string before = std::exchange(text, {});
    Accept(value);
    ShowText();
    if (text != before) Notify(onValueChanged, text);
}

bool UIInputField::Accept(const std::string& typed) {
    size_t count = utf8::Decode(text).size();
    bool added = false;
    for (char32_t cp : utf8::Decode(typed)) {
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters are not text
        if (digitsOnly && (cp < U'0' || cp > U'9')) continue;
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        utf8::Append(text, cp);
        ++count;
        added = true;
    }
    return added;
}

void UIInputField::OnUpdate() {
    Selectable::OnUpdate();
    if (focused) Type(GetWorld().GetInput().TypedThisFrame());
    ShowText();
}

// Applies the events in order and reports them with one onValueChanged call, however many keys the
// frame brought.
void UIInputField::Type(const std::vector<Input::TextEvent>& events) {
    bool changed = false;
    for (const auto& e : events) {
        if (e.kind == Input::TextEvent::Kind::Enter) {
            // Enter ends the entry; later keys of the frame go nowhere.
            if (changed) Notify(onValueChanged, text);
            // Comes after the change report, so listeners know the final text before onEndEdit
            // runs.
            Blur();
            return;
        }
        if (e.kind == Input::TextEvent::Kind::Text) {
            changed |= Accept(e.text);
        } else if (!text.empty()) {
            // Every kind other than Enter and Text ends up here and removes one code point.
            utf8::PopBack(text);
            changed = true;
        }
    }
    if (changed) Notify(onValueChanged, text);
}

void UIInputField::ShowText() const {
    auto texts = Object().GetComponentsInChildren<UIText>();
    if (texts.empty()) return;
    // The caret is added to the shown copy, not to the field's text. A focused empty field shows
    // the caret alone, without the placeholder.
    texts.front()->text = text.empty() && !focused ? placeholder : focused ? text + "|" : text;
}

// ---- scroll list ---------------------------------------------------------------

std::vector<std::vector<RectTransform*>> UIScrollContent::Rows() const {
    std::vector<std::vector<RectTransform*>> rows;
    // A column count below 1 acts as 1. Children that are inactive or lack a RectTransform take no
    // place, so five usable children in three columns make rows of 3 and 2.
    const size_t perRow = size_t(std::max(1, columns));
    for (auto* child : Object().Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!child->ActiveSelf() || !rt) continue;
        if (rows.empty() || rows.back().size() == perRow) rows.emplace_back();
        rows.back().push_back(rt);
    }
    return rows;
}

namespace {
float RowHeight(const std::vector<RectTransform*>& row) {
    float height = 0;
    for (auto* rt : row) height = std::max(height, rt->sizeDelta.y);
    return height;
}
}  // namespace

float UIScrollContent::ContentHeight() const {
    const auto rows = Rows();
    // Spacing counts only between rows: three rows of 100 with spacing 10 and padding 20 need 40 +
    // 300 + 20 = 360.
    float height = 2 * padding;
    for (const auto& row : rows) height += RowHeight(row);
    return rows.empty() ? height : height + spacing * float(rows.size() - 1);
}

void UIScrollContent::Layout() {
    auto* own = Object().GetComponent<RectTransform>();
    const float view = own ? own->ReferenceRect().height : 0;
    // Content shorter than the view has a limit of 0 and stays at its top. Clamping on each layout
    // also pulls the list back when rows disappear.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, ContentHeight() - view));
    float top = padding;
    for (const auto& row : Rows()) {
        for (size_t column = 0; column < row.size(); ++column) {
            RectTransform& rt = *row[column];
            rt.anchorMin.y = rt.anchorMax.y = 1;
            rt.pivot.y = 1;
            // With anchor and pivot on the top edge and y up, a row lies top below the edge, and
            // scroll lifts it.
            rt.anchoredPosition.y = scroll - top;
            if (columns > 1) {
                // Three columns are centred at 1/6, 1/2 and 5/6 of the width.
                rt.anchorMin.x = rt.anchorMax.x = (float(column) + 0.5f) / float(columns);
                rt.anchoredPosition.x = 0;
            }
        }
        top += RowHeight(row) + spacing;
    }
}

void UIScrollContent::BeginDrag(Vec2 screen) {
    dragging = true;
    lastPointerY = screen.y;
}

void UIScrollContent::Wheel(float notches) {
    scroll -= notches * kWheelStep;
    // Clamping at once keeps surplus notches at either end from piling up.
    Layout();
}

void UIScrollContent::OnUpdate() {
    const Input& input = GetWorld().GetInput();
    if (dragging && input.PointerHeld()) {
        auto* rt = Object().GetComponent<RectTransform>();
        // Pointer movement is in screen pixels and scroll in reference pixels: at a scale of 0.5,
        // a move of 30 scrolls by 60.
        const float scale = rt ? rt->ScreenScale().y : 1;
        const float y = input.PointerPosition().y;
        // The list follows the finger: moving up (screen y falls) scrolls further down the list.
        if (scale > 0) scroll += (lastPointerY - y) / scale;
        // Each step measures from the previous one, so after pushing against an end the list
        // answers a change of direction immediately.
        lastPointerY = y;
    } else {
        dragging = false;
    }
    Layout();
}

}  // namespace engine
