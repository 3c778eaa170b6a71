#pragma once
#include <vector>

#include "board/ColorState.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Collider2D;
}

namespace playui {
class GameUI;
}

namespace board {

class BoxData;
class PlaneData;
class ScrewData;
class ScrewPaths;

// The controller of one level of the play scene: builds the level, routes taps,
// deals colours and boxes, keeps the out points and the backup group, counts
// progress and decides the win and the loss.
class GameCtrl : public engine::Component {
public:
    // References set by the scene.
    engine::ObjRef planeGroup;
    engine::ObjRef boxGroup;
    engine::ObjRef boxPosGroup;
    engine::ObjRef outPointGroup;
    engine::ObjRef backUpScrewGroup;
    std::vector<engine::ObjRef> screwList;
    std::vector<engine::ObjRef> outScrewList;
    std::vector<engine::ObjRef> backUpScrewList;
    std::vector<engine::ObjRef> iceScrewList;
    engine::ObjRef gameUI;
    int32_t maxOutPointNum = 0;
    int32_t maxAllOutPointNum = 7;
    engine::ObjRef warningObj;
    int32_t limitBoxNum = 2;
    int32_t maxBoxNum = 4;
    int32_t maxScrewNum = 0;
    bool isChoosePlane = false;
    bool isGuideLevel = false;
    int32_t guideClickNum = 0;
    engine::ObjRef guideObject;
    engine::ObjRef guideUI;

    // Public operations.
    void CheckGameLose();
    bool UnlockBox(int32_t posID, bool isReborn);
    void CheckNewBox(int32_t posID);
    void LoseBox(const std::vector<engine::ObjRef>& boxScrewList);
    bool ItemAddOutPoint();
    bool OutPointsFull() const { return maxOutPointNum == maxAllOutPointNum; }
    void ItemClearOutPoint();
    void CheckBackUpScrew(engine::SceneObject& screw);
    void ItemDestroyPlane() { isChoosePlane = true; }

    // Read-only views for the interface and scripted play.
    bool IsWon() const { return won; }
    bool LevelBuilt() const { return bool(planeGroup); }
    // A screw travels, a box closes, a board sequence waits or a released plane falls.
    bool BoardBusy() const;
    std::vector<engine::SceneObject*> LiveBoxes() const;
    size_t BoxesThatCanFill() const;
    // More screws are in play than the live boxes have room for: a box dealt now (on a
    // freed or newly opened position) would take some. Otherwise none is dealt.
    bool ScrewsNeedAnotherBox() const;
    std::vector<engine::SceneObject*> OutPoints() const;
    // Whether a tap at this screw's position now would take it off its plane.
    bool WouldAcceptTap(engine::SceneObject& screw) const;
    // Screws by their number (hole order at creation); none once removed from the scene.
    const std::vector<engine::ObjRef>& AllScrews() const { return allScrews; }

    // The shuffle used by colour and box dealing: one draw per element, over the whole list.
    template <class T>
    static std::vector<T>& RandomList(std::vector<T>& bag);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Level play and taps.
    void InitLevelPlane();
    void InitScrew();
    void ClickScrew();
    bool FindScrewBox(engine::SceneObject& screw);
    void ChangeProgress();
    void GameSuccess();
    // The shape a press at this screen point lands on; none over the interface.
    engine::Collider2D* PressedShape(engine::Vec2 screen) const;
    bool PlaneFalling() const;
    void ThawOneIceScrew();
    void ThawIceScrew(engine::SceneObject& screw);
    bool AnyScrewTakesTap() const;  // some screw on the board would leave it if tapped now
    int GroupPositionOf(const engine::SceneObject& screw) const;
    // A refused tap: the screw's head wiggles briefly, so the player knows the tap arrived.
    void Wiggle(engine::SceneObject& screw);
    void WiggleCoveredScrewAt(engine::Vec2 point);
    playui::GameUI* HUD() const;

    // Boxes.
    engine::Task FirstInitBox();
    void InitBox(int32_t posID, bool isReborn, bool isGuide);
    bool CheckBoxNeedScrew(engine::SceneObject& box, engine::SceneObject& screw);
    std::vector<engine::ObjRef> BoxCandidates(int32_t posID, bool isReborn, bool isGuide);
    ColorState ChooseBoxColor(const std::vector<engine::ObjRef>& candidates) const;
    void PullWaitingScrews(engine::SceneObject& box);

    // Out points.
    void FindOutScrewPoint(engine::SceneObject& screw);
    void SendToBackUp(engine::SceneObject& screw);

    // Colours.
    void RandomAllScrewColor();
    void RandomScrewColor(std::vector<engine::SceneObject*> randomScrewList, int randomColorNum, int firstId);
    void SetGuideScrewColor();
    // paths: the pictures of each colour in the screw skin in use.
    void SetScrewColor(engine::SceneObject& screw, ColorState color, ScrewPaths& paths);

    // Destroy-plane item.
    void ChooseDestroyPlane(engine::SceneObject& planeObj);

    // Guide.
    engine::Task InitGuideObj();
    bool GuideAccepts(engine::SceneObject& screw);
    void HideGuideHint();

    bool won = false;
    int pendingSequences = 0;                // board sequences still waiting
    std::vector<engine::ObjRef> allScrews;   // every screw made, in hole order, removed ones too
    // Every plane of the level, kept so the settle check after each frame need not
    // search the scene; emptied groups leave the level's tree but stay here.
    std::vector<engine::Handle<PlaneData>> planes;
};

}  // namespace board

#include "engine/io/Random.h"

namespace board {
template <class T>
std::vector<T>& GameCtrl::RandomList(std::vector<T>& bag) {
    for (size_t i = 0; i < bag.size(); ++i) {
        const auto j = size_t(engine::Random::Range(int(bag.size())));
        if (j != i) std::swap(bag[i], bag[j]);
    }
    return bag;
}
}  // namespace board
