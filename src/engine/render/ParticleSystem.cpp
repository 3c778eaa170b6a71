/*
 * Times a burst on the world's clock.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/World.h"

namespace engine {

double ParticleSystem::Age() const { return GetWorld().GetTime().time - startTime; }

void ParticleSystem::OnCreate() {
    startTime = GetWorld().GetTime().time;
    lastFrame = GetWorld().GetTime().frameCount;
}

void ParticleSystem::OnUpdate() {
    const Time& now = GetWorld().GetTime();
    // A gap in frame numbers restarts the burst: after frame 10, frame 11 continues it and frame
    // 12 restarts it.
    if (lastFrame + 1 != now.frameCount) startTime = now.time;
    lastFrame = now.frameCount;
}

}  // namespace engine
