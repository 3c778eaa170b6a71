// The play controller's share that deals the screws' colours.
#include <algorithm>
#include <array>
#include <optional>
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

// The three pictures of a screw of each colour in one skin, spelled once per colour
// dealt: a level deals hundreds of screws a few colours.
class ScrewPaths {
public:
    explicit ScrewPaths(std::string skinName) : skin(std::move(skinName)) {}
    struct OfColor {
        std::string head, cross, bottom;
    };
    const OfColor& Of(ColorState color) {
        std::optional<OfColor>& paths = byColor[size_t(color)];
        if (!paths) {
            const std::string c(ColorName(color));
            paths = OfColor{"Texture/Screw/" + c, "Texture/Screw/Cross/" + skin + "/" + c + "-Cross",
                            "Texture/Screw/" + c + "-Bottom"};
        }
        return *paths;
    }

private:
    std::string skin;
    std::array<std::optional<OfColor>, kColorCount> byColor;
};

namespace {
// Writes the path over the sprite's old one: the template left room for the
// longest, so no allocation is made.
void SetSpritePath(const ObjRef& part, const std::string& path) {
    if (!part) throw std::runtime_error("a screw's drawn part has left the scene");
    part->GetComponent<engine::SpriteRenderer>()->sprite = path;
}

ScrewPaths SkinPaths() { return ScrewPaths(std::to_string(game::GlobalManager::Instance().skinID)); }
}  // namespace

void GameCtrl::SetScrewColor(SceneObject& s, ColorState color, ScrewPaths& paths) {
    auto& screw = *s.GetComponent<ScrewData>();
    screw.NowColor = color;
    const ScrewPaths::OfColor& of = paths.Of(color);
    SetSpritePath(screw.head, of.head);
    SetSpritePath(screw.cross, of.cross);
    SetSpritePath(screw.bottom, of.bottom);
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
    ScrewPaths paths = SkinPaths();
    while (at < list.size()) {
        const int color = next <= 9 ? next : 0;
        const size_t m = std::min(size_t(r), list.size() - at);
        for (size_t i = 0; i < m; ++i) SetScrewColor(*list[at + i], ColorState(color), paths);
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
    ScrewPaths paths = SkinPaths();
    for (size_t i = 0; i < screwList.size(); ++i)
        SetScrewColor(*screwList[i], i < 3 ? ColorState::Red : i < 6 ? ColorState::Green : ColorState::Blue, paths);
}

}  // namespace board
