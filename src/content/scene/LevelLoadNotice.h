#pragma once
#include "content/scene/LevelLibrary.h"
#include "engine/scene/Component.h"

namespace content {

// Tells the player when the level could not be built, instead of an empty board
// without a word; the cause goes to the log as well.
class LevelLoadNotice : public engine::Component {
public:
    explicit LevelLoadNotice(const LevelLibrary& library) : levels(library) {}

protected:
    void OnStart() override;

private:
    const LevelLibrary& levels;
};

}  // namespace content
