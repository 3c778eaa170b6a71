/*
 * Checks the synthesised sounds as plain samples: which names exist, how loud the clips are, how
 * they begin and end, and how long they last. GenerateSound returns a clip in an optional, while
 * the engine::SoundSource interface hands out a shared pointer, and the tests use both ways on the
 * same library object. Loudness limits apply to all the listed names; the rules for the two ends
 * depend on the clip's loop flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/art/SoundLibrary.h"

namespace content {
namespace {

constexpr float kRate = float(engine::SoundClip::kSampleRate);

// Takes the absolute value first, so a deep negative swing counts as much as a positive one. No
// samples give 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(SoundLibrary, HasEverySoundTheGamePlays) {
    for (const char* name : {"Prefab/Sound/Button", "Prefab/Sound/ScrewUp", "Prefab/Sound/ScrewDown",
                             "Prefab/Sound/BoxMove", "Prefab/Sound/BoxClose", "Prefab/Sound/GetGold",
                             "Prefab/Sound/Win", "Prefab/Sound/Lose", "Music/Background"}) {
        EXPECT_TRUE(SoundLibrary::HasSound(name)) << name;
    }
    SoundLibrary library;
    EXPECT_FALSE(SoundLibrary::HasSound("Prefab/Sound/Missing"));
    EXPECT_FALSE(library.GenerateSound("Prefab/Sound/Missing"));
    engine::SoundSource& source = library;
    EXPECT_FALSE(source.Sound("Prefab/Sound/Missing"));
    std::shared_ptr<const engine::SoundClip> click = source.Sound("Prefab/Sound/Button");
    ASSERT_TRUE(click);
    EXPECT_EQ(source.Sound("Prefab/Sound/Button"), click);  // synthesised once
}

TEST(SoundLibrary, EverySoundIsCleanAndBelowFullScale) {
    SoundLibrary library;
    for (const std::string& name : SoundLibrary::SoundNames()) {
        SCOPED_TRACE(name);
        std::optional<engine::SoundClip> clip = library.GenerateSound(name);
        ASSERT_TRUE(clip);
        const std::vector<float>& s = clip->samples;
        ASSERT_FALSE(s.empty());
        // Peak cannot stand in for this check: std::max keeps its first argument when compared
        // with NaN, so a NaN sample would go unnoticed there.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_LT(Peak(s), 0.8f);
        EXPECT_GT(Peak(s), 0.1f);
        if (clip->loop) {
            // A loop has no seam: its last sample runs on smoothly into its first.
            EXPECT_LT(std::fabs(s.back() - s.front()), 0.02f);
        } else {
            // A one-shot has to start and end next to zero, because a jump from or to silence is
            // heard as a click.
            EXPECT_LT(std::fabs(s.front()), 1e-3f);
            EXPECT_LT(std::fabs(s.back()), 1e-3f);
            EXPECT_LT(float(s.size()) / kRate, 2.5f);
        }
    }
}

TEST(SoundLibrary, BackgroundMusicIsAQuietLoop) {
    SoundLibrary library;
    engine::SoundSource& source = library;
    // Made on a worker from the start; asked for at once, it is waited for, whole.
    const std::shared_ptr<const engine::SoundClip> made = source.Sound("Music/Background");
    EXPECT_TRUE(source.Ready("Music/Background"));
    EXPECT_EQ(source.Sound("Music/Background"), made);
    engine::SoundClip music = library.GenerateSound("Music/Background").value();
    EXPECT_TRUE(music.loop);
    float seconds = float(music.samples.size()) / kRate;
    EXPECT_GE(seconds, 8.0f);
    EXPECT_LE(seconds, 20.0f);
    EXPECT_LT(Peak(music.samples), 0.5f);
    // Only the music loops.
    for (const std::string& name : SoundLibrary::SoundNames()) {
        if (name == "Music/Background") continue;
        EXPECT_FALSE(library.GenerateSound(name)->loop) << name;
    }
}

}  // namespace
}  // namespace content
