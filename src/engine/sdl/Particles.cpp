/*
 * Works out a burst's particles directly from the system's settings, keeping nothing between
 * calls. Each random property is hashed from the seed and the burst, particle and property
 * numbers, so a particle keeps its direction and speed from frame to frame.
 */
#include "engine/sdl/Particles.h"

#include <cmath>

namespace engine::sdl {
namespace {
// A random number in [0, 1) for one property of one particle.
float Random01(uint64_t seed, uint64_t burst, uint64_t particle, uint64_t property) {
    uint64_t h = seed * 0x9E3779B97F4A7C15ull ^ (burst + 1) * 0xC2B2AE3D27D4EB4Full;
    h ^= (particle + 1) * 0x165667B19E3779F9ull ^ (property + 1) * 0x27D4EB2F165667C5ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
    // rounds up to 1.
    return float(h >> 40) / float(1ull << 24);
}
}  // namespace

std::vector<Particle> ParticlesAt(const ParticleSystem& system, uint64_t seed, float age) {
    std::vector<Particle> out;
    if (system.lifetime <= 0 || system.burst <= 0 || age < 0) return out;
    // Every particle lives at most one lifetime, so only the latest burst still shows.
    const auto burst = uint64_t(age / system.lifetime);
    if (burst > 0 && !system.loop) return out;
    // With a lifetime of 2 and an age of 5, burst is 2 and t is 1.
    const float t = age - float(burst) * system.lifetime;
    const Color tint{system.startColor.r * system.color.r, system.startColor.g * system.color.g,
                     system.startColor.b * system.color.b, system.startColor.a * system.color.a};
    for (int i = 0; i < system.burst; ++i) {
        const auto p = uint64_t(i);
        const float life = system.lifetime * (0.65f + 0.35f * Random01(seed, burst, p, 0));
        if (t >= life) continue;
        const float angle = 6.2831853f * Random01(seed, burst, p, 1);
        const float speed = system.speed * (0.4f + 0.6f * Random01(seed, burst, p, 2));
        // Below 1 because of the check above; as it nears 1 the size falls towards half and the
        // alpha towards 0.
        const float k = t / life;
        Particle particle;
        particle.offset = {std::cos(angle) * speed * t, std::sin(angle) * speed * t - 0.5f * system.gravity * t * t};
        particle.size = system.startSize * (0.7f + 0.6f * Random01(seed, burst, p, 3)) * (1 - 0.5f * k);
        particle.color = tint.WithAlpha(tint.a * (1 - k * k));  // bright for most of its life
        out.push_back(particle);
    }
    return out;
}

}  // namespace engine::sdl
