#pragma once
#include <string>
#include <utility>

#include "engine/scene/Component.h"

namespace engine {

// A sound on an object: a clip named by resource path, played by the audio back-end
// (silent in headless runs).
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnStart = true;
    bool isMusic = false;
    bool playing = false;

    void Play() { playing = true; requested = true; }
    void Stop() { playing = false; }
    // The back-end takes a pending play request once.
    bool PlayRequested() const { return requested; }
    bool TakePlayRequest() { return std::exchange(requested, false); }

protected:
    void OnStart() override {
        if (playOnStart) Play();
    }

private:
    bool requested = false;
};

}  // namespace engine
