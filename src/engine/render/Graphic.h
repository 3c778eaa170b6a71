#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Anything drawn with a tint: sprites, interface images and texts. Alpha fades act on it.
class Graphic : public Component {
public:
    Color color;
    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace engine
