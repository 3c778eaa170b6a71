/*
 * Runs the 2D physics through small whole worlds and compares what comes out with plain geometry.
 * The fixture builds frozen, free or hinged plates and kinematic trigger pins, the tests step the
 * world, and then read positions, contact counts and the answers of point and circle queries.
 * Contact callbacks serve both as something to count and as a place to ask queries from, so
 * answers given during a dispatch can be held against answers given after it. The cache of convex
 * pieces is tested on its own and through the shapes built from it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/PolygonDecompose.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// A plate 2 wide and 0.5 high, centred on its object. Placed at x it covers x - 1 to x + 1, and
// the query points in the tests are chosen from these extents.
const std::vector<Vec2> kBar{{-1, -0.25f}, {1, -0.25f}, {1, 0.25f}, {-1, 0.25f}};

// Counts events, not partners: an object touched by two others has two begins, and each contact
// that goes adds one end.
struct ContactCounter : Component {
    int begins = 0, ends = 0;
    void OnContactBegin(SceneObject&) override { ++begins; }
    void OnContactEnd(SceneObject&) override { ++ends; }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The body type is left at its default, which falls, so tests that need a still plate freeze
    // it. The force masks name only the plate's own layer, so plates on different layers can
    // overlap without pushing each other apart.
    SceneObject& Plane(Vec3 at, int layer = 6) {
        auto& o = world.CreateObject("Base");
        o.SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<Rigidbody2D>();
        auto& shape = o.AddComponent<PolygonCollider2D>();
        shape.points = kBar;
        shape.forceSendLayers = shape.forceReceiveLayers = LayerMask(layer);
        return o;
    }
    // Kinematic, so gravity does not move the pin and a hinged plate hangs from a fixed point.
    // Being a trigger, it overlaps plates without shoving them. With a plane the hinge joins the
    // pin to that plane's body, which must exist because the lookup is dereferenced unchecked;
    // with null there is no hinge.
    SceneObject& Pin(Vec3 at, SceneObject* plane) {
        auto& o = world.CreateObject("Screw");
        o.SetPosition(at);
        o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = 0.3f;
        c.isTrigger = true;
        if (plane) o.AddComponent<HingeJoint2D>().SetConnectedBody(plane->GetComponent<Rigidbody2D>()->WeakSelf<Rigidbody2D>());
        return o;
    }
    // googletest constructs the fixture anew for each test, so no object, contact or cached
    // outline carries over.
    World world;
};
}  // namespace

TEST_F(PhysicsTest, TwoHingesHoldAPlaneOneLetsItSwingNoneLetsItFall) {
    auto& held = Plane({0, 0, 0});
    // Both pins sit 0.8 from the centre, inside the bar's half length of 1. Two fixed points leave
    // the plate no freedom to turn or fall.
    Pin({-0.8f, 0, 0}, &held);
    Pin({0.8f, 0, 0}, &held);
    auto& swinging = Plane({5, 0, 0});
    // 0.8 to the left of the plate's centre at x = 5; this is the radius checked below.
    Pin({4.2f, 0, 0}, &swinging);
    auto& free = Plane({10, 0, 0});
    world.RunSeconds(1);

    EXPECT_NEAR(held.Position().x, 0, 0.01);
    EXPECT_NEAR(held.Position().y, 0, 0.01);
    EXPECT_NEAR(held.Rotation(), 0, 0.5);

    // Swinging about the pin: the centre stays 0.8 from it and drops below it.
    const Vec3 c = swinging.Position();
    EXPECT_NEAR((c.XY() - Vec2(4.2f, 0)).Length(), 0.8, 0.02);
    EXPECT_LT(c.y, -0.3);
    // Only the amount of turn matters here, not its sign.
    EXPECT_GT(std::abs(swinging.Rotation()), 20);

    EXPECT_LT(free.Position().y, -3);  // about g/2 after one second
    EXPECT_NEAR(free.Position().x, 10, 0.01);
}

TEST_F(PhysicsTest, FrozenBodyStaysPutUntilReleased) {
    auto& plane = Plane({0, 0, 0});
    plane.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    world.RunSeconds(0.5);
    // Compared exactly: a frozen body may not drift even by a rounding error.
    EXPECT_EQ(plane.Position().y, 0);
    plane.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::None);
    world.RunSeconds(0.5);
    // Half a second of free fall covers g/8, a quarter of what a whole second gives, so -0.5
    // leaves a wide margin.
    EXPECT_LT(plane.Position().y, -0.5);
}

TEST_F(PhysicsTest, PointQueryPrefersTheObjectNearestTheCamera) {
    // The smaller z is the nearer one: the screw at -5.01 lies over the top plate at -5, which
    // lies over the lower plate at -4.99. The steps of 0.01 also show that small depth differences
    // decide.
    auto& top = Plane({0, 0, -5.0f}, 6);
    auto& below = Plane({0.5f, 0, -4.99f}, 7);
    auto& screw = Pin({0.5f, 0, -5.01f}, nullptr);
    top.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    below.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    world.Step();
    // Turns the collider found into its object, and a miss into null, so both outcomes compare
    // with a plain pointer.
    auto hit = [&](Vec2 p) -> SceneObject* {
        auto* c = world.Physics().QueryPoint(p);
        return c ? &c->Object() : nullptr;
    };
    EXPECT_EQ(hit({0.5f, 0}), &screw);    // the screw over both planes
    // About 0.45 from the screw's centre, outside its radius of 0.3, but inside both plates: top
    // reaches x = 1 and below spans -0.5 to 1.5.
    EXPECT_EQ(hit({0.9f, 0.2f}), &top);   // the higher plane over the lower one
    // Past the end of the top plate at x = 1, so only the lower one is left.
    EXPECT_EQ(hit({1.4f, 0}), &below);
    EXPECT_EQ(hit({3, 3}), nullptr);
    // The first question again, after others with different answers: a result must not depend on
    // the query before it.
    EXPECT_EQ(hit({0.5f, 0}), &screw);
    // No step follows, so the very next query has to leave the disabled circle out and fall
    // through to the plate beneath.
    screw.GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(hit({0.5f, 0}), &top);
}

TEST_F(PhysicsTest, EnablingAShapeUnderAnOverlappingBodyBeginsAContact) {
    auto& plane = Plane({0, 0, 0});
    plane.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    auto& screw = Pin({0.5f, 0, 0}, nullptr);
    auto& counter = screw.AddComponent<ContactCounter>();
    auto* circle = screw.GetComponent<CircleCollider2D>();
    // Switched off before the first step, so the overlap exists from the start yet no contact may
    // be reported for it.
    circle->SetEnabled(false);
    world.RunFrames(3);
    EXPECT_EQ(counter.begins, 0);
    // Neither object moves from here on. The contact has to come from the enabling alone.
    circle->SetEnabled(true);
    world.RunFrames(2);
    EXPECT_EQ(counter.begins, 1);
    EXPECT_EQ(counter.ends, 0);
    circle->SetEnabled(false);
    world.RunFrames(2);
    // Disabling must also close the contact, or listeners would go on counting a pin that is no
    // longer there.
    EXPECT_EQ(counter.ends, 1);

    // This circle covers the pin's place as well as the plate, so a single result shows that the
    // pin is really left out.
    auto found = world.Physics().OverlapCircle({0.5f, 0}, 0.4f);
    ASSERT_EQ(found.size(), 1u);  // the disabled circle no longer counts
    EXPECT_EQ(&found[0]->Object(), &plane);
}

TEST_F(PhysicsTest, ContactsReachListenersOnEitherSideAndOnlyThem) {
    auto& plane = Plane({0, 0, 0});
    plane.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    auto& onPlane = plane.AddComponent<ContactCounter>();
    Pin({0.5f, 0, 0}, nullptr);  // no listener of its own
    // The pins stand 1 apart with radius 0.3 each, leaving a gap of 0.4. They touch the plate but
    // not each other, which is why this pin's own count is 1.
    auto& listened = Pin({-0.5f, 0, 0}, nullptr);
    auto& onPin = listened.AddComponent<ContactCounter>();
    world.RunFrames(2);
    EXPECT_EQ(onPlane.begins, 2) << "the plane hears of both pins";
    EXPECT_EQ(onPin.begins, 1);
    listened.Destroy();
    world.RunFrames(2);
    EXPECT_EQ(onPlane.ends, 1) << "a pin that leaves ends its contact";
}

TEST_F(PhysicsTest, RecurringOutlinesAreSplitAsEachWouldBeAlone) {
    // An L with arms 3k long and k wide and its inner corner at (k, k). Each scale from 1 to 4.9
    // is a different outline, so no two of the forty can share an entry.
    auto ell = [](float k) {
        return std::vector<Vec2>{{0, 0}, {3 * k, 0}, {3 * k, k}, {k, k}, {k, 3 * k}, {0, 3 * k}};
    };
    // More outlines than are kept, asked in turn twice: every answer is the split of its own.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 40; ++i) {
            const auto outline = ell(1 + 0.1f * float(i));
            const auto& pieces = world.Physics().ConvexPieces(outline);
            // The reference is compared before another outline is asked for, since a later request
            // may need the room it refers to.
            EXPECT_EQ(pieces, DecomposeConvex(outline)) << "outline " << i;
            // Equal addresses, not just equal pieces, show that the second request was answered
            // from what was kept.
            EXPECT_EQ(&world.Physics().ConvexPieces(outline), &pieces) << "asked again at once, it is kept";
        }
    // The first edge, (0, 0) to (2, 2), and the third, (2, 0) to (0, 2), cross at (1, 1).
    const std::vector<Vec2> crossed{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    EXPECT_THROW(world.Physics().ConvexPieces(crossed), std::invalid_argument);
    EXPECT_THROW(world.Physics().ConvexPieces(crossed), std::invalid_argument) << "a refused outline is not kept";
}

TEST_F(PhysicsTest, RecurringOutlinesMakeShapesOfTheirOwn) {
    // More outlines than are kept, each made twice: every shape is its own outline's.
    std::vector<std::pair<SceneObject*, float>> made;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 40; ++i) {
            const float k = 1 + 0.1f * float(i);
            auto& o = world.CreateObject("L");
            // The largest L is 14.7 long, less than the spacing of 20 by 40, so each query can
            // meet only the shape it is meant for.
            o.SetPosition({20.0f * float(i), 40.0f * float(round), 0});
            o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {3 * k, 0}, {3 * k, k}, {k, k}, {k, 3 * k}, {0, 3 * k}};
            made.push_back({&o, k});
        }
    world.Step();
    for (auto [o, k] : made) {
        const Vec2 at = o->Position().XY();
        // This point and the notch point below bound the scale from both sides. For k = 2 the arm
        // point is at x = 5.8, past the 5.7 tip of an outline of scale 1.9, while the notch point
        // (2.2, 2.2) would be covered by one of scale 2.3.
        const auto* arm = world.Physics().QueryPoint(at + Vec2(2.9f * k, 0.5f * k));
        EXPECT_EQ(arm ? &arm->Object() : nullptr, o) << "scale " << k;
        EXPECT_EQ(world.Physics().QueryPoint(at + Vec2(1.1f * k, 1.1f * k)), nullptr) << "the notch, scale " << k;
    }
}

TEST_F(PhysicsTest, ForceMasksKeepLayersFromPushingEachOther) {
    // A separate world per call, so the two falls cannot influence each other.
    auto fallOnto = [&](int fallingLayer) {
        World w;
        auto& ground = w.CreateObject("Ground");
        ground.SetLayer(7);
        auto& g = ground.AddComponent<PolygonCollider2D>();
        // The top is at y = 0.5. A box 0.5 high that comes to rest on it has its centre near 0.75,
        // above the 0.5 asked for; one that falls through is far below -2 after 1.5 seconds.
        g.points = {{-3, -0.5f}, {3, -0.5f}, {3, 0.5f}, {-3, 0.5f}};
        g.forceSendLayers = g.forceReceiveLayers = LayerMask(7);
        auto& box = w.CreateObject("Box");
        box.SetLayer(fallingLayer);
        box.SetPosition({0, 2, 0});
        box.AddComponent<Rigidbody2D>();
        auto& b = box.AddComponent<PolygonCollider2D>();
        b.points = kBar;
        b.forceSendLayers = b.forceReceiveLayers = LayerMask(fallingLayer);
        w.RunSeconds(1.5);
        return box.Position().y;
    };
    EXPECT_GT(fallOnto(7), 0.5f);   // same layer: rests on the ground
    EXPECT_LT(fallOnto(6), -2.0f);  // other layer: falls through
}

TEST_F(PhysicsTest, ConcaveOutlineCollidesAsItsWhole) {
    auto& o = world.CreateObject("L");
    auto& shape = o.AddComponent<PolygonCollider2D>();
    // An L of ten vertices: more than one convex piece, more than eight vertices.
    shape.points = {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {1.5f, 1}, {1, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 1.5f}};
    world.Step();
    // One point in each arm, so a shape built from only some of its pieces fails one of the two.
    EXPECT_NE(world.Physics().QueryPoint({2.5f, 0.5f}), nullptr);
    EXPECT_NE(world.Physics().QueryPoint({0.5f, 2.5f}), nullptr);
    EXPECT_EQ(world.Physics().QueryPoint({2, 2}), nullptr);  // the notch
}

namespace {
// Asks what overlaps each of its points from inside a contact dispatch, where the
// world answers from a grid of its shapes once enough questions have been asked.
struct DispatchAsker : Component {
    std::vector<Vec2> points;
    std::vector<std::vector<Collider2D*>> answers;
    std::function<void()> midway;  // run after the first half of the questions
    void OnContactBegin(SceneObject&) override {
        // Only the first contact asks. A second one would append to the answers and break their
        // pairing with the points by index.
        if (!answers.empty()) return;
        for (size_t i = 0; i < points.size(); ++i) {
            // With twelve points this runs just before question 6, so answers 0 to 5 come from
            // before the change and 6 to 11 from after it.
            if (i == points.size() / 2 && midway) midway();
            answers.push_back(GetWorld().Physics().OverlapCircle(points[i], 0.4f));
        }
    }
};

// Row by row from the lowest y, with both limits included where the steps land on them. The step
// must be positive, or the loops would not end.
std::vector<Vec2> PointsOver(Vec2 from, Vec2 to, float step) {
    std::vector<Vec2> points;
    for (float y = from.y; y <= to.y; y += step)
        for (float x = from.x; x <= to.x; x += step) points.push_back({x, y});
    return points;
}
}  // namespace

TEST_F(PhysicsTest, OverlapsAskedWithinADispatchAreThoseAskedAfterIt) {
    // Plates, pins on them and between them, a plate out of the simulation, a wide
    // catcher and a shape far off (the grid grows coarser to hold it).
    // Two layers of plates, and every pin hears its contacts as screws do: a dispatch
    // with as many contacts as shapes is one the grid is made for.
    for (int i = 0; i < 6; ++i) {
        // Three columns 1.7 apart and two rows 1.1 apart. Plates are 2 wide, so neighbours in a
        // row overlap and many points meet several shapes.
        const Vec3 at{float(i % 3) * 1.7f, float(i / 3) * 1.1f, 0};
        auto& plane = Plane(at, 6);
        plane.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
        Plane(at + Vec3(0.2f, 0, 0), 7).GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
        Pin(at + Vec3(-0.6f, 0, 0), &plane).AddComponent<ContactCounter>();
        for (Vec3 off : {Vec3(0.85f, 0.3f, 0), Vec3(0, 0, 0), Vec3(0.4f, -0.1f, 0)})
            Pin(at + off, nullptr).AddComponent<ContactCounter>();
    }
    Plane({1, 3, 0}).GetComponent<Rigidbody2D>()->SetSimulated(false);
    auto& catcher = world.CreateObject("Catcher");
    catcher.SetPosition({0, -3, 0});
    catcher.AddComponent<PolygonCollider2D>().points = {{-30, -1}, {30, -1}, {30, 1}, {-30, 1}};
    auto& far = world.CreateObject("Far");
    far.SetPosition({400, 250, 0});
    far.AddComponent<CircleCollider2D>().radius = 0.3f;
    // Stands exactly on one of the pins made above and reaches into the plates around x = 1.7, so
    // its first step is sure to bring a contact.
    auto& asker = Pin({0.85f, 0.3f, 0}, nullptr).AddComponent<DispatchAsker>();
    asker.points = PointsOver({-1.5f, -4.5f}, {5, 4}, 0.23f);
    // 0.2 from the far circle's centre and away from everything else, so the last answer must hold
    // exactly one shape.
    asker.points.push_back({400.2f, 250});
    world.Step();

    ASSERT_EQ(asker.answers.size(), asker.points.size()) << "the asker heard no contact";
    size_t found = 0;
    std::vector<ObjRef> objects;  // one list for every point: each answer replaces the one before
    for (size_t i = 0; i < asker.points.size(); ++i) {
        const Vec2 p = asker.points[i];
        // Vectors compare element by element, so the order of the colliders has to match too, not
        // only the set.
        EXPECT_EQ(asker.answers[i], world.Physics().OverlapCircle(p, 0.4f)) << "at " << p.x << ", " << p.y;
        found += asker.answers[i].size();
        world.Physics().OverlapCircleObjects(p, 0.4f, objects);
        std::vector<SceneObject*> expected, got;
        for (auto* c : asker.answers[i]) expected.push_back(&c->Object());
        for (auto& o : objects) got.push_back(o.Get());
        EXPECT_EQ(got, expected) << "objects at " << p.x << ", " << p.y;
    }
    // Guards the comparisons above: they would also pass if every answer were empty.
    EXPECT_GT(found, asker.points.size()) << "the points should meet shapes, several at a time";
    EXPECT_EQ(asker.answers.back().size(), 1u) << "the shape far off";
}

TEST_F(PhysicsTest, OverlapsWithinADispatchSeeShapesMovedDuringIt) {
    auto& plane = Plane({0, 0, 0});
    plane.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    auto& moved = Plane({6, 0, 0});
    moved.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    Plane({0, 0, 0}, 7).GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
    for (float x : {-0.9f, -0.3f, 0.3f}) Pin({x, 0, 0}, nullptr).AddComponent<ContactCounter>();
    auto& asker = Pin({0.5f, 0, 0}, nullptr).AddComponent<DispatchAsker>();
    // Twelve times the same place. The circle there spans x from 2.6 to 3.4, between the plates
    // ending at 1 and the one starting at 5; once moved to x = 3, that plate covers 2 to 4.
    asker.points = std::vector<Vec2>(12, Vec2{3, 0});
    asker.midway = [&] {
        moved.SetPosition({3, 0, 0});
        world.Physics().QueryPoint({3, 0});  // brings the simulation in line, as any point query does
    };
    world.Step();

    ASSERT_EQ(asker.answers.size(), 12u);
    EXPECT_TRUE(asker.answers.front().empty());
    // The last question before the move, so it must still find nothing; the next one must already
    // see the plate.
    EXPECT_TRUE(asker.answers[5].empty());
    const std::vector<Collider2D*> there{moved.GetComponent<PolygonCollider2D>()};
    EXPECT_EQ(asker.answers[6], there) << "the plate moved midway";
    EXPECT_EQ(asker.answers.back(), there);
}
