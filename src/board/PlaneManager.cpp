/*
 * Stacks a level's groups by depth: a group's index among the children decides whether its planes
 * are shown, covered or dormant, and with that their collision layer, shade and fades.
 * InitAllPlane lays everything out and applies the bands for the opening state. Later CheckGroup
 * detaches an emptied group, which moves the groups below it up one index, and
 * RefreshGroupState(false) updates just the positions this affects. ChangePlaneState sends each
 * plane on to ShowPlane or HidePlane. Colouring writes to the BaseAniCtrl that InitAllPlane adds
 * to a base lacking one, so the layout has to come before OnStart's colouring.
 */
#include "board/PlaneManager.h"

#include <cstdlib>

#include "board/BaseAniCtrl.h"
#include "board/GroupData.h"
#include "board/PlaneData.h"
#include "board/ScrewData.h"
#include "engine/io/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace board {
using engine::SceneObject;

// Entries 0 and 4 are a shade off the pale teal and blue first chosen: on the
// darker lower layers those came too close to the light blue screws to tell apart.
const PlaneManager::PaletteEntry PlaneManager::kPalette[7] = {
    {"AADDCF", 1.42f}, {"F8C8A9", 1.35f}, {"E7DCAF", 1.33f}, {"BCE9C1", 1.33f},
    {"ADC9FF", 1.33f}, {"C5B8E9", 1.42f}, {"F1BEDB", 1.35f},
};

void SetAlpha(SceneObject& o, float alpha) {
    if (auto* g = o.GetComponent<engine::Graphic>()) g->color.a = alpha;
}

void FadeAlpha(SceneObject& o, float alpha, float seconds) {
    if (auto* g = o.GetComponent<engine::Graphic>())
        o.GetWorld().GetTweens().FadeTo(*g, alpha, {.duration = seconds});
}

namespace {
std::vector<SceneObject*> PlanesOf(const SceneObject& group) {
    std::vector<SceneObject*> planes;
    planes.reserve(group.Children().size());
    for (auto* c : group.Children())
        if (c->GetComponent<PlaneData>()) planes.push_back(c);
    return planes;
}

SceneObject& BaseOf(const SceneObject& plane) { return plane.Require("Base"); }

void SetScrewPartsAlpha(SceneObject& screw, float alpha) {
    if (auto* data = screw.GetComponent<ScrewData>())
        for (SceneObject* part : data->DrawnParts())
            if (part) FadeAlpha(*part, alpha, 1.0f);
}

void SetScrewTappable(SceneObject& screw, bool tappable) {
    if (auto* c = screw.GetComponent<engine::CircleCollider2D>()) c->SetEnabled(tappable);
}
}  // namespace

// Built afresh from the children on each call, so an index into it is a group's current position
// and goes stale once a group is detached.
std::vector<SceneObject*> PlaneManager::Groups() const {
    std::vector<SceneObject*> groups;
    groups.reserve(Object().Children().size());
    for (auto* c : Object().Children())
        if (c->GetComponent<GroupData>()) groups.push_back(c);
    return groups;
}

void PlaneManager::InitAllPlane() {
    // A capacity of zero means no list has been taken from the world yet. A repeated call keeps
    // the storage it has, and OnDestroy hands it back.
    if (pointList.capacity() == 0) pointList = GetWorld().TakeHandleList();
    pointList.clear();
    auto groups = Groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        SceneObject& group = *groups[i];
        auto& data = *group.GetComponent<GroupData>();
        data.planeList.clear();
        const engine::Vec3 p = group.Position();
        group.SetPosition({p.x, p.y, -5.0f + 0.01f * float(i)});
        // Steps of ten leave room for the holes at order + 1: group 1 draws at -20 with holes at
        // -19, still under group 0 at -10. The orders are not renumbered when a group leaves,
        // because the remaining ones keep their relative order.
        const int order = -10 * int(i + 1);
        for (auto* plane : PlanesOf(group)) {
            data.AddPlane(*plane);
            const engine::Vec3 lp = plane->LocalPosition();
            plane->SetLocalPosition({lp.x, lp.y, 0});
            plane->SetLocalScale({plane->LocalScale().x, plane->LocalScale().y, 1});
            SceneObject& base = BaseOf(*plane);
            // A second run over the same level must not stack another controller on the base.
            if (!base.GetComponent<BaseAniCtrl>()) base.AddComponent<BaseAniCtrl>();
            auto& sprite = *base.GetComponent<engine::SpriteRenderer>();
            sprite.sortingOrder = order;
            base.SetLocalPosition({0, 0, 0});
            base.SetLocalScale({1, 1, 1});
            sprite.material = engine::MaterialLibrary::Create("Material/PlaneMat");
            base.GetComponent<engine::Rigidbody2D>()->SetConstraints(engine::Constraints::FreezeAll);
            if (auto* gray = plane->Find("Base-Gray")) gray->GetComponent<engine::SpriteRenderer>()->sortingOrder = order;
            for (auto* hole : base.Children()) {
                if (auto* s = hole->GetComponent<engine::SpriteRenderer>()) s->sortingOrder = order + 1;
                pointList.push_back(hole->Ref());
                const engine::Vec3 hp = hole->LocalPosition();
                hole->SetLocalPosition({hp.x, hp.y, -0.01f});
                hole->SetLocalScale({hole->LocalScale().x, hole->LocalScale().y, 1});
            }
        }
    }
    // Counts the holes of all groups, dormant ones included, and children of a base that have no
    // sprite.
    pointNum = int32_t(pointList.size());
    RefreshGroupState(true);
}

// Sets colours directly, with no fade, and so also wipes the depth shade that ChangePlaneLayer put
// on the bases. Layers, simulation and screws stay as they were.
void PlaneManager::ShowAllPlane() {
    for (auto* group : Groups()) {
        group->SetActive(true);
        for (auto* plane : PlanesOf(*group)) {
            SceneObject& base = BaseOf(*plane);
            base.SetActive(true);
            for (SceneObject* o : {&base, plane->Find("Base-Gray")})
                if (o)
                    if (auto* g = o->GetComponent<engine::Graphic>()) g->color = {1, 1, 1, 1};
            for (auto* hole : base.Children())
                if (auto* g = hole->GetComponent<engine::Graphic>()) g->color = {1, 1, 1, 1};
        }
    }
}

void PlaneManager::CheckGroup(SceneObject& group) {
    auto* data = group.GetComponent<GroupData>();
    if (!data || !data->planeList.empty()) return;
    for (auto* plane : PlanesOf(group)) ChangePlaneLayer(kFallingLayer, BaseOf(*plane));
    // Detaching has to come before the refresh: Groups() walks the children, so while this group
    // is still among them nothing below it moves up.
    group.SetParent(nullptr, true);
    RefreshGroupState(false);
}

void PlaneManager::RefreshGroupState(bool isStart) {
    auto groups = Groups();
    for (size_t index = 0; index < groups.size(); ++index) {
        SceneObject& group = *groups[index];
        const int i = int(index);
        if (isStart) {
            group.SetActive(i < kCoveredBand);
            ChangePlaneState(group, i, true);
            continue;
        }
        if (i < kShownBand) {
            // Position 2 is where a covered group from position 3 arrives, so it gets its colour
            // and fade-in here. Positions 0 and 1 were shown before and need just the new layer
            // and shade.
            if (i == kShownBand - 1) {
                RandomGroupColor(group);
                ChangePlaneState(group, i, false);
            }
            for (auto* plane : PlanesOf(group)) ChangePlaneLayer(i + kFirstShownLayer, BaseOf(*plane));
        } else if (i == kCoveredBand - 1) {
            // The group arriving at position 4 was dormant and inactive. Say group 0 of seven
            // leaves: old 3 fades in at position 2, old 4 moves to 3 unchanged, old 5 wakes here,
            // and old 6 stays dormant at 5.
            group.SetActive(true);
            ChangePlaneState(group, i, false);
        } else if (i > kCoveredBand - 1) {
            break;
        }
    }
}

void PlaneManager::ChangePlaneState(SceneObject& group, int position, bool isStart) {
    for (auto* plane : PlanesOf(group)) {
        if (position < kShownBand)
            ShowPlane(*plane, position, isStart);
        else
            HidePlane(*plane, position, isStart);
    }
}

void PlaneManager::ShowPlane(SceneObject& plane, int position, bool isStart) {
    SceneObject& base = BaseOf(plane);
    // A dissolving base is left before its activity, simulation or fades are touched.
    if (base.Layer() == kDissolvingLayer) return;
    if (isStart) ChangePlaneLayer(position + kFirstShownLayer, base);
    base.SetActive(true);
    base.GetComponent<engine::Rigidbody2D>()->SetSimulated(true);
    auto& planeData = *plane.GetComponent<PlaneData>();
    // True for a group that has just come up from the covered band, not for one that starts the
    // level at position 2.
    const bool fadingIn = !isStart && position == kShownBand - 1;
    if (fadingIn) planeData.ConnectAllScrewBody();
    if (auto* gray = plane.Find("Base-Gray")) {
        if (isStart) {
            SetAlpha(*gray, 0);
        } else {
            base.GetComponent<BaseAniCtrl>()->StartFadeAni();
            FadeAlpha(*gray, 0, 1.0f);
        }
    }
    for (auto* hole : base.Children()) {
        if (isStart)
            SetAlpha(*hole, 1);
        else
            FadeAlpha(*hole, 1, 1.0f);
    }
    for (auto& ref : planeData.screwList) {
        // The list holds references, and a screw may have left the scene since it was listed.
        SceneObject* screw = ref.Get();
        if (!screw) continue;
        SetScrewPartsAlpha(*screw, 1);
        SetScrewTappable(*screw, true);
        auto* data = screw->GetComponent<ScrewData>();
        // The ice is not among DrawnParts, so it needs a fade of its own beside
        // SetScrewPartsAlpha.
        if (fadingIn && data && data->iceTime > 0) {
            if (auto* ice3 = screw->Find("Ice/3")) FadeAlpha(*ice3, 1, 1.0f);
            if (auto* ice = screw->Find("Ice"))
                if (auto* fx = ice->GetComponent<engine::ParticleSystem>()) fx->startColor = {1, 1, 1, 0.255f};
        }
    }
}

void PlaneManager::HidePlane(SceneObject& plane, int position, bool isStart) {
    SceneObject& base = BaseOf(plane);
    ChangePlaneLayer(kCoveredLayer, base);
    const bool silhouette = position < kCoveredBand;
    SceneObject* gray = plane.Find("Base-Gray");
    // The opening state is set without tweens: positions 3 and 4 show their gray silhouette,
    // deeper ones nothing. Holes start at alpha 0 so that ShowPlane can later fade them in.
    if (isStart) {
        base.SetActive(false);
        if (gray) SetAlpha(*gray, silhouette ? 1.0f : 0.0f);
        for (auto* hole : base.Children()) SetAlpha(*hole, 0);
        return;
    }
    base.GetComponent<BaseAniCtrl>()->ChangeFade(0);
    base.SetActive(false);
    // The gray sprite hangs on the plane beside the base, so it can appear while the base is
    // inactive.
    if (gray && silhouette) FadeAlpha(*gray, 1, 1.0f);
}

void PlaneManager::ChangePlaneLayer(int layer, SceneObject& base) {
    base.SetLayer(layer);
    // Each shown layer below the top is drawn a little darker, so that the stack reads in depth.
    const int position = layer - kFirstShownLayer;
    if (position >= 0 && position < kShownBand)
        if (auto* sprite = base.GetComponent<engine::SpriteRenderer>()) {
            // Layer 8 is position 2, giving 1 - 0.08 * 2 = 0.84. Alpha is carried over so that a
            // change of layer does not disturb a fade. The covered, falling and dissolving layers
            // fall outside the range and keep their colour.
            const float shade = 1 - kDepthShade * float(position);
            sprite->color = {shade, shade, shade, sprite->color.a};
        }
    // Forces are limited to the base's own layer, so plates of different shown groups can overlap
    // without pushing each other.
    if (auto* shape = base.GetComponent<engine::PolygonCollider2D>())
        shape->forceSendLayers = shape->forceReceiveLayers = engine::LayerMask(layer);
}

void PlaneManager::OnStart() { FirstRandomColor(); }

void PlaneManager::OnDestroy() { GetWorld().KeepHandleList(std::move(pointList)); }

void PlaneManager::FirstRandomColor() {
    auto groups = Groups();
    // Goes from the top down, because each pick avoids the colours already chosen above it. Deeper
    // groups get theirs on reaching position 2.
    for (size_t i = 0; i < groups.size() && i < size_t(kShownBand); ++i) RandomGroupColor(*groups[i]);
}

void PlaneManager::RandomGroupColor(SceneObject& group) {
    std::vector<int> candidates{0, 1, 2, 3, 4, 5, 6};
    auto groups = Groups();
    const int position = group.Parent() == &Object() ? group.SiblingIndex() : 0;
    auto removeColourOf = [&](int pos) {
        if (pos >= int(groups.size())) return;
        const int id = groups[size_t(pos)]->GetComponent<GroupData>()->colorID;
        if (auto it = std::find(candidates.begin(), candidates.end(), id); it != candidates.end()) candidates.erase(it);
    };
    // At most two of the seven entries drop out, so the list cannot run empty. With colours 3 and
    // 5 above, position 2 chooses from 0, 1, 2, 4 and 6, and a draw of 3 gives entry 4.
    if (position == 2) {
        removeColourOf(0);
        removeColourOf(1);
    } else if (position == 1) {
        removeColourOf(0);
    }
    const int pick = candidates[size_t(engine::Random::Range(int(candidates.size())))];
    group.GetComponent<GroupData>()->colorID = pick;
    const engine::Color colour = HexToColor(kPalette[pick].hex);
    for (auto* plane : PlanesOf(group)) {
        SceneObject& base = BaseOf(*plane);
        // The group colour goes into the material while the depth shade sits in the sprite's
        // colour, so neither overwrites the other.
        if (auto& material = base.GetComponent<engine::SpriteRenderer>()->material) material->SetColor("_Color", colour);
        base.GetComponent<BaseAniCtrl>()->brightness = kPalette[pick].brightness;
    }
}

engine::Color PlaneManager::HexToColor(const std::string& hex) {
    // Expects six hex digits without a prefix: "AADDCF" gives 170, 221 and 207, or about 0.67,
    // 0.87 and 0.81. A pair that is not hex reads as 0, and a string shorter than four characters
    // makes substr throw.
    auto byte = [&](size_t at) { return float(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(2), byte(4), 1};
}

}  // namespace board
