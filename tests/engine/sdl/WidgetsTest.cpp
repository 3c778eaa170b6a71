/*
 * Drives interface elements (input field, slider, scrolling list, buttons, opening window) through
 * a World without a window, by queuing input and stepping frames. Queued events take effect only
 * when the world steps, so a test queues, steps, then checks. The Widgets struct gives each test a
 * fresh world and canvas, and turns points measured from the canvas centre, y up, into screen
 * points. Listeners that append to vectors or count calls show how often an element reported, not
 * just its final state.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/WindowOpenAnimation.h"

using namespace engine;
using namespace sdltest;
using TextKind = Input::TextEvent::Kind;

namespace {
// A 1080 x 1920 screen: reference pixels are screen pixels (y flipped).
struct Widgets {
    World world;
    // Must stay declared after world: members are initialised in declaration order, and AddCanvas
    // creates its object in that world.
    SceneObject& canvas = AddCanvas(world);

    void Press(Vec2 reference) {
        world.GetInput().QueuePress(OnScreen(reference));
        world.RunFrames(2);
    }
    // Sends one event and runs one frame, so a test can look at the state between the down, the
    // moves and the up.
    void Pointer(Input::PointerEvent::Kind kind, Vec2 reference) {
        world.GetInput().Queue({kind, OnScreen(reference)});
        world.Step();
    }
    // A field of 600 x 100 at the centre, showing its text in a child.
    UIInputField& Field(bool digitsOnly = false) {
        auto& field = AddElement<UIInputField>(world, canvas, "Field", {0, 0}, {600, 100});
        field.Object().AddComponent<UIImage>();
        // The tests look this child up by the name "Text" to read what the field displays.
        AddElement<UIText>(world, field.Object(), "Text", {0, 0}, {600, 100});
        field.digitsOnly = digitsOnly;
        return field;
    }
};
}  // namespace

TEST(InputField, TakesTypedTextOnlyWhileFocused) {
    Widgets w;
    auto& field = w.Field();
    std::vector<std::string> changes, ends;
    field.onValueChanged.push_back([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.push_back([&](const std::string& t) { ends.push_back(t); });

    // This frame uses up the text while nothing has the focus; the later "Abc" also shows that it
    // was not held back until the field was pressed.
    w.world.GetInput().QueueText("ignored");
    w.world.Step();
    EXPECT_EQ(field.text, "");

    w.Press({0, 0});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(ui::Selected(w.world), &field.Object());
    // All four events fall in one frame and apply in order: "Ab", "Ab中", "Ab", "Abc". The listener
    // hears only the result.
    w.world.GetInput().QueueText("Ab");
    w.world.GetInput().QueueText("中");
    w.world.GetInput().QueueTextKey(TextKind::Backspace);  // removes the whole character, not a byte
    w.world.GetInput().QueueText("c");
    w.world.Step();
    EXPECT_EQ(field.text, "Abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"Abc"}));  // one change per frame
    // The caret is added only to the displayed text while focused; field.text stays without it.
    EXPECT_EQ(field.Object().Find("Text")->GetComponent<UIText>()->text, "Abc|");

    // Both are queued for the same frame, so the enter has to end the focus before the next event
    // is handled, not at the end of the frame.
    w.world.GetInput().QueueTextKey(TextKind::Enter);
    w.world.GetInput().QueueText("x");  // after enter: nowhere
    w.world.Step();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(field.text, "Abc");
    EXPECT_EQ(ends, (std::vector<std::string>{"Abc"}));

    w.Press({0, 0});
    w.Press({0, 500});  // elsewhere: the focus goes
    EXPECT_FALSE(field.IsFocused());
    // The second edit changed nothing, yet losing the focus to a press elsewhere still reports its
    // end.
    EXPECT_EQ(ends.size(), 2u);
}

TEST(InputField, DigitsOnlyRefusesLettersAndTheLimitHolds) {
    // One typed string and what must remain of it; a limit of 0 means no limit, as the three
    // digits kept in the first case show.
    struct Case {
        bool digitsOnly;
        int limit;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {true, 0, "a1b2 3", "123"},   {true, 0, "１２", ""},         // full-width digits are not digits here
        {false, 4, "hello", "hell"},  {false, 2, "关卡一", "关卡"},  // the limit counts characters
        {false, 0, "a\tb\x7f", "ab"},                                // control characters are not text
    };
    for (const Case& c : cases) {
        Widgets w;
        auto& field = w.Field(c.digitsOnly);
        field.characterLimit = c.limit;
        w.Press({0, 0});
        w.world.GetInput().QueueText(c.typed);
        w.world.Step();
        EXPECT_EQ(field.text, c.expected) << c.typed;
        // SetText goes through the same filter as typing and replaces the text: "a1b2 3" over
        // "123" gives "123" again, not "123123".
        field.SetText(c.typed);
        EXPECT_EQ(field.text, c.expected) << "SetText(" << c.typed << ")";
    }
}

TEST(Slider, FollowsThePointerAcrossItsWidthWhileHeld) {
    Widgets w;
    auto& slider = AddElement<UISlider>(w.world, w.canvas, "Slider", {0, 0}, {800, 60});  // x -400..400
    slider.Object().AddComponent<UIImage>();
    // The slider is handed no reference to this image, yet must keep its fillAmount in step with
    // the value.
    auto& fill = AddElement<UIImage>(w.world, slider.Object(), "Fill", {0, 0}, {800, 60});
    std::vector<float> values;
    slider.onValueChanged.push_back([&](float v) { values.push_back(v); });

    // The value is the pointer's share of the width: (-200 + 400) / 800 = 0.25, and 200 gives
    // 0.75. At 900 it would be 1.625, so it is held at 1.
    w.Pointer(Input::PointerEvent::Kind::Down, {-200, 0});
    EXPECT_FLOAT_EQ(slider.value, 0.25f);
    w.Pointer(Input::PointerEvent::Kind::Move, {200, 40});  // off the bar vertically: still dragging
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
    w.Pointer(Input::PointerEvent::Kind::Move, {900, 0});
    EXPECT_FLOAT_EQ(slider.value, 1);
    EXPECT_FLOAT_EQ(fill.fillAmount, 1);
    w.Pointer(Input::PointerEvent::Kind::Up, {900, 0});
    w.Pointer(Input::PointerEvent::Kind::Move, {-400, 0});  // released: no longer follows
    EXPECT_FLOAT_EQ(slider.value, 1);
    // Neither the release nor the move after it adds an entry.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1}));
}

TEST(ScrollContent, StacksChildrenTopDownAndScrollsWithTheDragWithinBounds) {
    Widgets w;
    auto& list = AddElement<UIScrollContent>(w.world, w.canvas, "List", {0, 0}, {600, 400});  // y -200..200
    list.Object().AddComponent<UIImage>();
    list.spacing = 10;
    list.padding = 20;
    std::vector<UIImage*> rows;
    for (float height : {100.0f, 200.0f, 150.0f, 100.0f})
        rows.push_back(&AddElement<UIImage>(w.world, list.Object(), "Row", {0, 0}, {500, height}));
    rows[2]->Object().SetActive(false);  // hidden rows take no room
    // The rows are placed during a step, so their rectangles are read only after one.
    w.world.Step();

    // ReferenceRect has y at the bottom edge and pointing up, so a top edge is y + height. It is
    // read anew on each call and follows the scrolling.
    auto top = [&](size_t i) { return rows[i]->Object().GetComponent<RectTransform>()->ReferenceRect(); };
    // The list's top edge is at 960 + 200 = 1160 on the canvas.
    EXPECT_FLOAT_EQ(top(0).y + top(0).height, 1160 - 20);
    EXPECT_FLOAT_EQ(top(1).y + top(1).height, 1160 - 20 - 100 - 10);
    // Row 3 comes straight after row 1, at 820, which is -140 from the centre. It reaches down to
    // -240, past the list's edge at -200, and the hit test below aims at that clipped strip.
    EXPECT_FLOAT_EQ(top(3).y + top(3).height, 1160 - 20 - 100 - 10 - 200 - 10);
    EXPECT_FLOAT_EQ(top(0).width, 500);
    EXPECT_FLOAT_EQ(list.ContentHeight(), 20 + 100 + 10 + 200 + 10 + 100 + 20);

    // Drag up by 60: the rows follow. The last row starts clipped, so it cannot be hit below the list.
    EXPECT_EQ(ui::HitTest(w.world, OnScreen({0, -230})), nullptr);
    w.Pointer(Input::PointerEvent::Kind::Down, {0, 0});
    w.Pointer(Input::PointerEvent::Kind::Move, {0, 60});
    EXPECT_FLOAT_EQ(list.scroll, 60);
    EXPECT_FLOAT_EQ(top(0).y + top(0).height, 1160 - 20 + 60);
    w.Pointer(Input::PointerEvent::Kind::Move, {0, 600});  // far beyond the end
    // The furthest scroll is the content less the list's own height: 460 - 400 = 60. The first
    // drag already reached it exactly, so this one must add nothing.
    EXPECT_FLOAT_EQ(list.scroll, list.ContentHeight() - 400);
    w.Pointer(Input::PointerEvent::Kind::Up, {0, 600});
    w.Pointer(Input::PointerEvent::Kind::Move, {0, -600});
    EXPECT_FLOAT_EQ(list.scroll, list.ContentHeight() - 400) << "scrolled after the release";
}

// A desktop player scrolls a list with the mouse wheel wherever the pointer rests on
// it, between its rows too, where the panel behind it takes the pointer; so does a drag.
TEST(ScrollContent, TheWheelOrADragBetweenRowsScrollsTheListUnderThePointerWithinBounds) {
    Widgets w;
    auto& panel = AddElement<UIImage>(w.world, w.canvas, "Window", {0, 0}, {800, 800});
    // Unlike the list in the test above, this one gets no image of its own, so between rows the
    // pointer meets the panel.
    auto& list = AddElement<UIScrollContent>(w.world, panel.Object(), "Content", {0, 0}, {600, 400});  // y -200..200
    list.spacing = 40;
    for (int i = 0; i < 10; ++i) AddElement<UIImage>(w.world, list.Object(), "Row", {0, 0}, {500, 200});
    w.world.Step();
    // The wheel event carries no position: the pointer is moved in a frame before it, and the list
    // under that point scrolls.
    auto wheel = [&](Vec2 at, float notches) {
        w.Pointer(Input::PointerEvent::Kind::Move, at);
        w.world.GetInput().QueueWheel(notches);
        w.world.Step();
    };
    wheel({0, 100}, -1);  // over the first row: towards the end
    EXPECT_FLOAT_EQ(list.scroll, UIScrollContent::kWheelStep);
    wheel({0, 300}, -1);  // on the panel above the list
    EXPECT_FLOAT_EQ(list.scroll, UIScrollContent::kWheelStep);
    // This point lies in the gap only while the list is scrolled by one kWheelStep; a different
    // step, spacing or row height means choosing it again.
    wheel({0, 140}, 1);  // in the gap below the first row, now at 160..120
    EXPECT_FLOAT_EQ(list.scroll, 0);
    wheel({0, 0}, -100);
    EXPECT_FLOAT_EQ(list.scroll, list.ContentHeight() - 400);
    wheel({0, 0}, 100);
    EXPECT_FLOAT_EQ(list.scroll, 0);

    w.Pointer(Input::PointerEvent::Kind::Down, {0, -20});  // the gap between the first two rows
    w.Pointer(Input::PointerEvent::Kind::Move, {0, 30});
    EXPECT_FLOAT_EQ(list.scroll, 50);
}

TEST(Selected, IsTheLastPressedElementThatCouldBePressed) {
    Widgets w;
    auto& a = AddElement<UIButton>(w.world, w.canvas, "Button_UnlockBox_2", {-300, 0}, {200, 200});
    auto& b = AddElement<UIButton>(w.world, w.canvas, "Button_UnlockBox_3", {300, 0}, {200, 200});
    a.Object().AddComponent<UIImage>();
    b.Object().AddComponent<UIImage>();
    int clicks = 0;
    a.AddListener([&] { ++clicks; });
    EXPECT_EQ(ui::Selected(w.world), nullptr);
    w.Press({-300, 0});
    EXPECT_EQ(ui::Selected(w.world), &a.Object());
    EXPECT_EQ(clicks, 1);
    // A press on a button that is not interactable leaves the earlier selection in place instead
    // of clearing it.
    b.interactable = false;
    w.Press({300, 0});
    EXPECT_EQ(ui::Selected(w.world), &a.Object());
    b.interactable = true;
    w.Press({300, 0});
    EXPECT_EQ(ui::Selected(w.world), &b.Object());
}

TEST(WindowOpenAnimation, GrowsAndFadesInOnEachOpening) {
    Widgets w;
    auto& win = w.world.CreateObject("Win_Success", &w.canvas);
    auto& window = AddElement<UIImage>(w.world, win, "Window", {0, 0}, {800, 600});
    // The animation sits on the child while the test opens and closes its parent, so it must also
    // restart when only an ancestor is switched on.
    auto& opening = window.Object().AddComponent<WindowOpenAnimation>();
    auto scale = [&] { return window.Object().LocalScale().x; };
    auto alpha = [&] { return ui::GroupAlpha(window.Object()); };

    w.world.Step();
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    EXPECT_FLOAT_EQ(alpha(), 0);
    // The window is hit where it shows: 0.8 of 800 wide.
    const auto* rt = window.Object().GetComponent<RectTransform>();
    // At 640 wide the window reaches 320 from the centre, so a point at 350 misses it; at full
    // size it reaches 400 and the same point hits.
    EXPECT_FLOAT_EQ(rt->ScreenRect().width, 640);
    EXPECT_EQ(ui::HitTest(w.world, OnScreen({350, 0})), nullptr);

    // The peak is gathered over every frame because the scale passes 1 on the way and is back at
    // exactly 1 by the end.
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        w.world.Step();
        peak = std::max(peak, scale());
    }
    EXPECT_GT(peak, 1.0f) << "no overshoot";
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_FALSE(opening.IsPlaying());
    EXPECT_EQ(ui::HitTest(w.world, OnScreen({350, 0})), &window);

    win.SetActive(false);
    w.world.RunFrames(3);
    win.SetActive(true);
    w.world.Step();
    EXPECT_FLOAT_EQ(scale(), 0.8f) << "not restarted when opened again";
    w.world.RunFrames(20);
    opening.Restart();
    // No step runs in between: Restart itself must put the alpha back to 0.
    EXPECT_FLOAT_EQ(alpha(), 0);
}

TEST(Button, IsHeldFromItsPressUntilThePointerGoesUpEveryTime) {
    Widgets w;
    auto& button = AddElement<UIButton>(w.world, w.canvas, "Button", {0, 0}, {200, 200});
    button.Object().AddComponent<UIImage>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    w.world.RunFrames(5);  // the interface stands still before the first press
    // The second round shows that the first release left nothing behind that stops a new hold.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        w.Pointer(Input::PointerEvent::Kind::Down, {0, 0});
        w.world.RunFrames(3);
        EXPECT_TRUE(button.IsHeld());
        // The click counts already while the button is held, before the pointer goes up, and the
        // frames held add no more.
        EXPECT_EQ(clicks, press);
        w.Pointer(Input::PointerEvent::Kind::Up, {0, 0});
        w.world.RunFrames(2);
        EXPECT_FALSE(button.IsHeld());
    }
}
