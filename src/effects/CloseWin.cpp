/*
 * Closes a window by destroying the object this component sits on.
 */
#include "effects/CloseWin.h"

#include "engine/scene/SceneObject.h"

namespace effects {

void CloseWin::CloseWindow() { Object().Destroy(); }

}  // namespace effects
