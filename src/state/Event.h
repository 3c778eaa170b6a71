#pragma once
#include <algorithm>
#include <memory>
#include <vector>

namespace game {

// A multicast callback list. Each callback is bound to a target object and one
// of its operations; the target is held weakly, so a callback whose target is
// gone is skipped instead of called.
//
// Raise calls the callbacks in subscription order over the list as it stood
// when the raise began: a callback may subscribe or unsubscribe itself or
// others meanwhile; that takes effect from the next raise.
template <class... Args>
class Event {
public:
    template <class T>
    void Subscribe(std::weak_ptr<T> target, void (T::*operation)(Args...)) {
        // A subscriber that never unsubscribed must not grow the list forever.
        std::erase_if(callbacks, [](const auto& c) { return c->Expired(); });
        callbacks.push_back(std::make_shared<Bound<T>>(std::move(target), operation));
    }

    // Removes the most recently added callback with the same target and
    // operation; does nothing when there is none.
    template <class T>
    void Unsubscribe(const std::weak_ptr<T>& target, void (T::*operation)(Args...)) {
        auto match = std::find_if(callbacks.rbegin(), callbacks.rend(), [&](const auto& c) {
            auto* bound = dynamic_cast<const Bound<T>*>(c.get());
            return bound && bound->Is(target, operation);
        });
        if (match != callbacks.rend()) callbacks.erase(std::next(match).base());
    }

    void Raise(Args... args) const {
        const auto snapshot = callbacks;
        for (const auto& c : snapshot) c->Call(args...);
    }

private:
    struct Callback {
        virtual ~Callback() = default;
        virtual void Call(Args... args) const = 0;
        virtual bool Expired() const = 0;
    };

    template <class T>
    struct Bound final : Callback {
        Bound(std::weak_ptr<T> t, void (T::*op)(Args...)) : target(std::move(t)), operation(op) {}
        void Call(Args... args) const override {
            if (auto alive = target.lock()) ((*alive).*operation)(args...);
        }
        bool Expired() const override { return target.expired(); }
        bool Is(const std::weak_ptr<T>& t, void (T::*op)(Args...)) const {
            const bool sameTarget = !target.owner_before(t) && !t.owner_before(target);
            return sameTarget && operation == op;
        }
        std::weak_ptr<T> target;
        void (T::*operation)(Args...);
    };

    std::vector<std::shared_ptr<const Callback>> callbacks;
};

}  // namespace game
