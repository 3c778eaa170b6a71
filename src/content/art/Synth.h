#pragma once
#include <cstdint>
#include <vector>

// Small building blocks for the game's sounds: enveloped tones and noise
// mixed into a buffer of mono samples at 44100 Hz.
namespace content::synth {

constexpr float kSampleRate = 44100.0f;

// One partial of a tone: a frequency ratio to the tone's pitch, a level, and
// how much faster than the tone it dies away (1 = as fast).
struct Partial {
    float ratio = 1;
    float level = 1;
    float decayScale = 1;
};

struct Tone {
    float start = 0;  // seconds into the buffer
    float frequency = 440;
    float endFrequency = 0;  // glides to this over the duration; 0 keeps the pitch
    float duration = 0.2f;   // seconds until the tone is silent
    float attack = 0.005f;   // seconds of rise
    float decay = 0.1f;      // time constant of the exponential fall, seconds
    float level = 0.5f;
    float vibrato = 0;  // depth as a fraction of the pitch, at 5.5 Hz
    std::vector<Partial> partials{{1, 1, 1}};
};

struct Noise {
    float start = 0;
    float duration = 0.1f;
    float attack = 0.002f;
    float decay = 0.03f;
    float level = 0.3f;
    float lowCutoff = 0;      // Hz; the band kept runs from lowCutoff to highCutoff
    float highCutoff = 8000;  // Hz at the start …
    float endHighCutoff = 0;  // … gliding to this (0 keeps it)
    uint32_t seed = 1;
};

// Mixes into `out`; samples past its end wrap to the start when `wrap` is set
// (for seamless loops) and are dropped otherwise.
void AddTone(std::vector<float>& out, const Tone& tone, bool wrap = false);
void AddNoise(std::vector<float>& out, const Noise& noise, bool wrap = false);

// Scales the buffer so that its largest magnitude is `peak`.
void Normalize(std::vector<float>& samples, float peak);

// Short fades at both ends so that a one-shot starts and ends at silence.
void FadeEdges(std::vector<float>& samples, float fadeIn, float fadeOut);

std::vector<float> Silence(float seconds);

// Equal-tempered pitch of a MIDI note number (69 = A 440 Hz).
float NoteFrequency(int midiNote);

}  // namespace content::synth
