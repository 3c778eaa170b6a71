/*
 * Drives the software mixer directly with constant-valued clips, so that output samples can be
 * worked out by hand, then drives the SDL-backed mixer through a World whose audio sources name
 * their clips. In the second group Update turns the state of the sources into voices, while voices
 * end on the audio thread, so a falling voice count is polled for and a rising one is read at
 * once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/sdl/AudioMixer.h"
#include "engine/sdl/Mixer.h"

using namespace engine;

namespace {
std::shared_ptr<const SoundClip> Constant(float value, size_t samples, bool loop = false) {
    auto clip = std::make_shared<SoundClip>();
    clip->samples.assign(samples, value);
    clip->loop = loop;
    return clip;
}

class Clips : public SoundSource {
public:
    std::map<std::string, std::shared_ptr<const SoundClip>> clips;
    std::string beingMade;  // a clip not ready yet
    std::shared_ptr<const SoundClip> Sound(const std::string& path) override {
        // The mixer has to ask Ready before Sound: fetching a clip that is still being made fails
        // the test, even though the map already holds it.
        if (path == beingMade) ADD_FAILURE() << "asked for " << path << " before it was ready";
        auto it = clips.find(path);
        return it == clips.end() ? nullptr : it->second;
    }
    bool Ready(const std::string& path) override { return path != beingMade; }
};
}  // namespace

TEST(Mixer, SumsVoicesAtTheirVolumesPlaysOneShotsToTheEndAndWrapsLoops) {
    sdl::Mixer mixer;
    const auto once = mixer.Start(Constant(0.5f, 3), 1, false);
    const auto loop = mixer.Start(Constant(0.25f, 2), 0.5f, true);
    // Four frames of two interleaved channels: block[2 * f] is the first channel of frame f, so
    // block[6] belongs to frame 3.
    std::vector<float> block(2 * 4);
    mixer.Mix(block);
    // Frames 0..2: 0.5 + 0.125; frame 3: the one-shot is over.
    EXPECT_FLOAT_EQ(block[0], 0.625f);
    EXPECT_FLOAT_EQ(block[1], 0.625f);
    EXPECT_FLOAT_EQ(block[4], 0.625f);
    EXPECT_FLOAT_EQ(block[6], 0.125f);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_EQ(mixer.VoiceCount(), 1u);

    // Together with the loop this sums to 0.9 + 0.25 * 0.5 = 1.025, just over the limit of 1.
    mixer.Start(Constant(0.9f, 100), 1, false);
    mixer.Mix(block);
    EXPECT_FLOAT_EQ(block[0], 1) << "the sum is clamped";

    mixer.Stop(loop);
    // A stopped voice no longer counts as playing at once, although it still sounds until its fade
    // has been mixed.
    EXPECT_FALSE(mixer.IsPlaying(loop));
    mixer.Mix(block);  // the stop fades out over this block, then the voice is gone
    EXPECT_GT(block[0], block[6]);
    // The voice left is the 100-sample one-shot, which has played only 8 frames.
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST(Mixer, VolumeChangesRampOverABlock) {
    sdl::Mixer mixer;
    const auto id = mixer.Start(Constant(1, 1000), 1, true);
    // Set before the first block, yet the ramp still begins at the starting volume of 1. Each
    // frame must be quieter than the last, and the next block begins at the target.
    mixer.SetVolume(id, 0);
    std::vector<float> block(2 * 10);
    mixer.Mix(block);
    EXPECT_FLOAT_EQ(block[0], 1);
    EXPECT_LT(block[18], 0.2f);
    for (size_t f = 1; f < 10; ++f) EXPECT_LT(block[2 * f], block[2 * f - 2]);
    mixer.Mix(block);
    EXPECT_FLOAT_EQ(block[0], 0);
}

// The audio thread drops faded-out voices; give it a few blocks.
size_t SettledVoiceCount(const sdl::AudioMixer& mixer, size_t expected) {
    // Polls for about a second at most and then returns the last count, so a voice that never ends
    // fails the caller's comparison instead of hanging the test. A count that already matches
    // returns without waiting.
    for (int i = 0; i < 100 && mixer.VoiceCount() != expected; ++i) SDL_Delay(10);
    return mixer.VoiceCount();
}

TEST(AudioMixer, OneShotsOutliveTheirObjectLoopsEndWithTheirSource) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // opens on any machine and plays into nothing
    auto clips = std::make_shared<Clips>();
    // Ten seconds of sound, so that neither clip runs out by itself while the counts are polled.
    clips->clips["Prefab/Sound/Button"] = Constant(0.1f, 10 * SoundClip::kSampleRate);
    clips->clips["Music/Background"] = Constant(0.1f, 10 * SoundClip::kSampleRate, true);
    sdl::AudioMixer mixer(clips);
    if (!mixer.HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";

    World world;
    auto& click = world.CreateObject("Button").AddComponent<AudioSource>();
    click.clip = "Prefab/Sound/Button";
    auto& music = world.CreateObject("Music").AddComponent<AudioSource>();
    music.clip = "Music/Background";
    world.Step();  // both start playing
    mixer.Update(world);
    // Nothing has changed since the first call, so this one must not start the clips a second
    // time.
    mixer.Update(world);
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "one voice each, once";

    click.Object().Destroy();
    world.Step();
    mixer.Update(world);
    EXPECT_EQ(SettledVoiceCount(mixer, 2), 2u) << "the click was cut off with its object";

    music.Object().SetActive(false);
    mixer.Update(world);
    EXPECT_EQ(SettledVoiceCount(mixer, 1), 1u) << "hidden music plays on";

    music.Object().SetActive(true);
    music.Play();
    mixer.Update(world);
    // The click is still sounding from its long clip, so the restarted music makes two.
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    music.Stop();
    mixer.Update(world);
    EXPECT_EQ(SettledVoiceCount(mixer, 1), 1u) << "stopped music plays on";
}

TEST(AudioMixer, SourceStopsPlayingWhenItsClipHasEnded) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto clips = std::make_shared<Clips>();
    clips->clips["Prefab/Sound/ScrewUp"] = Constant(0.1f, 100);
    sdl::AudioMixer mixer(clips);
    if (!mixer.HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    World world;
    auto& up = world.CreateObject("ScrewUp").AddComponent<AudioSource>();
    up.clip = "Prefab/Sound/ScrewUp";
    world.Step();
    mixer.Update(world);
    EXPECT_TRUE(up.playing);
    EXPECT_EQ(SettledVoiceCount(mixer, 0), 0u);
    // One more Update runs after the voice has gone, so that the mixer can pass the end back to
    // the source.
    mixer.Update(world);
    EXPECT_FALSE(up.playing);
}

// The first frames do not wait for music still being made: it starts once it is there.
TEST(AudioMixer, AClipStillBeingMadeStartsWhenReady) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto clips = std::make_shared<Clips>();
    clips->clips["Music/Background"] = Constant(0.1f, 10 * SoundClip::kSampleRate, true);
    clips->beingMade = "Music/Background";
    sdl::AudioMixer mixer(clips);
    if (!mixer.HasDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
    World world;
    auto& music = world.CreateObject("Music").AddComponent<AudioSource>();
    music.clip = "Music/Background";
    world.Step();
    mixer.Update(world);
    mixer.Update(world);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_TRUE(music.playing) << "still meant to play";
    // No second Play is needed: the source is still marked as playing, so the next Update starts
    // the voice once Ready agrees.
    clips->beingMade.clear();
    mixer.Update(world);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}
