#pragma once
#include <memory>

namespace engine {

// A non-owning reference to a scene object or component. It reads as none once
// its target has left the scene (after the end-of-frame flush), so nothing can
// dangle. Objects are owned by the world, components by their object.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& target) : ref(target), raw(target.get()) {}
    Handle(std::weak_ptr<T> target) : ref(std::move(target)), raw(ref.lock().get()) {}
    // For a target the caller knows to be alive (an object handing out its own
    // handle): spares locking the weak pointer, two atomic operations.
    Handle(std::weak_ptr<T> target, T* alive) : ref(std::move(target)), raw(alive) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : ref(other.Weak()), raw(other.Get()) {}

    T* Get() const {
        // The owner keeps the only strong reference, so while the weak pointer has
        // not expired its target is alive; keeping the raw pointer beside it spares
        // the locking on every check.
        return ref.expired() ? nullptr : raw;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return !ref.owner_before(o.ref) && !o.ref.owner_before(ref); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ref.reset();
        raw = nullptr;
    }
    const std::weak_ptr<T>& Weak() const { return ref; }

private:
    std::weak_ptr<T> ref;
    T* raw = nullptr;
};

}  // namespace engine
