/*
 * Runs timed changes of scene objects and graphics as a list of entries made of closures. The
 * starter methods build the closures that read the start value, apply progress and set the end
 * value, and Add stores them. Advance then steps each entry that is due and erases the dead ones
 * at the end. Killing an entry, finishing it and losing its target all show up in the same way, as
 * an alive test that returns false.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <memory>

#include "engine/render/Graphic.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// Asks the Ref again on each call and treats null as dead. The tween closures hold raw pointers,
// so they rely on Advance asking this test before it runs them.
std::function<bool()> AliveWhile(SceneObject& object) {
    return [ref = object.Ref()] {
        const SceneObject* o = ref.Get();
        return o && !o->IsDestroyed();
    };
}

// Once begin has filled them, both vectors have the same size, and cumulative starts at 0 and
// never falls, which the binary search in PointAlong needs.
struct PathRun {
    std::vector<Vec3> points;
    std::vector<float> cumulative;  // length from the start to each point
};

// Finds the segment that holds the distance t * total and interpolates within it. With cumulative
// {0, 3, 10} and t = 0.5, d is 5, the index is 2 and local is (5 - 3) / 7, about 0.29 of the way
// from point 1 to point 2.
Vec3 PointAlong(const PathRun& run, float t) {
    const float total = run.cumulative.back();
    if (total <= 0) return run.points.back();
    const float d = t * total;
    auto it = std::upper_bound(run.cumulative.begin(), run.cumulative.end(), d);
    size_t i = size_t(std::max<std::ptrdiff_t>(1, it - run.cumulative.begin()));
    // The distance is at or past the total, as when OutBack goes above 1: the object waits at the
    // last point instead of overshooting.
    if (i >= run.points.size()) return run.points.back();
    const float segment = run.cumulative[i] - run.cumulative[i - 1];
    const float local = segment > 0 ? (d - run.cumulative[i - 1]) / segment : 1;
    return Lerp(run.points[i - 1], run.points[i], local);
}
}  // namespace

Tweens::Id Tweens::Add(SceneObject& owner, const void* target, std::function<bool()> alive,
                       std::function<void()> begin, std::function<void(float)> apply,
                       std::function<void()> finish, TweenDef def) {
    (void)owner;
    // Ids count up and are not handed out again, so an old id matches no newer tween.
    Entry e{nextId++, std::move(alive), target, std::move(begin), std::move(apply), std::move(finish),
            std::move(def), 0, currentFrame, false};
    entries.push_back(std::move(e));
    return entries.back().id;
}

// A tween of one of an object's three-component properties (position, angles, scale).
Tweens::Id Tweens::Vec3Tween(SceneObject& target, Vec3 to, TweenDef def, Vec3 (SceneObject::*get)() const,
                             void (SceneObject::*set)(Vec3)) {
    auto from = std::make_shared<Vec3>();
    SceneObject* t = &target;
    return Add(target, t, AliveWhile(target), [t, from, get] { *from = (t->*get)(); },
               [t, from, to, set](float k) { (t->*set)(Lerp(*from, to, k)); }, [t, to, set] { (t->*set)(to); },
               std::move(def));
}

Tweens::Id Tweens::MoveTo(SceneObject& target, Vec3 to, TweenDef def) {
    return Vec3Tween(target, to, std::move(def), &SceneObject::Position, &SceneObject::SetPosition);
}

Tweens::Id Tweens::MoveLocalTo(SceneObject& target, Vec3 to, TweenDef def) {
    return Vec3Tween(target, to, std::move(def), &SceneObject::LocalPosition, &SceneObject::SetLocalPosition);
}

Tweens::Id Tweens::MovePath(SceneObject& target, std::vector<Vec3> points, TweenDef def) {
    // An empty path turns into a tween to the place where the object is now, which also keeps
    // points.back() valid.
    if (points.empty()) points.push_back(target.Position());
    auto run = std::make_shared<PathRun>();
    SceneObject* t = &target;
    const Vec3 end = points.back();
    return Add(
        target, t, AliveWhile(target),
        [t, run, points] {
            // The object's position after the delay becomes point 0, so one given point already
            // makes a full segment.
            run->points.clear();
            run->points.push_back(t->Position());
            run->points.insert(run->points.end(), points.begin(), points.end());
            run->cumulative.assign(1, 0.0f);
            for (size_t i = 1; i < run->points.size(); ++i)
                run->cumulative.push_back(run->cumulative.back() + (run->points[i] - run->points[i - 1]).Length());
        },
        [t, run](float k) { t->SetPosition(PointAlong(*run, k)); }, [t, end] { t->SetPosition(end); },
        std::move(def));
}

Tweens::Id Tweens::RotateTo(SceneObject& target, Vec3 to, TweenDef def) {
    return Vec3Tween(target, to, std::move(def), &SceneObject::LocalEuler, &SceneObject::SetLocalEuler);
}

Tweens::Id Tweens::ScaleTo(SceneObject& target, Vec3 to, TweenDef def) {
    return Vec3Tween(target, to, std::move(def), &SceneObject::LocalScale, &SceneObject::SetLocalScale);
}

Tweens::Id Tweens::FadeTo(Graphic& target, float alpha, TweenDef def) {
    auto from = std::make_shared<float>();
    std::weak_ptr<Graphic> weak = target.WeakSelf<Graphic>();
    SceneObject& owner = target.Object();
    auto objectAlive = AliveWhile(owner);
    Graphic* g = &target;
    // A component can go while its object stays, so the weak pointer and the object's own test
    // must both hold.
    return Add(
        owner, g, [weak, objectAlive] { return !weak.expired() && objectAlive(); }, [g, from] { *from = g->color.a; },
        [g, from, alpha](float k) { g->color.a = Lerp(*from, alpha, k); }, [g, alpha] { g->color.a = alpha; },
        std::move(def));
}

Tweens::Id Tweens::Delay(SceneObject& owner, TweenDef def) {
    return Add(owner, &owner, AliveWhile(owner), [] {}, [](float) {}, [] {}, std::move(def));
}

Tweens::Id Tweens::Custom(SceneObject& owner, std::function<void(float)> apply, TweenDef def) {
    // finish holds its own copy of apply and passes exactly 1. With a duration of 0 this is the
    // one call the function gets.
    auto finish = [apply] { apply(1.0f); };
    return Add(owner, &owner, AliveWhile(owner), [] {}, apply, finish, std::move(def));
}

// Swaps the alive test and leaves the entry in place, so a kill from a callback does not shift the
// indices Advance is walking. Until the next erase, Count still includes the entry; onComplete
// does not run.
void Tweens::Kill(Id id) {
    for (auto& e : entries)
        if (e.id == id) e.alive = [] { return false; };
}

void Tweens::KillAll(const SceneObject& target) {
    for (auto& e : entries)
        if (e.target == &target) e.alive = [] { return false; };
}

bool Tweens::IsRunning(Id id) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id && e.alive(); });
}

void Tweens::Advance(float dt, uint64_t frame) {
    currentFrame = frame;
    // Completion callbacks may add tweens: walk by index, and those new ones wait a frame.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].alive()) continue;
        if (entries[i].createdFrame >= frame) continue;
        Entry& e = entries[i];
        e.elapsed += dt;
        if (e.elapsed < e.def.delay) continue;
        if (!e.begun) {
            e.begun = true;
            e.begin();
        }
        // Time beyond the delay counts towards the run: a delay of 0.1 and a first step of 0.25
        // start the tween at 0.15.
        const float run = e.elapsed - e.def.delay;
        // The small tolerance ends a tween whose summed steps fall just short of the duration,
        // instead of giving it one more frame. A duration of 0 skips apply and goes straight to
        // finish.
        if (e.def.duration > 0 && run < e.def.duration - 1e-6f) {
            e.apply(Evaluate(e.def.ease, run / e.def.duration));
            continue;
        }
        e.finish();
        // The callback is moved out and the entry marked dead before the call, so the callback
        // already sees IsRunning return false for this id.
        auto done = std::move(e.def.onComplete);
        e.alive = [] { return false; };
        if (done) done();  // may append to entries: e is not used afterwards
    }
    std::erase_if(entries, [](const Entry& e) { return !e.alive(); });
}

}  // namespace engine
