/*
 * Digests what a drawing of the world depends on into one number. WorldSignature starts with the
 * screen and the camera, then walks the object trees depth first, and the sprites and particle
 * systems met on the way feed the same running Signature. Each word is mixed into the value left
 * by the earlier ones, so the order of the calls is part of the result.
 */
#include "engine/sdl/DrawSignature.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace engine::sdl {
namespace {
void AddSprite(Signature& s, const SpriteRenderer& sprite) {
    const Pose2D pose = sprite.Object().WorldPose();
    s.Add(pose.position);
    s.Add(pose.rotation);
    s.Add(pose.scale);
    s.Add(std::string_view(sprite.sprite));
    s.Add(sprite.size);
    s.Add(sprite.sortingOrder);
    s.Add(sprite.color);
    if (const Material* material = sprite.material.get()) {
        s.Add(std::string_view(material->Path()));
        for (const auto& [name, value] : material->Floats()) {
            s.Add(std::string_view(name));
            s.Add(value);
        }
        for (const auto& [name, value] : material->Colors()) {
            s.Add(std::string_view(name));
            s.Add(value);
        }
    }
    // The count marks where the points end and the words of the next sprite begin.
    s.Add(uint64_t(sprite.polygon.size()));
    for (Vec2 p : sprite.polygon) s.Add(p);
}

void AddObject(Signature& s, const SceneObject& o, double now) {
    // Leaving here skips the children too: an inactive or destroyed parent takes its whole subtree
    // out of the digest.
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    for (const auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) {
            s.Add(o.Serial());
            AddSprite(s, *sprite);
        } else if (dynamic_cast<const ParticleSystem*>(c.get())) {
            s.Add(o.Serial());
            s.Add(now);
        }
    }
    for (const SceneObject* child : o.Children()) AddObject(s, *child, now);
}
}  // namespace

// The length keeps neighbouring texts apart: "ab" then "c" differs from "a" then "bc". Bytes are
// packed eight to a word, so ten bytes add three words: 10, the first eight, the last two.
void Signature::Add(std::string_view text) {
    Add(uint64_t(text.size()));
    uint64_t word = 0;
    size_t filled = 0;
    for (const char ch : text) {
        word = word << 8 | uint8_t(ch);
        if (++filled == 8) {
            Add(word);
            word = 0;
            filled = 0;
        }
    }
    if (filled) Add(word);
}

uint64_t WorldSignature(const World& world) {
    Signature s;
    s.Add(world.ScreenSize());
    const Camera* camera = world.MainCamera();
    if (!camera) return s.Value();
    s.Add(camera->Object().Position());
    s.Add(camera->orthographicSize);
    s.Add(camera->background);
    const double now = world.GetTime().time;
    for (const SceneObject* top : world.TopLevelObjects())
        if (!top->GetComponent<Canvas>()) AddObject(s, *top, now);
    return s.Value();
}

}  // namespace engine::sdl
