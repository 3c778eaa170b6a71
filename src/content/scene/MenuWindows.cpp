// The main menu's windows with logic of their own: sign-in, skins, collection,
// turntable and weekly tasks.
#include <cmath>

#include "content/art/ArtMetrics.h"
#include "content/scene/GameContent.h"
#include "content/scene/MenuBuild.h"
#include "engine/io/Localization.h"
#include "engine/scene/Animator.h"
#include "menu/MainUI.h"
#include "menu/SignInUI.h"
#include "menu/SkinUI.h"
#include "menu/TurntableUI.h"
#include "menu/WeeklyTaskUI.h"
#include "startup/SdkUI.h"
#include "state/GetCurrTime.h"
#include "state/GlobalManager.h"

namespace content::menuui {
using engine::SceneObject;
using engine::World;

namespace {
// The component lookup is dereferenced without a check, so the root must already carry MainUI
// before a window builder runs. The close callbacks capture this reference, so the component must
// also outlive the windows built here.
menu::MainUI& MainUIOf(SceneObject& root) { return *root.GetComponent<menu::MainUI>(); }

// The number becomes plain decimal text first; where it lands inside the caption is left to the
// localized string, so translations may order their words freely.
std::string WithNumber(std::string text, int number) {
    return engine::Localization::WithNumber(std::move(text), std::to_string(number));
}

// A text that sits left-aligned in its rectangle.
engine::UIText& LeftText(World& w, SceneObject* parent, std::string name, ui::Place place, std::string text,
                         float size, engine::Color colour = kInk) {
    auto& t = ui::Text(w, parent, std::move(name), place, std::move(text), size, colour);
    t.align = engine::UIText::Align::Left;
    return t;
}

// The progress line "Window/Rate/RateNum" over a scrolling list
// "Window/Scroll View/Viewport/Content" that fills the rest of the panel.
SceneObject& RatedList(World& w, SceneObject& panel, engine::Vec2 size, const std::string& label, int columns) {
    // The line keeps a fixed distance of 190 from the panel's top edge whatever its height: a
    // panel 1500 high puts it at y = 560, one 1560 high at y = 590.
    SceneObject& rate = ui::Node(w, &panel, "Rate", {.position = {0, size.y / 2 - 190}, .size = {600, 80}});
    ui::Text(w, &rate, "Label", {.position = {-70, 0}, .size = {400, 80}}, label, 44, kSoftInk);
    ui::Text(w, &rate, "RateNum", {.position = {180, 0}, .size = {200, 80}}, "", 48, kInk);
    // The height and the offset of -50 work together. For a panel 1500 high the view is 1180 high
    // and spans y from -640 to 540, which leaves 210 free above it for the title and the progress
    // line and 110 below it.
    SceneObject& view = ui::Node(w, &panel, "Scroll View", {.position = {0, -50}, .size = {900, size.y - 320}});
    SceneObject& viewport = ui::Node(w, &view, "Viewport", ui::kFill);
    SceneObject& content = ui::Node(w, &viewport, "Content", ui::kFill);
    auto& list = content.AddComponent<engine::UIScrollContent>();
    list.columns = columns;
    list.spacing = 22;
    list.padding = 10;
    return content;
}

// A marker image that does not take taps, hidden at first.
SceneObject& Marker(World& w, SceneObject* parent, std::string name, ui::Place place, std::string sprite,
                    engine::Color colour = {1, 1, 1, 1}) {
    auto& image = ui::Image(w, parent, std::move(name), place, std::move(sprite), colour);
    // The marker covers a tappable card or chest, so it must not catch the tap meant for the
    // button it belongs to.
    image.raycastTarget = false;
    // Children added to the marker later, such as a check or a lock, hang under this hidden
    // object, so one switch on the marker governs the whole group.
    image.Object().SetActive(false);
    return image.Object();
}

// ---- sign-in -------------------------------------------------------------------

struct DayCard {
    menu::PrizeState prize;
    int32_t count;
};
// The position in the table is the sign-in day, counted from zero here and from one on the cards.
// The length drives both the card loop and the test for the last day, but the card layout is fixed
// at a row of four and a row of three: an eighth entry would be centred at x = 450, on the very
// edge of the card area.
constexpr DayCard kDays[] = {{menu::PrizeState::AddOutPoint, 1},   {menu::PrizeState::DestroyPlane, 1},
                             {menu::PrizeState::ClearOutPoint, 1}, {menu::PrizeState::AddOutPoint, 2},
                             {menu::PrizeState::DestroyPlane, 2},  {menu::PrizeState::ClearOutPoint, 2},
                             {menu::PrizeState::DestroyPlane, 3}};
}  // namespace

// Components that hold the window's logic go on the outer object that TitledWindow returns, while
// the visible content goes into its "Window" child. The cards get their prize data here and call
// back into SignInUI when tapped; claiming goes through the single button at the bottom.
void BuildSignInWindow(World& w, SceneObject& root) {
    menu::MainUI& m = MainUIOf(root);
    SceneObject& win = TitledWindow(w, &root, "Win_SignIn", {980, 1320}, L("SignIn_Title"), [&m] { m.CloseSignInWin(); });
    auto& signIn = win.AddComponent<menu::SignInUI>();
    SceneObject& panel = win.Require("Window");
    // After the last card there is nothing to come back for.
    const bool allCollected = game::GlobalManager::Instance().nowSignInDay >= int32_t(std::size(kDays));
    // The text is chosen once, while the window is built. With seven cards, a nowSignInDay of 6
    // still gives the hint and 7 gives the finished text; nothing in this function updates it
    // afterwards.
    ui::Text(w, &panel, "Hint", {.position = {0, 470}, .size = {860, 90}},
             allCollected ? L("SignIn_Done") : L("SignIn_Hint"), 42, kSoftInk);
    SceneObject& cards = ui::Node(w, &panel, "Days", {.position = {0, 60}, .size = {900, 700}});
    for (int i = 0; i < int(std::size(kDays)); ++i) {
        const bool top = i < 4;
        // Each row is centred on zero with a pitch of 225. The top row gets x = -337.5, -112.5,
        // 112.5 and 337.5, the bottom row -225, 0 and 225, so cards 205 wide have gaps of 20.
        const float x = top ? 225.0f * (float(i) - 1.5f) : 225.0f * (float(i - 4) - 1.0f);
        const float y = top ? 180.0f : -150.0f;
        const std::string name = "Day-" + std::to_string(i + 1);
        auto& button = ui::Button(w, &cards, name, {.position = {x, y}, .size = {205, 290}}, "", nullptr, "Texture/UI/Panel");
        SceneObject& card = button.Object();
        // The listener is added after the button is made because it needs the card object, which
        // is the button's own object and does not exist until then. The same pattern is used for
        // the skin cards and the chests.
        button.AddListener([&signIn, &card] { signIn.ChoosePrize(card); });
        ui::Text(w, &card, "Day", {.position = {0, 105}, .size = {190, 60}}, WithNumber(L("SignIn_Day"), i + 1), 38, kSoftInk);
        ui::Image(w, &card, "PrizeImage", {.position = {0, 5}, .size = {140, 140}}, "").raycastTarget = false;
        ui::Text(w, &card, "PrizeNum", {.position = {0, -100}, .size = {190, 60}}, "", 46, kInk);
        // The pale veil is added after the day, picture and count so that it lies over them, and
        // its alpha of 0.55 lets them show through. The check mark is its child and appears with
        // it.
        SceneObject& got = Marker(w, &card, "IsGet", ui::kFill, "", {1, 1, 1, 0.55f});
        ui::Image(w, &got, "Check", {.size = {110, 110}}, "Texture/UI/Check").raycastTarget = false;
        Marker(w, &card, "IsChoose", {.size = {235, 320}}, "Texture/UI/Frame");
        auto& prize = card.AddComponent<menu::PrizeData>();
        // These fields are filled before InitPrize runs below, so that the card's first picture
        // and count come from its own table entry. The day is stored counting from one, matching
        // the card's name.
        prize.NowPrize = kDays[i].prize;
        prize.day = i + 1;
        prize.prizeNum = kDays[i].count;
        // Shown now as well as when the card first runs, so that the menu makes the
        // window's pictures, and composes it, while it waits.
        prize.InitPrize();
    }
    auto& get = ui::Button(w, &panel, "Button_Get", {.position = {0, -480}, .size = {520, 160}}, L("SignIn_Get"),
                           [&signIn] { signIn.GetPrize(); });
    // The claim button starts disabled, with a grey plate over its whole face. The plate hides the
    // button's own caption, which is why the same caption is written again on top of it.
    get.interactable = false;
    SceneObject& noGet = ui::Image(w, &get.Object(), "NoGet", ui::kFill, "Texture/UI/Button-Gray").Object();
    ui::Text(w, &noGet, "Text", ui::kFill, L("SignIn_Get"), 64, {0.95f, 0.95f, 0.97f, 1});
}

// ---- skins ---------------------------------------------------------------------

namespace {
// Indexed by skin number, so it needs an entry for every skin below kSkinCount. The first entry
// only keeps the indices aligned: skin 0 gets no lock and its level is not read.
constexpr int32_t kSkinLevels[] = {0, 10, 20, 40, 60, 80};

// Lays out three columns, each with a box above the screw of the same number. Boxes, badges and
// crosses start without a picture; only the screw heads have theirs fixed here.
void SkinPreview(World& w, SceneObject& card) {
    SceneObject& show = ui::Node(w, &card, "ShowObj", {.position = {0, 40}, .size = {380, 260}});
    SceneObject& boxes = ui::Node(w, &show, "Box", {.position = {0, 50}, .size = {380, 90}});
    SceneObject& screws = ui::Node(w, &show, "Screw", {.position = {0, -60}, .size = {380, 90}});
    // Counting starts at one because the number is also the child's name. The columns fall at x =
    // -122, 0 and 122, and the head table is read at k - 1.
    for (int k = 1; k <= 3; ++k) {
        const float x = 122.0f * float(k - 2);
        auto& box = ui::Image(w, &boxes, std::to_string(k), {.position = {x, 0}, .size = {116, 65}}, "");
        box.raycastTarget = false;
        // At this size the box's own badge shows its symbol a few pixels wide: an
        // enlarged copy lies over it, so the preview pairs each box with its screw.
        ui::Image(w, &boxes, "Badge-" + std::to_string(k), {.position = {x, -20}, .size = {54, 34}}, "").raycastTarget = false;
        static constexpr const char* kHeads[] = {"Blue", "Yellow", "Orange"};
        SceneObject& head = ui::Image(w, &screws, std::to_string(k), {.position = {x, 0}, .size = {84, 84}},
                                      std::string("Texture/Screw/") + kHeads[k - 1]).Object();
        head.GetComponent<engine::UIImage>()->raycastTarget = false;
        // The cross is a child of the head and fills it, so it follows the head's position and
        // size.
        ui::Image(w, &head, "Cross", ui::kFill, "").raycastTarget = false;
    }
}
}  // namespace

// Builds one card per skin into the scrolling list and then lets SkinUI set their state. The order
// matters at the end: every card must exist before the list is laid out and the previews are
// filled in.
void BuildSkinWindow(World& w, SceneObject& root) {
    menu::MainUI& m = MainUIOf(root);
    SceneObject& win = TitledWindow(w, &root, "Win_MySkin", {980, 1500}, L("Skin_Title"), [&m] { m.CloseSkinWin(); });
    auto& skins = win.AddComponent<menu::SkinUI>();
    SceneObject& panel = win.Require("Window");
    // The size has to be the one given to TitledWindow just above, because the list works out its
    // place from it rather than reading it off the panel.
    SceneObject& content = RatedList(w, panel, {980, 1500}, L("Skin_Rate"), 2);
    for (int i = 0; i < kSkinCount; ++i) {
        const std::string name = "Skin-" + std::to_string(i);
        // No position is given, as the list's Layout call below places the cards. Two cards of 420
        // and the spacing of 22 take 862 of the view's width of 900.
        auto& button = ui::Button(w, &content, name, {.size = {420, 360}}, "", nullptr, "Texture/UI/Panel");
        SceneObject& card = button.Object();
        button.AddListener([&skins, &card] { skins.ChooseSkin(card); });
        SkinPreview(w, card);
        // "IsGet" and "NoGet" occupy the same rectangle, so they are meant as alternatives: the
        // card starts with the first hidden and the second shown.
        SceneObject& inUse = Marker(w, &card, "IsGet", {.position = {0, -130}, .size = {300, 70}}, "Texture/UI/Button");
        ui::Text(w, &inUse, "Text", {.position = {0, 4}, .size = {280, 60}}, L("Skin_InUse"), 38, kWhite);
        SceneObject& use = ui::Text(w, &card, "NoGet", {.position = {0, -130}, .size = {300, 70}}, L("Skin_Use"), 40, kSoftInk).Object();
        use.SetActive(true);
        // Skin 0 stops here: it stays tappable and has no "Lock" child. Every later skin starts
        // disabled and covered, so code that looks for "Lock" must allow for a card without one.
        if (i == 0) continue;
        button.interactable = false;
        SceneObject& lock = ui::Image(w, &card, "Lock", ui::kFill, "", {0.18f, 0.16f, 0.26f, 0.72f}).Object();
        lock.GetComponent<engine::UIImage>()->raycastTarget = false;
        ui::Image(w, &lock, "Icon", {.position = {0, 40}, .size = {120, 120}}, "Texture/UI/Lock").raycastTarget = false;
        // The cover lets the preview show through; the unlock level sits on an opaque
        // label over the "NoGet" text, which a locked card keeps but must not show.
        SceneObject& label = ui::Image(w, &lock, "Label", {.position = {0, -130}, .size = {320, 76}}, "", {0.18f, 0.16f, 0.26f, 1}).Object();
        label.GetComponent<engine::UIImage>()->raycastTarget = false;
        // The level is read from the table by skin number, so skin 3 shows the unlock text with
        // 40.
        ui::Text(w, &label, "Text", ui::kFill, WithNumber(L("Skin_Unlock"), kSkinLevels[i]), 40, kWhite);
    }
    // The cards are placed and their previews' pictures named now rather than when
    // the window first runs, so that the menu makes those pictures, and composes the
    // window, while it waits.
    content.GetComponent<engine::UIScrollContent>()->Layout();
    skins.InitSkin();
}

// ---- collection ----------------------------------------------------------------

void BuildCollectWindow(World& w, SceneObject& root) {
    menu::MainUI& m = MainUIOf(root);
    SceneObject& win = TitledWindow(w, &root, "Win_Collect", {980, 1560}, L("Collect_Title"), [&m] { m.CloseCollectWin(); });
    SceneObject& panel = win.Require("Window");
    // The returned content object is not needed, because no entries are added here: the window
    // starts with an empty list of three columns and a blank "RateNum".
    RatedList(w, panel, {980, 1560}, L("Collect_Rate"), 3);
}

// Registers a factory under a path and builds nothing yet. The lambda captures nothing and works
// on the world handed to it, so it can run long after this function has returned, making a fresh
// entry each time.
void RegisterMenuTemplates(World& world) {
    world.RegisterTemplate("Prefab/Collect/Collect", [](World& w) -> SceneObject& {
        // The entry is made without a parent, so whoever creates it from the template has to put
        // it in its place. Its picture and "ID" text are blank until then filled in.
        SceneObject& entry = ui::Image(w, nullptr, "Collect", {.size = {280, 320}}, "Texture/UI/Panel").Object();
        ui::Image(w, &entry, "Image", {.position = {0, 25}, .size = {240, 240}}, "").raycastTarget = false;
        ui::Text(w, &entry, "ID", {.position = {0, -130}, .size = {260, 54}}, "", 38, kInk);
        // The dark cover lies over the picture and text and carries the lock icon as its child, so
        // the two show and hide together. A new entry starts uncovered.
        SceneObject& grey = Marker(w, &entry, "Gray", ui::kFill, "", {0.35f, 0.35f, 0.42f, 0.62f});
        ui::Image(w, &grey, "Lock", {.position = {0, 25}, .size = {90, 90}}, "Texture/UI/Lock").raycastTarget = false;
        return entry;
    });
}

// ---- turntable -----------------------------------------------------------------

namespace {
constexpr int kLamps = 16;
// The lamps take these four colours in turn. As 16 lamps divide evenly by four, the pattern closes
// around the ring with no two equal neighbours where it meets.
constexpr engine::Color kLampColours[] = {{1, 0.85f, 0.2f, 1}, {1, 1, 1, 1}, {1, 0.45f, 0.6f, 1}, {1, 1, 1, 1}};

void WheelSlots(World& w, SceneObject& circle) {
    // At rest slot k sits 45 k degrees clockwise from the pointer at the top.
    for (size_t k = 0; k < menu::TurntableUI::kSlots.size(); ++k) {
        const auto& slot = menu::TurntableUI::kSlots[k];
        // An eighth of a turn per slot, so the layout holds for eight slots. Sine gives x and
        // cosine gives y, which starts at the top and runs clockwise: slot 0 is at (0, 250), slot
        // 1 near (177, 177) and slot 2 at (250, 0).
        const float a = float(k) * 3.14159265f / 4;
        SceneObject& place = ui::Node(w, &circle, "Slot-" + std::to_string(k),
                                      {.position = {250 * std::sin(a), 250 * std::cos(a)}, .size = {170, 220}});
        // Each slot is turned by its own angle so that its upper side faces outward. When the
        // wheel brings a slot under the pointer, its prize stands upright.
        place.SetLocalEuler({0, 0, -45.0f * float(k)});
        // The slot's priceName is used directly as the picture's file name, so renaming a prize
        // also needs a picture of that name.
        ui::Image(w, &place, "Image", {.position = {0, 20}, .size = {140, 140}}, std::string("Texture/Prize/") + slot.priceName)
            .raycastTarget = false;
        ui::Text(w, &place, "Num", {.position = {0, -72}, .size = {150, 60}}, "x" + std::to_string(slot.priceNum), 44, kInk);
    }
}
}  // namespace

// Joins three parties: TurntableUI on the window, MainUI on the menu root, and SdkUI on the advert
// object, through which the spin button works.
void BuildTurntableWindow(World& w, SceneObject& root) {
    menu::MainUI& m = MainUIOf(root);
    SceneObject& win = TitledWindow(w, &root, "Win_Turntable", {960, 1480}, L("Turntable_Title"), [&m] { m.CloseTurntableWin(); });
    SceneObject& panel = win.Require("Window");
    // The wheel has no panel: it stands on a night screen of its own, with its glow
    // behind it. The screen is opaque, as nothing of the menu under it (the start
    // button just over the spin button) may read as part of the wheel.
    auto& look = *panel.GetComponent<engine::UIImage>();
    look.sprite = "";
    look.color = {0, 0, 0, 0};
    win.GetComponent<engine::UIImage>()->color = {0.05f, 0.03f, 0.12f, 1};
    // The glow is a child of the window and not of the panel, because a child of the panel could
    // not lie behind the panel's siblings. Moving it to index 0 puts it before the panel in
    // drawing order. At 1080 across it reaches 150 past the wheel on each side.
    SceneObject& light = Marker(w, &win, "LightBackFX", {.position = {0, 80}, .size = {1080, 1080}}, "Texture/UI/Turntable/Light");
    light.SetSiblingIndex(0);

    // Only the prize slots are children of the circle. The lamps and the pointer are its siblings,
    // so turning the circle moves the prizes past them while they stay still.
    SceneObject& circle = ui::Image(w, &panel, "Circle", {.position = {0, 80}, .size = {780, 780}}, "Texture/UI/Turntable/Wheel").Object();
    circle.GetComponent<engine::UIImage>()->raycastTarget = false;
    WheelSlots(w, circle);
    SceneObject& balls = ui::Node(w, &panel, "BallGroup", {.position = {0, 80}, .size = {780, 780}});
    for (int i = 0; i < kLamps; ++i) {
        // The lamps stand 22.5 degrees apart, clockwise from the top; lamp 4 is at (358, 0). With
        // a half width of 20 they reach 378, inside the wheel's half width of 390.
        const float a = float(i) * 2 * 3.14159265f / float(kLamps);
        ui::Image(w, &balls, "Ball-" + std::to_string(i), {.position = {358 * std::sin(a), 358 * std::cos(a)}, .size = {40, 40}},
                  "Texture/UI/Turntable/Lamp", kLampColours[size_t(i) % 4])
            .raycastTarget = false;
    }
    // The height of 470 is the wheel's centre at 80 plus its half height of 390, which sets the
    // pointer across the wheel's top edge.
    ui::Image(w, &panel, "Pointer", {.position = {0, 470}, .size = {96, 128}}, "Texture/UI/Turntable/Pointer").raycastTarget = false;

    SceneObject& times = ui::Image(w, &panel, "Times", {.position = {0, -410}, .size = {520, 90}}, "Texture/UI/Panel").Object();
    LeftText(w, &times, "Label", {.position = {-60, 0}, .size = {360, 80}}, L("Turntable_Times"), 40);
    auto& count = ui::Text(w, &panel, "TimeText", {.position = {170, -410}, .size = {140, 80}}, "0/2", 48, kInk);
    count.raycastTarget = false;
    auto& turntable = win.AddComponent<menu::TurntableUI>();
    turntable.mainUIObj = root.Ref();
    win.AddComponent<game::GetCurrTime>();
    // The spin is paid by a rewarded advert, whose settlement spins the wheel.
    auto& sdk = *w.Find(kAdvertObject)->GetComponent<startup::SdkUI>();
    // The link runs both ways: the button below calls SdkUI, and SdkUI needs this window to reach
    // the wheel. The advert object with its SdkUI must therefore be in the world before this
    // builder runs.
    sdk.turntableUI = win.Ref();
    auto& spin = ui::Button(w, &panel, "Button_ShareGetTime", {.position = {0, -570}, .size = {560, 170}},
                            L("Turntable_Spin"), [&sdk] { sdk.Btn_Turntable(); });
    ui::Image(w, &spin.Object(), "Video", {.position = {-200, 4}, .size = {80, 80}}, "Texture/UI/Video").raycastTarget = false;
    // The close button sits on the dimmed screen at the top-right.
    panel.Require("Button_Close").GetComponent<engine::RectTransform>()->anchoredPosition = {400, 620};
}

// ---- weekly tasks --------------------------------------------------------------

namespace {
// Read in parallel with the icon table by row index, so both must keep the same order and hold six
// entries, the count the row loop uses.
constexpr const char* kTaskKeys[] = {"Task_Rivive", "Task_AddPoint", "Task_DestroyPlane",
                                     "Task_ClearPoint", "Task_LogIn", "Task_PassLevel"};
constexpr const char* kTaskIcons[] = {"Texture/UI/Menu/Favorites", "Texture/Prize/AddOutPoint",
                                      "Texture/Prize/DestroyPlane", "Texture/Prize/ClearOutPoint",
                                      "Texture/UI/Menu/SignIn", "Texture/UI/Menu/Collect"};
// The bar runs from 0 to 100 points over 760 reference pixels, in segments of 30, 30 and 40.
constexpr float kBarLeft = -380, kBarWidth = 760;
// Turns points into an x position on the bar: 0 gives -380, 30 gives -152, 60 gives 76 and 100
// gives 380. Segments, stars and chests all use it, which keeps them in line.
float BarX(float points) { return kBarLeft + kBarWidth * points / 100; }

// The closed chest is a button and the open one a plain picture in the same place, with only the
// closed one shown at first. Two animators scale different objects, the pulse the closed chest and
// the award the whole node, so they combine instead of overwriting each other's scale.
void Chest(World& w, SceneObject& window, menu::WeeklyTaskUI& tasks, int index, float points) {
    SceneObject& chest = ui::Node(w, &window, "Award-" + std::to_string(index), {.position = {BarX(points) - 20, 420}, .size = {170, 160}});
    Marker(w, &chest, "ReadyLight", {.size = {280, 280}}, "Texture/UI/Glow");
    auto& close = ui::Button(w, &chest, "Close", ui::kFill, "", nullptr, "Texture/UI/Chest");
    SceneObject& closed = close.Object();
    // ClickAward receives the "Close" child, not the "Award" node above it, so it has to go
    // through the parent to learn which chest was tapped.
    close.AddListener([&tasks, &closed] { tasks.ClickAward(closed); });
    close.interactable = false;
    Marker(w, &closed, "LightFX", {.size = {200, 200}}, "Texture/UI/Glow", {1, 1, 1, 0.6f});
    auto& pulse = closed.AddComponent<engine::Animator>();
    pulse.AddState({.name = "Pulse", .length = 0.8f, .pose = [](SceneObject& o, float s) {
                        // One full sine wave over the state's length: the scale is 1.06 at 0.2,
                        // 0.94 at 0.6 and back to 1 at 0.8, so the loop has no jump. The divisor
                        // must match the length above.
                        const float k = 1 + 0.06f * std::sin(s / 0.8f * 2 * 3.14159265f);
                        o.SetLocalScale({k, k, 1});
                    }, .loop = true});
    SceneObject& open = ui::Image(w, &chest, "Open", ui::kFill, "Texture/UI/Chest-Open").Object();
    open.GetComponent<engine::UIImage>()->raycastTarget = false;
    open.SetActive(false);
    auto& award = chest.AddComponent<engine::Animator>();
    award.AddState({.name = "TaskAwardAni", .length = 0.5f, .pose = [](SceneObject& o, float s) {
                        // Half a sine wave, growing to 1.25 at 0.25 and returning to 1 at 0.5. The
                        // clamp holds the end value if the time runs past the length; otherwise
                        // the sine would turn negative and shrink the chest.
                        const float k = 1 + 0.25f * std::sin(std::clamp(s / 0.5f, 0.0f, 1.0f) * 3.14159265f);
                        o.SetLocalScale({k, k, 1});
                    }});
}

void TaskRow(World& w, SceneObject& rows, int i) {
    // Rows are 160 apart and 144 high, leaving gaps of 16. Row 0 is at y = 400 and row 5 at -400,
    // so the six fill the content area of 960 with 8 to spare at each end.
    SceneObject& row = ui::Image(w, &rows, "Task-" + std::to_string(i), {.position = {0, 400 - 160.0f * float(i)}, .size = {860, 144}},
                                 "Texture/UI/Panel").Object();
    row.GetComponent<engine::UIImage>()->raycastTarget = false;
    ui::Image(w, &row, "Icon", {.position = {-355, 0}, .size = {100, 100}}, kTaskIcons[i]).raycastTarget = false;
    LeftText(w, &row, "Text", {.position = {40, 30}, .size = {660, 64}}, L(kTaskKeys[i]), 38);
    SceneObject& progress = ui::Node(w, &row, "Progress", {.position = {60, -30}, .size = {700, 50}});
    Bar(w, &progress, "Slider", {.position = {-90, 0}, .size = {420, 32}}, {0.3f, 0.78f, 0.36f, 1});
    ui::Text(w, &progress, "Num", {.position = {220, 0}, .size = {160, 50}}, "0/0", 38, kInk);
}
}  // namespace

void BuildWeeklyTasksWindow(World& w, SceneObject& root) {
    menu::MainUI& m = MainUIOf(root);
    SceneObject& win =
        TitledWindow(w, &root, "Win_WeeklyTasks", {980, 1640}, L("Weekly_Title"), [&m] { m.CloseWeeklyTasksWin(); });
    auto& tasks = win.AddComponent<menu::WeeklyTaskUI>();
    tasks.mainUIObj = root.Ref();
    SceneObject& panel = win.Require("Window");

    SceneObject& deadline = ui::Node(w, &panel, "DeadLine", {.position = {0, 640}, .size = {800, 70}});
    ui::Text(w, &deadline, "Label", {.position = {-130, 0}, .size = {420, 70}}, L("Weekly_Reset"), 40, kSoftInk);
    ui::Text(w, &deadline, "DaysText", {.position = {200, 0}, .size = {300, 70}}, "", 42, kInk);

    SceneObject& bar = ui::Node(w, &panel, "Progress", {.position = {0, 290}, .size = {kBarWidth, 40}});
    const float segments[][2] = {{0, 30}, {30, 60}, {60, 100}};
    for (int i = 0; i < 3; ++i) {
        // A segment is centred between its ends and made 8 narrower, leaving 4 free at each side.
        // The second runs from -152 to 76, so its centre is -38 and its width 220.
        const float from = BarX(segments[i][0]), to = BarX(segments[i][1]);
        Bar(w, &bar, "Progress-" + std::to_string(i + 1), {.position = {(from + to) / 2, 0}, .size = {to - from - 8, 36}},
            {1, 0.7f, 0.15f, 1});
    }
    SceneObject& points = ui::Node(w, &panel, "ProgressPoint", {.position = {0, 290}, .size = {kBarWidth, 40}});
    // These are the segment boundaries again and must change together with the table above.
    const float marks[] = {0, 30, 60, 100};
    for (int i = 0; i < 4; ++i) {
        SceneObject& dot = ui::Node(w, &points, "Point-" + std::to_string(i), {.position = {BarX(marks[i]), 0}, .size = {70, 70}});
        ui::Image(w, &dot, "Star", ui::kFill, "Texture/UI/Star").raycastTarget = false;
        ui::Text(w, &dot, "Num", {.position = {0, -60}, .size = {100, 50}}, std::to_string(int(marks[i])), 34, kInk);
        dot.SetActive(false);
    }
    // The mark at 0 has a star but no chest, so the chests start at the second mark: "Award-1" at
    // 30 points, "Award-2" at 60 and "Award-3" at 100.
    for (int i = 0; i < 3; ++i) Chest(w, panel, tasks, i + 1, marks[i + 1]);

    SceneObject& rows = ui::Node(w, &panel, "Task-Content", {.position = {0, -300}, .size = {860, 960}});
    for (int i = 0; i < 6; ++i) TaskRow(w, rows, i);
}

}  // namespace content::menuui
