#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// An authored animation: a length, timed events that send named messages to the
// components of the same object, and an optional pose function for the visuals.
struct AnimationState {
    struct Event {
        float time;
        std::string message;
    };
    std::string name;
    float length = 0;
    std::vector<Event> events;
    std::function<void(SceneObject&, float seconds)> pose;  // called every advanced frame
    bool loop = false;
};

// Advanced at frame step 7 on scaled time. Play starts a state from its beginning;
// it first advances in the frame after the call.
class Animator : public Component {
public:
    using StateList = std::vector<std::shared_ptr<const AnimationState>>;

    void AddState(AnimationState state);
    // A state made once and shared by every animator of a template.
    void AddState(std::shared_ptr<const AnimationState> state);
    // States made once and shared, list and all, by every animator of a template (the
    // screws' lift): a level's hundreds of screws make no list of their own. A state
    // added afterwards goes into a list of this animator's own.
    void ShareStates(std::shared_ptr<const StateList> list);
    void Play(const std::string& stateName, int layer = 0);
    // Restarts the default (first added) state, as a window's opening animation does.
    void Restart();
    bool IsPlaying() const { return current >= 0 && playing; }
    const std::string& CurrentState() const;
    float StateTime() const { return time; }
    bool HasState(const std::string& stateName) const;

    float speed = 1;
    bool playOnStart = false;

    void Advance(float dt, uint64_t frame);

protected:
    void OnStart() override;

private:
    int IndexOf(const std::string& stateName) const;
    std::span<const std::shared_ptr<const AnimationState>> States() const {
        return states ? std::span(*states) : std::span<const std::shared_ptr<const AnimationState>>();
    }
    std::shared_ptr<const StateList> states;  // null until a state is added
    StateList* ownStates = nullptr;           // the list when it is this animator's own
    int current = -1;
    float time = 0;
    bool playing = false;
    bool firedAtStart = false;
    uint64_t playFrame = 0;
};

}  // namespace engine
