// Sounds and effects: each plays once and removes itself.
#include "content/scene/GameContent.h"
#include "content/scene/Layout.h"
#include "effects/DestroyOrHide.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "startup/MusicVolume.h"

namespace content {
using engine::SceneObject;
using engine::World;

namespace {
// The timer runs at double speed: a `time` of 2 removes the object after one second.
void RemoveAfter(SceneObject& o, float seconds) { o.AddComponent<effects::DestroyOrHide>().time = 2 * seconds; }

// Settings of one particle system. In kBursts the path is a full template name, while in
// kFireWorkRings it is just the name of a child object.
struct Burst {
    const char* path;
    engine::Color color;
    int count;
    float lifetime, speed, size, gravity;
};

constexpr Burst kBursts[] = {
    {"Prefab/FX/ClickFX", {1, 1, 1, 0.9f}, 10, 0.35f, 2.2f, 0.12f, 0},
    {"Prefab/FX/IceBreakFX", {0.8f, 0.95f, 1, 1}, 16, 0.5f, 2.5f, 0.14f, -6},
    {"Prefab/FX/AddPointFX", {1, 0.9f, 0.4f, 1}, 8, 0.6f, 0.6f, 0.2f, 0},
    {"Prefab/FX/BoxFinishFX", {1, 0.85f, 0.3f, 1}, 24, 0.7f, 3.5f, 0.16f, -4},
    {"Prefab/FX/ProgressFX", {1, 0.95f, 0.5f, 1}, 12, 0.5f, 1.5f, 0.12f, 0},
};

// Fireworks: three rings of colour from one point, the faster ones smaller.
// Deep colours, so they still show on the window's cream panel.
constexpr Burst kFireWorkRings[] = {
    {"Gold", {1, 0.62f, 0.05f, 1}, 34, 1.1f, 4.8f, 0.28f, 3},
    {"Pink", {0.95f, 0.22f, 0.5f, 1}, 26, 1.0f, 3.8f, 0.32f, 3},
    {"Blue", {0.2f, 0.5f, 1, 1}, 18, 0.9f, 2.9f, 0.34f, 3},
};

// Copies one row of settings onto a new particle system on the object and puts it on the shared
// effect draw order, above the boxes and slots at 20.
engine::ParticleSystem& AddBurst(SceneObject& o, const Burst& b) {
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.startColor = b.color;
    p.burst = b.count;
    p.lifetime = b.lifetime;
    p.speed = b.speed;
    p.startSize = b.size;
    p.gravity = b.gravity;
    p.sortingOrder = layout::kFxOrder;
    return p;
}

constexpr const char* kSounds[] = {"Button", "ScrewUp", "ScrewDown", "BoxMove", "BoxClose", "GetGold", "Win", "Lose"};
}  // namespace

// Nothing is created here: each registered function builds its object when the template is
// instantiated.
void RegisterEffectTemplates(World& world) {
    for (const Burst& b : kBursts) {
        world.RegisterTemplate(b.path, [b](World& w) -> SceneObject& {
            // The object is named by what follows the prefix, so "Prefab/FX/ClickFX" gives
            // "ClickFX". Each path in kBursts has to start with this prefix, since its length is
            // cut off unchecked.
            SceneObject& o = w.CreateObject(std::string(b.path).substr(std::string("Prefab/FX/").size()));
            AddBurst(o, b);
            // The margin lets the last particles fade before removal: ClickFX lives 0.35 s, so it
            // goes after 0.65 s.
            RemoveAfter(o, b.lifetime + 0.3f);
            return o;
        });
    }
    world.RegisterTemplate("Prefab/FX/FireWorkFX", [](World& w) -> SceneObject& {
        SceneObject& o = w.CreateObject("FireWorkFX");
        // Each ring needs its own child for its own particle system, and the one timer on the
        // parent covers all three.
        for (const Burst& ring : kFireWorkRings) AddBurst(w.CreateObject(ring.path, &o), ring);
        // Outlasts the longest ring, 1.1 s, by the same 0.3 s margin.
        RemoveAfter(o, 1.4f);
        return o;
    });
    for (const char* name : kSounds) {
        const std::string path = std::string("Prefab/Sound/") + name;
        // The strings are captured by value because they are gone once the loop moves on, long
        // before a sound is played.
        world.RegisterTemplate(path, [path, name = std::string(name)](World& w) -> SceneObject& {
            SceneObject& o = w.CreateObject("Sound" + name);
            auto& source = o.AddComponent<engine::AudioSource>();
            source.clip = path;
            o.AddComponent<startup::MusicVolume>().nowVolume = startup::volumeState::Sound;
            // A clip longer than two seconds would be cut off here.
            RemoveAfter(o, 2.0f);
            return o;
        });
    }
}

}  // namespace content
