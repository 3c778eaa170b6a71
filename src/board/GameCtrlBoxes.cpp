// The play controller's share that deals boxes and hands screws to them.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "board/BoxData.h"
#include "board/GameCtrl.h"
#include "board/OutPointData.h"
#include "board/PathData.h"
#include "board/ScrewData.h"
#include "engine/io/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "state/GlobalManager.h"

namespace board {
using engine::ObjRef;
using engine::SceneObject;

namespace {
ColorState ColorOf(const SceneObject& o) {
    if (auto* u = o.GetComponent<UnitData>()) return u->NowColor;
    return ColorState::Red;
}

// Reads the alpha of the sprite on the Screw child. A screw without that child or its renderer
// counts as not visible.
bool Visible(const SceneObject& screw) {
    auto* head = screw.Find("Screw");
    auto* sprite = head ? head->GetComponent<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->color.a != 0;
}

void SetBoxSprites(SceneObject& box, ColorState color) {
    const std::string c(ColorName(color));
    const std::string s = std::to_string(game::GlobalManager::Instance().skinID);
    auto set = [&](const char* path, std::string sprite) {
        box.Require(path).GetComponent<engine::SpriteRenderer>()->sprite = std::move(sprite);
    };
    set("Base", "Texture/Box/" + s + "/" + c);
    set("Base/Cover/1", "Texture/Box/0/" + c + "-Cover-1");
    set("Base/Cover/2", "Texture/Box/" + s + "/" + c + "-Cover-2");
    set("Base/Cover/3", "Texture/Box/" + s + "/" + c + "-Cover");
}
}  // namespace

engine::Task GameCtrl::FirstInitBox() {
    ++pendingSequences;
    co_await engine::Wait(0.4);
    // Deals from the highest position down, 0.15 seconds apart: with limitBoxNum 2, position 1
    // comes first and then position 0.
    for (int32_t i = limitBoxNum - 1; i >= 0; --i) {
        InitBox(i, false, game::GlobalManager::Instance().nowLevel == 1);
        co_await engine::Wait(0.15);
    }
    --pendingSequences;
}

// Returns false only when the limit is already at maxBoxNum. Otherwise the limit rises even if no
// box is dealt now, which leaves room for CheckNewBox to deal one later.
bool GameCtrl::UnlockBox(int32_t posID, bool isReborn) {
    if (limitBoxNum >= maxBoxNum) return false;
    ++limitBoxNum;
    if (ScrewsNeedAnotherBox()) InitBox(posID, isReborn, false);
    return true;
}

void GameCtrl::CheckNewBox(int32_t posID) {
    const size_t b = LiveBoxes().size();
    if (int32_t(b) >= limitBoxNum) return;
    if (ScrewsNeedAnotherBox()) {
        engine::Log::Write("生成新盒子" + std::to_string(screwList.size()));
        InitBox(posID, false, false);
    }
}

// CheckBoxNeedScrew leaves a boxed screw in screwList, so each box that can fill counts as three
// whole places, not just its free ones. With two such boxes, 6 screws call for no further box and
// 7 do.
bool GameCtrl::ScrewsNeedAnotherBox() const { return 3 * BoxesThatCanFill() < screwList.size(); }

// An empty box whose colour no screw in play has can never fill or close; counted as room for three,
// it would leave the last screws of another colour without a box for good.
size_t GameCtrl::BoxesThatCanFill() const {
    size_t n = 0;
    for (SceneObject* box : LiveBoxes()) {
        const auto& data = *box->GetComponent<BoxData>();
        const bool colourInPlay = std::any_of(
            screwList.begin(), screwList.end(), [&](const ObjRef& s) { return s && ColorOf(*s) == data.NowColor; });
        if (data.nowScrewNum > 0 || colourInPlay) ++n;
    }
    return n;
}

void GameCtrl::LoseBox(const std::vector<ObjRef>& boxScrewList) {
    for (auto& ref : boxScrewList) {
        // The erase comes first, so each progress update already sees the shortened list.
        std::erase(screwList, ref);
        ChangeProgress();
    }
}

// Books the next slot for a screw of the box's colour and starts its flight. The screw is counted
// at departure, not on arrival, so a later screw cannot be given the same slot. The slot index is
// the count before AddScrewNum: a count of 2 gives child 2, and a count of 3 is refused.
bool GameCtrl::CheckBoxNeedScrew(SceneObject& box, SceneObject& s) {
    auto& boxData = *box.GetComponent<BoxData>();
    auto& screw = *s.GetComponent<ScrewData>();
    if (boxData.NowColor != screw.NowColor || boxData.nowScrewNum > 2) return false;
    SceneObject& slot = *box.Require("Base").Child(boxData.nowScrewNum);
    SceneObject* parent = s.Parent();
    SceneObject* grand = parent ? parent->Parent() : nullptr;
    if (NameHas(grand, "OutPoint")) {
        // The point's own reference and outScrewList must be cleared together, because
        // FindOutScrewPoint checks both before it gives a point away.
        grand->GetComponent<OutPointData>()->screwObj.Reset();
        std::erase(outScrewList, ObjRef(s.Ref()));
        screw.nowMoveType = MoveType::OutScrew;
    } else if (parent && NameHas(&s.Root(), "BackUpScrewGroup")) {
        // Once off this list, the screw can no longer be counted by CheckBackUpScrew towards a set
        // of three.
        std::erase(backUpScrewList, ObjRef(s.Ref()));
        if (!screw.startAction) {
            // Resting in the backup group: it jumps straight into the slot.
            s.SetPosition(slot.Position());
            screw.nowMoveType = MoveType::BackUpScrew;
            s.SetParent(&box.Require("Base"), true);
        }
        // Still on its way there, it finishes that leg and then flies on to the
        // slot queued below, so the box that counted it does receive it.
    }
    screw.StartMove(slot);
    boxData.AddScrewNum();
    return true;
}

std::vector<ObjRef> GameCtrl::BoxCandidates(int32_t posID, bool isReborn, bool isGuide) {
    std::vector<ObjRef> list;
    if (isReborn) {
        // Looks for the waiting screw with the most others of its colour. For red, blue, blue the
        // counts are 0, 1, 1, so the first blue is returned alone; a tie keeps the earlier screw.
        // If no colour repeats, all waiting screws are returned shuffled.
        int bestCount = 0;
        ObjRef best;
        for (auto& s : outScrewList) {
            int count = 0;
            for (auto& other : outScrewList)
                if (other != s && ColorOf(*other) == ColorOf(*s)) ++count;
            if (!best || count > bestCount) {
                best = s;
                bestCount = count;
            }
        }
        if (best && bestCount > 0) return {best};
        list = outScrewList;
        return RandomList(list);
    }
    if (isGuide) {
        // Position 0 takes screw 0 and position 1 takes screw 3, which SetGuideScrewColor paints
        // red and green. Any other position gets an index past the end, hence an empty list and no
        // box.
        const size_t index = posID == 0 ? 0 : posID == 1 ? 3 : screwList.size();
        if (index < screwList.size()) list.push_back(screwList[index]);
        return list;
    }
    // Only the first 16 visible screws in list order are considered, so the front of screwList
    // steers which colours get boxes.
    for (auto& s : screwList) {
        if (list.size() >= 16) break;
        if (s && Visible(*s)) list.push_back(s);  // a screw caught with its plane has left the scene
    }
    return RandomList(list);
}

// The first candidate whose colour has no live box decides at once. Otherwise a colour qualifies
// if its candidates outnumber three per live box, and the last one to qualify wins. With one red
// and one blue box live, 4 red candidates qualify (4 > 3) but 3 blue ones do not, so red is
// returned. Red is also the result when nothing qualifies.
ColorState GameCtrl::ChooseBoxColor(const std::vector<ObjRef>& candidates) const {
    std::map<ColorState, int> liveOfColor;
    for (SceneObject* box : LiveBoxes()) ++liveOfColor[ColorOf(*box)];
    std::map<ColorState, int> candidatesOfColor;
    for (auto& s : candidates) ++candidatesOfColor[ColorOf(*s)];

    ColorState fallback = ColorState::Red;
    for (size_t j = 0; j < candidates.size(); ++j) {
        const ColorState c = ColorOf(*candidates[j]);
        if (liveOfColor[c] == 0) return c;
        const int i = candidatesOfColor[c];
        if (i > 3 * liveOfColor[c]) {
            engine::Log::Write(fmt::format("{}+++{}", i, ColorName(c)));
            fallback = c;
        }
        if (j + 1 == candidates.size()) engine::Log::Write("bkColor" + std::string(ColorName(fallback)));
    }
    return fallback;
}

void GameCtrl::InitBox(int32_t posID, bool isReborn, bool isGuide) {
    const auto candidates = BoxCandidates(posID, isReborn, isGuide);
    // Leaving here, before anything is instantiated, means that a deal without candidates plays no
    // sound and adds no box.
    if (candidates.empty()) return;
    const ColorState color = ChooseBoxColor(candidates);

    engine::World& world = GetWorld();
    world.Instantiate("Prefab/Sound/BoxMove");
    SceneObject& box = world.Instantiate("Prefab/Box/Box");
    SceneObject& row = *boxGroup;
    box.SetParent(&row, true);
    box.SetSiblingIndex(posID);  // clamped to the end of a shorter row
    SceneObject& position = *boxPosGroup->Child(posID);
    box.SetPosition(position.Position());
    auto& data = *box.GetComponent<BoxData>();
    data.posID = posID;
    if (auto* path = position.GetComponent<PathData>()) data.waypoints = path->WorldPoints();
    data.gameCtrl = WeakSelf<GameCtrl>();
    data.NowColor = color;
    SetBoxSprites(box, color);
    // This comes last because matching relies on the box's NowColor, and screws start moving
    // towards its slots at once, so its colour and position must be set.
    PullWaitingScrews(box);
}

void GameCtrl::PullWaitingScrews(SceneObject& box) {
    auto& data = *box.GetComponent<BoxData>();
    // Both loops walk copies, since handing over a screw erases it from the list being read.
    // Backup screws are offered first, and to this box alone; FindScrewBox below is given just the
    // screw, not the box.
    for (auto& s : std::vector<ObjRef>(backUpScrewList)) {
        if (data.nowScrewNum > 2) return;
        if (s) CheckBoxNeedScrew(box, *s);
    }
    for (auto& s : std::vector<ObjRef>(outScrewList)) {
        if (data.nowScrewNum > 2) return;
        if (s) FindScrewBox(*s);
    }
}

}  // namespace board
