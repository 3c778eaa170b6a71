#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/time/Coroutine.h"

namespace engine {

class SceneObject;
class World;

// A behaviour attached to a scene object. Lifecycle, in this order: created (when
// the build that made it ends, or at once outside a build), started (before the
// first frame step after creation, once its object is active), a frame step every
// frame while active and enabled, contact begin/end, destroyed (at the end-of-frame
// flush that removes the object).
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *owner; }
    World& GetWorld() const;
    bool IsActiveAndEnabled() const;
    template <class T>
    std::weak_ptr<T> WeakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // A timed sequence owned by this component: it ends when the object is destroyed.
    void StartCoroutine(Task task);
    void StopAllCoroutines();

    bool Enabled() const { return enabled; }
    // The class it was made as: one address per class (SceneObject::AddComponent).
    const void* TypeKey() const { return typeKey; }
    void SetEnabled(bool value);

protected:
    // Told when SetEnabled changes the switch, for parts whose switch must reach
    // a service (a body, shape or joint in the simulation).
    virtual void OnEnabledChanged() {}
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnContactBegin(SceneObject& /*other*/) {}
    virtual void OnContactEnd(SceneObject& /*other*/) {}
    virtual void OnDestroy() {}
    // Named messages from animations and platform plug-ins; true when handled.
    virtual bool OnMessage(std::string_view /*message*/, const std::string& /*argument*/) { return false; }
    // A frame step with nothing to do until something starts it again can say so: the
    // frame walk passes over the component meanwhile.
    void SetFrameStepsWanted(bool wanted);

private:
    friend class SceneObject;
    friend class World;
    friend class PhysicsWorld;
    // Whether T has a frame step of its own. Most parts (pictures, layout, bodies,
    // shapes) have none, and the frame walk leaves them out. Naming OnUpdate through T
    // finds this class's own only when no class between overrides it; an override out
    // of reach counts as one.
    template <class T>
    static constexpr bool HasFrameStep() {
        return !requires { requires std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>; };
    }
    // Whether T hears of contacts, found the same way: most parts do not, and a contact
    // between objects without any such part need not be delivered.
    template <class T>
    static constexpr bool HasContactHandlers() {
        using Handler = void (Component::*)(SceneObject&);
        return !requires {
            requires std::is_same_v<decltype(&T::OnContactBegin), Handler> &&
                         std::is_same_v<decltype(&T::OnContactEnd), Handler>;
        };
    }
    // The flags first, so that they share one word and the frame walk finds all it
    // reads in the first bytes of the component.
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool takesFrameSteps = true;
    bool wantsFrameSteps = true;
    bool isAnimator = false;  // set from the class it was made as, sparing a cast per component
    bool takesContacts = false;
    // Whether the object is in the scene and active, as of the world's hierarchy version.
    bool activeInScene = false;
    SceneObject* owner = nullptr;
    // The class it was made as (SceneObject::AddComponent), to tell it by type without RTTI.
    const void* typeKey = nullptr;
    uint64_t creationOrder = 0;
    uint64_t activeCheckedAt = 0;
};

}  // namespace engine
