#pragma once
#include <functional>
#include <memory>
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
    void AddState(AnimationState state);
    // A state made once and shared by every animator of a template (the screws' lift).
    void AddState(std::shared_ptr<const AnimationState> state);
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
    std::vector<std::shared_ptr<const AnimationState>> states;
    int current = -1;
    float time = 0;
    bool playing = false;
    bool firedAtStart = false;
    uint64_t playFrame = 0;
};

}  // namespace engine
