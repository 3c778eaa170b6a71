/*
 * Copies one of the two volume settings to an audio source, once at the start and then on each
 * change event.
 */
#include "startup/MusicVolume.h"

#include "engine/audio/AudioSource.h"
#include "state/GlobalManager.h"

namespace startup {
namespace {
game::GlobalManager& Global() { return game::GlobalManager::Instance(); }
game::Event<float>& EventOf(volumeState mode) {
    return mode == volumeState::Sound ? Global().SoundVolumeEvent : Global().MusicVolumeEvent;
}
}  // namespace

void MusicVolume::OnStart() {
    // Without an audio source on the object, `source` keeps what it was given before.
    if (auto* found = Object().GetComponent<engine::AudioSource>())
        source = engine::Handle<engine::AudioSource>(found->WeakSelf<engine::AudioSource>());
    EventOf(nowVolume).Subscribe(WeakSelf<MusicVolume>(), &MusicVolume::ChangeSound);
    // The event reports only changes, so the current volume is fetched here.
    ChangeSound(nowVolume == volumeState::Sound ? Global().GetSoundVolume() : Global().GetMusicVolume());
}

// Picks the event by nowVolume again, so that field must not change after OnStart.
void MusicVolume::OnDestroy() { EventOf(nowVolume).Unsubscribe(WeakSelf<MusicVolume>(), &MusicVolume::ChangeSound); }

void MusicVolume::ChangeSound(float volume) {
    if (engine::AudioSource* s = source.Get()) s->volume = volume;
}

}  // namespace startup
