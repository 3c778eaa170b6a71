/*
 * Draws numbers from one generator shared by the whole process and counts the draws since the last
 * seeding.
 */
#include "engine/io/Random.h"

namespace engine {
namespace {
uint64_t drawCount = 0;
}

std::mt19937_64& Random::Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

void Random::Seed(uint64_t seed) {
    Gen().seed(seed);
    drawCount = 0;
}

void Random::SeedFromEntropy() {
    std::random_device rd;
    Gen().seed((uint64_t(rd()) << 32) ^ rd());
    drawCount = 0;
}

int Random::Range(int n) {
    if (n <= 0) return 0;
    ++drawCount;
    // Rejection sampling keeps the draw uniform and independent of the
    // standard library's distribution implementation.
    const uint64_t bound = uint64_t(n);
    // The largest usable multiple of n: for 10 it ends in 610 where UINT64_MAX ends in 615, and
    // values from there up are redrawn. Redraws are not counted.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do x = Gen()(); while (x >= limit);
    return int(x % bound);
}

int Random::Range(int minInclusive, int maxExclusive) {
    return minInclusive + Range(maxExclusive - minInclusive);
}

float Random::Value() {
    ++drawCount;
    constexpr uint32_t kSteps = 1u << 24;  // exactly representable in float
    // The extra step makes 1 reachable: 0 gives 0, kSteps gives 1.
    return float(Gen()() % (kSteps + 1)) / float(kSteps);
}

uint64_t Random::Draws() { return drawCount; }

}  // namespace engine
