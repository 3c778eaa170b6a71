#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/SceneObject.h"

namespace menu {

// A message for a ranking service; none is connected, so it goes nowhere.
struct RankData {
    std::string type;
    int32_t score = 0;
};
std::string ToJsonText(const RankData& data);

// The rank window: it opens and closes and shows its layout only.
class RankUI : public engine::Component {
public:
    engine::ObjRef rankBody;

    void ShowScore();
    void ShowOpenData() {}
    void ShareButton() {}
    void GroupSharedInit() {}
};

}  // namespace menu
