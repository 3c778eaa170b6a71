#pragma once
#include <cstdint>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class AudioSource;
}

namespace startup {

// Which volume setting a sound source follows.
enum class volumeState : int32_t { Music = 0, Sound = 1 };

// Makes the sound source of its object follow the music or the sound setting:
// the stored volume when it starts, and every change while it lives.
class MusicVolume : public engine::Component {
public:
    volumeState nowVolume = volumeState::Music;
    engine::Handle<engine::AudioSource> source;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void ChangeSound(float volume);
};

}  // namespace startup
