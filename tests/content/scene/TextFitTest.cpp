// Every text of the menu and of the play screen fits the rectangle it is set in, in
// both languages: a line wider than its box or lines taller than it run over what
// lies around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/io/Localization.h"
#include "engine/io/Resources.h"
#include "engine/sdl/Font.h"
#include "engine/ui/UI.h"
#include "menu/MenuHarness.h"

namespace {
using engine::SceneObject;

constexpr const char* kLocales[] = {"English (en)", "Chinese (Simplified) (zh)"};

bool FontsInstalled() {
    const engine::sdl::FontSettings s = engine::sdl::FontSettings::FromEnvironment();
    return std::filesystem::exists(s.latinPath) && std::filesystem::exists(s.cjkPath);
}

// Chooses a language for the scenes built while it lives, then gives back the one before.
struct LocaleChoice {
    std::string before = engine::Localization::SelectedLocale();
    explicit LocaleChoice(const char* locale) {
        engine::Localization::LoadFile(engine::Resources::Root() / "strings" / "UILocalization.json");
        engine::Localization::SetLocale(locale);
    }
    ~LocaleChoice() { engine::Localization::SetLocale(before); }
};

engine::sdl::TextAlign AlignOf(engine::UIText::Align a) {
    if (a == engine::UIText::Align::Left) return engine::sdl::TextAlign::Left;
    if (a == engine::UIText::Align::Right) return engine::sdl::TextAlign::Right;
    return engine::sdl::TextAlign::Center;
}

// The texts below `root`, shown or hidden, that run out of their rectangles.
std::vector<std::string> Overflowing(engine::sdl::Font& font, const SceneObject& root) {
    std::vector<std::string> found;
    for (const engine::UIText* text : root.GetComponentsInChildren<engine::UIText>(true)) {
        const auto* rt = text->Object().GetComponent<engine::RectTransform>();
        if (!rt || text->text.empty()) continue;
        const engine::Rect rect = rt->ScreenRect();
        const auto block = font.Layout(text->text, text->fontSize * rt->ScreenScale().y, rect.width, AlignOf(text->align));
        float left = 0, right = 0;
        for (const auto& q : block.quads) left = std::min(left, q.x0), right = std::max(right, q.x1);
        if (left < -1 || right > rect.width + 1 || block.height > rect.height + 1)
            found.push_back(text->Object().Path() + " \"" + text->text + "\"");
    }
    return found;
}
}  // namespace

TEST(TextFit, EveryMenuTextFitsItsRectangle) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core or fonts-wqy-microhei missing";
    for (const char* locale : kLocales) {
        LocaleChoice choice(locale);
        // Past level 200, the end marker's text shows over the level card.
        menutest::MenuRun run([](game::GlobalManager& g) { g.nowLevel = 250; });
        // Each window fills its texts as it opens.
        for (const char* button : {"Top_ButtonGroup/Button_SignIn", "Top_ButtonGroup/Button_TurnTable",
                                   "Top_ButtonGroup/Button_WeeklyTasks", "Top_ButtonGroup/Button_Option",
                                   "Bottom_ButtonGroup/Button_Skin", "Bottom_ButtonGroup/Button_Collect",
                                   "Bottom_ButtonGroup/Button_Rank", "Bottom_ButtonGroup/Button_Favorites"}) {
            run.Press(button);
            run.Do("wait 1");
        }
        engine::sdl::Font font(engine::sdl::FontSettings::FromEnvironment());
        for (const std::string& found : Overflowing(font, run.Menu())) ADD_FAILURE() << locale << ": " << found;
    }
}

TEST(TextFit, EveryPlayScreenTextFitsItsRectangle) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core or fonts-wqy-microhei missing";
    for (const char* locale : kLocales) {
        LocaleChoice choice(locale);
        BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/5.json", 5);
        // The options and background windows, and the messages of the destroy-plane and clear items.
        run.Do("wait 1\npress Top_ButtonGroup/Button_Option\nwait 1\npress Win_Option/Window/Button_SetBG\nwait 1");
        run.Do("press Win_SetBG/Window/Button_Close\npress Win_Option/Window/Button_Close\nwait 1");
        run.Do("press Bottom_ButtonGroup/Item_ClearOutPoint\nwait 1\npress Bottom_ButtonGroup/Item_DestroyPlane\nwait 1");
        engine::sdl::Font font(engine::sdl::FontSettings::FromEnvironment());
        for (const std::string& found : Overflowing(font, *run.World().Find("Canvas"))) ADD_FAILURE() << locale << ": " << found;
    }
}
