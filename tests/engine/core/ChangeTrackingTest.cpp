// The world keeps poses, activity and the simulation's view of the scene between
// frames and looks again only when something changed. These tests change the scene in
// the ways the game does and check that each change reaches frame steps and bodies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// A bar 2 wide and 0.5 high, centred on its object.
const std::vector<Vec2> kBar{{-1, -0.25f}, {1, -0.25f}, {1, 0.25f}, {-1, 0.25f}};

// Shows whether an object takes part in frames: the count stands still while the object is
// inactive.
struct StepCounter : Component {
    int steps = 0;
    void OnUpdate() override { ++steps; }
};

struct ContactCounter : Component {
    int begins = 0, ends = 0;
    void OnContactBegin(SceneObject&) override { ++begins; }
    void OnContactEnd(SceneObject&) override { ++ends; }
};

// A small trigger disc, on a kinematic body or on a static body of its own.
CircleCollider2D& Marker(SceneObject& o, bool withBody = true) {
    // Gravity does not move a kinematic body, so a marker changes place only when a test moves it
    // or a parent of it.
    if (withBody) o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    auto& c = o.AddComponent<CircleCollider2D>();
    c.radius = 0.1f;
    c.isTrigger = true;
    return c;
}

// Whether the simulation has the shape at this point (a circle query does not sync first).
bool ShapeAt(World& world, const Collider2D& shape, Vec2 at) {
    // With the marker's radius of 0.1 this finds it when its centre is within about 0.12 of the
    // point. Old and new places in a test must lie further apart than that to be told apart.
    for (auto* c : world.Physics().OverlapCircle(at, 0.02f))
        if (c == &shape) return true;
    return false;
}

// Adds the shape only; the tests give the object its Rigidbody2D themselves.
void AddBar(SceneObject& o) { o.AddComponent<PolygonCollider2D>().points = kBar; }
}  // namespace

TEST(ChangeTracking, ShapesFollowMovesMadeByGameCode) {
    struct Case {
        std::string name;
        bool withBody;
        // Builds the scene around the marked object (local position (1, 0)) and returns the move.
        std::function<std::function<void()>(World&, SceneObject& marked)> arrange;
        Vec2 expected;
    };
    const std::vector<Case> cases{
        {"parent moved", true,
         [](World& w, SceneObject& m) {
             auto& parent = w.CreateObject("Parent");
             // Passing false keeps the local position, so under a parent at the origin the marked
             // object still stands at (1, 0) before the move.
             m.SetParent(&parent, false);
             return [&parent] { parent.SetPosition({5, 0, 0}); };
         },
         {6, 0}},
        {"grandparent turned a quarter", true,
         [](World& w, SceneObject& m) {
             auto& top = w.CreateObject("Top");
             m.SetParent(&w.CreateObject("Middle", &top), false);
             // The turn is made two levels up and carries local (1, 0) to (0, 1), so a change must
             // pass through Middle, which is not touched itself.
             return [&top] { top.SetLocalEuler({0, 0, 90}); };
         },
         {0, 1}},
        {"parent scaled", true,
         [](World& w, SceneObject& m) {
             auto& parent = w.CreateObject("Parent");
             m.SetParent(&parent, false);
             // Scaling moves the child too: local x of 1 times 3 gives 3.
             return [&parent] { parent.SetLocalScale({3, 3, 1}); };
         },
         {3, 0}},
        {"re-parented keeping its local place", true,
         [](World& w, SceneObject& m) {
             auto& other = w.CreateObject("Other");
             other.SetPosition({0, 5, 0});
             // The local position stays (1, 0) and only the parent changes, so the world position
             // jumps to (0 + 1, 5 + 0).
             return [&m, &other] { m.SetParent(&other, false); };
         },
         {1, 5}},
        {"static shape's parent moved", false,
         [](World& w, SceneObject& m) {
             auto& parent = w.CreateObject("Parent");
             m.SetParent(&parent, false);
             // Without a Rigidbody2D there is no body component to report the move, yet the shape
             // must still follow.
             return [&parent] { parent.SetPosition({0, -4, 0}); };
         },
         {1, -4}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& marked = world.CreateObject("Marked");
        marked.SetLocalPosition({1, 0, 0});
        auto& shape = Marker(marked, c.withBody);
        // The scene is built here, but the move is only returned, so that it can be made after the
        // world has settled. It refers to objects of this world and must not outlive this pass of
        // the loop.
        auto move = c.arrange(world, marked);
        world.RunFrames(3);  // settled: nothing has moved for a while
        ASSERT_TRUE(ShapeAt(world, shape, {1, 0}));
        move();
        // One step has to be enough for the move to reach the simulation.
        world.Step();
        EXPECT_NEAR(marked.Position().x, c.expected.x, 1e-4);
        EXPECT_NEAR(marked.Position().y, c.expected.y, 1e-4);
        EXPECT_TRUE(ShapeAt(world, shape, c.expected));
        // Finding the shape at its new place is not enough: a copy left at the old one would pass
        // the check above.
        EXPECT_FALSE(ShapeAt(world, shape, {1, 0}));
    }
}

TEST(ChangeTracking, BodyUnderAFallingBodyFollowsIt) {
    // The fall moves the child's object through its parent, not through its own body.
    World world;
    auto& parent = world.CreateObject("Plane");
    parent.AddComponent<Rigidbody2D>();
    AddBar(parent);
    auto& pinned = world.CreateObject("Screw", &parent);
    pinned.SetLocalPosition({0.5f, 0, 0});
    auto& shape = Marker(pinned);
    // 20 frames of a sixtieth of a second let the bar fall about half a unit, clearly more than
    // the reach of ShapeAt, so the old place can be told from the new one.
    world.RunFrames(20);
    ASSERT_LT(parent.Position().y, -0.2f);
    world.Step();  // the child's body catches up with the previous frame's fall
    // Read before the second step, because the child's body takes the pose its object had when the
    // step began, while the parent falls on during that step.
    const Vec2 before = pinned.Position().XY();
    world.Step();
    EXPECT_TRUE(ShapeAt(world, shape, before));
    EXPECT_FALSE(ShapeAt(world, shape, {0.5f, 0}));
}

TEST(ChangeTracking, FreezingAFallingBodyStopsItWhereItIs) {
    World world;
    auto& plane = world.CreateObject("Plane");
    auto& body = plane.AddComponent<Rigidbody2D>();
    AddBar(plane);
    world.RunFrames(20);
    body.SetConstraints(Constraints::FreezeAll);
    world.Step();
    // Read after one step, so that the new constraint has reached the body. From here the height
    // must stay exactly equal, not just close.
    const float frozenAt = plane.Position().y;
    world.RunFrames(30);
    EXPECT_EQ(plane.Position().y, frozenAt);
    EXPECT_EQ(body.Velocity(), Vec2(0, 0));
}

TEST(ChangeTracking, DeactivatingAnAncestorStopsStepsAndSimulationBelowIt) {
    World world;
    auto& group = world.CreateObject("Group");
    auto& plane = world.CreateObject("Plane", &group);
    auto& counter = plane.AddComponent<StepCounter>();
    plane.AddComponent<Rigidbody2D>();
    AddBar(plane);
    world.RunFrames(2);
    // One update per frame from the very first one; the counts below build on this 2.
    ASSERT_EQ(counter.steps, 2);

    group.SetActive(false);
    const float y = plane.Position().y;
    world.RunFrames(5);
    EXPECT_EQ(counter.steps, 2);
    EXPECT_EQ(plane.Position().y, y);
    // The bar would cover this point, so an empty result shows that its shape has left the queries
    // as well.
    EXPECT_TRUE(world.Physics().OverlapCircle(plane.Position().XY(), 0.1f).empty());

    group.SetActive(true);
    world.RunFrames(5);
    // The 2 from before plus 5 new frames: the inactive frames are not made up for.
    EXPECT_EQ(counter.steps, 7);
    EXPECT_LT(plane.Position().y, y);

    // Moving it under an inactive object stops it as well.
    auto& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    world.Step();
    plane.SetParent(&hidden);
    world.RunFrames(3);
    // The single step before the re-parenting brought the count from 7 to 8, and the three frames
    // under the inactive parent add nothing.
    EXPECT_EQ(counter.steps, 8);
}

TEST(ChangeTracking, HingeFollowsItsTargetAndItsSwitch) {
    World world;
    auto plane = [&](Vec3 at) -> Rigidbody2D& {
        auto& o = world.CreateObject("Base");
        o.SetPosition(at);
        auto& body = o.AddComponent<Rigidbody2D>();
        AddBar(o);
        return body;
    };
    auto& first = plane({0, 0, 0});
    auto& second = plane({10, 0, 0});
    auto& screw = world.CreateObject("Screw");
    Marker(screw);
    auto& hinge = screw.AddComponent<HingeJoint2D>();
    auto& joints = world.Physics().Box2D();
    // Each body's user data holds the address of its Rigidbody2D, which can be compared with the
    // component directly. Only the first joint is read, which is enough for the one hinge in this
    // scene.
    auto pinnedBody = [&]() -> const void* {
        b2Joint* j = joints.GetJointList();
        return j ? reinterpret_cast<const void*>(j->GetBodyB()->GetUserData().pointer) : nullptr;
    };

    hinge.SetConnectedBody(first.WeakSelf<Rigidbody2D>());
    world.Step();
    EXPECT_EQ(pinnedBody(), &first);
    hinge.SetConnectedBody(second.WeakSelf<Rigidbody2D>());
    world.Step();
    EXPECT_EQ(pinnedBody(), &second);
    hinge.SetEnabled(false);  // as a screw's flight does
    world.Step();
    EXPECT_EQ(joints.GetJointCount(), 0);
    // The target is not set again: the hinge has to remember it while switched off.
    hinge.SetEnabled(true);
    world.Step();
    EXPECT_EQ(pinnedBody(), &second);
    // The object leaves at the end of a frame, so two frames are run before the joint is expected
    // to be gone.
    second.Object().Destroy();
    world.RunFrames(2);
    EXPECT_EQ(joints.GetJointCount(), 0);
    // A hinge that lost its target must still accept a new one.
    hinge.SetConnectedBody(first.WeakSelf<Rigidbody2D>());
    world.Step();
    EXPECT_EQ(pinnedBody(), &first);
}

TEST(ChangeTracking, ChangingAShapesLayerReachesTheContactFilter) {
    World world;
    // Only the pair 6 and 9 is switched off, so two shapes on layer 6 still touch.
    world.Physics().SetLayerCollision(6, 9, false);
    auto& plane = world.CreateObject("Base");
    plane.SetLayer(6);
    plane.AddComponent<Rigidbody2D>().SetConstraints(Constraints::FreezeAll);  // a pinned plane
    AddBar(plane);
    auto& screw = world.CreateObject("Screw");
    screw.SetLayer(6);
    Marker(screw);
    auto& counter = screw.AddComponent<ContactCounter>();
    world.RunFrames(2);
    // The screw lies in the middle of the bar, so contact begins without any movement. Nothing
    // moves later either, which leaves the layer as the only cause of the changes below.
    ASSERT_EQ(counter.begins, 1);
    plane.SetLayer(9);  // as a layer covered during play is
    world.RunFrames(2);
    EXPECT_EQ(counter.ends, 1);
    plane.SetLayer(6);
    world.RunFrames(2);
    EXPECT_EQ(counter.begins, 2);
}

TEST(ChangeTracking, DestroyedObjectLeavesPointQueriesInTheSameFrame) {
    World world;
    auto& screw = world.CreateObject("Screw");
    Marker(screw);
    world.Step();
    ASSERT_NE(world.Physics().QueryPoint({0, 0}), nullptr);
    screw.Destroy();  // still in the scene until the end of the frame
    // No step runs in between, so the query itself has to pass over an object that is marked as
    // destroyed.
    EXPECT_EQ(world.Physics().QueryPoint({0, 0}), nullptr);
}

// The sync looks only at parts whose settings changed since the last frame: on a scene
// that has stood still for a while (no move, no activity or parent change), each
// setter alone must still reach the simulation in the next step.
TEST(ChangeTracking, EverySettingChangedOnAStandingSceneReachesTheSimulation) {
    struct Scene {
        // The world must stay the first member: the initialisers below create their objects in it,
        // and members are initialised in the order of declaration.
        World world;
        SceneObject& plane = world.CreateObject("Base");
        SceneObject& other = world.CreateObject("Other");
        SceneObject& screw = world.CreateObject("Screw");
        Rigidbody2D& body = plane.AddComponent<Rigidbody2D>();
        Rigidbody2D& otherBody = other.AddComponent<Rigidbody2D>();
        HingeJoint2D& hinge = screw.AddComponent<HingeJoint2D>();
        CircleCollider2D* pin = nullptr;
        Scene() {
            body.SetConstraints(Constraints::FreezeAll);
            otherBody.SetBodyType(BodyType::Kinematic);
            other.SetPosition({10, 0, 0});
            // The pin sits 0.8 from the bar's centre, so gravity turns the bar as soon as it is
            // unfrozen.
            screw.SetPosition({0.8f, 0, 0});
            AddBar(plane);
            AddBar(other);
            pin = &Marker(screw);
            hinge.SetConnectedBody(body.WeakSelf<Rigidbody2D>());
            // Two seconds, well past the half second of rest after which Box2D puts a body to
            // sleep.
            world.RunFrames(120);  // asleep, nothing changing
        }
        b2Body& B2(Rigidbody2D& rb) {
            // Walks the whole list, because a disabled body stays in it and the cases below ask
            // for IsEnabled.
            for (b2Body* b = world.Physics().Box2D().GetBodyList(); b; b = b->GetNext())
                if (b->GetUserData().pointer == reinterpret_cast<uintptr_t>(&rb)) return *b;
            throw std::logic_error("no body");
        }
        const void* Pinned() {
            b2Joint* j = world.Physics().Box2D().GetJointList();
            return j ? reinterpret_cast<const void*>(j->GetBodyB()->GetUserData().pointer) : nullptr;
        }
    };
    struct Case {
        std::string name;
        std::function<void(Scene&)> change;
        std::function<bool(Scene&)> reached;
    };
    // Each change calls one setter, and each check reads the Box2D object, a query or the
    // resulting motion. Reading the component's own setting back would pass even if the simulation
    // never heard of it.
    const std::vector<Case> cases{
        {"made static", [](Scene& s) { s.body.SetBodyType(BodyType::Static); },
         [](Scene& s) { return s.B2(s.body).GetType() == b2_staticBody; }},
        {"unfrozen: swings on its pin", [](Scene& s) { s.body.SetConstraints(Constraints::None); },
         [](Scene& s) { return s.plane.Rotation() != 0; }},
        {"weightless", [](Scene& s) { s.otherBody.SetGravityScale(0); },
         [](Scene& s) { return s.B2(s.otherBody).GetGravityScale() == 0; }},
        {"taken out of the simulation", [](Scene& s) { s.body.SetSimulated(false); },
         [](Scene& s) { return !s.B2(s.body).IsEnabled(); }},
        {"body switched off", [](Scene& s) { s.body.SetEnabled(false); },
         [](Scene& s) { return !s.B2(s.body).IsEnabled(); }},
        {"shape switched off", [](Scene& s) { s.pin->SetEnabled(false); },
         [](Scene& s) { return !ShapeAt(s.world, *s.pin, {0.8f, 0}); }},
        {"hinge switched off", [](Scene& s) { s.hinge.SetEnabled(false); },
         [](Scene& s) { return s.Pinned() == nullptr; }},
        {"hinge moved to another body", [](Scene& s) { s.hinge.SetConnectedBody(s.otherBody.WeakSelf<Rigidbody2D>()); },
         [](Scene& s) { return s.Pinned() == &s.otherBody; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that no earlier change can wake or alter this one.
        Scene scene;
        ASSERT_EQ(scene.Pinned(), &scene.body);
        ASSERT_TRUE(ShapeAt(scene.world, *scene.pin, {0.8f, 0}));
        // The condition must be false beforehand, or the case would prove nothing.
        ASSERT_FALSE(c.reached(scene));
        c.change(scene);
        scene.world.RunFrames(2);
        EXPECT_TRUE(c.reached(scene));
    }
}

TEST(ChangeTracking, SettingsChangedOnADestroyedPartAreDropped) {
    World world;
    auto& screw = world.CreateObject("Screw");
    auto& shape = Marker(screw);
    auto& hinge = screw.AddComponent<HingeJoint2D>();
    world.RunFrames(2);
    screw.Destroy();
    // As a flight ended in the same frame would: the parts are queued, then leave.
    shape.SetEnabled(false);
    hinge.SetEnabled(false);
    world.RunFrames(2);
    // The marker's kinematic body was the only one, so zero shows that the late settings did not
    // bring it back.
    EXPECT_EQ(world.Physics().BodyCount(), 0u);
}
