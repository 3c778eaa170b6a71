/*
 * Tests the life of objects and components in a world: creation, starting, frame steps, deferred
 * destruction, lookups, parenting, scenes and templates. Small components write their callbacks
 * into one shared journal, and most tests drive the world frame by frame and compare the journal
 * with the exact order expected. Others hold handles across a frame's end to see them go empty, or
 * ask lookups again after the scene has changed, so that a remembered answer gone stale would
 * show. The last part covers changes made by a step during the frame walk, and the reuse of handle
 * lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// Shared by the components of every test and kept between tests, so the fixture clears it before
// each one. Entries stand in the order the callbacks ran.
std::vector<std::string> journal;

// Writes its id with each lifecycle callback. A frame step appears as "step", so "a:start"
// followed by "a:step" is a first frame.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string name) : id(std::move(name)) {}
    void OnCreate() override { journal.push_back(id + ":create"); }
    void OnStart() override { journal.push_back(id + ":start"); }
    void OnUpdate() override { journal.push_back(id + ":step"); }
    void OnDestroy() override { journal.push_back(id + ":destroy"); }
};

// Asks for its own object's removal while its step is still running, so the object has to stay
// alive until that call returns.
struct SelfDestroyer : Component {
    int steps = 0;
    void OnUpdate() override {
        ++steps;
        Object().Destroy();
    }
};

struct Thrower : Component {
    void OnUpdate() override { throw std::runtime_error("boom"); }
};

// Frame steps declared every way a part may declare one; the frame walk leaves
// out only parts without any.
struct Counted : Component {
    int steps = 0;
};
struct PublicStep : Counted {
    void OnUpdate() override { ++steps; }
};
// Access is checked against the type a call is made through, so a private override still runs when
// called through the base class.
class PrivateStep : public Counted {
    void OnUpdate() override { ++steps; }
};
struct ProtectedStep : Counted {
protected:
    void OnUpdate() override { ++steps; }
};
// Declares no step of its own but has one from its base. A check that looked only at the class's
// own members would wrongly leave it out.
struct InheritedStep : ProtectedStep {};
// The counterpart: nothing in its bases overrides the step, so its count has to stay at 0.
struct NoStep : Counted {};

// Journals its step and runs what it was given for that step, once.
struct Stepper : Component {
    std::string id;
    // May be empty, in which case the step only journals.
    std::function<void()> then;
    explicit Stepper(std::string name) : id(std::move(name)) {}
    void OnUpdate() override {
        journal.push_back(id);
        // The action is moved out before it runs, so it runs once, and it could even set a new one
        // for the next frame without destroying itself in the middle of its call.
        if (auto act = std::exchange(then, nullptr)) act();
    }
    using Component::SetFrameStepsWanted;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    World world;
};
}  // namespace

TEST_F(SceneTest, LifecycleRunsCreateStartStepDestroyInOrder) {
    world.RegisterTemplate("Prefab/Pair", [](World& w) -> SceneObject& {
        auto& root = w.CreateObject("Pair");
        root.AddComponent<Probe>("a");
        w.CreateObject("Child", &root).AddComponent<Probe>("b");
        // Written before the template returns, so its place in the journal shows that no component
        // was created while the tree was still being built.
        journal.push_back("built");
        return root;
    });
    auto& pair = world.Instantiate("Prefab/Pair");
    // Creation waits for the whole template so components see their finished tree.
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "a:create", "b:create"}));
    // The first frame runs all starts before any step, and parent comes before child in both.
    world.Step();
    world.Step();
    pair.Destroy();  // a destroyed object takes no further step
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "a:create", "b:create", "a:start", "b:start", "a:step",
                                                 "b:step", "a:step", "b:step", "a:destroy", "b:destroy"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesReadNoneAfterTheFlush) {
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent);
    auto& probe = child.AddComponent<Probe>("c");
    ObjRef parentRef = parent.Ref(), childRef = child.Ref();
    Handle<Probe> probeRef(probe.WeakSelf<Probe>());
    // Only the parent is destroyed; the child and its component must go with it.
    parent.Destroy();
    // Still answers until the end of the frame.
    EXPECT_TRUE(childRef);
    // The mark is set at once on the whole subtree, while the memory stays until the end of the
    // frame. That is why the reference can still be used here.
    EXPECT_TRUE(child.IsDestroyed());
    world.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(SceneTest, ObjectDestroyedBeforeItStartsNeverStartsOrSteps) {
    auto& o = world.CreateObject("Early");
    o.AddComponent<Probe>("e");
    o.Destroy();
    world.Step();
    // Creation had already happened, so it is paired with a destroy, but nothing in between may
    // run.
    EXPECT_EQ(journal, (std::vector<std::string>{"e:create", "e:destroy"}));
}

TEST_F(SceneTest, ComponentDestroyingItselfInItsStepStepsOnce) {
    auto& o = world.CreateObject("Self");
    auto& d = o.AddComponent<SelfDestroyer>();
    Handle<SelfDestroyer> ref(d.WeakSelf<SelfDestroyer>());
    world.Step();
    // The removal is carried out at the end of the same frame. From here on the component itself
    // may no longer be touched, only the handle to it.
    EXPECT_FALSE(ref);
    world.Step();
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(SceneTest, InactiveObjectStartsWhenActivated) {
    auto& o = world.CreateObject("Sleeper");
    o.SetActive(false);
    o.AddComponent<Probe>("s");
    world.RunFrames(2);
    // Creation does not wait for activity; starting does.
    EXPECT_EQ(journal, (std::vector<std::string>{"s:create"}));
    o.SetActive(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"s:create", "s:start", "s:step"}));
}

TEST_F(SceneTest, ComponentsWaitingForActivationStartInCreationOrderWithNewOnes) {
    auto& sleeper = world.CreateObject("Sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Probe>("s");
    world.RunFrames(3);  // unrelated changes of the scene meanwhile
    world.CreateObject("Other").SetActive(false);
    world.Step();
    sleeper.SetActive(true);
    world.CreateObject("Late").AddComponent<Probe>("l");
    // Both probes are waiting now. The sleeper was created first, so it starts and steps before
    // the late one although it was activated only just now.
    world.Step();
    sleeper.SetActive(false);  // started once, never again
    // The sleeper is hidden, so this frame adds only "l:step". The next adds "s:step" and "l:step"
    // with no second start.
    world.Step();
    sleeper.SetActive(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"s:create", "l:create", "s:start", "l:start", "s:step", "l:step",
                                                 "l:step", "s:step", "l:step"}));
}

TEST_F(SceneTest, ComponentLookupsFollowAddedComponentsAndDestruction) {
    struct Base : Component {};
    struct Derived : Base {};
    auto& o = world.CreateObject("Holder");
    // Asked before anything is added, so that a remembered "none" would be found out by the same
    // questions below.
    EXPECT_EQ(o.GetComponent<Base>(), nullptr);
    EXPECT_EQ(world.FindComponent<Base>(), nullptr);
    auto& d = o.AddComponent<Derived>();
    // A lookup by base class must find the derived component, with no component of exactly that
    // class present.
    EXPECT_EQ(o.GetComponent<Base>(), &d);
    EXPECT_EQ(o.GetComponent<Derived>(), &d);
    EXPECT_EQ(world.FindComponent<Base>(), &d);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    auto& p = o.AddComponent<Probe>("p");
    EXPECT_EQ(o.GetComponent<Probe>(), &p);
    EXPECT_EQ(o.GetComponent<Base>(), &d) << "the first in order still answers";
    auto& later = world.CreateObject("Later").AddComponent<Derived>();
    o.Destroy();
    // No frame has run since the destroy, so the object still exists, yet the search has to pass
    // over it.
    EXPECT_EQ(world.FindComponent<Base>(), &later) << "a destroyed object no longer answers";
}

TEST_F(SceneTest, ComponentLookupsOfMoreTypesThanAnObjectKeepStayRight) {
    // More types than an object keeps answers for: the oldest make room, none goes wrong.
    auto& o = world.CreateObject("Holder");
    // Four types that are present and four that are not are asked for in turn, so that answers
    // push each other out between rounds.
    auto& p0 = o.AddComponent<Probe>("p0");
    auto& counted = o.AddComponent<Counted>();
    auto& noStep = o.AddComponent<NoStep>();
    auto& thrower = o.AddComponent<Thrower>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o.GetComponent<Probe>(), &p0);
        EXPECT_EQ(o.GetComponent<Counted>(), &counted);
        // NoStep derives from Counted but was added after it, so the lookup of Counted above has
        // to stop at the plain one.
        EXPECT_EQ(o.GetComponent<NoStep>(), &noStep);
        EXPECT_EQ(o.GetComponent<Thrower>(), &thrower);
        EXPECT_EQ(o.GetComponent<SelfDestroyer>(), nullptr);
        EXPECT_EQ(o.GetComponent<PublicStep>(), nullptr);
        EXPECT_EQ(o.GetComponent<PrivateStep>(), nullptr);
        EXPECT_EQ(o.GetComponent<InheritedStep>(), nullptr);
    }
    // This type was looked up and missed in every round, so the miss must be forgotten when the
    // component is added.
    auto& inherited = o.AddComponent<InheritedStep>();
    EXPECT_EQ(o.GetComponent<InheritedStep>(), &inherited) << "a type that found none finds the one added";
    EXPECT_EQ(o.GetComponent<Counted>(), &counted) << "the first in order still answers";
    EXPECT_EQ(o.GetComponent<Probe>(), &p0);
}

namespace {
struct Shown : Component {};
// Each N gives a separate class with the same base, a cheap way to get twenty classes to ask
// about.
template <int N>
struct Kind final : Shown {};
struct Plain final : Component {};
}  // namespace

TEST_F(SceneTest, ClassLookupsAnswerRightForMoreClassesThanAreKept) {
    // More classes than the answers kept for a base class: each is told right every time.
    std::vector<SceneObject*> holders;
    // A comma fold runs from left to right, so the objects are made in the order of N and the
    // counter pairs each with its own Kind. Object 4, for example, gets Kind<4>.
    auto add = [&]<int... N>(std::integer_sequence<int, N...>) {
        (holders.push_back(&world.CreateObject("Kind" + std::to_string(N))), ...);
        int i = 0;
        (holders[size_t(i++)]->AddComponent<Kind<N>>(), ...);
    };
    add(std::make_integer_sequence<int, 20>{});
    auto& plain = world.CreateObject("Plain");
    plain.AddComponent<Plain>();
    holders.push_back(&plain);
    for (int round = 0; round < 2; ++round) {
        // Stops before the last holder, which is the one with Plain and is checked after the loop.
        for (size_t i = 0; i + 1 < holders.size(); ++i) {
            const auto& c = *holders[i]->Components().front();
            EXPECT_EQ(holders[i]->GetComponent<Shown>(), &c) << holders[i]->Name();
            EXPECT_EQ(holders[i]->GetComponent<Plain>(), nullptr) << holders[i]->Name();
        }
        EXPECT_EQ(plain.GetComponent<Shown>(), nullptr);
        EXPECT_NE(plain.GetComponent<Plain>(), nullptr);
        // Siblings of one base must not be mixed up: object 3 holds Kind<3>, so Kind<4> is found
        // only on object 4.
        EXPECT_EQ(holders[3]->GetComponent<Kind<4>>(), nullptr);
        EXPECT_NE(holders[4]->GetComponent<Kind<4>>(), nullptr);
    }
}

TEST_F(SceneTest, PathLookupAndSiblingOrder) {
    auto& root = world.CreateObject("Box");
    auto& base = world.CreateObject("Base", &root);
    auto& a = world.CreateObject("A", &base);
    auto& b = world.CreateObject("B", &base);
    auto& point = world.CreateObject("Point", &b);
    // The path starts below the object asked, while the world's own lookup further down starts
    // with the root's name.
    EXPECT_EQ(root.Find("Base/B/Point"), &point);
    EXPECT_EQ(root.Find("Base/C"), nullptr);
    EXPECT_EQ(world.Find("Box/Base/A"), &a);
    EXPECT_EQ(&point.Root(), &root);
    EXPECT_EQ(b.SiblingIndex(), 1);
    // Moving B to the front pushes A from 0 to 1 without a call on A.
    b.SetSiblingIndex(0);
    EXPECT_EQ(base.Child(0), &b);
    EXPECT_EQ(a.SiblingIndex(), 1);
    b.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(base.Child(1), &b);
    EXPECT_THROW(root.Require("Base/Missing"), std::runtime_error);
    // The message has to name both the path that failed and the object the search began from, or a
    // missing part would be hard to trace.
    try {
        root.Require("Base/Missing");
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Base/Missing"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Box"), std::string::npos);
    }
}

TEST_F(SceneTest, ReparentingKeepsOrResetsTheWorldPose) {
    auto& a = world.CreateObject("A");
    a.SetLocalPosition({2, 1, 0});
    a.SetLocalEuler({0, 0, 90});
    a.SetLocalScale({2, 2, 1});
    auto& b = world.CreateObject("B");
    b.SetLocalPosition({3, 3, -1});

    // With true the world pose is kept, so the local one has to be recomputed through A's
    // position, rotation and scale.
    b.SetParent(&a, true);
    EXPECT_NEAR(b.Position().x, 3, 1e-5);
    EXPECT_NEAR(b.Position().y, 3, 1e-5);
    EXPECT_NEAR(b.Position().z, -1, 1e-5);
    // Local: rotate (1, 2) by -90 and halve it.
    EXPECT_NEAR(b.LocalPosition().x, 1, 1e-5);
    EXPECT_NEAR(b.LocalPosition().y, -0.5, 1e-5);

    // Going back to no parent must undo that exactly, including the rotation the local pose had
    // taken on.
    b.SetParent(nullptr, true);
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_NEAR(b.LocalPosition().x, 3, 1e-5);
    EXPECT_NEAR(b.LocalEuler().z, 0, 1e-4);

    b.SetLocalPosition({1, 0, 0});
    b.SetParent(&a, false);  // local kept: lands one scaled, rotated unit from A
    // (1, 0) doubled is (2, 0), turned by 90 degrees is (0, 2), and added to A's (2, 1) gives (2,
    // 3).
    EXPECT_NEAR(b.Position().x, 2, 1e-5);
    EXPECT_NEAR(b.Position().y, 3, 1e-5);

    // Sets a world position on a child of a turned and scaled parent, so reading it back tests the
    // conversion in both directions.
    b.SetPosition({0, 0, 0});
    EXPECT_NEAR(b.Position().x, 0, 1e-5);
    EXPECT_NEAR(b.Position().y, 0, 1e-5);
}

TEST_F(SceneTest, UnknownNamesGiveClearErrors) {
    // Gives an empty text when nothing is thrown, which then fails the search for the name instead
    // of passing unseen.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_NE(message([&] { world.Instantiate("Prefab/Nothing"); }).find("Prefab/Nothing"), std::string::npos);
    EXPECT_NE(message([&] { world.LoadScene("NoScene"); }).find("NoScene"), std::string::npos);
}

TEST_F(SceneTest, ExceptionInAComponentIsLoggedWithItsObjectAndTheGameGoesOn) {
    LogCapture log;
    auto& o = world.CreateObject("Faulty");
    o.AddComponent<Thrower>();
    world.CreateObject("Fine").AddComponent<Probe>("f");
    world.RunFrames(2);
    EXPECT_TRUE(log.Contains("Faulty"));
    EXPECT_TRUE(log.Contains("boom"));
    // Two steps in two frames: the fault of one component neither ends the frame for those after
    // it nor stops the frames that follow.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "f:step"), 2);
}

TEST_F(SceneTest, LoadingASceneReplacesTheOldObjects) {
    int builds = 0;
    world.RegisterScene("One", [&](World& w) {
        ++builds;
        w.CreateObject("Thing").AddComponent<Probe>("t");
    });
    // Builds at once, without waiting for a frame's end, so the object can be looked up on the
    // next line.
    world.LoadSceneNow("One");
    ObjRef first = world.Find("Thing")->Ref();
    world.Step();
    world.ReloadScene();
    world.Step();  // the load happens at the end of this frame
    EXPECT_FALSE(first);
    ASSERT_NE(world.Find("Thing"), nullptr);
    // One build for the first load and one for the reload. With the count of 1 below, this shows
    // that the old object was replaced rather than joined by a second.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.ActiveScene(), "One");
}

TEST_F(SceneTest, ObjectParentedUnderADestroyedOneLeavesWithIt) {
    auto& doomed = world.CreateObject("Doomed");
    auto& mover = world.CreateObject("Mover");
    mover.AddComponent<Probe>("m");
    doomed.Destroy();
    // The move itself marks the mover. Otherwise it would outlive a parent that is about to be
    // freed.
    mover.SetParent(&doomed);
    auto& made = world.CreateObject("Made", &doomed);
    EXPECT_TRUE(mover.IsDestroyed());
    EXPECT_EQ(mover.Path(), "Doomed/Mover");  // still answers until the flush
    ObjRef moverRef = mover.Ref(), madeRef = made.Ref();
    world.Step();
    EXPECT_FALSE(moverRef);
    EXPECT_FALSE(madeRef);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // No start or step: the mover was marked before its first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"m:create", "m:destroy"}));
}

TEST_F(SceneTest, FailedBuildRemovesExactlyWhatItMade) {
    auto& canvas = world.CreateObject("Canvas");
    auto& panel = world.CreateObject("Panel", &canvas);
    panel.AddComponent<Probe>("panel");
    // Lets the panel start and take its first step, and then the journal is cleared, so that only
    // what follows the failed build is compared.
    world.Step();
    journal.clear();
    world.RegisterTemplate("Prefab/Part", [](World& w) -> SceneObject& { return w.CreateObject("Part"); });
    world.RegisterTemplate("Prefab/Broken", [&](World& w) -> SceneObject& {
        auto& root = w.CreateObject("Broken");
        // Hung under an existing object, so the clean-up cannot simply go by root objects.
        root.SetParent(&canvas);
        w.CreateObject("Bare", &root);  // an object without components
        w.Instantiate("Prefab/Part", &root);
        canvas.AddComponent<Probe>("added");
        panel.SetParent(&root);  // an existing object moved under the new one
        throw std::runtime_error("template fault");
    });
    EXPECT_THROW(world.Instantiate("Prefab/Broken"), std::runtime_error);
    world.Step();
    // The canvas and the panel; the root, the bare child and the part made by the nested template
    // are all gone.
    EXPECT_EQ(world.ObjectCount(), 2u);
    ASSERT_EQ(world.Find("Canvas"), &canvas);
    EXPECT_EQ(canvas.ChildCount(), 0);
    EXPECT_EQ(canvas.GetComponent<Probe>(), nullptr) << "a component put on an existing object comes off";
    // The panel is not put back under the canvas. It is cut loose from the failed root, which
    // saves it from being destroyed with that root.
    EXPECT_EQ(panel.Parent(), nullptr);
    EXPECT_FALSE(panel.IsDestroyed());
    // The "added" probe left no trace: creation waits for the outermost build to finish, and this
    // one never did.
    EXPECT_EQ(journal, (std::vector<std::string>{"panel:step"}));
}

TEST_F(SceneTest, EveryDeclaredFrameStepIsTakenOncePerFrame) {
    auto& o = world.CreateObject("Parts");
    // Four ways of declaring the step, seen through their common base so that one loop can read
    // all the counts.
    const std::vector<Counted*> stepping{&o.AddComponent<PublicStep>(), &o.AddComponent<PrivateStep>(),
                                         &o.AddComponent<ProtectedStep>(), &o.AddComponent<InheritedStep>()};
    auto& idle = o.AddComponent<NoStep>();
    world.RunFrames(3);
    for (size_t i = 0; i < stepping.size(); ++i) EXPECT_EQ(stepping[i]->steps, 3) << "part " << i;
    EXPECT_EQ(idle.steps, 0);
}

// On a scene that has stood still, the frame walk visits only the components it
// visited last time: a switch made by a frame step must still reach the steps after
// it in the same frame, and the ones before it in the next.
TEST_F(SceneTest, FrameStepsFollowSwitchesMadeByStepsWhileTheSceneStands) {
    using Steps = std::vector<std::string>;
    struct Parts {
        Stepper& a;
        Stepper& b;
        Stepper& c;
    };
    // What to set up before the scene settles, which step will make the change, and the journals
    // expected for that frame and the one after.
    struct Case {
        std::string name;
        std::function<void(Parts&)> before;  // while the scene settles
        std::function<void(Parts&)> arm;
        Steps frame, next;
    };
    // The walk goes a, b, c. A change made by a step reaches only those whose turn is still to
    // come: when c switches b on, this frame stays a, c and the next is a, b, c, but when a does
    // it, b runs in the same frame.
    const std::vector<Case> cases{
        {"an earlier step switches a later one off", [](Parts&) {},
         [](Parts& p) { p.a.then = [&p] { p.b.SetEnabled(false); }; }, {"a", "c"}, {"a", "c"}},
        {"an earlier step switches a later one on", [](Parts& p) { p.b.SetEnabled(false); },
         [](Parts& p) { p.a.then = [&p] { p.b.SetEnabled(true); }; }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"a later step switches an earlier one on", [](Parts& p) { p.b.SetEnabled(false); },
         [](Parts& p) { p.c.then = [&p] { p.b.SetEnabled(true); }; }, {"a", "c"}, {"a", "b", "c"}},
        {"a step stops wanting steps", [](Parts&) {}, [](Parts& p) { p.b.then = [&p] { p.b.SetFrameStepsWanted(false); }; },
         {"a", "b", "c"}, {"a", "c"}},
        {"an earlier step wakes a later one", [](Parts& p) { p.b.SetFrameStepsWanted(false); },
         [](Parts& p) { p.a.then = [&p] { p.b.SetFrameStepsWanted(true); }; }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"an earlier step hides a later one's object", [](Parts&) {},
         [](Parts& p) { p.a.then = [&p] { p.b.Object().SetActive(false); }; }, {"a", "c"}, {"a", "c"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Braced initialisers are evaluated from left to right, so the objects are created, and
        // therefore step, in the order A, B, C.
        Parts parts{w.CreateObject("A").AddComponent<Stepper>("a"), w.CreateObject("B").AddComponent<Stepper>("b"),
                    w.CreateObject("C").AddComponent<Stepper>("c")};
        c.before(parts);
        // Frames without any change, so that the walk has its remembered list before the switch is
        // made.
        w.RunFrames(3);
        // Only stores the action; the change itself happens inside the next frame's step. The
        // action refers to parts, which outlives both frames.
        c.arm(parts);
        journal.clear();
        w.Step();
        EXPECT_EQ(journal, c.frame);
        journal.clear();
        w.Step();
        EXPECT_EQ(journal, c.next);
    }
}

// A level hands its long lists of handles back when it goes; the next level must get
// their room without a single handle of the level before.
TEST(World, AHandleListGivenBackComesBackEmptyWithItsRoom) {
    World world;
    std::vector<ObjRef> list;
    for (int i = 0; i < 100; ++i) list.push_back(world.CreateObject("Screw").Ref());
    // Noted before the list is moved away, since the moved-from list no longer tells it.
    const size_t room = list.capacity();
    world.KeepHandleList(std::move(list));

    std::vector<ObjRef> again = world.TakeHandleList();
    EXPECT_TRUE(again.empty());
    // Empty but with at least the old capacity: the handles were dropped and the memory was kept.
    EXPECT_GE(again.capacity(), room);
    EXPECT_EQ(world.TakeHandleList().capacity(), 0u) << "only the one list given back is handed out";

    world.KeepHandleList({});  // a list without room is not kept
    EXPECT_EQ(world.TakeHandleList().capacity(), 0u);
}
