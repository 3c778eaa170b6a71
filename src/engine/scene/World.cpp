#include "engine/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/bridge/PluginMessages.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Animator.h"
#include "engine/ui/UI.h"

namespace engine {

World::World() : physics(std::make_unique<PhysicsWorld>()) { physics->scene = this; }

World::~World() {
    DestroyAllObjects();
    coroutines.clear();
}

// ---- objects and components ----------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::allocate_shared<SceneObject>(PoolAllocator<SceneObject>(*pool), *this, std::move(name), nextSerial++);
    SceneObject& ref = *object;
    objects.push_back(std::move(object));
    if (!buildStack.empty()) buildStack.back().objects.push_back(&ref);
    // SetParent(parent, false) less what a new object cannot need: it has no children
    // to be made its own ancestor, no parent to leave, and no world pose kept yet.
    if (parent) ref.Attach(parent);
    return ref;
}

void World::Adopt(Component& component, SceneObject& /*object*/) {
    component.creationOrder = nextOrder++;
    components.push_back(&component);
    if (component.takesFrameSteps) stepped.push_back(&component);
    if (component.isAnimator) animators.push_back(static_cast<Animator*>(&component));
    ++hierarchyVersion;
    if (!buildStack.empty()) {
        buildStack.back().components.push_back(&component);
        return;
    }
    component.created = true;
    Guarded(component, "creation", [&] { component.OnCreate(); });
    unstarted.push_back(&component);
}

template <class F>
void World::Guarded(const Component& c, const char* what, F&& f) {
    // A faulty component must not stop the game: log it with its object and go on.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Write(fmt::format("exception in {} of a component on \"{}\": {}", what, c.Object().Path(), e.what()));
    }
}

SceneObject& World::BuildTemplate(std::string_view path) {
    if (auto it = templates.find(path); it != templates.end()) return it->second(*this);
    for (auto& [prefix, builder] : prefixes)
        if (path.starts_with(prefix)) return builder(*this, path.substr(prefix.size()));
    throw std::runtime_error("unknown template path \"" + std::string(path) + "\"");
}

template <class F>
void World::Build(F&& builder) {
    // A level builds hundreds of small templates one after another: their frames'
    // lists keep their room from one build to the next.
    if (spareFrames.empty()) {
        buildStack.emplace_back();
    } else {
        buildStack.push_back(std::move(spareFrames.back()));
        spareFrames.pop_back();
    }
    try {
        builder();
    } catch (...) {
        BuildFrame failed = PopBuildFrame();
        UndoBuild(failed);
        SpareBuildFrame(std::move(failed));
        throw;
    }
    // Components are created once their whole tree stands, in the order they were added.
    BuildFrame built = PopBuildFrame();
    for (auto* c : built.components) {
        c->created = true;
        Guarded(*c, "creation", [&] { c->OnCreate(); });
        unstarted.push_back(c);
    }
    SpareBuildFrame(std::move(built));
}

World::BuildFrame World::PopBuildFrame() {
    BuildFrame frame = std::move(buildStack.back());
    buildStack.pop_back();
    // An outer build that fails later takes these objects back too.
    if (!buildStack.empty()) {
        auto& outer = buildStack.back().objects;
        outer.insert(outer.end(), frame.objects.begin(), frame.objects.end());
    }
    return frame;
}

void World::SpareBuildFrame(BuildFrame frame) {
    frame.components.clear();
    frame.objects.clear();
    spareFrames.push_back(std::move(frame));
}

void World::UndoBuild(const BuildFrame& frame) {
    // Only what the build made leaves: an object it made goes without its subtree (it
    // may have been attached under an existing one, or had one attached under it), and
    // a component it put on an existing object comes off, never having been created.
    for (auto* o : frame.objects) o->destroyed = true;
    for (auto* c : frame.components)
        if (!c->owner->destroyed) {
            Forget(*c);
            c->owner->DetachComponent(*c);
        }
    pendingDestroy = true;
    ++hierarchyVersion;
}

void World::Forget(const Component& component) {
    auto same = [&](const Component* c) { return c == &component; };
    std::erase_if(components, same);
    std::erase_if(stepped, same);
    std::erase_if(animators, same);
    std::erase_if(unstarted, same);
    std::erase_if(waitingForActive, same);
}

SceneObject& World::Instantiate(std::string_view path, SceneObject* parent) {
    SceneObject* root = nullptr;
    Build([&] {
        root = &BuildTemplate(path);
        if (parent) root->SetParent(parent, false);
    });
    return *root;
}

std::vector<ObjRef> World::TakeHandleList() {
    if (spareHandleLists.empty()) return {};
    std::vector<ObjRef> list = std::move(spareHandleLists.back());
    spareHandleLists.pop_back();
    return list;
}

void World::KeepHandleList(std::vector<ObjRef>&& list) {
    if (list.capacity() == 0 || spareHandleLists.size() >= kSpareHandleLists) return;
    list.clear();
    spareHandleLists.push_back(std::move(list));
}

SceneObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    for (auto& o : objects) {
        if (o->parent || o->destroyed || o->name != top) continue;
        if (slash == std::string_view::npos) return o.get();
        if (auto* found = o->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<SceneObject*> World::TopLevelObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects)
        if (!o->parent) out.push_back(o.get());
    return out;
}

// ---- registries and scenes -----------------------------------------------------

void World::RegisterTemplate(std::string path, TemplateBuilder builder) { templates[std::move(path)] = std::move(builder); }

void World::RegisterTemplatePrefix(std::string prefix, PrefixBuilder builder) {
    prefixes.emplace_back(std::move(prefix), std::move(builder));
}

bool World::HasTemplate(std::string_view path) const {
    if (templates.contains(path)) return true;
    return std::any_of(prefixes.begin(), prefixes.end(), [&](auto& p) { return path.starts_with(p.first); });
}

void World::RegisterScene(std::string name, SceneBuilder builder) { scenes[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return scenes.contains(name); }

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (auto& entry : scenes) names.push_back(entry.first);
    return names;
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw std::runtime_error("unknown scene \"" + name + "\"");
    pendingScene = name;
}

void World::LoadSceneNow(const std::string& name) {
    auto it = scenes.find(name);
    if (it == scenes.end()) throw std::runtime_error("unknown scene \"" + name + "\"");
    DestroyAllObjects();
    activeScene = name;
    Build([&] { it->second(*this); });
}

void World::DestroyAllObjects() {
    for (auto& o : objects)
        if (!o->parent) o->Destroy();
    Flush();
}

// ---- the frame -----------------------------------------------------------------

// Scripted play, replays and tests: exactly one physics step in every frame, so a
// run repeats step for step.
void World::Step() {
    BeginFrame(float(Time::kFixedStep));
    RunFrame(1, float(Time::kFixedStep) * time.timeScale);
}

// A frame of measured length: physics takes the whole fixed steps the time holds.
void World::Step(float unscaledDelta) {
    BeginFrame(unscaledDelta);
    RunFrame(physicsClock.StepsFor(time.deltaTime), float(Time::kFixedStep));
}

void World::BeginFrame(float unscaledDelta) {
    time.unscaledDeltaTime = unscaledDelta;
    time.deltaTime = unscaledDelta * time.timeScale;
    time.unscaledTime += unscaledDelta;
    time.time += time.deltaTime;
    ++time.frameCount;
    tweens.SetFrame(time.frameCount);
}

void World::RunFrame(int physicsSteps, float stepSeconds) {
    StartNewComponents();
    for (int i = 0; i < physicsSteps; ++i) {
        physics->Step(stepSeconds);
        physics->DispatchContacts();
    }
    time.physicsSteps += uint64_t(physicsSteps);
    input.Latch();
    PluginMessages::Deliver(*this);
    UpdateComponents();
    ResumeCoroutines();
    tweens.Advance(time.deltaTime, time.frameCount);
    AdvanceAnimators();
    Flush();
    if (!pendingScene.empty()) {
        const std::string name = std::exchange(pendingScene, {});
        LoadSceneNow(name);
    }
    Render();
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void World::RunSeconds(double seconds) {
    const auto frames = int(seconds / Time::kFixedStep + 0.5);
    RunFrames(frames);
}

void World::StartNewComponents() {
    // Components created while others start are started in the same pass.
    bool progress = true;
    while (progress) {
        if (!waitingForActive.empty() && waitingCheckedAt != hierarchyVersion) {
            // They were all created before the new ones: put them back in front.
            unstarted.insert(unstarted.begin(), waitingForActive.begin(), waitingForActive.end());
            waitingForActive.clear();
        }
        if (unstarted.empty()) return;
        progress = false;
        waitingCheckedAt = hierarchyVersion;
        auto batch = std::exchange(unstarted, std::move(spareStarts));
        unstarted.clear();
        for (auto* c : batch) {
            if (c->Object().IsDestroyed()) continue;
            if (!c->created || !c->Object().ActiveInHierarchy()) {
                waitingForActive.push_back(c);
                continue;
            }
            c->started = true;
            ++walkChanges;
            progress = true;
            Guarded(*c, "start", [&] { c->OnStart(); });
        }
        batch.clear();
        spareStarts = std::move(batch);
    }
}

template <class T, class Takes, class Visit>
void World::Walk(FrameWalk& walk, const std::vector<T*>& list, Takes takes, Visit visit) {
    // Parts added during the walk wait for the next one.
    const size_t count = list.size();
    std::vector<uint32_t>& taken = walk.taken;
    size_t from = 0;
    if (walk.valid && Unchanged(walk)) {
        // The list is kept in place, less the parts that stopped taking part (an
        // animation that has ended).
        size_t kept = 0, k = 0;
        uint32_t visited = 0;
        for (; k < taken.size() && Unchanged(walk); ++k) {
            visited = taken[k];
            T& part = *list[visited];
            if (!takes(part)) continue;
            visit(part);
            if (takes(part)) taken[kept++] = visited;
        }
        if (Unchanged(walk)) {
            taken.resize(kept);
            return;
        }
        // A visit changed what takes part: the rest is walked whole, as it stands now.
        from = visited + 1;
    }
    taken.clear();
    walk.hierarchyAt = hierarchyVersion;
    walk.changesAt = walkChanges;
    for (size_t i = from; i < count; ++i) {
        T& part = *list[i];
        if (!takes(part)) continue;
        visit(part);
        if (takes(part)) taken.push_back(uint32_t(i));
    }
    // Only a whole walk with nothing changed during it holds every part taking part.
    walk.valid = from == 0 && Unchanged(walk);
}

// IsActiveAndEnabled, with the object's part of the answer kept while the hierarchy stands.
inline bool World::TakesFrameStep(Component& c) {
    if (!c.started || !c.enabled || !c.wantsFrameSteps) return false;
    if (c.activeCheckedAt != hierarchyVersion) {
        c.activeInScene = !c.owner->destroyed && c.owner->ActiveInHierarchy();
        c.activeCheckedAt = hierarchyVersion;
    }
    return c.activeInScene;
}

void World::UpdateComponents() {
    Walk(
        stepWalk, stepped, [&](Component& c) { return TakesFrameStep(c); },
        [&](Component& c) { Guarded(c, "frame step", [&] { c.OnUpdate(); }); });
}

void World::DeliverContact(SceneObject& self, SceneObject& other, bool begin) {
    // Most objects in contact (a plate, a screw's own circle) have no part that hears of it.
    if (!self.TakesContacts()) return;
    // A handler may add components: walk a snapshot of those that hear contacts. Its
    // list is kept for the next contact (a level's first frame delivers hundreds); one
    // delivered from a handler finds it taken and makes its own. Components leave only
    // at the flush, so plain pointers stay good for the walk.
    std::vector<Component*> snapshot = std::move(contactSnapshot);
    for (auto& c : self.components)
        if (c->takesContacts) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (!c->started || !c->IsActiveAndEnabled()) continue;
        Guarded(*c, begin ? "contact begin" : "contact end",
                [&] { begin ? c->OnContactBegin(other) : c->OnContactEnd(other); });
    }
    snapshot.clear();
    contactSnapshot = std::move(snapshot);
}

// ---- timed sequences -----------------------------------------------------------

namespace {
struct ClockScope {
    CoroutineClock clock;
    CoroutineClock* previous;
    explicit ClockScope(const Time& t) : clock{t.time, t.unscaledTime, t.frameCount} {
        previous = CoroutineClock::Current();
        CoroutineClock::Current() = &clock;
    }
    ~ClockScope() { CoroutineClock::Current() = previous; }
};

bool ShouldWake(const Task::promise_type& p, const Time& t) {
    if (t.frameCount <= p.suspendFrame) return false;
    constexpr double kEpsilon = 1e-6;
    switch (p.kind) {
        case Task::WakeKind::Now:
        case Task::WakeKind::Frame: return true;
        case Task::WakeKind::Seconds: return t.time + kEpsilon >= p.wakeTime;
        case Task::WakeKind::UnscaledSeconds: return t.unscaledTime + kEpsilon >= p.wakeTime;
        case Task::WakeKind::Condition: return !p.condition || p.condition();
    }
    return true;
}
}  // namespace

void World::AddCoroutine(Component& owner, Task task) {
    if (!task.Valid()) return;
    ClockScope scope(time);
    Guarded(owner, "timed sequence", [&] { task.Resume(); });
    if (!task.Done()) coroutines.push_back({owner.weak_from_this(), std::move(task)});
}

void World::StopCoroutines(const Component& owner) {
    for (auto& e : coroutines)
        if (e.owner.lock().get() == &owner) e.task = Task();
}

void World::ResumeCoroutines() {
    ClockScope scope(time);
    for (size_t i = 0; i < coroutines.size(); ++i) {
        auto owner = coroutines[i].owner.lock();
        if (!owner || owner->Object().IsDestroyed() || coroutines[i].task.Done()) continue;
        if (!ShouldWake(coroutines[i].task.Promise(), time)) continue;
        // Move the task out: the sequence may start others, which grows the list.
        Task task = std::move(coroutines[i].task);
        Guarded(*owner, "timed sequence", [&] { task.Resume(); });
        if (task.Done()) task = Task();
        coroutines[i].task = std::move(task);
    }
    std::erase_if(coroutines, [](const CoroutineEntry& e) { return e.task.Done() || e.owner.expired(); });
}

void World::AdvanceAnimators() {
    // Most animators of a resting board stand still: only those playing are advanced.
    Walk(
        animationWalk, animators, [](const Animator& a) { return a.started && a.IsPlaying(); },
        [&](Animator& a) { Guarded(a, "animation", [&] { a.Advance(time.deltaTime, time.frameCount); }); });
}

// ---- flush ---------------------------------------------------------------------

void World::Flush() {
    while (pendingDestroy) {
        pendingDestroy = false;
        std::vector<SceneObject*> dying;
        for (auto& o : objects)
            if (o->destroyed) dying.push_back(o.get());
        for (auto* o : dying) {
            auto snapshot = o->components;
            for (auto& c : snapshot)
                if (c->created) Guarded(*c, "destruction", [&] { c->OnDestroy(); });
        }
        for (auto* o : dying) {
            if (o->parent && !o->parent->destroyed) std::erase(o->parent->children, o);
            // Only a failed build leaves a survivor under a dying object: it moves to the top.
            for (auto* child : std::vector(o->children))
                if (!child->destroyed) child->SetParent(nullptr);
        }
        auto dead = [](const Component* c) { return c->owner->destroyed; };
        std::erase_if(components, dead);
        std::erase_if(stepped, dead);
        std::erase_if(animators, dead);
        std::erase_if(unstarted, dead);
        std::erase_if(waitingForActive, dead);
        ++hierarchyVersion;
        std::erase_if(objects, [](const std::shared_ptr<SceneObject>& o) { return o->destroyed; });
    }
}

void World::Render() {
    if (renderer) renderer->Render(*this);
}

// ---- screen --------------------------------------------------------------------

Camera* World::MainCamera() const { return FindComponent<Camera>(); }

bool World::IsPointerOverUI() const { return ui::PointerOverUI(*this, input.PointerPosition()); }

}  // namespace engine
