#pragma once
#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/SpriteSource.h"
#include "engine/sdl/Mixer.h"

namespace engine {
class AudioSource;
class Component;
class World;
}  // namespace engine

namespace engine::sdl {

// Plays the world's sound sources through the SDL audio device. A play request
// starts the source's clip from the beginning; a one-shot plays to its end even
// when its object is gone, a looping clip (music) plays until its source stops,
// is hidden or is destroyed. Volumes follow the sources. Without an audio device
// the game stays silent (logged once). SDL_AUDIODRIVER=dummy plays into nothing.
class AudioMixer {
public:
    explicit AudioMixer(std::shared_ptr<SoundSource> sounds);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Once per frame, after the world step.
    void Update(World& world);
    bool HasDevice() const { return device != 0; }
    size_t VoiceCount() const;

private:
    struct Tracked {
        std::weak_ptr<const Component> source;
        Mixer::VoiceId voice = 0;
        bool loop = false;
        bool seen = false;
    };
    static void Fill(void* self, Uint8* stream, int bytes);
    std::shared_ptr<const SoundClip> ClipFor(const AudioSource& source);
    void Follow(AudioSource& source, bool playRequested, std::shared_ptr<const SoundClip> clip);

    std::shared_ptr<SoundSource> sounds;
    SDL_AudioDeviceID device = 0;
    mutable std::mutex guard;  // the mixer, shared with the audio thread
    Mixer mixer;
    std::unordered_map<const AudioSource*, Tracked> tracked;  // main thread only
    std::unordered_set<std::string> missing;
};

}  // namespace engine::sdl
