/*
 * Converts between viewport pixels and world units with one scale for both axes, the object's
 * position falling at the viewport's centre.
 */
#include "engine/render/Camera.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

float Camera::PixelsPerUnit() const { return GetWorld().ScreenSize().y / (2 * orthographicSize); }

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec2 size = GetWorld().ScreenSize();
    const float ppu = PixelsPerUnit();
    const Vec3 eye = Object().Position();
    // Screen y grows downwards, hence the minus: with half-height 8 and 1600 pixels, ppu is 100
    // and pixel row 0 gives eye.y + 8.
    return {eye.x + (screen.x - size.x / 2) / ppu, eye.y - (screen.y - size.y / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec2 size = GetWorld().ScreenSize();
    const float ppu = PixelsPerUnit();
    const Vec3 eye = Object().Position();
    return {size.x / 2 + (world.x - eye.x) * ppu, size.y / 2 - (world.y - eye.y) * ppu};
}

void Camera::OnCreate() {}
void Camera::OnDestroy() {}

}  // namespace engine
