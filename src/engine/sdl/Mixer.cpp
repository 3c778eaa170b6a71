/*
 * Sums the playing voices into one block of sound at a time. Start, SetVolume and Stop only edit
 * the voice list; Mix moves positions and gains and drops finished voices, so a change is heard
 * from the next block on. An id that is unknown or has ended is ignored.
 */
#include "engine/sdl/Mixer.h"

#include <algorithm>

namespace engine::sdl {

Mixer::VoiceId Mixer::Start(std::shared_ptr<const SoundClip> clip, float volume, bool loop) {
    const VoiceId id = nextId++;
    if (!clip || clip->samples.empty()) return id;  // nothing to hear: never playing
    const float v = std::max(volume, 0.0f);
    voices.push_back({id, std::move(clip), 0, v, v, loop});
    return id;
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    // A stopping voice keeps its target of 0, so a late volume change cannot bring it back.
    if (Voice* v = Find(id); v && !v->stopping) v->target = std::max(volume, 0.0f);
}

void Mixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->stopping = true;
        v->target = 0;
    }
}

bool Mixer::IsPlaying(VoiceId id) const {
    return std::any_of(voices.begin(), voices.end(),
                       [&](const Voice& v) { return v.id == id && !v.stopping && !v.finished; });
}

void Mixer::Mix(std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    const size_t frames = stereo.size() / 2;
    if (frames == 0) return;
    for (Voice& v : voices) {
        const auto& samples = v.clip->samples;
        // A straight ramp over the block: from 0.5 to 0 in 250 frames the step is -0.002. Setting
        // the gain to the target after the loop drops the rounding that the repeated additions
        // leave.
        const float step = (v.target - v.gain) / float(frames);
        float gain = v.gain;
        for (size_t f = 0; f < frames && !v.finished; ++f) {
            const float s = samples[v.position] * gain;
            stereo[2 * f] += s;
            stereo[2 * f + 1] += s;
            gain += step;
            if (++v.position < samples.size()) continue;
            if (v.loop)
                v.position = 0;
            else
                v.finished = true;
        }
        v.gain = v.target;
        if (v.stopping) v.finished = true;  // faded out over this block
    }
    std::erase_if(voices, [](const Voice& v) { return v.finished; });
    for (float& s : stereo) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace engine::sdl
