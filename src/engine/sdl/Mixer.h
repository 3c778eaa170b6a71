#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Image.h"

namespace engine::sdl {

// Voices of mono clips summed into interleaved stereo frames at the clips' rate.
// Volume changes and stops ramp over one block so that they do not click. Not
// thread-safe: the audio mixer guards it.
class Mixer {
public:
    using VoiceId = uint64_t;

    VoiceId Start(std::shared_ptr<const SoundClip> clip, float volume, bool loop);
    void SetVolume(VoiceId id, float volume);
    void Stop(VoiceId id);  // fades out over the next block
    // Still sounding: not finished, not stopped.
    bool IsPlaying(VoiceId id) const;
    size_t VoiceCount() const { return voices.size(); }

    // Overwrites `stereo` (left, right, left, ...) with the next frames, clamped to [-1, 1].
    void Mix(std::span<float> stereo);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const SoundClip> clip;
        size_t position = 0;
        float gain = 0;    // at the start of the next block
        float target = 0;  // reached at its end
        bool loop = false;
        bool stopping = false;
        bool finished = false;
    };
    Voice* Find(VoiceId id);

    std::vector<Voice> voices;
    VoiceId nextId = 1;
};

}  // namespace engine::sdl
