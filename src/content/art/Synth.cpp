/*
 * Builds sounds as float samples added into a caller's buffer. AddTone and AddNoise turn their
 * times into sample counts, shape the signal with attack, fall and release, and pass it to Mix,
 * which adds to what is already there. Nothing here grows the buffer, so it is given its length
 * first, for instance by Silence. Sums of several voices can exceed the wanted level, so Normalize
 * belongs after the last of them.
 */
#include "content/art/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRelease = 0.006f;  // every sound ends with this fade to exact silence

// Negative times count as 0 and a part of a sample is cut off: 0.006 s is 264.6 samples and gives
// 264.
size_t ToSamples(float seconds) { return size_t(std::max(0.0f, seconds) * kSampleRate); }

// Attack, exponential fall, and a short release that reaches zero at `duration`.
float Envelope(float t, float attack, float decay, float duration) {
    float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float fall = std::exp(-std::max(0.0f, t - attack) / decay);
    float release = std::clamp((duration - t) / kRelease, 0.0f, 1.0f);
    return rise * fall * release;
}

void Mix(std::vector<float>& out, size_t index, float value, bool wrap) {
    if (index >= out.size()) {
        // An empty buffer leaves here even when wrapping, as the modulo below would divide by
        // zero.
        if (!wrap || out.empty()) return;
        index %= out.size();
    }
    out[index] += value;
}

// Sine by table lookup with linear interpolation: the synthesis of the music
// loop spends most of its time here. Phase in [0, 2 pi].
float TableSin(float phase) {
    constexpr int kSize = 4096;
    static const std::vector<float> table = [] {
        // One entry more than kSize, so that interpolating from the last index, 4095, can still
        // read its right neighbour.
        std::vector<float> values(kSize + 1);
        for (int i = 0; i <= kSize; ++i) values[size_t(i)] = std::sin(kTwoPi * float(i) / float(kSize));
        return values;
    }();
    float position = phase * (float(kSize) / kTwoPi);
    // A phase of exactly 2 pi gives position 4096; the clamp holds the index at 4095 and the
    // fraction becomes 1, which yields the last entry.
    int index = std::clamp(int(position), 0, kSize - 1);
    float fraction = position - float(index);
    return table[size_t(index)] + (table[size_t(index) + 1] - table[size_t(index)]) * fraction;
}

// One-pole low-pass coefficient for a cutoff frequency.
float LowPassCoefficient(float cutoff) { return 1.0f - std::exp(-kTwoPi * cutoff / kSampleRate); }

}  // namespace

void AddTone(std::vector<float>& out, const Tone& tone, bool wrap) {
    size_t first = ToSamples(tone.start);
    size_t count = ToSamples(tone.duration);
    float endFrequency = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
    // A constant factor per sample makes the glide even in pitch: 440 to 880 Hz passes about 622
    // halfway, not 660. The max keeps an empty tone from dividing by zero.
    float glidePerSample = std::pow(endFrequency / tone.frequency, 1.0f / std::max(1.0f, float(count)));
    // The phase advance per sample, shared by the partials (scaled by their ratios).
    std::vector<float> phaseStep(count);
    float pitch = tone.frequency;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kSampleRate;
        float vibrato = tone.vibrato > 0 ? tone.vibrato * std::sin(kTwoPi * 5.5f * t) : 0.0f;
        phaseStep[i] = kTwoPi * pitch * (1.0f + vibrato) / kSampleRate;
        pitch *= glidePerSample;
    }
    // Each partial falls exponentially after the attack; the fall is carried
    // from sample to sample rather than recomputed.
    std::vector<float> voice(count, 0.0f);
    size_t attackEnd = ToSamples(tone.attack);
    for (const Partial& partial : tone.partials) {
        // After `decay` seconds of fall a partial with decayScale 1 is at 37 percent, one with 2
        // at 14 percent.
        float fallStep = std::exp(-partial.decayScale / (tone.decay * kSampleRate));
        float phase = 0, fall = 1;
        for (size_t i = 0; i < count; ++i) {
            voice[i] += partial.level * fall * TableSin(phase);
            phase += phaseStep[i] * partial.ratio;
            while (phase > kTwoPi) phase -= kTwoPi;
            // The fall stays at 1 until the attack is over, as in Envelope.
            if (i >= attackEnd) fall *= fallStep;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kSampleRate;
        float rise = attackEnd > 0 ? std::min(1.0f, float(i) / float(attackEnd)) : 1.0f;
        float release = std::clamp((tone.duration - t) / kRelease, 0.0f, 1.0f);
        Mix(out, first + i, voice[i] * rise * release * tone.level, wrap);
    }
}

void AddNoise(std::vector<float>& out, const Noise& noise, bool wrap) {
    size_t first = ToSamples(noise.start);
    size_t count = ToSamples(noise.duration);
    float endHigh = noise.endHighCutoff > 0 ? noise.endHighCutoff : noise.highCutoff;
    float lowAlpha = LowPassCoefficient(std::max(noise.lowCutoff, 1.0f));
    // A xorshift generator: the same seed repeats the same noise.
    uint32_t state = noise.seed * 2654435761u + 1u;
    float high = 0, low = 0;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        float white = float(state) / 2147483648.0f - 1.0f;
        float t = float(i) / kSampleRate;
        // Unlike a tone's glide this one is linear in Hz: 8000 to 2000 is at 5000 halfway.
        float cutoff = noise.highCutoff + (endHigh - noise.highCutoff) * (t / noise.duration);
        high += LowPassCoefficient(cutoff) * (white - high);
        // A second low-pass follows the first one's output; subtracting it below removes what lies
        // under lowCutoff.
        low += lowAlpha * (high - low);
        float band = noise.lowCutoff > 0 ? high - low : high;
        Mix(out, first + i, band * noise.level * Envelope(t, noise.attack, noise.decay, noise.duration), wrap);
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // A silent or empty buffer has no peak to scale and stays as it is.
    if (largest <= 0) return;
    float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

void FadeEdges(std::vector<float>& samples, float fadeIn, float fadeOut) {
    // Fades longer than the buffer shrink to its length; a fade of 0 samples leaves its edge
    // alone.
    size_t in = std::min(samples.size(), ToSamples(fadeIn));
    size_t out = std::min(samples.size(), ToSamples(fadeOut));
    for (size_t i = 0; i < in; ++i) samples[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= float(i) / float(out);
}

std::vector<float> Silence(float seconds) { return std::vector<float>(ToSamples(seconds), 0.0f); }

float NoteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f); }

}  // namespace content::synth
