/*
 * Feeds a software mixer to an SDL audio callback and keeps its voices in step with the scene's
 * sound sources. Two threads meet here: the game thread calls Update, and SDL's audio thread calls
 * Fill; both reach the mixer only under the guard mutex. Each Update gathers the enabled sources,
 * takes their play requests and fetches clips, then locks once to let Follow start, stop or adjust
 * each voice. A final sweep drops the entries that no source claimed in that pass.
 */
#include "engine/sdl/AudioMixer.h"

#include <fmt/format.h>

#include <span>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace engine::sdl {
namespace {
// A disabled source is left out, so its entry goes unseen in Update: its loop is stopped there,
// and a play request on it is not taken.
std::vector<AudioSource*> SoundingSources(const World& world) {
    std::vector<AudioSource*> out;
    for (SceneObject* top : world.TopLevelObjects()) {
        if (top->IsDestroyed()) continue;
        for (AudioSource* s : top->GetComponentsInChildren<AudioSource>(false))
            if (s->Enabled()) out.push_back(s);
    }
    return out;
}
}  // namespace

AudioMixer::AudioMixer(std::shared_ptr<SoundSource> s) : sounds(std::move(s)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(fmt::format("no audio ({}): the game stays silent", SDL_GetError()));
        return;
    }
    SDL_AudioSpec want{};
    want.freq = SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (device == 0) {
        Log::Write(fmt::format("no audio device ({}): the game stays silent", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; Fill is first called after this.
    SDL_PauseAudioDevice(device, 0);
}

AudioMixer::~AudioMixer() {
    // Zero means the constructor has no subsystem left open, so the init and quit calls stay
    // paired.
    if (device == 0) return;
    SDL_CloseAudioDevice(device);  // waits for the audio thread
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Fill(void* self, Uint8* stream, int bytes) {
    auto& m = *static_cast<AudioMixer*>(self);
    // The size arrives in bytes: 1024 stereo frames are 8192 bytes, hence 2048 floats.
    std::span<float> out(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float));
    std::lock_guard lock(m.guard);
    m.mixer.Mix(out);
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(guard);
    return mixer.VoiceCount();
}

std::shared_ptr<const SoundClip> AudioMixer::ClipFor(const AudioSource& source) {
    auto clip = sounds ? sounds->Sound(source.clip) : nullptr;
    // The insert succeeds once per clip name, so the log names only the first source that lacked
    // it.
    if (!clip && missing.insert(source.clip).second)
        Log::Write(fmt::format("no sound \"{}\" for \"{}\": it stays silent", source.clip, source.Object().Path()));
    return clip;
}

void AudioMixer::Update(World& world) {
    if (device == 0) return;
    // Clips are fetched (and maybe made) outside the lock: the audio thread must not wait for them.
    const std::vector<AudioSource*> sources = SoundingSources(world);
    std::vector<bool> requested(sources.size());
    std::vector<std::shared_ptr<const SoundClip>> clips(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        // A clip still being made (the music, at the start) is asked for again next frame.
        if (sources[i]->PlayRequested() && sounds && !sounds->Ready(sources[i]->clip)) continue;
        if ((requested[i] = sources[i]->TakePlayRequest())) clips[i] = ClipFor(*sources[i]);
    }
    // Held to the end of the function; Follow relies on it, and calling VoiceCount from here would
    // lock the mutex twice.
    std::lock_guard lock(guard);
    for (auto& [key, t] : tracked) t.seen = false;
    for (size_t i = 0; i < sources.size(); ++i) Follow(*sources[i], requested[i], std::move(clips[i]));
    // Sources destroyed or hidden: their loops stop, their one-shots play out.
    std::erase_if(tracked, [&](const auto& entry) {
        const Tracked& t = entry.second;
        if (t.seen) return false;
        if (t.loop && t.voice) mixer.Stop(t.voice);
        return true;
    });
}

void AudioMixer::Follow(AudioSource& source, bool playRequested, std::shared_ptr<const SoundClip> clip) {
    Tracked& t = tracked[&source];
    // A new entry has an empty owner, and an address reused after destruction an expired one; both
    // are reset to voice 0.
    if (t.source.lock().get() != &source) t = Tracked{source.weak_from_this()};
    t.seen = true;
    if (playRequested) {
        if (t.voice) mixer.Stop(t.voice);  // playing again starts over
        t.voice = 0;
        if (clip) {
            // Kept in the entry because the sweep in Update may run after the source is gone.
            t.loop = source.loop || clip->loop;
            t.voice = mixer.Start(std::move(clip), source.volume, t.loop);
        }
    }
    if (!t.voice) return;
    if (!source.playing) {
        mixer.Stop(t.voice);
        t.voice = 0;
    } else if (!mixer.IsPlaying(t.voice)) {
        source.playing = false;  // the clip has ended
        t.voice = 0;
    } else {
        mixer.SetVolume(t.voice, source.volume);
    }
}

}  // namespace engine::sdl
