// The play controller's share that deals the screws' colours.
#include <algorithm>
#include <stdexcept>

#include "board/GameCtrl.h"
#include "board/PlaneManager.h"
#include "board/ScrewData.h"
#include "engine/io/Log.h"
#include "engine/io/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "state/GlobalManager.h"

namespace board {
using engine::ObjRef;
using engine::SceneObject;

namespace {
// Writes the path over the sprite's old one: a level deals every screw its colour,
// and the old path's room mostly holds the new one.
void SetSpritePath(const ObjRef& part, std::initializer_list<std::string_view> pieces) {
    if (!part) throw std::runtime_error("a screw's drawn part has left the scene");
    std::string& path = part->GetComponent<engine::SpriteRenderer>()->sprite;
    size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    path.resize(size);
    char* out = path.data();
    for (std::string_view piece : pieces) out = std::copy(piece.begin(), piece.end(), out);
}

std::string SkinName() { return std::to_string(game::GlobalManager::Instance().skinID); }
}  // namespace

void GameCtrl::SetScrewColor(SceneObject& s, ColorState color, std::string_view skin) {
    auto& screw = *s.GetComponent<ScrewData>();
    screw.NowColor = color;
    const std::string_view c = ColorName(color);
    SetSpritePath(screw.head, {"Texture/Screw/", c});
    SetSpritePath(screw.cross, {"Texture/Screw/Cross/", skin, "/", c, "-Cross"});
    SetSpritePath(screw.bottom, {"Texture/Screw/", c, "-Bottom"});
}

void GameCtrl::RandomAllScrewColor() {
    auto& manager = *planeGroup->GetComponent<PlaneManager>();
    const auto a = int(manager.firstProgress * float(screwList.size()));
    // Plain pointers: the screws stand while they are dealt, and a copy of each handle
    // was a reference count taken and given back.
    std::vector<SceneObject*> all;
    all.reserve(screwList.size());
    for (const ObjRef& screw : screwList) all.push_back(screw.Get());
    const int firstId = engine::Random::Range(kColorCount);
    if (manager.firstColorNum != 0 && a != 0) {
        const int a3 = a / 3 * 3;
        engine::Log::Write("Range" + std::to_string(a3));
        RandomScrewColor(std::vector<SceneObject*>(all.begin(), all.begin() + a3), manager.firstColorNum, firstId);
        all.erase(all.begin(), all.begin() + a3);
    }
    if (!all.empty()) RandomScrewColor(std::move(all), manager.colorNum, firstId);
}

void GameCtrl::RandomScrewColor(std::vector<SceneObject*> list, int n, int firstId) {
    RandomList(list);
    const int q = int(list.size()) / n;
    int r = q / 3 * 3;
    if (r == 0) r = 3;
    if (list.empty()) return;
    int k = 0;
    int next = firstId;
    size_t at = 0;
    const std::string skin = SkinName();
    while (at < list.size()) {
        const int color = next <= 9 ? next : 0;
        const size_t m = std::min(size_t(r), list.size() - at);
        for (size_t i = 0; i < m; ++i) SetScrewColor(*list[at + i], ColorState(color), skin);
        ++k;
        if (k == n) {
            k = 0;
            next = firstId;
        } else {
            next = color + 1;
        }
        at += m;
    }
}

void GameCtrl::SetGuideScrewColor() {
    const std::string skin = SkinName();
    for (size_t i = 0; i < screwList.size(); ++i)
        SetScrewColor(*screwList[i], i < 3 ? ColorState::Red : i < 6 ? ColorState::Green : ColorState::Blue, skin);
}

}  // namespace board
