#pragma once
#include <optional>

#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"

namespace menu {

// Keeps a text that lies straight on the background readable whichever background
// the player chose: its own colour over the light backgrounds, `onDark` over the
// dark one. The background's own change tells it (BgCtrl::ChangeBG); it needs no
// frame step.
class BackgroundInk : public engine::Component {
public:
    engine::Color onDark{1, 1, 1, 1};

    // Takes the ink the stored background asks for.
    void Follow();

protected:
    void OnStart() override { Follow(); }

private:
    std::optional<engine::Color> onLight;  // the text's own colour, taken at the first look
    std::optional<bool> shownDark;
};

}  // namespace menu
