#include "engine/scene/Animator.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Animator::AddState(AnimationState state) { AddState(std::make_shared<const AnimationState>(std::move(state))); }

void Animator::AddState(std::shared_ptr<const AnimationState> state) {
    if (!ownStates) {
        // A list shared with other animators is copied before it grows.
        auto own = std::make_shared<StateList>(States().begin(), States().end());
        own->reserve(own->size() + 2);  // most animators have one or two states
        ownStates = own.get();
        states = std::move(own);
    }
    ownStates->push_back(std::move(state));
}

void Animator::ShareStates(std::shared_ptr<const StateList> list) {
    states = std::move(list);
    ownStates = nullptr;
}

int Animator::IndexOf(const std::string& stateName) const {
    const auto list = States();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->name == stateName) return int(i);
    return -1;
}

bool Animator::HasState(const std::string& stateName) const { return IndexOf(stateName) >= 0; }

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current >= 0 ? States()[size_t(current)]->name : none;
}

void Animator::Play(const std::string& stateName, int /*layer*/) {
    const int index = IndexOf(stateName);
    if (index < 0)
        throw std::runtime_error("animation state \"" + stateName + "\" not found on \"" + Object().Path() + "\"");
    current = index;
    time = 0;
    playing = true;
    firedAtStart = false;
    playFrame = GetWorld().GetTime().frameCount;
    GetWorld().FrameWalksChanged();
}

void Animator::Restart() {
    if (!States().empty()) Play(States().front()->name);
}

void Animator::OnStart() {
    if (playOnStart) Restart();
}

void Animator::Advance(float dt, uint64_t frame) {
    if (!playing || frame <= playFrame || !IsActiveAndEnabled()) return;
    const int playedState = current;
    // Held apart from the list: an event's handler may add states to this animator.
    const AnimationState& state = *States()[size_t(current)];
    const float before = firedAtStart ? time : -1.0f;
    firedAtStart = true;
    time += dt * speed;
    if (time >= state.length) {
        if (state.loop && state.length > 0) {
            // Fire the rest of this loop, then wrap; a loop's events fire once per turn.
            for (auto& e : state.events)
                if (e.time > before && e.time <= state.length) Object().SendMessage(e.message);
            if (current != playedState || !playing) return;
            time -= state.length;
            if (state.pose) state.pose(Object(), time);
            for (auto& e : state.events)
                if (e.time <= time) Object().SendMessage(e.message);
            return;
        }
        time = state.length;
        playing = false;
    }
    if (state.pose) state.pose(Object(), time);
    // Events may start another state: stop firing this one's once that happens.
    for (auto& e : state.events) {
        if (e.time > before && e.time <= time) {
            Object().SendMessage(e.message);
            if (current != playedState || (playing && time == 0)) return;
        }
    }
}

}  // namespace engine
