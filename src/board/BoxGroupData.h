#pragma once
#include <algorithm>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace board {

// Bookkeeping on the box row; the dealing itself reads the row's children.
class BoxGroupData : public engine::Component {
public:
    std::vector<engine::ObjRef> boxList;
    void AddBox(engine::SceneObject& box, int posID) {
        const auto at = std::min<size_t>(size_t(std::max(posID, 0)), boxList.size());
        boxList.insert(boxList.begin() + std::ptrdiff_t(at), box.Ref());
    }
    void LoseBox(engine::SceneObject& box) { std::erase(boxList, engine::ObjRef(box.Ref())); }
};

}  // namespace board
