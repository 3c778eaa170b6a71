#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FixedStepClock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Camera;
class Renderer;
class Animator;

// The running game: the objects of the active scene, the registries of scenes and
// templates, and the services a frame needs. One frame (Step) runs, in this order:
//   1 start new components, 2 physics steps, each followed by its contacts, 3 input
//   and plug-in messages, 4 frame steps,
//   5 timed sequences, 6 tweens, 7 animations, 8 flush destroyed objects (and a
//   pending scene load), 9 render.
class World {
public:
    using TemplateBuilder = std::function<SceneObject&(World&)>;
    using PrefixBuilder = std::function<SceneObject&(World&, std::string_view suffix)>;
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A new instance of the template at a resource path; throws naming an unknown path.
    SceneObject& Instantiate(std::string_view path, SceneObject* parent = nullptr);
    // A top-level object by name, or a path below one ("Canvas/Win_Lose").
    SceneObject* Find(std::string_view path) const;
    std::vector<SceneObject*> TopLevelObjects() const;
    size_t ObjectCount() const { return objects.size(); }
    template <class T>
    T* FindComponent() const;  // the first, in creation order

    // Registries.
    void RegisterTemplate(std::string path, TemplateBuilder builder);
    void RegisterTemplatePrefix(std::string prefix, PrefixBuilder builder);
    bool HasTemplate(std::string_view path) const;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;

    // Scenes. LoadScene takes effect at the end of the frame; LoadSceneNow at once
    // (start-up and tests). Loading destroys every object of the old scene.
    void LoadScene(const std::string& name);
    void LoadSceneNow(const std::string& name);
    void ReloadScene() { LoadScene(activeScene); }
    const std::string& ActiveScene() const { return activeScene; }

    // Frames.
    // One frame of Time::kFixedStep with exactly one physics step (scripted play, tests).
    void Step();
    // One frame of the given length; physics takes the fixed steps it holds (FixedStepClock).
    void Step(float unscaledDelta);
    void RunFrames(int frames);
    void RunSeconds(double seconds);

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Input& GetInput() { return input; }
    PhysicsWorld& Physics() { return *physics; }
    Tweens& GetTweens() { return tweens; }

    // Screen and camera.
    void SetScreenSize(Vec2 pixels) { screenSize = pixels; }
    Vec2 ScreenSize() const { return screenSize; }
    Camera* MainCamera() const;
    // True when the pointer is over an active interface element that takes pointer input.
    bool IsPointerOverUI() const;

    void SetRenderer(std::shared_ptr<Renderer> r) { renderer = std::move(r); }
    Renderer* GetRenderer() const { return renderer.get(); }

    // Used by the engine's own parts.
    void DeliverContact(SceneObject& self, SceneObject& other, bool begin);
    void AddCoroutine(Component& owner, Task task);
    void StopCoroutines(const Component& owner);
    size_t CoroutineCount() const { return coroutines.size(); }
    // Grows whenever activity, parents, layers, components or destruction change
    // anywhere in the scene, so that answers derived from them can be kept meanwhile.
    uint64_t HierarchyVersion() const { return hierarchyVersion; }
    // Grows whenever an object that asked to be watched (SceneObject::WatchPose) moves.
    uint64_t WatchedPoseChanges() const { return watchedPoseChanges; }
    // Told of what else decides whether a component takes part in a frame walk: a
    // component switched, started or wanting frame steps again, an animation played.
    void FrameWalksChanged() { ++walkChanges; }

    // Lists of handles as long as a level (its holes, its screws), given back emptied
    // when the level goes and handed to the next one: a level of hundreds of screws
    // otherwise asks the allocator for their large blocks anew, and the general
    // allocator sorts its small free blocks at each such request.
    std::vector<ObjRef> TakeHandleList();
    void KeepHandleList(std::vector<ObjRef>&& list);

private:
    friend class SceneObject;
    // What each build in progress has made: its components await creation, and a
    // failed build takes back exactly these objects and components.
    struct BuildFrame {
        std::vector<Component*> components;
        std::vector<SceneObject*> objects;
    };
    void Adopt(Component& component, SceneObject& object);
    SceneObject& BuildTemplate(std::string_view path);
    template <class F>
    void Build(F&& builder);
    BuildFrame PopBuildFrame();
    void SpareBuildFrame(BuildFrame frame);
    void UndoBuild(const BuildFrame& frame);
    void Forget(const Component& component);
    template <class F>
    void Guarded(const Component& c, const char* what, F&& f);
    void BeginFrame(float unscaledDelta);
    void RunFrame(int physicsSteps, float stepSeconds);
    // The components a frame walk (frame steps, animations) visited last time, kept
    // while nothing they depend on changes: a resting scene's walk passes over those
    // that do nothing.
    struct FrameWalk {
        std::vector<uint32_t> taken;  // indices into the walked list, in its order
        uint64_t hierarchyAt = 0;
        uint64_t changesAt = 0;
        bool valid = false;  // nothing changed while it was taken
    };
    bool Unchanged(const FrameWalk& walk) const {
        return walk.hierarchyAt == hierarchyVersion && walk.changesAt == walkChanges;
    }
    // Visits, in list order, the parts of the list that take part now.
    template <class T, class Takes, class Visit>
    void Walk(FrameWalk& walk, const std::vector<T*>& list, Takes takes, Visit visit);
    void StartNewComponents();
    bool TakesFrameStep(Component& c);
    void UpdateComponents();
    void ResumeCoroutines();
    void AdvanceAnimators();
    void Flush();
    void DestroyAllObjects();
    void Render();

    struct CoroutineEntry {
        std::weak_ptr<Component> owner;
        Task task;
    };

    // First of the members, so that it is the last to go: the objects and components
    // below are made in it.
    ScenePool::Owner pool = ScenePool::Make();
    Time time;
    Input input;
    std::unique_ptr<PhysicsWorld> physics;
    FixedStepClock physicsClock;
    Tweens tweens;
    std::vector<std::shared_ptr<SceneObject>> objects;  // creation order
    std::vector<Component*> components;                 // creation order, alive ones
    std::vector<Component*> stepped;                    // those of them that take frame steps
    std::vector<Animator*> animators;                   // those of them that are animators
    std::vector<Component*> unstarted;                  // created since the last start pass
    // The list a start pass went through, emptied and kept for the next pass to take:
    // a level's first pass starts a thousand components, and a new list for each
    // level was regrown one component at a time while the level was built.
    std::vector<Component*> spareStarts;
    // Components whose objects were inactive at the last start pass: looked at again
    // only once the hierarchy has changed, not every frame.
    std::vector<Component*> waitingForActive;
    uint64_t waitingCheckedAt = 0;
    FrameWalk stepWalk;
    FrameWalk animationWalk;
    uint64_t walkChanges = 0;
    // FindComponent's answers by requested type, kept while the hierarchy version stands.
    struct FoundEntry {
        const void* type;
        void* found;  // a T*, or null
    };
    mutable std::vector<FoundEntry> foundByType;
    mutable uint64_t foundByTypeAt = 0;
    std::vector<BuildFrame> buildStack;
    std::vector<BuildFrame> spareFrames;  // of builds ended, their lists emptied
    std::vector<CoroutineEntry> coroutines;
    std::vector<std::vector<ObjRef>> spareHandleLists;
    static constexpr size_t kSpareHandleLists = 8;
    std::vector<Component*> contactSnapshot;  // DeliverContact's, kept empty between contacts
    bool pendingDestroy = false;
    // Looked up by hash: a level instantiates a template for each of its hundreds of
    // screws, and the ordered map compared long shared path prefixes at every level.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    std::unordered_map<std::string, TemplateBuilder, PathHash, std::equal_to<>> templates;
    std::vector<std::pair<std::string, PrefixBuilder>> prefixes;
    std::map<std::string, SceneBuilder, std::less<>> scenes;
    std::string activeScene;
    std::string pendingScene;
    uint64_t nextSerial = 1;
    uint64_t nextOrder = 1;
    uint64_t hierarchyVersion = 1;
    uint64_t watchedPoseChanges = 0;
    Vec2 screenSize{1080, 1920};
    std::shared_ptr<Renderer> renderer;
};

template <class T>
T* World::FindComponent() const {
    const void* key = &detail::kComponentTypeKey<std::remove_cv_t<T>>;
    if (foundByTypeAt != hierarchyVersion) {
        foundByType.clear();
        foundByTypeAt = hierarchyVersion;
    }
    for (const FoundEntry& e : foundByType)
        if (e.type == key) return static_cast<T*>(e.found);
    T* first = nullptr;
    for (auto* c : components)
        if (auto* t = detail::AsComponent<T>(c); t && !c->Object().IsDestroyed()) {
            first = t;
            break;
        }
    foundByType.push_back({key, const_cast<std::remove_cv_t<T>*>(first)});
    return first;
}

// What a frame is drawn by: a window, an offscreen picture, or nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(World& world) = 0;
};

}  // namespace engine
