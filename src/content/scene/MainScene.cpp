// The main menu "MainScene": the front screen with its button rows, the level card
// and the start button, and every menu window laid out for a portrait phone.
#include "content/scene/Backdrop.h"
#include "content/scene/GameContent.h"
#include "content/scene/MenuBuild.h"
#include "engine/io/Localization.h"
#include "engine/scene/Animator.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "menu/BackgroundInk.h"
#include "menu/MainUI.h"
#include "menu/RankUI.h"
#include "startup/SdkManager.h"
#include "startup/SdkUI.h"
#include "startup/XiaoMiLogin.h"
#include "state/GetCurrTime.h"
#include "state/GlobalManager.h"

namespace content {
using engine::SceneObject;
using engine::World;

namespace menuui {

// Hangs the title across the panel's top edge. For a panel 1060 high the ribbon's centre is at y =
// 522 and its top at 590, so it stands 60 above the edge at 530. Callers must pass the panel's
// real size or the ribbon will float or sink.
SceneObject& TitleRibbon(World& w, SceneObject& panel, engine::Vec2 panelSize, const std::string& title) {
    SceneObject& ribbon =
        ui::Image(w, &panel, "Title", {.position = {0, panelSize.y / 2 - 8}, .size = {600, 136}}, "Texture/UI/Button-Blue")
            .Object();
    ui::Text(w, &ribbon, "Text", {.position = {0, 6}, .size = {560, 110}}, title, 60, kWhite);
    return ribbon;
}

// Adds a window panel with ribbon and corner cross to a dimmer the caller already has. The cross
// is centred 30 in from the top and right edges; being 112 wide, it overhangs each by 26.
SceneObject& TitledPanel(World& w, SceneObject& dimmer, engine::Vec2 size, const std::string& title,
                         std::function<void()> onClose) {
    SceneObject& panel = ui::WindowPanel(w, dimmer, size);
    TitleRibbon(w, panel, size, title);
    ui::Button(w, &panel, "Button_Close", {.position = {size.x / 2 - 30, size.y / 2 - 30}, .size = {112, 112}}, "",
               std::move(onClose), "Texture/UI/Close");
    return panel;
}

// Makes a complete window, hidden until the menu opens it. The result is the dimmer, which is what
// gets shown and hidden; to add content, callers fetch its child "Window".
SceneObject& TitledWindow(World& w, SceneObject* parent, std::string name, engine::Vec2 size, const std::string& title,
                          std::function<void()> onClose) {
    SceneObject& dim = ui::Dimmer(w, parent, std::move(name));
    TitledPanel(w, dim, size, title, std::move(onClose));
    dim.SetActive(false);
    return dim;
}

// Makes a square picture button with its caption underneath. The caption is centred at -118 and 60
// high, so its top meets the button's lower edge at -88.
engine::UIButton& IconButton(World& w, SceneObject* parent, std::string name, engine::Vec2 at, const std::string& icon,
                             const std::string& caption, std::function<void()> onClick) {
    auto& button = ui::Button(w, parent, std::move(name), {.position = at, .size = {176, 176}}, "", std::move(onClick),
                              "Texture/UI/Menu/" + icon);
    ui::Text(w, &button.Object(), "Label", {.position = {0, -118}, .size = {250, 60}}, caption, 40, kInk)
        .Object()
        .AddComponent<menu::BackgroundInk>();
    return button;
}

// Makes a progress bar that shows a value and takes no input. It starts empty.
engine::UISlider& Bar(World& w, SceneObject* parent, std::string name, ui::Place place, engine::Color fill) {
    SceneObject& bar = ui::Node(w, parent, std::move(name), place);
    // The track is a child: a disabled element is drawn darker, and the bar takes no input.
    ui::Image(w, &bar, "Back", ui::kFill, "", {0.86f, 0.8f, 0.72f, 1}).raycastTarget = false;
    // Made after the track, so that it draws over it.
    auto& shown = ui::Image(w, &bar, "Fill", ui::kFill, "", fill);
    shown.raycastTarget = false;
    shown.fillAmount = 0;
    auto& slider = bar.AddComponent<engine::UISlider>();
    slider.interactable = false;
    return slider;
}

// Makes one on/off setting. Both buttons take the same spot and both start active, so one must be
// hidden for the row to show a state. The two handlers have the same type, so swapping them would
// compile: turnOff comes first and belongs to the button that shows "on".
SceneObject& SwitchRow(World& w, SceneObject& panel, const char* row, const std::string& label, float y,
                       std::function<void()> turnOff, std::function<void()> turnOn) {
    SceneObject& line = ui::Image(w, &panel, row, {.position = {0, y}, .size = {720, 130}}, "Texture/UI/Panel").Object();
    // The label runs from x = -330 to 110 and the buttons start at 130, so a long label does not
    // run under them.
    ui::Text(w, &line, "Label", {.position = {-110, 0}, .size = {440, 100}}, label, 52, kInk).align = engine::UIText::Align::Left;
    // The shown button is the state; pressing it turns the setting the other way.
    ui::Button(w, &line, "Button_On", {.position = {230, 0}, .size = {200, 96}}, "", std::move(turnOff), "Texture/UI/Toggle-On");
    ui::Button(w, &line, "Button_Off", {.position = {230, 0}, .size = {200, 96}}, "", std::move(turnOn), "Texture/UI/Toggle-Off");
    return line;
}

}  // namespace menuui

namespace {
using namespace menuui;

// Past the last level the record counts on (101 and up) but no such level exists: the
// caption over the end marker says every level is cleared.
std::string LevelCaption(int32_t level) {
    // The last level itself still gets its number.
    if (level > game::GlobalManager::Instance().maxLevel) return L("Menu_AllCleared");
    return engine::Localization::WithNumber(L("Game_Level"), std::to_string(level));
}

// Draws the game's title under a row of five screw heads.
void Logo(World& w, SceneObject& root) {
    SceneObject& logo = ui::Node(w, &root, "Logo", {.position = {0, 450}, .size = {900, 320}});
    const char* heads[] = {"Red", "Yellow", "Blue", "Green", "Pink"};
    for (int i = 0; i < 5; ++i) {
        // The heads stand at x = -300, -150, 0, 150 and 300; the second and fourth sit 22 higher,
        // which makes the row zigzag.
        const float x = 150.0f * (float(i) - 2), y = i % 2 ? 112.0f : 90.0f;
        SceneObject& head = ui::Image(w, &logo, std::string("Screw-") + heads[i], {.position = {x, y}, .size = {104, 104}},
                                      std::string("Texture/Screw/") + heads[i]).Object();
        ui::Image(w, &head, "Cross", ui::kFill, std::string("Texture/Screw/Cross/0/") + heads[i] + "-Cross");
    }
    // Made before the title so that it lies beneath it, 4 to the right and 8 lower.
    ui::Text(w, &logo, "Shadow", {.position = {4, -44}, .size = {1000, 170}}, L("Menu_Title"), 132, {0.1f, 0.2f, 0.45f, 0.35f});
    ui::Text(w, &logo, "Text", {.position = {0, -36}, .size = {1000, 170}}, L("Menu_Title"), 132, {0.16f, 0.36f, 0.8f, 1})
        .Object()
        .AddComponent<menu::BackgroundInk>()
        .onDark = {0.7f, 0.8f, 1, 1};
}

// Shows the current level's picture and caption, and prepares the two end markers that can cover
// the picture.
void LevelCard(World& w, SceneObject& root, menu::MainUI& mainUI) {
    auto& global = game::GlobalManager::Instance();
    // The picture number is clamped because pictures run from 1 to maxLevel, while the record can
    // go past the end. One level past maxLevel, the card holds the last picture but the caption
    // below still gets the unclamped number and says all is cleared. The clamp needs maxLevel to
    // be at least 1.
    const int32_t shown = std::clamp(global.nowLevel, 1, global.maxLevel);
    SceneObject& card = ui::Image(w, &root, "LevelCard", {.position = {0, -50}, .size = {620, 620}}, "Texture/UI/Window").Object();
    ui::Image(w, &card, "Picture", {.position = {0, -20}, .size = {430, 430}}, "Texture/UI/Collect/" + std::to_string(shown));
    SceneObject& ribbon =
        ui::Image(w, &card, "Ribbon", {.position = {0, 290}, .size = {480, 130}}, "Texture/UI/Button").Object();
    ui::Text(w, &ribbon, "LevelText", {.position = {0, 6}, .size = {440, 100}}, LevelCaption(global.nowLevel), 60, kWhite);

    // The end markers sit over the card and are shown by the menu for levels past the last.
    const struct {
        const char* name;
        const char* key;
        engine::Color colour;
    } ends[] = {{"End_1", "End_First", {1, 0.82f, 0.3f, 1}}, {"End_2", "End_Second", {0.75f, 0.55f, 1, 1}}};
    // Both markers share the picture's centre and reach 45 beyond it at the sides and 25 at top
    // and bottom.
    for (const auto& end : ends) {
        // It covers the level picture whole: no part of a level peeks out around it.
        SceneObject& marker = ui::Image(w, &card, end.name, {.position = {0, -20}, .size = {520, 480}}, "Texture/UI/Panel",
                                        end.colour).Object();
        ui::Image(w, &marker, "Star", {.position = {0, 120}, .size = {140, 140}}, "Texture/UI/Star");
        ui::Text(w, &marker, "Text", {.position = {0, -70}, .size = {480, 260}}, L(end.key), 46, kInk);
        marker.SetActive(false);
    }
    // Looked up by name, so these must match the table above. The markers are already hidden here,
    // and the lookup still finds them.
    mainUI.objEnd1 = card.Require("End_1").Ref();
    mainUI.objEnd2 = card.Require("End_2").Ref();
}

// Lays out the front screen's two rows of icon buttons, the start button and the hidden level
// field. The handlers hold MainUI by reference; it lives on the root that is also the parent of
// these buttons, so the buttons must not be moved to an object that outlives it.
void ButtonRows(World& w, SceneObject& root, menu::MainUI& m) {
    // Anchored along the whole top edge with its centre 170 below it, so the row keeps to the top
    // on screens of any height.
    SceneObject& top = ui::Node(w, &root, "Top_ButtonGroup", {{0, 1}, {1, 1}, {0, -170}, {0, 220}});
    // Columns are 260 apart and captions 250 wide, which leaves 10 between neighbouring captions.
    IconButton(w, &top, "Button_SignIn", {-390, 0}, "SignIn", L("Menu_SignIn"), [&m] { m.OpenSignInWin(); });
    IconButton(w, &top, "Button_TurnTable", {-130, 0}, "TurnTable", L("Menu_Turntable"), [&m] { m.OpenTurntableWin(); });
    IconButton(w, &top, "Button_WeeklyTasks", {130, 0}, "WeeklyTasks", L("Menu_WeeklyTasks"),
               [&m] { m.OpenWeeklyTasksWin(); });
    IconButton(w, &top, "Button_Option", {390, 0}, "Option", L("Menu_Option"), [&m] { m.OpenOptionWin(); });
    // Adds hidden reminder marks to two of the buttons made above, found by name; a renamed button
    // must be renamed here too.
    for (const char* button : {"Button_TurnTable", "Button_WeeklyTasks"}) {
        auto& mark = ui::Image(w, &top.Require(button), "TipMark", {.position = {62, 62}, .size = {64, 64}}, "Texture/UI/TipMark");
        // A press on the mark passes through to the button under it.
        mark.raycastTarget = false;
        mark.Object().SetActive(false);
    }

    // The same arrangement from the bottom edge, with the row's centre 230 above it.
    SceneObject& bottom = ui::Node(w, &root, "Bottom_ButtonGroup", {{0, 0}, {1, 0}, {0, 230}, {0, 220}});
    IconButton(w, &bottom, "Button_Skin", {-390, 0}, "Skin", L("Menu_Skin"), [&m] { m.OpenSkinWin(); });
    IconButton(w, &bottom, "Button_Collect", {-130, 0}, "Collect", L("Menu_Collect"), [&m] { m.OpenCollectWin(); });
    IconButton(w, &bottom, "Button_Rank", {130, 0}, "Rank", L("Menu_Rank"), [&m] { m.OpenRankWin(); });
    IconButton(w, &bottom, "Button_Favorites", {390, 0}, "Favorites", L("Menu_Favorites"), [&m] { m.OpenFavoritesWin(); });

    ui::Button(w, &root, "Button_Start", {.position = {0, -500}, .size = {640, 190}}, L("Menu_Play"), [&m] { m.StartGame(); });
    // A level-jump field for testers: it is kept out of sight, and with its text
    // empty the start button plays the current level.
    auto& jump = ui::Image(w, &root, "GoLevelText", {.position = {0, -640}, .size = {420, 90}}, "Texture/UI/Panel");
    ui::Text(w, &jump.Object(), "Text", ui::kFill, "", 44, kInk);
    auto& field = jump.Object().AddComponent<engine::UIInputField>();
    field.digitsOnly = true;
    // Six digits allow 999999 at most, which fits a 32-bit level number.
    field.characterLimit = 6;
    field.placeholder = L("Menu_GoLevel");
    jump.Object().SetActive(false);
}

// The three setting rows are 150 apart and 130 high, so 20 stays free between them. Each row gets
// its closing handler first and its opening one second, as SwitchRow expects.
void OptionWindow(World& w, SceneObject& root, menu::MainUI& m) {
    SceneObject& win = TitledWindow(w, &root, "Win_Option", {860, 1060}, L("Option_Title"), [&m] { m.CloseOptionWin(); });
    SceneObject& panel = win.Require("Window");
    SwitchRow(w, panel, "Music", L("Option_Music"), 280, [&m] { m.MusicClose(); }, [&m] { m.MusicOpen(); });
    SwitchRow(w, panel, "Sound", L("Option_Sound"), 130, [&m] { m.SoundClose(); }, [&m] { m.SoundOpen(); });
    SwitchRow(w, panel, "Shake", L("Option_Shake"), -20, [&m] { m.ShakeClose(); }, [&m] { m.ShakeOpen(); });
    ui::Button(w, &panel, "Button_Privacy", {.position = {0, -210}, .size = {560, 130}}, L("Option_Privacy"),
               [&m] { m.OpenPrivateWin(); }, "Texture/UI/Button-Blue");
    ui::Button(w, &panel, "Button_Quit", {.position = {0, -370}, .size = {560, 130}}, L("Option_Quit"),
               [&m] { m.QuitGame(); });
}

// Built by hand instead of through TitledWindow. It keeps the same tree, a dimmer holding
// "Window", but closes with a wide OK button at the bottom in place of the corner cross.
void PrivacyWindow(World& w, SceneObject& root, menu::MainUI& m) {
    // Shown without an opening animation.
    SceneObject& dim = ui::Image(w, &root, "PrivateContract", ui::kFill, "", {0, 0, 0, 0.6f}).Object();
    // Used for both the panel and its ribbon, so that the two stay aligned.
    const engine::Vec2 size{900, 1300};
    SceneObject& panel = ui::Image(w, &dim, "Window", {.size = size}, "Texture/UI/Window").Object();
    TitleRibbon(w, panel, size, L("Private_Title"));
    ui::Image(w, &panel, "Icon", {.position = {0, 440}, .size = {150, 150}}, "Texture/UI/Menu/Privacy");
    ui::Text(w, &panel, "Text", {.position = {0, 60}, .size = {760, 560}}, L("Private_Text"), 42, kInk);
    ui::Button(w, &panel, "Button_Link", {.position = {0, -350}, .size = {620, 120}}, L("Private_Link"),
               [&m] { m.GoPrivateURL(); }, "Texture/UI/Button-Blue");
    ui::Button(w, &panel, "Button_Close", {.position = {0, -510}, .size = {460, 130}}, L("Button_OK"),
               [&m] { m.ClosePrivateWin(); });
    dim.SetActive(false);
}

// The corner cross and the OK button do the same thing: both call the menu's close handler.
void FavoritesWindow(World& w, SceneObject& root, menu::MainUI& m) {
    SceneObject& win = TitledWindow(w, &root, "Win_Favorites", {860, 820}, L("Favorites_Title"), [&m] { m.CloseFavoritesWin(); });
    SceneObject& panel = win.Require("Window");
    // Made before the star so that it shines from behind it.
    ui::Image(w, &panel, "Glow", {.position = {0, 150}, .size = {300, 300}}, "Texture/UI/Glow").raycastTarget = false;
    ui::Image(w, &panel, "Star", {.position = {0, 150}, .size = {180, 180}}, "Texture/UI/Menu/Favorites");
    ui::Text(w, &panel, "Text", {.position = {0, -60}, .size = {720, 200}}, L("Favorites_Text"), 46, kInk);
    ui::Button(w, &panel, "Button_OK", {.position = {0, -270}, .size = {420, 130}}, L("Button_OK"),
               [&m] { m.CloseFavoritesWin(); });
}

// Builds the rank window and links it both ways: the window's component gets the body it works on,
// and the menu gets the window.
void RankWindow(World& w, SceneObject& root, menu::MainUI& m) {
    SceneObject& win = TitledWindow(w, &root, "Win_Rank", {900, 1200}, L("Rank_Title"), [&m] { m.CloseRankWin(); });
    SceneObject& panel = win.Require("Window");
    SceneObject& body = ui::Image(w, &panel, "RankBody", {.position = {0, -20}, .size = {760, 900}}, "Texture/UI/Panel").Object();
    ui::Image(w, &body, "Trophy", {.position = {0, 160}, .size = {220, 220}}, "Texture/UI/Menu/Rank");
    ui::Text(w, &body, "Text", {.position = {0, -120}, .size = {680, 300}}, L("Rank_Text"), 46, kSoftInk);
    // Sits on the window's root, the object that is shown and hidden, not on the panel inside it.
    auto& rank = win.AddComponent<menu::RankUI>();
    rank.rankBody = body.Ref();
    m.rankUI = win.Ref();
}

// Builds the prize message. The title is a child of the dimmer rather than of the panel, so it can
// slide in on its own while the panel plays its opening animation.
void PrizeMessage(World& w, SceneObject& root, menu::MainUI& m) {
    SceneObject& dim = ui::Image(w, &root, "PrizeMassage", ui::kFill, "", {0, 0, 0, 0.6f}).Object();
    SceneObject& panel = ui::Image(w, &dim, "Window", {.size = {760, 720}}, "Texture/UI/Window").Object();
    // Placed on the panel alone, so the dark background takes no part in the opening.
    panel.AddComponent<engine::WindowOpenAnimation>();
    ui::Image(w, &panel, "Glow", {.position = {0, 70}, .size = {420, 420}}, "Texture/UI/Glow").raycastTarget = false;
    ui::Image(w, &panel, "PriceImg", {.position = {0, 70}, .size = {250, 250}}, "Texture/Prize/AddOutPoint");
    ui::Text(w, &panel, "PriceNum", {.position = {0, -110}, .size = {400, 100}}, "x1", 76, kInk);
    ui::Button(w, &panel, "Button_OK", {.position = {0, -250}, .size = {420, 130}}, L("Prize_Take"),
               [&m] { m.CloseGetPriceWin(); });

    // The title waits off to the left until the first prize of the visit slides it in.
    SceneObject& title = ui::Image(w, &dim, "Title", {.position = {-1100, 450}, .size = {660, 160}}, "Texture/UI/Button").Object();
    ui::Text(w, &title, "Text", {.position = {0, 8}, .size = {600, 130}}, L("Prize_Title"), 68, kWhite);
    // Fully transparent at first, so nothing shows at the ribbon's left end until the shine plays.
    // Made after the text, so it sweeps over the letters.
    auto& glint = ui::Image(w, &title, "Shine", {.position = {-300, 0}, .size = {70, 150}}, "", {1, 1, 1, 0});
    glint.raycastTarget = false;
    auto& shine = title.AddComponent<engine::Animator>();
    // The pose function is stored and run later, so it keeps a reference it can test rather than a
    // plain one that would dangle once the glint is destroyed.
    engine::ObjRef glintRef = glint.Object().Ref();
    shine.AddState({.name = "Shine", .length = 0.6f, .pose = [glintRef](SceneObject&, float seconds) {
                        SceneObject* g = glintRef.Get();
                        if (!g) return;
                        // The divisor must match the state's length. Clamping keeps a late frame
                        // from carrying the glint past the end of its run.
                        const float t = std::clamp(seconds / 0.6f, 0.0f, 1.0f);
                        // Crosses the ribbon from -300 to 300; after 0.3 s it is in the middle.
                        g->GetComponent<engine::RectTransform>()->anchoredPosition.x = -300 + 600 * t;
                        // Half a sine wave fades the glint in and out: 0 at both ends, 0.55 in the
                        // middle.
                        g->GetComponent<engine::UIImage>()->color.a = 0.55f * std::sin(t * 3.14159265f);
                    }});
    dim.SetActive(false);
}

// Builds the whole menu. MainUI is made before the parts because their buttons call it and some
// parts store references in it. Later children draw over earlier ones, so the windows come after
// the front screen, and the prize message comes last to lie above the rest.
void BuildMainScene(World& w) {
    BuildBackdrop(w);
    // Carries the same name and components as in the play scene, so plug-in messages find a
    // receiver in either.
    SceneObject& advert = w.CreateObject(kAdvertObject);
    advert.AddComponent<startup::SdkManager>();
    advert.AddComponent<startup::SdkUI>();
    SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& root = ui::Node(w, &canvas, "MainUI", ui::kFill);
    auto& mainUI = root.AddComponent<menu::MainUI>();
    root.AddComponent<game::GetCurrTime>();
    // The closed windows' pictures, then the album's, are made while the menu waits,
    // one a frame: a window's first opening then makes none.
    auto& preload = root.AddComponent<engine::UIPreload>();
    preload.hiddenBelow = true;
    // Pictures are numbered from 1, and the last level's is included.
    for (int n = 1; n <= game::GlobalManager::Instance().maxLevel; ++n)
        preload.sprites.push_back("Texture/UI/Collect/" + std::to_string(n));

    Logo(w, root);
    LevelCard(w, root, mainUI);
    ButtonRows(w, root, mainUI);
    // The store log-in bridge: the menu asks it for the store's exit flow.
    SceneObject& store = w.CreateObject(kLoginObject);
    // The log-in plug-in finds its receiver by object name, so this component must stay on the
    // object with that name.
    store.AddComponent<startup::XiaoMiLogin>();
    mainUI.XiaomiLoginOBJ = store.Ref();

    OptionWindow(w, root, mainUI);
    PrivacyWindow(w, root, mainUI);
    BuildSignInWindow(w, root);
    BuildSkinWindow(w, root);
    BuildCollectWindow(w, root);
    RankWindow(w, root, mainUI);
    BuildTurntableWindow(w, root);
    BuildWeeklyTasksWindow(w, root);
    FavoritesWindow(w, root, mainUI);
    // Kept last so that a prize shows over the window it was won in.
    PrizeMessage(w, root, mainUI);
}
}  // namespace

// Registers the menu's templates along with the scene. The scene itself is built on loading, and
// so reads the level record as it stands then.
void RegisterMainScene(World& world) {
    menuui::RegisterMenuTemplates(world);
    world.RegisterScene("MainScene", BuildMainScene);
}

}  // namespace content
