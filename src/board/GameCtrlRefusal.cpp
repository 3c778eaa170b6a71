// The play controller's answer to a tap it refuses: a short wiggle, no board change.
#include <cmath>

#include "board/GameCtrl.h"
#include "board/ScrewData.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace board {
using engine::SceneObject;

namespace {
constexpr float kWiggleSeconds = 0.3f;
constexpr float kWiggleDegrees = 14;
constexpr float kWiggleSwings = 3;
}  // namespace

void GameCtrl::Wiggle(SceneObject& screw) {
    SceneObject* head = screw.Find("Screw");
    if (!head) return;
    auto& tweens = GetWorld().GetTweens();
    tweens.KillAll(*head);
    head->SetLocalEuler({0, 0, 0});
    // A swing that dies away and lands exactly upright.
    tweens.Custom(
        *head,
        [head](float t) {
            const float swing = std::sin(t * kWiggleSwings * 2 * 3.14159265f) * (1 - t);
            head->SetLocalEuler({0, 0, kWiggleDegrees * swing});
        },
        {.duration = kWiggleSeconds, .ease = engine::Ease::Linear, .onComplete = [head] { head->SetLocalEuler({0, 0, 0}); }});
}

void GameCtrl::WiggleCoveredScrewAt(engine::Vec2 point) {
    SceneObject* nearest = nullptr;
    float best = 0;
    for (auto& ref : screwList) {
        SceneObject* s = ref.Get();
        auto* shape = s ? s->GetComponent<engine::CircleCollider2D>() : nullptr;
        // Screws of dormant layers cannot be seen, and those off their plate were not meant.
        if (!shape || !shape->Enabled() || !NameHas(s->Parent(), "Plane")) continue;
        const engine::Vec3 at = s->Position();
        const float distance = std::hypot(at.x - point.x, at.y - point.y);
        if (distance <= shape->radius * s->LossyScale().x && (!nearest || distance < best)) {
            nearest = s;
            best = distance;
        }
    }
    if (nearest) Wiggle(*nearest);
}

}  // namespace board
