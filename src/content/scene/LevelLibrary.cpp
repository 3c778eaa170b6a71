#include "content/scene/LevelLibrary.h"

#include "board/GroupData.h"
#include "board/PlaneData.h"
#include "board/PlaneManager.h"
#include "board/PointData.h"
#include "content/scene/Layout.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace content {
using engine::SceneObject;

std::string LevelLibrary::EntryOf(int level) const {
    const std::string file = std::to_string(level) + ".json";
    return folder.empty() ? file : folder + "/" + file;
}

std::string LevelLibrary::PathOf(int level) const {
    if (auto it = overrides.find(level); it != overrides.end()) return it->second;
    return source->NameOf(EntryOf(level));
}

namespace {
void ReadEntry(const engine::ResourceSource& source, const std::string& entry, int level, std::string& text) {
    // The data simply has no such level; a file that is there says why it cannot be read.
    if (!source.Contains(entry))
        throw LevelError(source.NameOf(entry) + ": level " + std::to_string(level) + " does not exist");
    std::string error = source.ReadInto(entry, kMaxLevelFileBytes, text);
    if (!error.empty()) throw LevelError(std::move(error));
}
}  // namespace

const LevelData& LevelLibrary::Load(int level) const {
    const std::string path = PathOf(level);
    // A level played again (a restart, the level tools' many plays) is read again,
    // into the room of the read before, and parsed again only when its text has changed.
    if (overrides.contains(level)) ReadLevelFileInto(path, reading);
    else ReadEntry(*source, EntryOf(level), level, reading);
    if (!last || last->path != path || last->text != reading) {
        LevelData data = ParseLevel(reading, path);
        last = Parsed{path, reading, std::move(data)};
    }
    if (!last->data.prepared)
        throw LevelError(path + ": not prepared for play; run: screwpuzzle-levels prepare " + path);
    return last->data;
}

namespace {
void BuildPlane(engine::World& world, SceneObject& group, const PlaneDef& def) {
    SceneObject& plane = world.CreateObject(def.name, &group);
    plane.SetLocalPosition({def.position.x, def.position.y, 0});
    plane.SetLocalEuler({0, 0, def.rotation});
    plane.AddComponent<board::PlaneData>();

    SceneObject& base = world.CreateObject("Base", &plane);
    base.SetTag("Plane");
    auto& body = base.AddComponent<engine::SpriteRenderer>();
    body.polygon = def.outline;
    base.AddComponent<engine::Rigidbody2D>();
    base.AddComponent<engine::PolygonCollider2D>().points = def.outline;

    SceneObject& gray = world.CreateObject("Base-Gray", &plane);
    auto& silhouette = gray.AddComponent<engine::SpriteRenderer>();
    silhouette.polygon = def.outline;
    silhouette.color = layout::kSilhouette;

    for (size_t i = 0; i < def.holes.size(); ++i) {
        SceneObject& hole = world.CreateObject("Point" + std::to_string(i), &base);
        hole.SetLocalPosition({def.holes[i].position.x, def.holes[i].position.y, 0});
        auto& sprite = hole.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = "Texture/Plane/Hole";
        sprite.size = {layout::kHoleSize, layout::kHoleSize};
        hole.AddComponent<board::PointData>().isIceScrew = def.holes[i].isIceScrew;
    }
}
}  // namespace

SceneObject& BuildLevel(engine::World& world, const LevelData& level) {
    SceneObject& root = world.CreateObject("Level");
    auto& manager = root.AddComponent<board::PlaneManager>();
    manager.colorNum = level.colorNum;
    manager.firstProgress = level.firstProgress;
    manager.firstColorNum = level.firstColorNum;
    for (const GroupDef& g : level.groups) {
        SceneObject& group = world.CreateObject(g.name, &root);
        group.AddComponent<board::GroupData>();
        for (const PlaneDef& p : g.planes) BuildPlane(world, group, p);
    }
    // Stored levels carry their authored data; the prepared tree (bands, orders,
    // depths, materials) follows from it, so it is rebuilt by the same preparation.
    manager.InitAllPlane();
    return root;
}

}  // namespace content
