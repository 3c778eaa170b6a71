#pragma once
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/Math.h"
#include "engine/sdl/Raster.h"

namespace engine::sdl {

// How "Material/PlaneMat" draws. "_Brightness" b scales the colour by 0.75 b (clamped
// per channel), so the palette's brightnesses of about 1.33 show its pastel colours
// as they are, 0 is black (a layer about to fade in) and a little more than 1.33
// lightens slightly. "_Color" multiplies the tint. "_Value" is the dissolve
// progress, complete at 1; "_DissSize" the width of the glowing front, in the same
// units as the progress.
struct PlaneLook {
    Color body{1, 1, 1, 1};
    float dissolve = 0;
    float edgeWidth = 0;

    bool Dissolving() const { return dissolve > 0; }
    bool Gone() const { return dissolve >= 1; }
    bool operator==(const PlaneLook&) const = default;
};

inline constexpr const char* kPlaneMaterial = "Material/PlaneMat";

// The look of a sprite with the given tint and material; a sprite without the plane
// material is its plain tint.
PlaneLook LookOf(Color tint, const Material* material);

// A sprite's raster eaten away from a noise pattern: a noise value per covered
// pixel, taken at its local position so that the pattern turns and moves with the
// sprite, and spread evenly over [0, 1) so that the part eaten is the progress.
class DissolveMask {
public:
    // localSize: the sprite's longer side in local units; the blotches scale with it.
    DissolveMask(const Raster& base, const Linear2& toScreen, float localSize);

    // The picture at the look's progress: covered pixels whose noise lies below the
    // progress are gone, a band just above it glows, the rest take the body colour.
    void Paint(const PlaneLook& look, Image& out) const;

private:
    Raster base;
    std::vector<float> noise;  // per pixel of the base, in [0, 1)
};

}  // namespace engine::sdl
