#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/scene/Math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::sdl {

// A 64-bit digest of what a drawing reads: two frames with the same digest draw
// the same pixels, so a picture of the first may stand in for the second.
class Signature {
public:
    explicit Signature(uint64_t seed = 0x9e3779b97f4a7c15ull) : value(seed) {}
    void Add(uint64_t v) {
        // splitmix64 of the running value mixed with the next word.
        uint64_t z = (value ^ v) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        value = z ^ (z >> 31);
    }
    void Add(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(uint64_t(bits));
    }
    void Add(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(int v) { Add(uint64_t(uint32_t(v))); }
    void Add(bool v) { Add(uint64_t(v)); }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(std::string_view text);
    uint64_t Value() const { return value; }

private:
    uint64_t value;
};

// Everything the scene painter reads to draw the world: the screen size, the main
// camera, and every active sprite (its pose, picture, tint, material, polygon) in
// hierarchy order. A particle burst moves with time, so a world holding one
// differs from frame to frame.
uint64_t WorldSignature(const World& world);

}  // namespace engine::sdl
