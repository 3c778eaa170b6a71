#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/render/Material.h"

namespace engine {

// A sprite drawn at its object's world transform. The picture is named by resource
// path and produced by the art library when a renderer first needs it; headless
// runs never generate pixels.
class SpriteRenderer final : public Graphic {
public:
    std::string sprite;           // resource path, e.g. "Texture/Screw/Red"
    Vec2 size{1, 1};              // world units at scale 1
    int sortingOrder = 0;
    std::shared_ptr<Material> material;  // null draws the plain tinted sprite
    // A filled polygon instead of a picture (plane bodies and silhouettes), in local units.
    std::vector<Vec2> polygon;
};

// A simple particle burst or stream, drawn by the renderer.
class ParticleSystem final : public Graphic {
public:
    // Seconds since the burst began: when the system was made, or shown or enabled
    // again after a frame without it. The system keeps its own clock rather than its
    // painter, so that a picture taken by a renderer made just now (a headless
    // screenshot) shows a burst mid-flight as the window does.
    double Age() const;

    Color startColor{1, 1, 1, 1};
    int sortingOrder = 0;
    int burst = 12;            // particles emitted at start
    float lifetime = 0.5f;     // seconds
    float speed = 2;           // world units per second
    float startSize = 0.15f;   // world units
    float gravity = 0;
    bool loop = false;         // keep emitting bursts every lifetime
    std::string sprite = "Texture/FX/Particle";

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    double startTime = 0;
    uint64_t lastFrame = 0;  // the last frame the system took part in
};

}  // namespace engine
