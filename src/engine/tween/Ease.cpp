/*
 * Maps linear tween progress to eased progress, returning exactly 0 and 1 at and beyond the ends.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            // Passes 1 before settling: t = 0.5 gives u = -0.5 and a result near 1.09.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::Default: break;
    }
    return 1 - (1 - t) * (1 - t);
}

}  // namespace engine
