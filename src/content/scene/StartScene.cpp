// The start-up scene "StartScene": the privacy windows, the progress bar and the
// store log-in bridge.
#include "content/scene/GameContent.h"
#include "content/scene/Layout.h"
#include "content/scene/MenuBuild.h"
#include "content/scene/UiBuild.h"
#include "engine/io/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "startup/FirstUI.h"
#include "startup/SdkManager.h"
#include "startup/XiaoMiLogin.h"
#include "state/GetCurrTime.h"

namespace content {
using engine::SceneObject;
using engine::World;

namespace {
using engine::L;

constexpr engine::Color kInk{0.22f, 0.2f, 0.32f, 1};

// The camera looks from z -10 at a picture placed at z 5, so the background stays in front of the
// camera and behind whatever stands near z 0.
void CameraAndBackground(World& w) {
    SceneObject& camera = w.CreateObject("Main Camera");
    camera.SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = layout::kCameraHalfHeight;
    SceneObject& background = w.CreateObject("BackGround");
    background.SetPosition({0, 0, 5});
    auto& picture = background.AddComponent<engine::SpriteRenderer>();
    picture.sprite = "Texture/BackGround/0";
    // Twice the half height fills the view from top to bottom, and the width follows from a 9:16
    // portrait screen: a half height of 8 would give a picture 9 wide and 16 high. A change to the
    // camera's half height carries over to both sides.
    picture.size = {2 * layout::kCameraHalfHeight * 9 / 16, 2 * layout::kCameraHalfHeight};
    picture.sortingOrder = layout::kBackgroundOrder;
}

// The track is anchored to the middle of the bottom edge, so its centre stays 380 reference pixels
// above that edge on a screen of another height. The fill covers the whole track and shows
// progress through its fill amount alone, starting empty.
SceneObject& ProgressBar(World& w, SceneObject& parent) {
    auto& track = ui::Image(w, &parent, "Progress", {{0.5f, 0}, {0.5f, 0}, {0, 380}, {820, 56}}, "",
                            {0.85f, 0.84f, 0.9f, 1});
    track.raycastTarget = false;
    auto& fill = ui::Image(w, &track.Object(), "Fill", ui::kFill, "", {0.35f, 0.7f, 0.45f, 1});
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    // The slider only displays progress; with interaction off the player cannot drag it.
    track.Object().AddComponent<engine::UISlider>().interactable = false;
    return track.Object();
}

// Both windows are built hidden under the same parent, and their buttons act through the captured
// pointer. The FirstUI it points to must therefore live, at the same address, as long as the
// buttons can be pressed.
void PrivacyWindows(World& w, SceneObject& parent, startup::FirstUI* first) {
    // Short enough to leave the progress bar below it in sight.
    const engine::Vec2 agreementSize{940, 1060};
    SceneObject& agreement = ui::Window(w, &parent, "UserPrivite", agreementSize);
    // Contents go into the inner panel and not into the returned root, so that they belong to the
    // part that pops open.
    SceneObject& panel = agreement.Require("Window");
    menuui::TitleRibbon(w, panel, agreementSize, L("Privacy_Title"));
    ui::Text(w, &panel, "Text", {.position = {0, 130}, .size = {780, 500}}, L("Privacy_Summary"), 44, kInk);
    ui::Button(w, &panel, "Button_Contract", {.position = {0, -200}, .size = {620, 110}}, L("Privacy_ReadTerms"),
               [first] { first->OpenPriviteContract(); });
    ui::Button(w, &panel, "Button_Agree", {.position = {200, -420}, .size = {360, 130}}, L("Button_Agree"),
               [first] { first->AgreePrivite(); });
    ui::Button(w, &panel, "Button_Quit", {.position = {-200, -420}, .size = {360, 130}}, L("Button_Quit"),
               [first] { first->QuitGame(); });
    agreement.SetActive(false);

    const engine::Vec2 termsSize{980, 1640};
    SceneObject& contract = ui::Window(w, &parent, "PrivateContract", termsSize);
    SceneObject& terms = contract.Require("Window");
    menuui::TitleRibbon(w, terms, termsSize, L("Privacy_Title"));
    // The text block is 1160 high around y 40 and so reaches down to -540. The close button, 120
    // high around -690, has its top at -630, which leaves 90 between them; a taller text or
    // another panel size needs both places worked out again.
    auto& text = ui::Text(w, &terms, "Text", {.position = {0, 40}, .size = {860, 1160}}, L("Privacy_Terms"), 38, kInk);
    text.align = engine::UIText::Align::Left;
    ui::Button(w, &terms, "Button_Close", {.position = {0, -690}, .size = {360, 120}}, L("Button_Close"),
               [first] { first->ClosePriviteContract(); });
    contract.SetActive(false);
}

// The message text is left empty here, so it has to be filled in before the window is shown.
void MessageWindow(World& w, SceneObject& parent) {
    SceneObject& message = ui::Window(w, &parent, "Win_Massage", {860, 560});
    SceneObject& panel = message.Require("Window");
    ui::Text(w, &panel, "Text", {.position = {0, 60}, .size = {760, 300}}, "", 52, kInk);
    ui::Button(w, &panel, "Button_Close", {.position = {0, -170}, .size = {360, 120}}, L("Button_OK"),
               [&message] { message.SetActive(false); });
    message.SetActive(false);
}
}  // namespace

// The order matters: FirstUI is added before the windows because their buttons capture its
// address, and the log-in object is made last because it and the screen refer to each other.
void BuildStartScene(World& w) {
    CameraAndBackground(w);
    SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& screen = ui::Node(w, &canvas, "FirstUI", ui::kFill);
    auto& first = screen.AddComponent<startup::FirstUI>();
    screen.AddComponent<game::GetCurrTime>();
    ui::Text(w, &screen, "Title", {.position = {0, 420}, .size = {1000, 200}}, L("Start_Title"), 110, kInk);
    ProgressBar(w, screen);
    ui::Text(w, &screen, "Loading", {{0.5f, 0}, {0.5f, 0}, {0, 290}, {820, 80}}, L("Start_Loading"), 44, kInk);
    PrivacyWindows(w, screen, &first);
    MessageWindow(w, screen);

    // The advert plug-in is made and initialised here, once per process.
    w.CreateObject(kAdvertObject).AddComponent<startup::SdkManager>();
    SceneObject& login = w.CreateObject(kLoginObject);
    // The two references are set in both directions once both objects exist, so either side can
    // reach the other.
    login.AddComponent<startup::XiaoMiLogin>().firstUIOBJ = screen.Ref();
    first.XiaomiLoginOBJ = login.Ref();
}

}  // namespace content
