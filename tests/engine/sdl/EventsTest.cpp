/*
 * Feeds hand-built SDL events through the event translator and reads the outcome from Input.
 * Events given to Feed show up in the input's state only after Frame latches them, so several
 * events can fall into one frame. One translator lives through a whole test because it has to
 * remember which finger holds the pointer. Expected positions all come from one fixed high-density
 * window.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sdl/Window.h"

using namespace engine;
using engine::sdl::EventTranslator;
using engine::sdl::PointerMapping;

namespace {
// A 1280 x 800 high-density drawable in a 640 x 400 window: the 9:16 game area is
// 450 x 800 pixels from x 415.
PointerMapping WideWindow() {
    PointerMapping m;
    m.drawableSize = {1280, 800};
    m.pixelsPerWindowUnit = {2, 2};
    // The area keeps the full height: 800 * 9 / 16 = 450 wide, leaving (1280 - 450) / 2 = 415 on
    // either side.
    m.viewport = sdl::Letterbox(1280, 800);
    return m;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion = {type, 0, 0, which, 0, x, y, 0, 0};
    } else {
        e.button.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window, unlike the window units of mouse events: (0.5,
// 0.25) is drawable pixel (640, 200).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

struct Translated {
    Input input;
    EventTranslator translator;
    // The result tells whether the event asks the program to quit: false for a key, true for
    // SDL_QUIT.
    bool Feed(const SDL_Event& e) { return translator.Translate(e, WideWindow(), input); }
    void Frame() { input.Latch(); }
};
}  // namespace

TEST(EventTranslator, MouseAndFirstFingerAreThePointerInViewportPixels) {
    Translated t;
    t.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 320, 200));  // window centre: drawable (640, 400)
    t.Frame();
    EXPECT_TRUE(t.input.PointerDown());
    EXPECT_EQ(t.input.PointerPosition(), Vec2(640 - 415, 400));

    t.Feed(Mouse(SDL_MOUSEBUTTONUP, 320, 200, SDL_BUTTON_RIGHT));                    // other buttons do nothing
    t.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // touch echoes too
    t.Frame();
    EXPECT_TRUE(t.input.PointerHeld());
    t.Feed(Mouse(SDL_MOUSEBUTTONUP, 320, 200));
    t.Frame();
    EXPECT_TRUE(t.input.PointerUp());

    t.Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    t.Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
    t.Frame();
    EXPECT_TRUE(t.input.PointerDown());
    EXPECT_EQ(t.input.PointerPosition(), Vec2(640 - 415, 200));
    // Finger 8 never held the pointer, so lifting it must not release what finger 7 holds.
    t.Feed(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    t.Frame();
    EXPECT_TRUE(t.input.PointerHeld());
    // Motion and release fall into the same frame, and the release must still report the moved
    // position, 0.5 * 800 = 400.
    t.Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    t.Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    t.Frame();
    EXPECT_TRUE(t.input.PointerUp());
    EXPECT_EQ(t.input.PointerPosition(), Vec2(640 - 415, 400));
}

TEST(EventTranslator, KeysGoBackOrEditTextTheWheelTurnsAndClosingQuits) {
    Translated t;
    EXPECT_FALSE(t.Feed(Key(SDLK_ESCAPE)));
    t.Frame();
    EXPECT_TRUE(t.input.BackPressed());
    t.Feed(Key(SDLK_AC_BACK, true));  // a held key repeats: no second back
    t.Frame();
    EXPECT_FALSE(t.input.BackPressed());
    t.Feed(Key(SDLK_AC_BACK));
    t.Frame();
    EXPECT_TRUE(t.input.BackPressed());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "关");
    t.Feed(text);
    // Editing keys share one list with the text, so the order in which they were typed is kept
    // within the frame.
    t.Feed(Key(SDLK_BACKSPACE));
    t.Feed(Key(SDLK_RETURN));
    t.Frame();
    const auto& typed = t.input.TypedThisFrame();
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].text, "关");
    EXPECT_EQ(typed[1].kind, Input::TextEvent::Kind::Backspace);
    EXPECT_EQ(typed[2].kind, Input::TextEvent::Kind::Enter);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    t.Feed(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling: the turn the player meant
    wheel.wheel.y = -1;
    t.Feed(wheel);
    t.Frame();
    // Turns within a frame add up: 2, plus the flipped -1 counted as +1. The next latch starts
    // again from zero.
    EXPECT_FLOAT_EQ(t.input.WheelTurned(), 3);
    t.Frame();
    EXPECT_FLOAT_EQ(t.input.WheelTurned(), 0);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(t.Feed(quit));
}
