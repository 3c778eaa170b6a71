#pragma once
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"

namespace board {

// The level root: layer positions and their bands, group colours, the hole list.
class PlaneManager : public engine::Component {
public:
    int32_t pointNum = 0;
    std::vector<engine::ObjRef> pointList;
    int32_t colorNum = 1;
    float firstProgress = 0;
    int32_t firstColorNum = 0;

    // Shown layers: positions 0..2; covered: 3..4; dormant: 5 and deeper.
    static constexpr int kShownBand = 3;
    static constexpr int kCoveredBand = 5;
    static constexpr int kFirstShownLayer = 6;  // collision layer of position 0
    static constexpr float kDepthShade = 0.08f;  // darkening per shown layer below the top
    static constexpr int kCoveredLayer = 9;
    static constexpr int kFallingLayer = 10;
    static constexpr int kDissolvingLayer = 31;

    struct PaletteEntry {
        const char* hex;
        float brightness;
    };
    static const PaletteEntry kPalette[7];

    void InitAllPlane();
    void ShowAllPlane();
    void CheckGroup(engine::SceneObject& group);
    void RefreshGroupState(bool isStart);
    void ChangePlaneState(engine::SceneObject& group, int position, bool isStart);
    static void ChangePlaneLayer(int layer, engine::SceneObject& base);
    void FirstRandomColor();
    void RandomGroupColor(engine::SceneObject& group);
    static engine::Color HexToColor(const std::string& hex);

    std::vector<engine::SceneObject*> Groups() const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowPlane(engine::SceneObject& plane, int position, bool isStart);
    void HidePlane(engine::SceneObject& plane, int position, bool isStart);
};

// Alpha helpers shared by the band rules and the destroy-plane item.
void SetAlpha(engine::SceneObject& o, float alpha);
void FadeAlpha(engine::SceneObject& o, float alpha, float seconds);

}  // namespace board
