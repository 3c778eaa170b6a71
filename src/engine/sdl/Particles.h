#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/SpriteRenderer.h"

namespace engine::sdl {

struct Particle {
    Vec2 offset;  // world units from the emitter
    float size;   // world units
    Color color;
};

// The particles of a system `age` seconds after it started: a burst of `burst`
// particles flying out radially at random speeds, each fading and shrinking over
// its life; a looping system bursts again every `lifetime`. The same seed gives
// the same particles, so the picture is a pure function of the age.
std::vector<Particle> ParticlesAt(const ParticleSystem& system, uint64_t seed, float age);

}  // namespace engine::sdl
