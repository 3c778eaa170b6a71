// The main menu in a real window under Xvfb: every window opens and closes by
// clicks, and each open window changes what the screen shows. The screenshots are
// kept in <build>/window-shots for a look.
#include <algorithm>

#include "window/GameProcess.h"

using namespace windowtest;

namespace {
// The share of pixels inside the game window that differ clearly between two screens.
double Changed(const Shot& a, const Shot& b, int wx, int wy, int ww, int wh) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
    size_t changed = 0, total = 0;
    for (int y = wy; y < wy + wh && y < a.height; ++y)
        for (int x = wx; x < wx + ww && x < a.width; ++x, ++total) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            if (std::abs(int(a.rgb[i]) - int(b.rgb[i])) + std::abs(int(a.rgb[i + 1]) - int(b.rgb[i + 1])) +
                    std::abs(int(a.rgb[i + 2]) - int(b.rgb[i + 2])) > 60)
                ++changed;
        }
    return total ? double(changed) / double(total) : 0;
}

// How long a step may take at most: the sanitizer build draws far slower.
constexpr double kPatience = 20;

bool IsOpen(const json& state, const std::string& window) {
    for (auto& w : state.value("windows", json::array()))
        if (w == window) return true;
    return false;
}
}  // namespace

TEST(Window, EveryMenuWindowOpensAndClosesByClicking) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Game game(1, {"--scene", "MainScene"});
    json state = game.WaitFor([](const json& s) { return s.value("scene", "") == "MainScene" && s.contains("buttons"); }, 20);
    ASSERT_EQ(state.value("scene", ""), "MainScene") << "the menu did not come up";
    const std::string window = Shell("xdotool search --sync --name 'Screw Puzzle' | head -1");
    ASSERT_FALSE(window.empty());
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    const int wx = ShellValue(geometry, "X"), wy = ShellValue(geometry, "Y");
    const int ww = ShellValue(geometry, "WIDTH"), wh = ShellValue(geometry, "HEIGHT");
    const fs::path shots = fs::path(SCREW_BINARY_DIR) / "window-shots";
    fs::create_directories(shots);

    auto click = [&](const std::string& button) {
        json now = game.WaitFor([&](const json& s) { return s["buttons"].contains(button); }, kPatience);
        ASSERT_TRUE(now["buttons"].contains(button)) << button << " cannot be pressed";
        const int x = now["buttons"][button][0].get<int>(), y = now["buttons"][button][1].get<int>();
        Shell("xdotool mousemove " + std::to_string(wx + x) + " " + std::to_string(wy + y) + " click 1");
    };
    // Open means shown with its opening played: its buttons are where a click finds them.
    auto waitFor = [&](const std::string& name, bool open) {
        return game.WaitFor(
            [&](const json& s) {
                const json opening = s.value("opening", json::array());
                const bool settled = std::find(opening.begin(), opening.end(), name) == opening.end();
                return IsOpen(s, name) == open && (!open || settled);
            },
            kPatience);
    };
    // The time service answers: no warning lies over the menu.
    state = game.WaitFor([](const json& s) { return !s.value("windows", json::array()).empty() || s["frame"] > 120; }, 10);
    EXPECT_FALSE(IsOpen(state, "Warning_Massage"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Shot menu = TakeShot(shots / "menu.png");

    struct Case {
        const char* open;
        const char* window;
        const char* close;
    };
    const Case cases[] = {
        {"Top_ButtonGroup/Button_SignIn", "Win_SignIn", "Win_SignIn/Window/Button_Close"},
        {"Top_ButtonGroup/Button_TurnTable", "Win_Turntable", "Win_Turntable/Window/Button_Close"},
        {"Top_ButtonGroup/Button_WeeklyTasks", "Win_WeeklyTasks", "Win_WeeklyTasks/Window/Button_Close"},
        {"Top_ButtonGroup/Button_Option", "Win_Option", "Win_Option/Window/Button_Close"},
        {"Bottom_ButtonGroup/Button_Skin", "Win_MySkin", "Win_MySkin/Window/Button_Close"},
        {"Bottom_ButtonGroup/Button_Collect", "Win_Collect", "Win_Collect/Window/Button_Close"},
        {"Bottom_ButtonGroup/Button_Rank", "Win_Rank", "Win_Rank/Window/Button_Close"},
        {"Bottom_ButtonGroup/Button_Favorites", "Win_Favorites", "Win_Favorites/Window/Button_Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        click(c.open);
        EXPECT_TRUE(IsOpen(waitFor(c.window, true), c.window));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the frame is on the screen
        const Shot open = TakeShot(shots / (std::string(c.window) + ".png"));
        EXPECT_GT(Changed(menu, open, wx, wy, ww, wh), 0.3) << "the window and its dimmer show";
        if (std::string(c.window) == "Win_Option") {
            click("Win_Option/Window/Button_Privacy");
            EXPECT_TRUE(IsOpen(waitFor("PrivateContract", true), "PrivateContract"));
            TakeShot(shots / "PrivateContract.png");
            click("PrivateContract/Window/Button_Close");
            EXPECT_FALSE(IsOpen(waitFor("PrivateContract", false), "PrivateContract"));
        }
        click(c.close);
        EXPECT_FALSE(IsOpen(waitFor(c.window, false), c.window));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(Changed(menu, TakeShot(shots / "menu-again.png"), wx, wy, ww, wh), 0.02) << "every window closed again";

    // A paid spin ends with the prize message; taking the prize closes it.
    click("Top_ButtonGroup/Button_TurnTable");
    waitFor("Win_Turntable", true);
    click("Win_Turntable/Window/Button_ShareGetTime");
    // The stand-in advert plays to its end before the wheel turns.
    state = game.WaitFor([](const json& s) { return IsOpen(s, "PrizeMassage"); }, 3 * kPatience);
    ASSERT_TRUE(IsOpen(state, "PrizeMassage"));
    state = waitFor("PrizeMassage", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the title has slid in
    TakeShot(shots / "PrizeMassage.png");
    click("PrizeMassage/Window/Button_OK");
    state = waitFor("PrizeMassage", false);
    EXPECT_EQ(state["turntable"]["angle"], 0);
    EXPECT_EQ(state["record"]["turnTableTime"], 1);
    // The spin asked the time service; its answer is the time of the last spin.
    state = game.WaitFor([](const json& s) { return s["record"].value("lastTurnTableDate", "") != ""; }, kPatience);
    EXPECT_NE(state["record"].value("lastTurnTableDate", ""), "");
    click("Win_Turntable/Window/Button_Close");
    waitFor("Win_Turntable", false);

    // The start button plays the level; the play screen's back button returns here.
    click("Button_Start");
    state = game.WaitFor([](const json& s) { return s.value("scene", "") == "GameScene" && s.contains("hud"); }, kPatience);
    ASSERT_EQ(state.value("scene", ""), "GameScene");
    const std::string back = "Top_ButtonGroup/Button_Back";
    state = game.WaitFor([&](const json& s) { return s["hud"]["buttons"].contains(back); }, kPatience);
    ASSERT_TRUE(state["hud"]["buttons"].contains(back));
    const int bx = state["hud"]["buttons"][back][0].get<int>(), by = state["hud"]["buttons"][back][1].get<int>();
    Shell("xdotool mousemove " + std::to_string(wx + bx) + " " + std::to_string(wy + by) + " click 1");
    state = game.WaitFor([](const json& s) { return s.value("scene", "") == "MainScene"; }, kPatience);
    EXPECT_EQ(state.value("scene", ""), "MainScene");
    EXPECT_EQ(game.Quit(), 0);
}
