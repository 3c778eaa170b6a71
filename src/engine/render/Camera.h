#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// An orthographic camera looking down -z at its object's x/y. Screen pixels have
// their origin at the top left of the game's viewport.
class Camera : public Component {
public:
    float orthographicSize = 8;  // half the visible height in world units
    Color background{0.1f, 0.1f, 0.12f, 1};

    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    float PixelsPerUnit() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace engine
