// The play screen through scripted play: what it shows from the record, the item,
// unlock and revive buttons, the switches, the tip marks, the interstitial after a
// restart and the end screen past the last level.
#include <gtest/gtest.h>

#include "board/GameCtrl.h"
#include "board/PlayHarness.h"
#include "engine/io/Haptics.h"
#include "engine/io/Localization.h"
#include "engine/io/Preferences.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "engine/ui/WindowOpenAnimation.h"
#include "playui/GameUI.h"
#include "startup/SdkUI.h"
#include "state/GlobalManager.h"

namespace {
// The record is one shared instance: what a test writes here is what the play scene reads, so
// values meant for the scene's start are set before Reload.
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }

// The play scene started again, as the next level or a restart would, after the record changed.
void Reload(BoardRun& run) {
    // The load happens at once, and the second of play after it lets the new scene start and
    // settle. Tests look up components after this call, because it replaces the scene's objects.
    run.World().LoadSceneNow("GameScene");
    run.Do("wait 1");
}

// An unknown name gives -1. A test that expects the count to rise by one then fails, as -1 stays
// -1 where 0 is expected.
int TaskCount(std::string_view name) {
    for (auto& task : Global().taskDatas)
        if (task.taskName == name) return task.taskNum;
    return -1;
}

// This counts lines, not occurrences. Tests rely on run.Log() handing over just the lines since
// its last call: a bare run.Log() before a step drops older lines, and a second count starts again
// from zero.
int LoggedCount(BoardRun& run, const std::string& text) {
    int n = 0;
    for (auto& line : run.Log()) n += line.find(text) != std::string::npos;
    return n;
}

// 18 free screws in six colours; two of the colours get boxes.
std::string SixColours(const TempFolder& folder) { return WriteLevel(folder, SideBySide(2, 3, 3), 6); }

// The name must match a whole entry of the state's window list, which also carries windows outside
// the play screen, such as Win_Massage and AdvertStandIn.
bool WindowOpen(const json& state, const std::string& name) {
    for (auto& w : state["windows"])
        if (w == name) return true;
    return false;
}

// With no message in the scene the result is an empty string, so a comparison with the expected
// sentence fails cleanly instead of following a null pointer.
std::string MessageText(BoardRun& run) {
    engine::SceneObject* message = run.World().Find("Canvas/Win_Massage/Text");
    return message ? message->GetComponent<engine::UIText>()->text : "";
}
}  // namespace

TEST(Hud, ShowsTheLevelTheStocksAndTheSwitchesOfTheRecord) {
    TempFolder folder;
    BoardRun run(SixColours(folder), 4);
    Global().addOutPointNum = 2;
    Global().destroyPlaneNum = 0;
    // A stock below zero must look just like an empty one: both badges are expected as null below,
    // while the stock of 2 reads "x2".
    Global().clearOutPointNum = -1;
    engine::Preferences::SetFloat("Music", 0.5f);
    engine::Preferences::SetInt("Shake", 0);
    Reload(run);
    const json hud = run.State()["hud"];
    EXPECT_EQ(hud["caption"], "Level 4");
    EXPECT_EQ(hud["badges"], (json{{"Item_AddOutPoint", "x2"}, {"Item_DestroyPlane", nullptr},
                                   {"Item_ClearOutPoint", nullptr}}));
    EXPECT_FALSE(hud["videoMarker"]) << "stock left: no advert needed";
    EXPECT_EQ(hud["switches"], (json{{"Music", "off"}, {"Sound", "on"}, {"Shake", "off"}}))
        << "music at 0.5 is not 'on': only exactly 1 is";
    EXPECT_EQ(hud["unlockButtons"], (json{2, 3}));
}

TEST(Hud, TheCaptionGetsTheLevelAtEveryCapitalN) {
    TempFolder folder;
    BoardRun run(SixColours(folder), 12);
    // The replacement table holds one entry whose text mixes capital and small letters, so it
    // shows which of them are treated as places for the number.
    const std::string strings = folder.File("strings.json");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadFile reads it.
    std::ofstream(strings) << R"json({"table": "UILocalization", "locales": {"en": "English (en)"},
        "entries": {"Game_Level": {"en": "N-N and n, N"}}})json";
    ASSERT_TRUE(engine::Localization::LoadFile(strings));
    engine::Localization::SetLocale("English (en)");
    Reload(run);
    const std::string caption = run.State()["hud"]["caption"];
    // The caption is already copied, so the project's own strings can go back in before the check,
    // and later tests in the same process read the real table again.
    engine::Localization::LoadFile(std::string(SCREW_TEST_DIR) + "/../data/strings/UILocalization.json");
    // Each of the three capitals becomes 12, including the two joined by a hyphen, while the small
    // n stays as it is.
    EXPECT_EQ(caption, "12-12 and n, 12");
}

// One item press from a given stock: what it spends, whether an advert paid, what it did.
struct ItemCase {
    const char* name;
    const char* button;
    // A pointer to the record's member lets one test body set and read whichever stock the case
    // names, through Global().*stock.
    int32_t game::GlobalManager::*stock;
    int32_t before;
    // This is the taskName of the weekly task that the use counts for, as TaskCount looks it up.
    const char* task;
};

class ItemPress : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemPress, SpendsOneFromStockOrPaysThroughAnAdvert) {
    const ItemCase& c = GetParam();
    TempFolder folder;
    BoardRun run(SixColours(folder));
    // The stock is set before the reload so that the badge and the advert marker start out from
    // this case's value.
    Global().*c.stock = c.before;
    Reload(run);
    // One screw has to sit in the holding slots, because clearing empty slots is refused and would
    // spend nothing.
    FillOutPoints(run, 1);
    const json before = run.State();
    const int taskBefore = TaskCount(c.task);
    // Lines logged during the set-up are dropped here, so the advert count below covers the one
    // press.
    run.Log();
    run.Do(std::string("press Bottom_ButtonGroup/") + c.button);
    const json after = run.State();

    // A stock of 2 drops to 1 and a stock of 1 to 0. From 0 it stays at 0, since the use was paid
    // for by the advert.
    EXPECT_EQ(Global().*c.stock, std::max(c.before - 1, 0)) << "an advert grants the effect, not stock";
    EXPECT_EQ(TaskCount(c.task), taskBefore + 1) << "the use counts for the weekly task either way";
    EXPECT_EQ(LoggedCount(run, "advert stand-in: CreateRewardAD"), c.before > 0 ? 0 : 1);
    // The badge shows what is left, and nothing at zero: from 2 it reads "x1", while from 1 or 0
    // it is null.
    EXPECT_EQ(after["hud"]["badges"][c.button], c.before > 1 ? json("x" + std::to_string(c.before - 1)) : json());
    const std::string item = c.button;
    if (item == "Item_AddOutPoint") {
        EXPECT_EQ(after["maxOutPointNum"], before["maxOutPointNum"].get<int>() + 1);
        // The marker goes by the stock after the use. Starting from 1, this press still needs no
        // advert, but the next one would, so the marker is already on.
        EXPECT_EQ(after["hud"]["videoMarker"], c.before <= 1);
    } else if (item == "Item_ClearOutPoint") {
        // The screw isn't lost: it leaves its slot and turns up as the one entry of the backup.
        EXPECT_EQ(after["outPoints"][0], nullptr);
        EXPECT_EQ(after["backup"], (json{before["outPoints"][0]}));
    } else {
        // The press only starts the choice of a plane and opens the hint. The stock is spent at
        // this point, before a plane is picked.
        EXPECT_TRUE(after["choosePlane"]);
        EXPECT_TRUE(WindowOpen(after, "Win_DestroyPlaneTip"));
    }
}

// The case with one left covers the turn from stock to advert: no advert for this use, yet the
// badge goes and the marker comes. The function at the end names each test after its case, which
// keeps test names readable and unique.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemPress,
    testing::Values(ItemCase{"AddFromStock", "Item_AddOutPoint", &game::GlobalManager::addOutPointNum, 2, "AddPoint"},
                    ItemCase{"AddLastOne", "Item_AddOutPoint", &game::GlobalManager::addOutPointNum, 1, "AddPoint"},
                    ItemCase{"AddByAdvert", "Item_AddOutPoint", &game::GlobalManager::addOutPointNum, 0, "AddPoint"},
                    ItemCase{"ClearFromStock", "Item_ClearOutPoint", &game::GlobalManager::clearOutPointNum, 2,
                             "ClearPoint"},
                    ItemCase{"ClearByAdvert", "Item_ClearOutPoint", &game::GlobalManager::clearOutPointNum, 0,
                             "ClearPoint"},
                    ItemCase{"DestroyFromStock", "Item_DestroyPlane", &game::GlobalManager::destroyPlaneNum, 2,
                             "DestroyPlane"},
                    ItemCase{"DestroyByAdvert", "Item_DestroyPlane", &game::GlobalManager::destroyPlaneNum, 0,
                             "DestroyPlane"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Hud, AddingAnOutPointAtTheMaximumSpendsNothingAndSaysSo) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    Global().addOutPointNum = 5;
    Reload(run);
    // Two uses take the stock from 5 to 3 and the holding slots from 5 to 7, the most there can
    // be.
    run.Do("press Bottom_ButtonGroup/Item_AddOutPoint\npress Bottom_ButtonGroup/Item_AddOutPoint");
    ASSERT_EQ(run.State()["maxOutPointNum"], 7);
    // The button turns grey but still takes presses: the next one has to bring up the message.
    EXPECT_EQ(run.World().Find("Canvas/GameUI/Bottom_ButtonGroup/Item_AddOutPoint")->GetComponent<engine::UIImage>()->sprite,
              "Texture/UI/AddOutPoint-Gray");

    run.Do("press Bottom_ButtonGroup/Item_AddOutPoint");
    EXPECT_EQ(Global().addOutPointNum, 3) << "nothing spent at the maximum";
    EXPECT_TRUE(WindowOpen(run.State(), "Win_Massage"));
    EXPECT_EQ(MessageText(run), engine::Localization::Get("UILocalization", "Tip_FullPoint"));
    // The message hangs directly under Canvas rather than under GameUI, so its path is written
    // from the canvas down.
    run.Do("press Canvas/Win_Massage/Window/Button_Close");
    EXPECT_FALSE(WindowOpen(run.State(), "Win_Massage")) << "the message closes itself";

    // With no stock left, no advert is asked for: it would pay for nothing.
    Global().addOutPointNum = 0;
    run.Do("press Bottom_ButtonGroup/Item_AddOutPoint");
    EXPECT_EQ(Global().addOutPointNum, 0);
    EXPECT_EQ(run.State()["maxOutPointNum"], 7);
    EXPECT_TRUE(WindowOpen(run.State(), "Win_Massage"));
    EXPECT_FALSE(WindowOpen(run.State(), "AdvertStandIn"));
    EXPECT_FALSE(run.Logged("CreateRewardAD"));
}

TEST(Hud, ClearingEmptyOutPointsSpendsNothingAndSaysSo) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    // A stock of one makes a wrong spend visible as 0. No screw has been tapped since the reload,
    // so the holding slots are empty.
    Global().clearOutPointNum = 1;
    Reload(run);
    run.Do("press Bottom_ButtonGroup/Item_ClearOutPoint");
    EXPECT_EQ(Global().clearOutPointNum, 1);
    EXPECT_EQ(MessageText(run), engine::Localization::Get("UILocalization", "Tip_NoScrew"));
    EXPECT_FALSE(run.Logged("CreateRewardAD")) << "no advert either";
}

TEST(Hud, DestroyPlanePressedTwiceSpendsOneAndOnePickEndsTheMode) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    Global().destroyPlaneNum = 2;
    Reload(run);
    run.Do("press Bottom_ButtonGroup/Item_DestroyPlane\npress Bottom_ButtonGroup/Item_DestroyPlane");
    EXPECT_EQ(Global().destroyPlaneNum, 1) << "the second press waits for the same pick";
    EXPECT_EQ(TaskCount("DestroyPlane"), 1);
    json state = run.State();
    ASSERT_TRUE(state["choosePlane"]);
    EXPECT_TRUE(WindowOpen(state, "Win_DestroyPlaneTip"));
    // The item's button is still among those that can be pressed while a plane is being chosen, so
    // the second press did reach it and was turned down there.
    EXPECT_EQ(state["hud"]["buttons"].count("Bottom_ButtonGroup/Item_DestroyPlane"), 1u);

    // This refers into the state held above, so the tap must be put together before that variable
    // is assigned again.
    const json& plane = state["planes"][0];
    // The one tap on the plane ends the choice. After 40 frames the plane is still in the list,
    // partly dissolved, so its state can be read.
    run.Do("tapat " + std::to_string(plane["x"].get<float>() + 1.1f) + " " +
           std::to_string(plane["y"].get<float>() - 0.35f) + "\nframes 40");
    state = run.State();
    EXPECT_FALSE(state["choosePlane"]);
    EXPECT_FALSE(WindowOpen(state, "Win_DestroyPlaneTip"));
    EXPECT_EQ(state["planes"][0]["layer"], 31);
    EXPECT_GT(state["planes"][0]["dissolve"].get<float>(), 0.25f) << "the dissolve is at work";
}

// A lost level revived with some of the unlock buttons already used.
struct ReviveCase {
    const char* name;
    // These are the box positions whose unlock buttons are pressed before the level is lost.
    std::vector<int> usedUnlocks;
    // This is the key of the sentence in the string table, not the sentence itself, so the check
    // holds for whatever the text says.
    const char* message;
    int limitBoxNum;
    json unlockButtonsAfter;
    // When true, the test demands empty slots after the revive. When false, it makes no claim
    // about them.
    bool clearsOutPoints;
};

class Revive : public testing::TestWithParam<ReviveCase> {};

// The revive takes the lowest position still locked. With both locked it opens 2, the limit goes
// from 2 to 3 and button 3 remains. With 2 already used it opens 3 and the limit reaches 4. With
// both used the limit stays at 4 and the slots are emptied instead.
TEST_P(Revive, OpensTheFirstLockedBoxPositionElseClearsTheOutPoints) {
    const ReviveCase& c = GetParam();
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    for (int position : c.usedUnlocks) run.Do("press Button_UnlockBox_" + std::to_string(position));
    // A level starts with five holding slots, so the fifth screw fills the last one and loses the
    // level.
    FillOutPoints(run, 5);
    json state = run.State();
    ASSERT_TRUE(state["lost"]);
    EXPECT_EQ(state["hud"]["loseText"], engine::Localization::Get("UILocalization", c.message))
        << "the lose window says what the revive will do";
    // The key is spelt this way in the record's task list and has to match it letter for letter.
    // The count is taken before the revive, so the check measures just that one use.
    const int revivesBefore = TaskCount("Rivive");

    run.Do("press Win_Lose/Window/Button_Revive\nsettle");
    state = run.State();
    EXPECT_FALSE(state["lost"]);
    EXPECT_EQ(TaskCount("Rivive"), revivesBefore + 1);
    EXPECT_EQ(state["limitBoxNum"], c.limitBoxNum);
    EXPECT_EQ(state["hud"]["unlockButtons"], c.unlockButtonsAfter);
    if (c.clearsOutPoints) {
        for (auto& p : state["outPoints"]) EXPECT_EQ(p, nullptr);
    }
}

// In this JSON library json{3} is a list with one number, but empty braces would give null, so the
// case with no buttons left is written as json::array().
INSTANTIATE_TEST_SUITE_P(
    UnlockButtons, Revive,
    testing::Values(ReviveCase{"BothShown", {}, "Lose_UnlockBox", 3, json{3}, false},
                    ReviveCase{"OnlyThreeShown", {2}, "Lose_UnlockBox", 4, json::array(), false},
                    ReviveCase{"OnlyTwoShown", {3}, "Lose_UnlockBox", 4, json::array(), false},
                    ReviveCase{"NoneShown", {2, 3}, "Lose_ClearPoint", 4, json::array(), true}),
    [](const auto& param) { return std::string(param.param.name); });

// An advert asked for while a screw still flew into the last free slot pays after
// that landing lost the level: what it frees decides whether the level goes on.
struct LateRewardCase {
    const char* name;
    // This is the reward that is still owed when the level is lost.
    startup::RewardState reward;
    // This tells whether the lose window must stay open after the reward has been paid.
    bool stillLost;
};

class LateReward : public testing::TestWithParam<LateRewardCase> {};

TEST_P(LateReward, FreeingASlotClosesTheLoseWindow) {
    const LateRewardCase& c = GetParam();
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    FillOutPoints(run, 5);
    ASSERT_TRUE(run.State()["lost"]);
    // The reward is put in place by hand and the paid event sent directly, with no button pressed
    // and no advert shown. That gives the order under test: first the loss, then the payment.
    run.World().FindComponent<startup::SdkUI>()->NowReward = c.reward;
    Global().SendGetAdRewardEvent();
    run.Do("settle");
    const json state = run.State();
    EXPECT_EQ(state["lost"], c.stillLost);
    int assigned = 0;
    for (auto& p : state["outPoints"]) assigned += !p.is_null();
    // The level goes on as soon as one slot is free. An added slot leaves 5 of 6 taken, so the
    // window closes, while a plane to destroy leaves 5 of 5 taken, so it stays.
    EXPECT_EQ(assigned == state["maxOutPointNum"].get<int>(), c.stillLost) << "open exactly while every slot is taken";
}

// Destroying a plane is the odd one out: it doesn't empty a holding slot by itself, so the loss
// stands.
INSTANTIATE_TEST_SUITE_P(
    Items, LateReward,
    testing::Values(LateRewardCase{"ClearOutPoint", startup::RewardState::ClearOutPoint, false},
                    LateRewardCase{"AddOutPoint", startup::RewardState::AddOutPoint, false},
                    LateRewardCase{"DestroyPlane", startup::RewardState::DestroyPlane, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Hud, AnUnlockButtonOpensExactlyItsBoxPosition) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    run.Log();
    run.Do("press Button_UnlockBox_3\nsettle");
    const json state = run.State();
    // The limit counts the open positions and isn't the highest one: with 0, 1 and 3 open it is 3,
    // although position 2 is still locked.
    EXPECT_EQ(state["limitBoxNum"], 3);
    EXPECT_EQ(state["hud"]["unlockButtons"], (json{2}));
    std::vector<int> positions;
    for (auto& b : state["boxes"]) positions.push_back(b["pos"]);
    // Positions 0 and 1 are open from the start. The new box must stand at 3, not at the first
    // locked position, which is what a revive would open.
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(run.Logged("advert stand-in: CreateRewardAD")) << "an advert paid for it";
}

// The boxes of a level start with room for all six of its screws.
TEST(Hud, AnUnlockThatWouldDealNoBoxAsksForNoAdvertAndSaysSo) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(1, 2, 3), 2));
    run.Do("wait 1");
    ASSERT_EQ(run.State()["boxes"].size(), 2u);
    run.Log();
    run.Do("press Button_UnlockBox_2\nsettle");
    const json state = run.State();
    EXPECT_FALSE(run.Logged("CreateRewardAD")) << "the position would stay empty: nothing to pay for";
    EXPECT_EQ(state["limitBoxNum"], 2);
    // The refused press uses nothing up: both buttons stay on offer.
    EXPECT_EQ(state["hud"]["unlockButtons"], (json{2, 3}));
    EXPECT_EQ(MessageText(run), engine::Localization::Get("UILocalization", "Tip_BoxesEnough"));
}

// Near a level's end the live boxes can hold every screw left; a loss then comes
// only from boxes that share a colour. The fixture takes the other screws out of
// play by hand so that the fifth screw in the holding slots loses the level there.
TEST(Hud, AReviveWhenNoBoxWouldComeClearsTheHoldingSlotsAndKeepsTheUnlock) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    // Opening position 2 gives three boxes and leaves position 3 locked. A revive would normally
    // open that one, as in the Revive case with button 2 used.
    run.Do("wait 1\npress Button_UnlockBox_2\nsettle");
    // Four of the five slots are filled, so one more screw without a matching box loses the level.
    FillOutPoints(run, 4);
    auto& ctrl = *run.World().FindComponent<board::GameCtrl>();
    const json state = run.State();
    std::vector<std::string> boxed;
    for (auto& b : state["boxes"]) boxed.push_back(b["color"]);
    ASSERT_EQ(boxed.size(), 3u);
    std::vector<engine::ObjRef> kept = ctrl.outScrewList;
    // A colour stands here once for each box that has it, so two boxes of one colour each get a
    // screw of their own.
    std::vector<std::string> unkept = boxed;  // box colours with no screw kept yet
    int last = -1;  // the screw the fifth fill taps: the first free one of a colour with no box
    for (auto& s : state["screws"]) {
        // Screws that are already in a slot or a box are passed over. The loop adds four from the
        // planes: one for each of the three boxes and the one to be tapped.
        if (s["where"] != "plane") continue;
        const std::string colour = s["color"];
        if (const auto box = std::find(unkept.begin(), unkept.end(), colour); box != unkept.end()) {
            // A screw's id in the state is its index in AllScrews.
            kept.push_back(ctrl.AllScrews()[s["id"].get<size_t>()]);
            unkept.erase(box);  // one of each box's colour keeps that box counted
        } else if (last < 0 && s["free"].get<bool>() && std::find(boxed.begin(), boxed.end(), colour) == boxed.end()) {
            // A colour without a box is needed, because a screw with a matching box would go there
            // and not into the last slot.
            last = s["id"];
            kept.push_back(ctrl.AllScrews()[size_t(last)]);
        }
    }
    // Both halves are needed: a box colour without a kept screw, or no free screw to tap, would
    // leave a different position from the one meant here.
    ASSERT_TRUE(unkept.empty() && last >= 0);
    // Replacing the list is what takes the other screws out of the count of those still to be
    // boxed. The check that follows confirms that the three boxes now suffice.
    ctrl.screwList = kept;
    ASSERT_FALSE(ctrl.ScrewsNeedAnotherBox()) << kept.size() << " screws for three boxes";
    run.Do("tap " + std::to_string(last) + "\nsettle");
    ASSERT_TRUE(run.State()["lost"]);
    // The same unlock buttons are left as in the Revive case that promises a new box. The text
    // differs because no further box is needed here.
    EXPECT_EQ(run.State()["hud"]["loseText"], engine::Localization::Get("UILocalization", "Lose_ClearPoint"))
        << "the lose window says what the revive will do";

    run.Do("press Win_Lose/Window/Button_Revive\nsettle");
    const json after = run.State();
    EXPECT_FALSE(after["lost"]);
    for (auto& p : after["outPoints"]) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(after["limitBoxNum"], 3) << "no position opened to stay empty";
    EXPECT_EQ(after["hud"]["unlockButtons"], (json{3}));
}

// Between the last screw's removal and the success window, 0.9 s later.
TEST(Hud, ItemsAndUnlocksPressedOnceTheLevelIsWonSpendNothing) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(1, 1, 3), 1));
    // With no stock a press that got through would ask for an advert, and with one plane item left
    // it would spend it, so either slip shows up below.
    Global().addOutPointNum = 0;
    Global().destroyPlaneNum = 1;
    Reload(run);
    run.Do("tap 0\ntap 1\ntap 2");
    // Going one frame at a time stops right at the win. A fixed wait could run on into the success
    // window and miss the gap being tested.
    for (int frame = 0; frame < 600 && !run.State()["won"]; ++frame) run.Do("frames 1");
    ASSERT_TRUE(run.State()["won"]);
    ASSERT_FALSE(WindowOpen(run.State(), "Win_Success"));
    const int taskBefore = TaskCount("AddPoint");
    run.Log();
    run.Do("press Bottom_ButtonGroup/Item_AddOutPoint\npress Bottom_ButtonGroup/Item_DestroyPlane\n"
           "press Bottom_ButtonGroup/Item_ClearOutPoint\npress Button_UnlockBox_2");
    const json state = run.State();
    ASSERT_FALSE(WindowOpen(state, "Win_Success")) << "still before the window";
    EXPECT_FALSE(run.Logged("CreateRewardAD"));
    EXPECT_EQ(Global().destroyPlaneNum, 1);
    EXPECT_EQ(TaskCount("AddPoint"), taskBefore);
    EXPECT_FALSE(state["choosePlane"]);
    // The slots are empty after the win, so without the level being over the clear item would have
    // opened its message about having no screws.
    EXPECT_FALSE(WindowOpen(state, "Win_Massage")) << "no message over the coming window either";
    run.Do("wait 1");
    EXPECT_TRUE(WindowOpen(run.State(), "Win_Success"));
}

TEST(Hud, SwitchesShowOneButtonAndChangeTheSetting) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1\npress Top_ButtonGroup/Button_Option");
    ASSERT_TRUE(WindowOpen(run.State(), "Win_Option"));
    // The counter runs on through the whole process, so the check compares with the count at this
    // point.
    const int pulses = engine::Haptics::Count();
    struct Step {
        const char* press;
        const char* row;
        const char* shown;
    };
    // The order matters, as each step starts from the setting the last one left. Button_On is the
    // button shown while a setting is on, so pressing it turns the setting off, and Button_Off
    // turns it on again.
    for (const Step& s : {Step{"Music/Button_On", "Music", "off"}, Step{"Music/Button_Off", "Music", "on"},
                          Step{"Sound/Button_On", "Sound", "off"}, Step{"Shake/Button_On", "Shake", "off"},
                          Step{"Shake/Button_Off", "Shake", "on"}}) {
        run.Do(std::string("press Win_Option/Window/") + s.press);
        EXPECT_EQ(run.State()["hud"]["switches"][s.row], s.shown) << s.press;
    }
    // Music went off and on again and ends at 1, sound was only turned off and ends at 0, and
    // vibration ends on.
    EXPECT_EQ(Global().GetMusicVolume(), 1.0f);
    EXPECT_EQ(Global().GetSoundVolume(), 0.0f);
    EXPECT_EQ(Global().GetShake(), 1);
    EXPECT_EQ(engine::Haptics::Count(), pulses + 1) << "turning vibration on gives one pulse";
    run.Do("press Win_Option/Window/Button_Close");
    EXPECT_FALSE(WindowOpen(run.State(), "Win_Option"));
}

TEST(Hud, TipMarksFollowTheTipEvent) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    run.Do("wait 1");
    EXPECT_EQ(run.State()["hud"]["tipMarks"], (json{{"option", true}, {"optionWindow", true}})) << "spins left today";
    // Using up the day's spins removes the reason for the marks. The change in the record alone
    // isn't announced, so the event is sent to have them worked out again.
    Global().turnTableTime = Global().maxTurnTableTime;
    Global().SendCheckGetTipEvent();
    EXPECT_EQ(run.State()["hud"]["tipMarks"], (json{{"option", false}, {"optionWindow", false}}));
}

// The mark tells of spins or chests waiting in the menu: it must not read as news
// about a button of the options window.
TEST(Hud, TheOptionWindowsTipMarkSaysWhereTheRewardsWaitAndCoversNoButton) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    // The second wait lets the opening animation finish, so the rectangles measured below are the
    // final ones.
    run.Do("wait 1\npress Top_ButtonGroup/Button_Option\nwait 1");
    const engine::SceneObject& mark = *run.World().FindComponent<playui::GameUI>()->Find("Win_Option/Window/TipMark");
    ASSERT_TRUE(mark.ActiveInHierarchy());
    std::string said;
    // The texts under the mark are joined, so a stray extra one would break the comparison as
    // surely as a wrong sentence.
    for (auto* text : mark.GetComponentsInChildren<engine::UIText>(false)) said += text->text;
    EXPECT_EQ(said, engine::Localization::Get("UILocalization", "Option_MenuTip"));
    const engine::Rect r = mark.GetComponent<engine::RectTransform>()->ScreenRect();
    const json buttons = run.State()["hud"]["buttons"];
    for (auto& [path, centre] : buttons.items()) {
        // The list also holds the buttons of the screen behind the window, which don't matter
        // here.
        if (!path.starts_with("Win_Option/")) continue;
        const engine::Rect b = run.World().Find("Canvas/GameUI/" + path)->GetComponent<engine::RectTransform>()->ScreenRect();
        // Two rectangles overlap when their spans cross on both axes. The comparisons are strict,
        // so edges that merely touch are allowed: spans 0 to 10 and 10 to 20 don't cross.
        EXPECT_FALSE(r.x < b.x + b.width && b.x < r.x + r.width && r.y < b.y + b.height && b.y < r.y + r.height)
            << "the tip mark lies on " << path;
    }
}

TEST(Hud, AnInterstitialFollowsARestartOnlyAndOneSecondLater) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(1, 1, 3), 1));
    // The only three screws are tapped to win the level, and the waits carry play on until the
    // success window is open.
    run.Do("wait 1\ntap 0\ntap 1\ntap 2\nsettle\nwait 2");
    ASSERT_TRUE(WindowOpen(run.State(), "Win_Success"));
    run.Log();
    run.Do("press Win_Success/Window/Button_Next\nwait 2");
    EXPECT_EQ(LoggedCount(run, "CreateInterstitialAD"), 0) << "none after a won level";

    // The waits bracket the delay: nothing after 0.9 s, and exactly one advert by 1.1 s.
    run.Do("press Top_ButtonGroup/Button_Restart\nwait 0.9");
    EXPECT_EQ(LoggedCount(run, "CreateInterstitialAD"), 0) << "not before a second has passed";
    run.Do("wait 0.2");
    EXPECT_EQ(LoggedCount(run, "CreateInterstitialAD"), 1);
    EXPECT_FALSE(Global().isRestart) << "cleared by the start that showed it";
    // Another start without a restart shows that the flag was used up. The log was read just
    // above, so only new lines count.
    Reload(run);
    run.Do("wait 1");
    EXPECT_EQ(LoggedCount(run, "CreateInterstitialAD"), 0) << "one restart, one advert";
}

TEST(Hud, PastTheLastLevelOnlyTheEndScreenShowsAndLeadsToTheMenu) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    // The record is left one past the last level, which is the state after winning that level.
    Global().nowLevel = Global().maxLevel + 1;
    Reload(run);
    json state = run.State();
    // The braces make a list with one name, so a second open window would fail the check.
    EXPECT_EQ(state["windows"], (json{"EndUI"}));
    EXPECT_EQ(state["hud"]["caption"], "") << "nothing else is set up";
    Global().SendCheckGetTipEvent();
    EXPECT_FALSE(run.State()["hud"]["tipMarks"]["option"]) << "the tip event is not followed";

    // The button asks for the other scene, and the frame that follows is enough for it to become
    // the active one.
    run.Do("press EndUI/Button_Back\nframes 1");
    EXPECT_EQ(run.World().ActiveScene(), "MainScene");
    run.Do("press Button_Start\nframes 1");
    EXPECT_EQ(run.World().ActiveScene(), "GameScene") << "the menu leads back to play";
}

TEST(Hud, HoldsEveryPartOfItsLayoutOnTheScreen) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    const engine::SceneObject& hud = *run.World().Find("Canvas/GameUI");
    // The windows' parts are looked for as a script presses them: a window not built yet is built.
    auto& ui = *run.World().FindComponent<playui::GameUI>();
    struct Part {
        const char* path;
        // True demands an animation on the part. False demands only that the part exists and says
        // nothing about one being there.
        bool animated;
    };
    const Part parts[] = {{"Top_ButtonGroup/LevelText", false},
                          {"Top_ButtonGroup/Button_Option/TipMark", false},
                          {"Progress", false},
                          {"Progress/Image", true},
                          {"Progress/Image/LightImage", false},
                          {"Bottom_ButtonGroup/Item_AddOutPoint/Video", false},
                          {"Bottom_ButtonGroup/Item_AddOutPoint/ItemNum/Text", false},
                          {"Bottom_ButtonGroup/Item_DestroyPlane/ItemNum/Text", false},
                          {"Bottom_ButtonGroup/Item_ClearOutPoint/ItemNum/Text", false},
                          {"Button_UnlockBox_2", false},
                          {"Button_UnlockBox_3", false},
                          {"Win_Success/Window", true},
                          {"Win_Lose/Window", true},
                          {"Win_Lose/Window/Title/Line", true},
                          {"Win_Lose/Window/Title/Circle", true},
                          {"Win_Lose/Window/Mask/Text", true},
                          {"Win_DestroyPlaneTip", true},
                          {"Win_Option/Window", true},
                          {"Win_Option/Window/TipMark", false},
                          {"Win_SetBG/Window", true}};
    for (const Part& part : parts) {
        const engine::SceneObject* o = ui.Find(part.path);
        ASSERT_NE(o, nullptr) << part.path;
        // Either kind of animation will do: a player of named states or the opening movement of a
        // window.
        const bool animated = o->GetComponent<engine::Animator>() || o->GetComponent<engine::WindowOpenAnimation>();
        if (part.animated) {
            EXPECT_TRUE(animated) << part.path << " carries an animation";
        }
    }
    for (const char* row : {"Music", "Sound", "Shake"})
        for (const char* button : {"Button_On", "Button_Off"})
            EXPECT_NE(ui.Find(std::string("Win_Option/Window/") + row + "/" + button), nullptr) << row << button;
    // This part needs more than some animation: its animator must know the state that is played
    // when the lose window opens.
    const auto* kid = ui.Find("Win_Lose/Window/Mask/KidAni")->GetComponent<engine::Animator>();
    ASSERT_NE(kid, nullptr);
    EXPECT_TRUE(kid->HasState("KidAni"));

    // Every button shown now lies on the portrait screen, and none covers another.
    const engine::Vec2 screen = run.World().ScreenSize();
    std::vector<std::pair<std::string, engine::Rect>> shown;
    const json state = run.State();  // kept: the loop walks into it
    for (auto& [path, centre] : state["hud"]["buttons"].items()) {
        const engine::Rect r = hud.Require(path).GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << path;
        // Each button is compared with those already collected and added afterwards, so a pair is
        // checked once and a button never against itself.
        for (auto& [other, o] : shown)
            EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height)
                << path << " overlaps " << other;
        shown.push_back({path, r});
    }
    // The unlock buttons stand over the box positions they open.
    auto* ctrl = run.World().FindComponent<board::GameCtrl>();
    for (int position : {2, 3}) {
        // The button belongs to the screen layout and the box position to the board, so the
        // button's place is converted to world coordinates before the two are compared.
        const engine::Vec3 button = engine::ui::WorldPoint(hud.Require("Button_UnlockBox_" + std::to_string(position)));
        const engine::Vec3 box = ctrl->boxPosGroup.Get()->Child(position)->Position();
        EXPECT_NEAR(button.x, box.x, 0.05f) << position;
        EXPECT_NEAR(button.y, box.y, 0.05f) << position;
    }
}

TEST(Hud, TheLoseWindowOpensWithItsAnimationsAndSettlesInPlace) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    FillOutPoints(run, 4);
    const json state = run.State();
    std::vector<std::string> boxed;
    for (auto& b : state["boxes"]) boxed.push_back(b["color"]);
    // A screw whose colour has no box must go to the holding slots. After the four already there,
    // it fills the last one.
    ASSERT_TRUE(run.TapFirstFree([&](const json& s) {
        return std::find(boxed.begin(), boxed.end(), s["color"].get<std::string>()) == boxed.end();
    }));
    // Single frames catch the loss as it happens, with a limit of 120 so that a level that isn't
    // lost ends the loop and fails the next check.
    for (int frame = 0; frame < 120 && !run.State()["lost"].get<bool>(); ++frame) run.Do("frames 1");
    ASSERT_TRUE(run.State()["lost"]);
    // Two frames are enough for the animations to have begun but not to have finished, so each
    // value must still be clearly below its final 1.
    run.Do("frames 2");
    const engine::SceneObject& lose = *run.World().Find("Canvas/GameUI/Win_Lose/Window");
    // The alpha is read anew at each call, so the same function serves for the fade and for its
    // end.
    auto textAlpha = [&] { return lose.Require("Mask/Text").GetComponent<engine::UIText>()->color.a; };
    EXPECT_LT(lose.Require("Title/Line").LocalScale().x, 0.9f) << "the rule grows";
    EXPECT_LT(lose.Require("Title/Circle").LocalScale().x, 0.9f) << "the dot pops";
    EXPECT_LT(textAlpha(), 0.9f) << "the message fades in";
    EXPECT_EQ(lose.Require("Mask/KidAni").GetComponent<engine::Animator>()->CurrentState(), "KidAni");
    // A second later the scales and the alpha must be exactly 1, or the window would rest in a
    // half-played pose.
    run.Do("wait 1");
    EXPECT_FLOAT_EQ(lose.Require("Title/Line").LocalScale().x, 1);
    EXPECT_FLOAT_EQ(lose.Require("Title/Circle").LocalScale().x, 1);
    EXPECT_FLOAT_EQ(textAlpha(), 1);
}

// The windows are built when first opened or looked into; until then the state line
// says what they would show, on a level and past the last one.
class UnbuiltWindows : public testing::TestWithParam<bool> {};

TEST_P(UnbuiltWindows, ShowTheSameStateAsBuiltOnes) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    engine::Preferences::SetFloat("Music", 0);  // a switch shown off
    // The parameter chooses between a normal level and the end screen, where the rest of the play
    // screen isn't set up.
    if (GetParam()) Global().nowLevel = Global().maxLevel + 1;
    Reload(run);
    auto& ui = *run.World().FindComponent<playui::GameUI>();
    const char* windows[] = {"Win_Option", "Win_SetBG", "Win_Success", "Win_Lose"};
    for (const char* window : windows) {
        EXPECT_FALSE(ui.IsBuilt(window)) << window;
        // The root is looked up through the world because GameUI's own Find builds a window when
        // asked for one of its parts, which would spoil the check for missing children.
        const engine::SceneObject* root = run.World().Find(std::string("Canvas/GameUI/") + window);
        ASSERT_NE(root, nullptr) << window << ": its hidden root keeps its place";
        EXPECT_FALSE(root->ActiveSelf());
        EXPECT_EQ(root->ChildCount(), 0) << window;
    }
    // This has to be taken before the first lookup through ui.Find, which builds the windows.
    const json before = run.State();
    // Looking for a part inside each window is what builds it here, without opening it.
    for (const char* window : windows) ASSERT_NE(ui.Find(std::string(window) + "/Window"), nullptr) << window;
    for (const char* window : windows) EXPECT_TRUE(ui.IsBuilt(window)) << window;
    // The whole state is compared, so a window that alters a switch, a text or the list of open
    // windows merely by being built fails here.
    EXPECT_EQ(run.State(), before);
}

INSTANTIATE_TEST_SUITE_P(Hud, UnbuiltWindows, testing::Values(false, true),
                         [](const auto& param) { return param.param ? "PastTheLastLevel" : "OnALevel"; });

TEST(Hud, AWindowIsBuiltByItsButtonAndOpensWithItsAnimation) {
    TempFolder folder;
    BoardRun run(SixColours(folder));
    Global().bgID = 9;
    Reload(run);
    auto& ui = *run.World().FindComponent<playui::GameUI>();
    run.Do("press Top_ButtonGroup/Button_Option");
    ASSERT_TRUE(WindowOpen(run.State(), "Win_Option"));
    // The part is looked up through the world, so its presence shows that the button built the
    // window and not this lookup.
    const auto* opening = run.World().Find("Canvas/GameUI/Win_Option/Window")->GetComponent<engine::WindowOpenAnimation>();
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(opening->IsPlaying());
    EXPECT_FALSE(ui.IsBuilt("Win_SetBG")) << "only the window opened";
    run.Do("wait 1");
    EXPECT_FALSE(opening->IsPlaying());

    // The background window opens on top and leaves the options window open beneath it.
    run.Do("press Win_Option/Window/Button_SetBG\nwait 1");
    EXPECT_EQ(run.State()["windows"], (json{"Win_Option", "Win_SetBG"})) << "in the order the screen holds them";
    EXPECT_TRUE(ui.Find("Win_SetBG/Window/GradientBgGroup/9/IsChoose")->ActiveSelf()) << "the stored choice is marked";
    // The choice takes effect at once: the record and the picture behind the board both change
    // without a reload.
    run.Do("press Win_SetBG/Window/GradientBgGroup/10");
    EXPECT_EQ(Global().bgID, 10);
    EXPECT_EQ(run.World().Find("BackGround")->GetComponent<engine::SpriteRenderer>()->sprite, "Texture/BackGround/10");
}

TEST(Hud, TheSuccessWindowBuiltAtTheWinNamesTheLevelAfterTheOneWon) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(1, 1, 3), 1), 7);
    run.Do("wait 1\ntap 0\ntap 1\ntap 2\nsettle\nwait 2");
    ASSERT_TRUE(WindowOpen(run.State(), "Win_Success"));
    // The window is built after the record has advanced, so the next level is 8 as stored, not 8 +
    // 1, while the picture is still that of level 7, the one just won.
    ASSERT_EQ(Global().nowLevel, 8) << "the record has moved on";
    auto& ui = *run.World().FindComponent<playui::GameUI>();
    EXPECT_EQ(ui.Find("Win_Success/Window/NextLevel")->GetComponent<engine::UIText>()->text,
              engine::Localization::WithNumber(engine::Localization::Get("UILocalization", "Win_NextLevel"), "8"));
    EXPECT_EQ(ui.Find("Win_Success/Window/Picture")->GetComponent<engine::UIImage>()->sprite, "Texture/UI/Collect/7");
}

TEST(Hud, TheLastLevelsSuccessWindowOffersNoNextLevelAndLeadsToTheEndScreen) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, SideBySide(1, 1, 3), 1), 100);
    run.Do("wait 1\ntap 0\ntap 1\ntap 2\nsettle\nwait 2");
    ASSERT_TRUE(WindowOpen(run.State(), "Win_Success"));
    auto& ui = *run.World().FindComponent<playui::GameUI>();
    // There is no level after this one to name, so the line is hidden and the button reads as a
    // plain continue.
    EXPECT_FALSE(ui.Find("Win_Success/Window/NextLevel")->ActiveSelf());
    EXPECT_EQ(ui.Find("Win_Success/Window/Button_Next/Text")->GetComponent<engine::UIText>()->text,
              engine::Localization::Get("UILocalization", "Button_Continue"));
    // The button is the same as on other levels. It leads to the end screen because the record now
    // stands past the last level.
    run.Do("press Win_Success/Window/Button_Next\nwait 1");
    EXPECT_TRUE(WindowOpen(run.State(), "EndUI"));
}

TEST(Hud, AWindowLookedIntoBeforeTheFirstFrameShowsTheRecordOnceItStarts) {
    TempFolder folder;
    BoardRun run(SixColours(folder), 4);
    engine::Preferences::SetFloat("Music", 0);
    run.World().LoadSceneNow("GameScene");  // built, no frame yet
    auto& ui = *run.World().FindComponent<playui::GameUI>();
    // This lookup builds the window before the screen has started, so its text has to be filled in
    // later, when the record is read.
    ASSERT_NE(ui.Find("Win_Success/Window/NextLevel"), nullptr);
    run.Do("press Win_Option/Window/Music/Button_On");  // hidden: not pressed, one frame runs
    EXPECT_EQ(run.State()["hud"]["switches"], (json{{"Music", "off"}, {"Sound", "on"}, {"Shake", "on"}}));
    // Nothing has been won here, so the record still says 4 and the next level is 4 + 1 = 5.
    EXPECT_EQ(ui.Find("Win_Success/Window/NextLevel")->GetComponent<engine::UIText>()->text,
              engine::Localization::WithNumber(engine::Localization::Get("UILocalization", "Win_NextLevel"), "5"));
}
