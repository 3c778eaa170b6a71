// Templates of the board: level, screw, box, out point, guide pointer.
#include "board/BoxData.h"
#include "board/OutPointData.h"
#include "board/ScrewData.h"
#include "content/art/ArtMetrics.h"
#include "content/scene/GameContent.h"
#include "content/scene/Layout.h"
#include "engine/io/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Animator.h"
#include "engine/tween/Ease.h"

namespace content {
using engine::SceneObject;
using engine::Vec3;
using engine::World;

namespace {
constexpr float kLiftSeconds = 0.1f;
constexpr float kLiftHeight = 0.12f;
constexpr float kLiftScale = 0.18f;
constexpr float kBoxInSeconds = 0.2f;
// Lies inside the 0.7 s of closing, so AniComplete fires 0.1 s before DestroyBox.
constexpr float kBoxLeftSeconds = 0.6f;
constexpr float kBoxCloseSeconds = 0.7f;

engine::SpriteRenderer& Sprite(SceneObject& o, std::string path, engine::Vec2 size, int order = 0) {
    auto& s = o.AddComponent<engine::SpriteRenderer>();
    s.sprite = std::move(path);
    s.size = size;
    s.sortingOrder = order;
    return s;
}

// The parts of a screw that show its colour get their paths anew when the level deals
// the colours: room for the longest of them spares a second allocation for each.
constexpr size_t kScrewPathRoom = 48;

engine::SpriteRenderer& ScrewSprite(SceneObject& o, std::string_view path, engine::Vec2 size) {
    auto& s = Sprite(o, {}, size);
    s.sprite.reserve(kScrewPathRoom);
    // Assigned into the reserved buffer. Moving a ready-made string in could replace that buffer
    // and lose the room.
    s.sprite = path;
    return s;
}

// The head rises and grows while lifting, and settles back when landing.
void PoseLift(SceneObject& screw, float amount) {
    // Clamped because an animation time may run past its length. At 0.5 the head is 0.06 up and
    // 1.09 times its size.
    const float k = std::clamp(amount, 0.0f, 1.0f);
    // This finds the child that shares the root's name, so the root with its collider stays in
    // place.
    if (SceneObject* head = screw.Find("Screw")) {
        head->SetLocalPosition({0, kLiftHeight * k, 0});
        head->SetLocalScale({1 + kLiftScale * k, 1 + kLiftScale * k, 1});
    }
}

// The lift and landing animations, made once for every screw the template builds.
using LiftStates = std::shared_ptr<const engine::Animator::StateList>;

// The states are constant and their poses touch only the object handed to them, so all screws can
// share one list.
LiftStates ScrewLiftStates() {
    using engine::AnimationState;
    auto up = std::make_shared<const AnimationState>(AnimationState{
        .name = "ScrewUp",
        .length = kLiftSeconds,
        .events = {{kLiftSeconds, "MoveScrew"}},
        .pose = [](SceneObject& s, float t) { PoseLift(s, t / kLiftSeconds); }});
    // The same pose run backwards: at 0.025 s the lift is still 0.75. The sound event comes
    // halfway down, at 0.05 s, and MoveOver at the end.
    auto down = std::make_shared<const AnimationState>(AnimationState{
        .name = "ScrewDown",
        .length = kLiftSeconds,
        .events = {{kLiftSeconds * 0.5f, "PlayMoveDownSound"}, {kLiftSeconds, "MoveOver"}},
        .pose = [](SceneObject& s, float t) { PoseLift(s, 1 - t / kLiftSeconds); }});
    return std::make_shared<const engine::Animator::StateList>(engine::Animator::StateList{up, down});
}

// The root carries the body, collider, joint and animator, while the pictures are children, so the
// head can be posed without moving the physics. ScrewData gets handles to the three picture parts.
SceneObject& BuildScrew(World& w, const LiftStates& liftStates) {
    SceneObject& root = w.CreateObject("Screw");
    root.SetTag("Screw");
    root.SetLayer(layout::kScrewLayer);
    const engine::Vec2 size{layout::kScrewSize, layout::kScrewSize};
    SceneObject& head = w.CreateObject("Screw", &root);
    ScrewSprite(head, "Texture/Screw/Red", size);
    SceneObject& cross = w.CreateObject("Cross", &head);
    ScrewSprite(cross, "Texture/Screw/Cross/0/Red-Cross", size);
    SceneObject& bottom = w.CreateObject("Bottom", &root);
    ScrewSprite(bottom, "Texture/Screw/Red-Bottom", size);
    root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::BodyType::Kinematic);
    auto& shape = root.AddComponent<engine::CircleCollider2D>();
    shape.radius = layout::kScrewRadius;
    shape.isTrigger = true;
    root.AddComponent<engine::HingeJoint2D>();
    auto& anim = root.AddComponent<engine::Animator>();
    // Points at the shared list instead of adding states to each screw.
    anim.ShareStates(liftStates);
    auto& data = root.AddComponent<board::ScrewData>();
    data.head = head.Ref();
    data.cross = cross.Ref();
    data.bottom = bottom.Ref();
    return root;
}

// A screw's ice, made under it when it freezes (most never do), hidden until then.
SceneObject& BuildScrewIce(World& w) {
    const engine::Vec2 size{layout::kScrewSize, layout::kScrewSize};
    SceneObject& ice = w.CreateObject("Ice");
    auto& frost = ice.AddComponent<engine::ParticleSystem>();
    frost.startColor = {1, 1, 1, 0.255f};
    frost.loop = true;
    frost.burst = 3;
    frost.lifetime = 1.2f;
    frost.speed = 0.3f;
    for (int stage = 1; stage <= 3; ++stage) {
        SceneObject& s = w.CreateObject(std::to_string(stage), &ice);
        Sprite(s, "Texture/Ice/" + std::to_string(stage), size);
        // Only stage 3 is switched on, so that is the one seen when the ice is first shown.
        s.SetActive(stage == 3);
    }
    ice.SetActive(false);
    return ice;
}

SceneObject& BuildBox(World& w) {
    SceneObject& root = w.CreateObject("Box");
    SceneObject& base = w.CreateObject("Base", &root);
    // Starts at 0.6 of the full size, the same as the first pose of BoxIn, so the tray does not
    // jump when the animation begins.
    Sprite(base, "Texture/Box/0/Red", layout::kBoxSize * 0.6f, layout::kBoxOrder).color.a = 0;  // until it pops in
    for (int i = 0; i < 3; ++i) {
        const engine::Vec2 socket = kBoxSlotOffsets[size_t(i)];
        // The slots hang under Base, a little nearer the camera, and so travel with it when the
        // closed box flies off.
        w.CreateObject("Slot" + std::to_string(i), &base).SetLocalPosition({socket.x, socket.y, -0.01f});
    }
    SceneObject& cover = w.CreateObject("Cover", &base);
    for (int i = 1; i <= 3; ++i) {
        // The lids draw above the tray at orders 11 to 13 over it and stay clear until the closing
        // animation shows them.
        auto& lid = Sprite(w.CreateObject(std::to_string(i), &cover), "", layout::kBoxSize, layout::kBoxOrder + 10 + i);
        lid.color.a = 0;
    }
    auto& anim = root.AddComponent<engine::Animator>();
    // Arrival: the tray pops in where it stands. Only the picture grows, so the
    // slots the screws fly to never move.
    anim.playOnStart = true;
    anim.AddState({.name = "BoxIn", .length = kBoxInSeconds, .pose = [](SceneObject& box, float t) {
                       // OutBack overshoots, so the tray grows slightly past full size before
                       // settling. Its alpha reaches 1 at half the time, 0.1 s.
                       const float k = engine::Evaluate(engine::Ease::OutBack, t / kBoxInSeconds);
                       auto* tray = box.Find("Base")->GetComponent<engine::SpriteRenderer>();
                       tray->size = layout::kBoxSize * (0.6f + 0.4f * k);
                       tray->color.a = std::min(1.0f, 2 * t / kBoxInSeconds);
                   }});
    // Close: the lid slides shut in three frames of art, then the box flies up and
    // away; its replacement is asked for once it has left the row.
    anim.AddState({.name = "BoxCloseUp",
                   .length = kBoxCloseSeconds,
                   .events = {{kBoxLeftSeconds, "AniComplete"}, {kBoxCloseSeconds, "DestroyBox"}},
                   .pose = [](SceneObject& box, float t) {
                       // One lid shows at a time: the first from 0.06 s, the second from 0.12 s,
                       // and the third from 0.18 s to the end.
                       for (int i = 1; i <= 3; ++i)
                           if (auto* lid = box.Find("Base/Cover/" + std::to_string(i)))
                               lid->GetComponent<engine::SpriteRenderer>()->color.a =
                                   t >= 0.06f * float(i) ? (i == 3 || t < 0.06f * float(i + 1) ? 1.0f : 0.0f) : 0.0f;
                       // The rise begins at 0.25 s, after the last lid is on, and ends at 0.6 s.
                       // At 0.425 s it is 0.5, which puts the box 0.75 up at 0.85 of its size.
                       // Squaring makes it start slowly.
                       const float rise = std::clamp((t - 0.25f) / (kBoxLeftSeconds - 0.25f), 0.0f, 1.0f);
                       if (auto* body = box.Find("Base")) {
                           body->SetLocalPosition({0, 3.0f * rise * rise, 0});
                           const float shrink = 1 - 0.3f * rise;
                           body->SetLocalScale({shrink, shrink, 1});
                       }
                   }});
    root.AddComponent<board::BoxData>();
    return root;
}

SceneObject& BuildOutPoint(World& w) {
    SceneObject& root = w.CreateObject("OutPoint");
    root.AddComponent<board::OutPointData>();
    SceneObject& base = w.CreateObject("Base", &root);
    Sprite(base, "Texture/OutPoint/Base", {layout::kOutPointSize, layout::kOutPointSize}, layout::kOutPointOrder);
    // An empty object just in front of the base, marking a position without drawing anything.
    w.CreateObject("Point", &base).SetLocalPosition({0, 0, -0.01f});
    return root;
}

SceneObject& BuildGuidePointer(World& w) {
    SceneObject& root = w.CreateObject("Guide");
    SceneObject& hand = w.CreateObject("Hand", &root);
    Sprite(hand, "Texture/Guide/Pointer", {0.875f, 1.0f}, layout::kFxOrder);
    auto& anim = root.AddComponent<engine::Animator>();
    anim.playOnStart = true;
    anim.AddState({.name = "Point", .length = 0.8f, .pose = [](SceneObject& g, float t) {
                       // One full sine wave in 0.8 s moves the hand between 0.70 and 1.00. It ends
                       // where it began, so the loop has no jump.
                       const float bob = 0.85f + 0.15f * std::sin(t / 0.8f * 6.2831853f);
                       if (auto* h = g.Find("Hand")) h->SetLocalPosition({0, bob, 0});
                   },
                   .loop = true});
    return root;
}
}  // namespace

// The level builder keeps a reference to the library, so the library must outlive the world's use
// of these templates. GameSession declares it before the world, which means the world is destroyed
// first.
void RegisterBoardTemplates(World& world, LevelLibrary& levels) {
    // The capture is evaluated once, at registration, so every screw built later gets the same
    // states.
    world.RegisterTemplate("Prefab/Screw/Screw", [liftStates = ScrewLiftStates()](World& w) -> SceneObject& {
        return BuildScrew(w, liftStates);
    });
    world.RegisterTemplate("Prefab/Screw/Ice", BuildScrewIce);
    world.RegisterTemplate("Prefab/Box/Box", BuildBox);
    world.RegisterTemplate("Prefab/OutPoint/OutPoint", BuildOutPoint);
    world.RegisterTemplate("Prefab/Guide/Guide", BuildGuidePointer);
    // Serves every path with this prefix and receives the part after it, so "Prefab/Level/12"
    // loads level 12.
    world.RegisterTemplatePrefix("Prefab/Level/", [&levels](World& w, std::string_view number) -> SceneObject& {
        int level = 0;
        try {
            level = std::stoi(std::string(number));
        } catch (const std::exception&) {
            throw LevelError("\"Prefab/Level/" + std::string(number) + "\": not a level number");
        }
        try {
            return BuildLevel(w, levels.Load(level));
        } catch (const std::exception& e) {
            // Keeps the reason in the library before passing the error on; scripted play reads it
            // from there when it reports that a level cannot be played.
            levels.SetLastError(e.what());
            throw;
        }
    });
}

}  // namespace content
