#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "engine/scene/ScenePool.h"

namespace engine {

class Animator;
class Component;
class World;

// World transform of an object: a 2D similarity in x/y (rotation about z), z carried
// additively. Rotations about x and y are kept on the object but do not move it.
struct Pose2D {
    Vec3 position;
    float rotation = 0;  // degrees about z
    Vec2 scale{1, 1};

    Vec3 Apply(Vec3 local) const;         // local point to world
    Vec3 Inverse(Vec3 world) const;       // world point to local
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(World& world, std::string&& name, uint64_t serial);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& GetWorld() const { return world; }
    Handle<SceneObject> Ref() { return Handle<SceneObject>(weak_from_this(), this); }
    uint64_t Serial() const { return serial; }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value);

    // Activation.
    bool ActiveSelf() const { return activeSelf; }
    // Asked of every component's object at its start and in frame walks; activity
    // changes seldom, so the answer kept since the last change is read here.
    bool ActiveInHierarchy() const {
        return activeCheckedAt == *hierarchyVersion ? activeInHierarchy : RecheckActive();
    }
    void SetActive(bool value);

    // Hierarchy. Children are held in sibling order; the world owns every object.
    SceneObject* Parent() const { return parent; }
    const SceneList<SceneObject*>& Children() const { return children; }
    int ChildCount() const { return int(children.size()); }
    SceneObject* Child(int index) const;  // nullptr when out of range
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    // Re-parents; nullptr detaches to the top level. With keepWorld the world pose is kept.
    // Under a parent destroyed this frame, the object shares its fate and leaves with it.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    SceneObject& Root();
    // Descendant by slash path ("Base/Point"); nullptr when absent.
    SceneObject* Find(std::string_view path) const;
    // Like Find, but a missing child is a content fault: throws naming the path and this object.
    SceneObject& Require(std::string_view path) const;
    // Like Find, for parts a layout is meant to hold: a missing one is logged naming the
    // path and this object, and the caller carries on without it.
    SceneObject* FindPart(std::string_view path) const;
    std::string Path() const;  // names from the root, slash-separated, for messages
    bool IsDescendantOf(const SceneObject& other) const;

    // Local transform.
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        MarkPoseChanged();
    }
    Vec3 LocalEuler() const { return localEuler; }
    void SetLocalEuler(Vec3 e) {
        localEuler = e;
        MarkPoseChanged();
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        MarkPoseChanged();
    }

    // World transform.
    Pose2D WorldPose() const;
    // Grows whenever the world pose may have changed (a move of this object or of an
    // ancestor, or a re-parenting), so that a cached pose can be kept while it stands.
    uint64_t PoseVersion() const { return poseVersion; }
    // Used by the engine's own parts: moves of a watched object are counted by the world
    // (World::WatchedPoseChanges), so a frame in which none moved need not look at each.
    void WatchPose() { poseWatched = true; }
    Vec3 Position() const { return WorldPose().position; }
    void SetPosition(Vec3 worldPosition);
    float Rotation() const { return WorldPose().rotation; }  // world degrees about z
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const { return WorldPose().scale; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;  // this object first, then its ancestors
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;
    const SceneList<std::shared_ptr<Component>>& Components() const { return components; }
    // Whether some component here hears of contacts (overrides a contact handler).
    bool TakesContacts() const { return contactTakers > 0; }

    // Named message to every component of this object (animation events, plug-in messages).
    // Returns whether some component handled it.
    bool SendMessage(std::string_view message, const std::string& argument = {});

    // Deferred: the object and its descendants leave the scene at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed; }

private:
    friend class World;
    // Puts this object last under the parent (or at the top level), as SetParent does
    // once the old parent is left.
    void Attach(SceneObject* newParent);
    void AttachComponent(std::shared_ptr<Component> component);
    void DetachComponent(const Component& component);
    void MarkDestroyed();
    void MarkPoseChanged();
    ScenePool& Pool() const;  // the world's, for the components
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <class T>
    T* FindComponentOfType() const;

    World& world;
    std::string name;
    std::string tag = "Untagged";
    uint64_t serial;
    int layer = 0;
    uint16_t contactTakers = 0;
    bool activeSelf = true;
    bool destroyed = false;
    SceneObject* parent = nullptr;
    SceneList<SceneObject*> children;
    Vec3 localPosition;
    Vec3 localEuler;
    Vec3 localScale{1, 1, 1};
    SceneList<std::shared_ptr<Component>> components;
    // Answers of GetComponent by requested type, kept until a component is removed
    // (an added one can only answer a type that found none):
    // game code asks the same few questions of the same objects every frame, and a
    // dynamic_cast over every component each time showed in the headless profile.
    struct LookupEntry {
        const void* type;
        void* found;  // a T*, or null
    };
    // Held in the object itself: a level build asks a few types of each of its
    // thousands of objects once, and a list of its own for each was an allocation.
    // Past this many types the oldest answers make room (they are only kept answers).
    static constexpr size_t kLookupSlots = 6;
    // Left unset: only the first lookupCount are ever read, and clearing them all
    // showed in the making of every object.
    mutable std::array<LookupEntry, kLookupSlots> lookups;
    mutable uint8_t lookupCount = 0;
    mutable uint8_t lookupNext = 0;  // the slot a new answer takes once all are used
    void KeepLookup(const void* type, void* found) const;
    void DropMissingLookups();

    // The world pose is computed on demand and kept until this object or an ancestor
    // moves. A stale object has only stale descendants, so marking stops at one.
    mutable Pose2D worldPose;
    mutable bool poseStale = true;
    bool poseWatched = false;
    uint64_t poseVersion = 0;
    // Activity in the hierarchy, kept while the world's hierarchy version stands.
    mutable bool activeInHierarchy = true;
    mutable uint64_t activeCheckedAt = 0;
    // The world's hierarchy version, for the kept answer's check without the world's
    // definition.
    const uint64_t* hierarchyVersion;
    bool RecheckActive() const;
};

using ObjRef = Handle<SceneObject>;

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {
namespace detail {
// One address per component type, to key the lookup cache and tell a component's
// class without RTTI.
template <class T>
inline constexpr char kComponentTypeKey = 0;

// Whether components made as a class (by its key) are T, for a T others derive from:
// the answer of one cast per class and thread, kept, as a level build asks it of
// thousands of components of the same few classes.
template <class T>
bool ClassIs(const Component& c) {
    struct Answer {
        const void* typeKey;
        bool is;
    };
    static constexpr size_t kAnswers = 16;
    thread_local std::array<Answer, kAnswers> answers{};
    thread_local size_t count = 0, next = 0;
    for (size_t i = 0; i < count; ++i)
        if (answers[i].typeKey == c.TypeKey()) return answers[i].is;
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    // Past this many classes the oldest answers make room.
    Answer& slot = count < kAnswers ? answers[count++] : answers[std::exchange(next, (next + 1) % kAnswers)];
    slot = {c.TypeKey(), is};
    return is;
}

// A component as a T, or null.
template <class T>
T* AsComponent(Component* c) {
    if constexpr (std::is_final_v<T>)
        return c->TypeKey() == &kComponentTypeKey<std::remove_cv_t<T>> ? static_cast<T*>(c) : nullptr;
    else
        return ClassIs<std::remove_cv_t<T>>(*c) ? static_cast<T*>(c) : nullptr;
}
}  // namespace detail

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::allocate_shared<T>(PoolAllocator<T>(Pool()), std::forward<Args>(args)...);
    component->takesFrameSteps = Component::HasFrameStep<T>();
    component->isAnimator = std::is_base_of_v<Animator, T>;
    component->takesContacts = Component::HasContactHandlers<T>();
    component->typeKey = &detail::kComponentTypeKey<T>;
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::FindComponentOfType() const {
    for (auto& c : components)
        if (auto* t = detail::AsComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
    const void* key = &detail::kComponentTypeKey<std::remove_cv_t<T>>;
    for (size_t i = 0; i < lookupCount; ++i)
        if (lookups[i].type == key) return static_cast<T*>(lookups[i].found);
    T* found = FindComponentOfType<T>();
    KeepLookup(key, const_cast<std::remove_cv_t<T>*>(found));
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf) return;
    for (auto& c : components)
        if (auto* t = detail::AsComponent<T>(c.get())) out.push_back(t);
    for (auto* child : children) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

}  // namespace engine
