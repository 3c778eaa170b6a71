#pragma once
#include <optional>

#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"

namespace menu {

// Keeps a text that lies straight on the background readable whichever background
// the player chose: its own colour over the light backgrounds, `onDark` over the
// dark one. It follows a change of background in the next frame.
class BackgroundInk : public engine::Component {
public:
    engine::Color onDark{1, 1, 1, 1};

protected:
    void OnStart() override;
    void OnUpdate() override { Follow(); }

private:
    void Follow();

    engine::Color onLight;
    std::optional<bool> shownDark;
};

}  // namespace menu
