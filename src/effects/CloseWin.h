#pragma once
#include "engine/scene/Component.h"

namespace effects {

// The close control of a window made from a template: removes the whole window.
class CloseWin : public engine::Component {
public:
    void CloseWindow();
};

}  // namespace effects
