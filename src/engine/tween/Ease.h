#pragma once

namespace engine {

enum class Ease {
    Default,       // ease-out quadratic: quick start, gentle landing
    Linear,
    InOutExpo,
    OutBack,
};

float Evaluate(Ease ease, float t);  // t in [0, 1]; Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1

}  // namespace engine
