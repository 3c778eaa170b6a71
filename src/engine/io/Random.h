#pragma once
#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// The one shared generator. Unseeded (system entropy) unless a seed is set, so a
// seeded headless run replays exactly.
class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromEntropy();
    // Uniform integer in [0, n); 0 when n <= 0 (no draw is made then).
    static int Range(int n);
    // Uniform integer in [minInclusive, maxExclusive).
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    static uint64_t Draws();  // draws made since the last seed, for tests

private:
    static std::mt19937_64& Gen();
};

}  // namespace engine
