/*
 * Synthesises sound effects and a music loop in code and keeps each finished clip for reuse.
 * Recipes ties a name to the function that builds its clip, and Sound is the path to a clip: cache
 * first, then the music already under way, then building on the spot. The constructor starts the
 * music early because it is by far the longest clip, and Ready tells whether it is still being
 * made. The cache and the list of pending clips are used without a lock here, so calls on one
 * library must not overlap.
 */
#include "content/art/SoundLibrary.h"

#include <chrono>
#include <functional>
#include <map>
#include <utility>

#include "content/art/Synth.h"
#include "content/art/Worker.h"

namespace content {

namespace {

using synth::Noise;
using synth::NoteFrequency;
using synth::Partial;
using synth::Tone;

using Samples = std::vector<float>;

// Used as the key both in Recipes and for the pending clip; if the two differed, Sound would never
// pick up the music started by the constructor.
constexpr const char* kMusic = "Music/Background";

// A bright, slightly inharmonic timbre for chimes and coins.
const std::vector<Partial> kBell{{1, 1, 1}, {2.0f, 0.45f, 1.6f}, {3.01f, 0.25f, 2.4f}, {4.2f, 0.12f, 3.5f}};
const std::vector<Partial> kSoft{{1, 1, 1}, {2, 0.3f, 1.5f}, {3, 0.1f, 2}};
const std::vector<Partial> kPluck{{1, 1, 1}, {2, 0.4f, 2}, {3, 0.15f, 3}};

// Finishes an effect that plays once. Normalizing to peak means that the levels in a recipe only
// set the balance between its layers, while peak sets the loudness of the whole. The short fades
// keep the clip from starting or stopping with a click.
engine::SoundClip OneShot(Samples samples, float peak) {
    synth::Normalize(samples, peak);
    synth::FadeEdges(samples, 0.002f, 0.008f);
    return {std::move(samples), false};
}

// A quick downward glide gives the click its body, and 12 milliseconds of noise at the front give
// it a hard edge.
engine::SoundClip ButtonClick() {
    Samples s = synth::Silence(0.09f);
    synth::AddTone(s, {.frequency = 1180,
                       .endFrequency = 720,
                       .duration = 0.085f,
                       .attack = 0.001f,
                       .decay = 0.022f,
                       .level = 0.6f,
                       .partials = {{1, 1, 1}, {2, 0.2f, 2}}});
    synth::AddNoise(s, {.duration = 0.012f, .attack = 0.0005f, .decay = 0.003f, .level = 0.25f, .highCutoff = 5000});
    return OneShot(std::move(s), 0.55f);
}

// Pitch and the noise's upper cutoff rise together, which suggests lifting; ScrewDown answers with
// a falling thud.
engine::SoundClip ScrewUp() {
    Samples s = synth::Silence(0.2f);
    synth::AddTone(s, {.frequency = 480,
                       .endFrequency = 1100,
                       .duration = 0.19f,
                       .attack = 0.01f,
                       .decay = 0.07f,
                       .level = 0.5f,
                       .partials = {{1, 1, 1}, {3.1f, 0.12f, 2}}});
    synth::AddNoise(s, {.duration = 0.08f,
                        .attack = 0.01f,
                        .decay = 0.03f,
                        .level = 0.08f,
                        .lowCutoff = 1500,
                        .highCutoff = 3000,
                        .endHighCutoff = 7000,
                        .seed = 3});
    return OneShot(std::move(s), 0.5f);
}

engine::SoundClip ScrewDown() {
    Samples s = synth::Silence(0.24f);
    // Partials at 1.6 and 2.43 times the pitch fit no harmonic series, which gives a metallic ring
    // over the low thud below.
    synth::AddTone(s, {.frequency = 1950,
                       .duration = 0.22f,
                       .attack = 0.001f,
                       .decay = 0.05f,
                       .level = 0.3f,
                       .partials = {{1, 1, 1}, {1.6f, 0.6f, 1.4f}, {2.43f, 0.35f, 2.2f}}});
    synth::AddTone(
        s,
        {.frequency = 190, .endFrequency = 110, .duration = 0.12f, .attack = 0.001f, .decay = 0.035f, .level = 0.5f});
    synth::AddNoise(
        s, {.duration = 0.02f, .attack = 0.0005f, .decay = 0.005f, .level = 0.2f, .highCutoff = 6000, .seed = 5});
    return OneShot(std::move(s), 0.6f);
}

engine::SoundClip BoxMove() {
    Samples s = synth::Silence(0.38f);
    // The slow attack and the cutoff climbing from 700 to 2600 turn plain noise into a swish.
    synth::AddNoise(s, {.duration = 0.36f,
                        .attack = 0.09f,
                        .decay = 0.12f,
                        .level = 0.5f,
                        .lowCutoff = 250,
                        .highCutoff = 700,
                        .endHighCutoff = 2600,
                        .seed = 7});
    synth::AddTone(
        s, {.frequency = 150, .endFrequency = 115, .duration = 0.3f, .attack = 0.06f, .decay = 0.1f, .level = 0.2f});
    return OneShot(std::move(s), 0.45f);
}

// A low thud with two bell notes after it, the second five semitones higher. The buffer has to
// outlast the latest layer, which ends at 0.14 + 0.45 = 0.59 of its 0.6 seconds; lengthen both
// together.
engine::SoundClip BoxClose() {
    Samples s = synth::Silence(0.6f);
    synth::AddTone(
        s, {.frequency = 160, .endFrequency = 85, .duration = 0.16f, .attack = 0.001f, .decay = 0.045f, .level = 0.6f});
    synth::AddNoise(
        s, {.duration = 0.03f, .attack = 0.0005f, .decay = 0.008f, .level = 0.25f, .highCutoff = 3500, .seed = 11});
    synth::AddTone(s, {.start = 0.06f,
                       .frequency = NoteFrequency(88),
                       .duration = 0.4f,
                       .attack = 0.002f,
                       .decay = 0.14f,
                       .level = 0.22f,
                       .partials = kBell});
    synth::AddTone(s, {.start = 0.14f,
                       .frequency = NoteFrequency(93),
                       .duration = 0.45f,
                       .attack = 0.002f,
                       .decay = 0.18f,
                       .level = 0.22f,
                       .partials = kBell});
    return OneShot(std::move(s), 0.6f);
}

engine::SoundClip GetGold() {
    Samples s = synth::Silence(0.5f);
    // The first note is short and overlaps the second by 0.02 seconds, so the pair sounds like one
    // two-step chime.
    synth::AddTone(s, {.frequency = NoteFrequency(83),
                       .duration = 0.09f,
                       .attack = 0.001f,
                       .decay = 0.05f,
                       .level = 0.35f,
                       .partials = kBell});
    synth::AddTone(s, {.start = 0.07f,
                       .frequency = NoteFrequency(88),
                       .duration = 0.42f,
                       .attack = 0.001f,
                       .decay = 0.16f,
                       .level = 0.4f,
                       .partials = kBell});
    return OneShot(std::move(s), 0.55f);
}

engine::SoundClip Win() {
    Samples s = synth::Silence(1.9f);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        synth::AddTone(s, {.start = 0.12f * float(i),
                           .frequency = NoteFrequency(arpeggio[i]),
                           .duration = 0.4f,
                           .attack = 0.004f,
                           .decay = 0.16f,
                           .level = 0.3f,
                           .partials = kBell});
    }
    for (int note : {84, 88, 91}) {
        // The held chord enters at 0.5, after the arpeggio's last start at 0.36, and repeats its
        // notes in a higher octave. It ends at 1.88 seconds, just within the buffer.
        synth::AddTone(s, {.start = 0.5f,
                           .frequency = NoteFrequency(note),
                           .duration = 1.38f,
                           .attack = 0.01f,
                           .decay = 0.5f,
                           .level = 0.22f,
                           .vibrato = 0.003f,
                           .partials = kBell});
    }
    synth::AddTone(s, {.start = 0.5f,
                       .frequency = NoteFrequency(48),
                       .duration = 1.2f,
                       .attack = 0.01f,
                       .decay = 0.4f,
                       .level = 0.3f,
                       .partials = kSoft});
    return OneShot(std::move(s), 0.7f);
}

engine::SoundClip Lose() {
    Samples s = synth::Silence(1.5f);
    const int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) {
        bool last = i == 2;
        float frequency = NoteFrequency(notes[i]);
        // The last of the three falling notes is longer, wavers more and slides down to 0.94 of
        // its pitch, about a semitone.
        synth::AddTone(s, {.start = 0.28f * float(i),
                           .frequency = frequency,
                           .endFrequency = last ? frequency * 0.94f : 0.0f,
                           .duration = last ? 0.9f : 0.3f,
                           .attack = 0.015f,
                           .decay = last ? 0.35f : 0.16f,
                           .level = 0.4f,
                           .vibrato = last ? 0.012f : 0.004f,
                           .partials = kSoft});
    }
    return OneShot(std::move(s), 0.65f);
}

engine::SoundClip IceBreak() {
    Samples s = synth::Silence(0.4f);
    synth::AddNoise(s, {.duration = 0.12f,
                        .attack = 0.0005f,
                        .decay = 0.025f,
                        .level = 0.5f,
                        .lowCutoff = 1800,
                        .highCutoff = 9000,
                        .seed = 13});
    // Pairs of start time and frequency in hertz. The pitches jump up and down so that they sound
    // like scattered splinters, not a tune.
    const float tinkles[][2] = {{0.01f, 3150}, {0.05f, 4420}, {0.09f, 2870}, {0.14f, 5230}};
    for (const auto& [start, frequency] : tinkles) {
        synth::AddTone(s, {.start = start,
                           .frequency = frequency,
                           .duration = 0.22f,
                           .attack = 0.001f,
                           .decay = 0.05f,
                           .level = 0.18f,
                           .partials = kBell});
    }
    return OneShot(std::move(s), 0.55f);
}

// A calm loop at 120 beats a minute: eight bars of pad chords, bass and a
// plucked arpeggio. Notes that ring past the end wrap to the start, so the
// loop has no seam.
engine::SoundClip BackgroundMusic() {
    constexpr float bar = 2.0f, beat = 0.5f;
    struct Chord {
        int bass;
        int notes[3];
    };
    // One chord per bar, so the count must match the eight bars below. The second half repeats the
    // first except for its third chord.
    const Chord chords[] = {
        {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
        {48, {60, 64, 67}}, {45, {57, 60, 64}}, {38, {57, 62, 65}}, {43, {55, 59, 62}},
    };
    const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};  // chord tone per eighth; 3 is the root an octave up
    // Exactly 16 seconds, a whole number of bars; any other length would upset the beat where the
    // loop starts over.
    Samples s = synth::Silence(bar * 8);
    for (int b = 0; b < 8; ++b) {
        const Chord& chord = chords[b];
        float barStart = bar * float(b);
        for (int note : chord.notes) {
            // Each pad rings 0.4 seconds into the next bar to blend the chords. The last one ends
            // at 16.4, so with wrapping on its tail falls on the first 0.4 seconds.
            synth::AddTone(s,
                           {.start = barStart,
                            .frequency = NoteFrequency(note),
                            .duration = bar + 0.4f,
                            .attack = 0.35f,
                            .decay = 2.5f,
                            .level = 0.12f,
                            .vibrato = 0.002f,
                            .partials = kSoft},
                           true);
        }
        for (int half = 0; half < 2; ++half) {
            // Bass notes fall on the first and third beat, 1 second apart, and last 0.95 so that
            // they do not run together.
            synth::AddTone(s,
                           {.start = barStart + 2 * beat * float(half),
                            .frequency = NoteFrequency(chord.bass),
                            .duration = 0.95f,
                            .attack = 0.01f,
                            .decay = 0.5f,
                            .level = 0.3f,
                            .partials = {{1, 1, 1}, {2, 0.25f, 1.5f}}},
                           true);
        }
        for (int step = 0; step < 8; ++step) {
            int tone = pattern[step];
            // The final 12 lifts the arpeggio an octave above the pad. The first bar plays 72, 76,
            // 79, 84, 79, 76, 79, 76.
            int note = (tone == 3 ? chord.notes[0] + 12 : chord.notes[tone]) + 12;
            synth::AddTone(s,
                           {.start = barStart + beat * 0.5f * float(step),
                            .frequency = NoteFrequency(note),
                            .duration = 0.4f,
                            .attack = 0.004f,
                            .decay = 0.18f,
                            .level = step % 2 == 0 ? 0.12f : 0.08f,
                            .partials = kPluck},
                           true);
            // A faint tick halfway between two eighths, 0.125 seconds after each pluck. The seed
            // runs from 1 to 64, so no two ticks share one.
            synth::AddNoise(s,
                            {.start = barStart + beat * (0.5f * float(step) + 0.25f),
                             .duration = 0.05f,
                             .attack = 0.001f,
                             .decay = 0.012f,
                             .level = 0.025f,
                             .lowCutoff = 5000,
                             .highCutoff = 12000,
                             .seed = uint32_t(b * 8 + step + 1)},
                            true);
        }
    }
    // Does not go through OneShot, since fading the edges would leave a dip at each repeat. The
    // peak is lower than that of the effects, which keeps the music behind them.
    synth::Normalize(s, 0.35f);
    return {std::move(s), true};
}

// Built on the first call and then shared. A new sound needs only an entry here to be known to
// SoundNames, HasSound and Sound.
const std::map<std::string, std::function<engine::SoundClip()>>& Recipes() {
    static const std::map<std::string, std::function<engine::SoundClip()>> recipes{
        {"Prefab/Sound/Button", ButtonClick},
        {"Prefab/Sound/ScrewUp", ScrewUp},
        {"Prefab/Sound/ScrewDown", ScrewDown},
        {"Prefab/Sound/BoxMove", BoxMove},
        {"Prefab/Sound/BoxClose", BoxClose},
        {"Prefab/Sound/GetGold", GetGold},
        {"Prefab/Sound/Win", Win},
        {"Prefab/Sound/Lose", Lose},
        {"Prefab/Sound/IceBreak", IceBreak},
        {kMusic, BackgroundMusic},
    };
    return recipes;
}

}  // namespace

const std::vector<std::string>& SoundLibrary::SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        // Walks a std::map, so the names come out sorted, not in the order written above.
        for (const auto& [name, recipe] : Recipes()) all.push_back(name);
        return all;
    }();
    return names;
}

// Looks only at the recipes, so it builds nothing and does not say whether the clip has been made.
bool SoundLibrary::HasSound(const std::string& name) { return Recipes().count(name) > 0; }

// The music builder reads kSoft and kPluck, so a library must not be created before this file's
// globals are set up.
SoundLibrary::SoundLibrary() { making.emplace(kMusic, std::async(kWorker, BackgroundMusic)); }

// False only while a pending clip is unfinished. Effects and unknown names have no pending entry
// and give true, so true does not promise that a clip exists or is cached.
bool SoundLibrary::Ready(const std::string& name) {
    auto it = making.find(name);
    // Waiting zero seconds asks for the state without blocking.
    return it == making.end() || it->second.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

// Gives the caller a copy of the whole clip; use Sound to share the cached one. An unknown name
// gives nullopt.
std::optional<engine::SoundClip> SoundLibrary::GenerateSound(const std::string& name) {
    std::shared_ptr<const engine::SoundClip> clip = Sound(name);
    if (!clip) return std::nullopt;
    return *clip;
}

std::shared_ptr<const engine::SoundClip> SoundLibrary::Sound(const std::string& name) {
    if (auto cached = cache.find(name); cached != cache.end()) return cached->second;
    auto recipe = Recipes().find(name);
    if (recipe == Recipes().end()) return nullptr;
    std::shared_ptr<const engine::SoundClip> clip;
    if (auto made = making.find(name); made != making.end()) {
        // Blocks until the music is done if it is not Ready. The result can be taken from the
        // future only once, so the entry is erased and later calls are served by the cache.
        clip = std::make_shared<const engine::SoundClip>(made->second.get());
        making.erase(made);
    } else {
        clip = std::make_shared<const engine::SoundClip>(recipe->second());
    }
    // The cache and the callers share one const clip, so a caller's pointer stays valid even if
    // the library goes away.
    cache.emplace(name, clip);
    return clip;
}

}  // namespace content
