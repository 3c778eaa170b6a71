// Every text of the menu and of the play screen fits the rectangle it is set in, in
// both languages: a line wider than its box or lines taller than it run over what
// lies around them. Nor does a paragraph broken into lines leave its last word alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/bridge/desktop/AdvertStandIn.h"
#include "engine/io/Localization.h"
#include "engine/io/Resources.h"
#include "engine/sdl/Font.h"
#include "engine/ui/UI.h"
#include "engine/ui/Utf8.h"
#include "menu/MenuHarness.h"
#include "playui/GameUI.h"
#include "state/GetCurrTime.h"
#include "support/ShippedLocale.h"

namespace {
using engine::SceneObject;

constexpr const char* kLocales[] = {"English (en)", "Chinese (Simplified) (zh)"};

bool FontsInstalled() {
    const engine::sdl::FontSettings s = engine::sdl::FontSettings::FromEnvironment();
    return std::filesystem::exists(s.latinPath) && std::filesystem::exists(s.cjkPath);
}

engine::sdl::TextAlign AlignOf(engine::UIText::Align a) {
    if (a == engine::UIText::Align::Left) return engine::sdl::TextAlign::Left;
    if (a == engine::UIText::Align::Right) return engine::sdl::TextAlign::Right;
    return engine::sdl::TextAlign::Center;
}

// Glyphs on the last line of a laid-out block.
int GlyphsOnLastLine(const engine::sdl::TextBlock& block) {
    const float lineHeight = block.height / float(block.lines);
    return int(std::count_if(block.quads.begin(), block.quads.end(), [&](const engine::sdl::GlyphQuad& q) {
        return int((q.y0 + q.y1) / 2 / lineHeight) >= block.lines - 1;
    }));
}

// A paragraph broken into lines by its box whose last line holds its last word
// alone, or in a script without spaces no more than two characters.
bool EndsWithALoneWord(engine::sdl::Font& font, const std::string& paragraph, float size, float width,
                       engine::sdl::TextAlign align) {
    const auto block = font.Layout(paragraph, size, width, align);
    if (block.lines <= 1) return false;
    const std::vector<char32_t> letters = engine::utf8::Decode(paragraph);
    const auto lastSpace = std::find(letters.rbegin(), letters.rend(), U' ');
    // Chinese breaks between any two characters, whatever spaces came before.
    const bool spaceless = std::any_of(letters.rbegin(), lastSpace, [](char32_t c) { return c >= 0x2E80; });
    return GlyphsOnLastLine(block) <= (spaceless ? 2 : int(lastSpace - letters.rbegin()));
}

// The first paragraph of the text that ends so; empty when none does.
std::string ParagraphWithALoneWord(engine::sdl::Font& font, const std::string& text, float size, float width,
                                   engine::sdl::TextAlign align) {
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);)
        if (EndsWithALoneWord(font, paragraph, size, width, align)) return paragraph;
    return "";
}

// The texts below `root`, shown or hidden, that run out of their rectangles or
// leave a word alone on their last line.
std::vector<std::string> BadlySet(engine::sdl::Font& font, const SceneObject& root) {
    std::vector<std::string> found;
    for (const engine::UIText* text : root.GetComponentsInChildren<engine::UIText>(true)) {
        const auto* rt = text->Object().GetComponent<engine::RectTransform>();
        if (!rt || text->text.empty()) continue;
        const engine::Rect rect = rt->ScreenRect();
        const float size = text->fontSize * rt->ScreenScale().y;
        const auto block = font.Layout(text->text, size, rect.width, AlignOf(text->align));
        float left = 0, right = 0;
        for (const auto& q : block.quads) left = std::min(left, q.x0), right = std::max(right, q.x1);
        const std::string name = text->Object().Path() + " \"" + text->text + "\"";
        if (left < -1 || right > rect.width + 1 || block.height > rect.height + 1) found.push_back("runs over: " + name);
        if (const std::string p = ParagraphWithALoneWord(font, text->text, size, rect.width, AlignOf(text->align)); !p.empty())
            found.push_back("a word alone on the last line of \"" + p + "\": " + text->Object().Path());
    }
    return found;
}
}  // namespace

TEST(TextFit, EveryMenuTextFitsItsRectangle) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core or fonts-wqy-microhei missing";
    for (const char* locale : kLocales) {
        testsupport::ShippedLocale choice(locale);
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
        for (const std::string& found : BadlySet(font, run.Menu())) ADD_FAILURE() << locale << ": " << found;
    }
}

TEST(TextFit, EveryPlayScreenTextFitsItsRectangle) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core or fonts-wqy-microhei missing";
    for (const char* locale : kLocales) {
        testsupport::ShippedLocale choice(locale);
        BoardRun run(std::string(SCREW_TEST_DIR) + "/../data/levels/5.json", 5);
        // The options and background windows, and the messages of the destroy-plane and clear items.
        run.Do("wait 1\npress Top_ButtonGroup/Button_Option\nwait 1\npress Win_Option/Window/Button_SetBG\nwait 1");
        run.Do("press Win_SetBG/Window/Button_Close\npress Win_Option/Window/Button_Close\nwait 1");
        run.Do("press Bottom_ButtonGroup/Item_ClearOutPoint\nwait 1\npress Bottom_ButtonGroup/Item_DestroyPlane\nwait 1");
        // The result windows, built as they open, with the texts they are built with.
        auto& ui = *run.World().FindComponent<playui::GameUI>();
        for (const char* window : {"Win_Success/Window", "Win_Lose/Window"}) ASSERT_NE(ui.Find(window), nullptr) << window;
        engine::sdl::Font font(engine::sdl::FontSettings::FromEnvironment());
        SceneObject& canvas = *run.World().Find("Canvas");
        for (const std::string& found : BadlySet(font, canvas)) ADD_FAILURE() << locale << ": " << found;
        // The lose window's two messages, as it chooses them when it opens.
        auto& loseText = *canvas.Require("GameUI/Win_Lose/Window/Mask/Text").GetComponent<engine::UIText>();
        for (const char* key : {"Lose_UnlockBox", "Lose_ClearPoint"}) {
            loseText.text = engine::Localization::Get("UILocalization", key);
            for (const std::string& found : BadlySet(font, loseText.Object())) ADD_FAILURE() << locale << ": " << found;
        }
        // A refused unlock's message, in the message window the clear item opened.
        auto& messageText = *canvas.Require("Win_Massage/Text").GetComponent<engine::UIText>();
        messageText.text = engine::Localization::Get("UILocalization", "Tip_BoxesEnough");
        for (const std::string& found : BadlySet(font, messageText.Object())) ADD_FAILURE() << locale << ": " << found;
        // The desktop's stand-in for an advert, rewarded and not, with its countdown at its longest.
        for (const bool rewarded : {true, false}) {
            engine::AdvertStandIn::Show(run.World(), {.receiver = "ADSdkUI", .seconds = 30, .rewarded = rewarded});
            run.Do("frames 1");
            SceneObject& advert = *run.World().Find(engine::AdvertStandIn::kObjectName);
            for (const std::string& found : BadlySet(font, advert)) ADD_FAILURE() << locale << ": " << found;
            run.Do("press AdvertStandIn/Screen/Button_Close");
        }
        // The network failure message, as the time request and the adverts open it.
        SceneObject& warning = game::OpenNetFailedWindow(run.World(), run.World().Find("Canvas"), -3);
        for (const std::string& found : BadlySet(font, warning)) ADD_FAILURE() << locale << ": " << found;
        // Past the last level the play screen shows only its end screen.
        game::GlobalManager::Instance().nowLevel = game::GlobalManager::Instance().maxLevel + 1;
        run.World().LoadSceneNow("GameScene");
        run.Do("wait 1");
        SceneObject& end = run.World().Find("Canvas")->Require("GameUI/EndUI");
        for (const std::string& found : BadlySet(font, end)) ADD_FAILURE() << locale << ": " << found;
    }
}

TEST(TextFit, EveryStartUpTextFitsItsRectangle) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core or fonts-wqy-microhei missing";
    for (const char* locale : kLocales) {
        testsupport::ShippedLocale choice(locale);
        TempFolder data;
        content::PlayOptions options;
        options.session.dataDir = data.path.string();
        options.session.scene = "StartScene";
        std::ostringstream out;
        content::ScriptedPlayer player(options, out);
        player.Execute("frames 1");
        engine::sdl::Font font(engine::sdl::FontSettings::FromEnvironment());
        for (const std::string& found : BadlySet(font, *player.World().Find("Canvas"))) ADD_FAILURE() << locale << ": " << found;
    }
}
