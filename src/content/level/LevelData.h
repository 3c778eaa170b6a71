#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

// A level file as plain data: layers of planes, each plane an outline with
// holes. The board builds its level tree from this; the level tool prepares
// and rewrites it. docs/levels.md describes the file form.
namespace content {

// The board area the camera shows below the boxes and holding slots, in world
// units. Every plane vertex of a level lies in it at the start.
struct BoardArea {
    float left = -4, right = 4, bottom = -5, top = 3;
};
inline constexpr BoardArea kBoardArea;

// What one level file may hold: far above every shipped level, low enough that
// checking and building a level stay quick whatever the file says.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxGroups = 20;
inline constexpr std::size_t kMaxPlanes = 100;           // in the whole level
inline constexpr std::size_t kMaxOutlineVertices = 64;   // per plane
inline constexpr std::size_t kMaxPlaneHoles = 16;        // per plane
inline constexpr std::size_t kMaxHoles = 150;            // in the whole level
inline constexpr float kMaxRotation = 360;               // degrees either way

struct HoleDef {
    engine::Vec2 position;  // plane-local units
    bool isIceScrew = false;
    bool operator==(const HoleDef&) const = default;
};

struct PlaneDef {
    std::string name;                   // contains "Plane": screws find their plane by it
    engine::Vec2 position;              // group-local (groups sit at the origin)
    float rotation = 0;                 // degrees about z, counter-clockwise
    std::vector<engine::Vec2> outline;  // plane-local simple polygon, may be concave, either winding
    std::vector<HoleDef> holes;
    bool operator==(const PlaneDef&) const = default;
};

struct GroupDef {
    std::string name;
    std::vector<PlaneDef> planes;
    bool operator==(const GroupDef&) const = default;
};

struct LevelData {
    int colorNum = 1;
    float firstProgress = 0;
    int firstColorNum = 0;
    std::vector<GroupDef> groups;  // layer order: index 0 is the top layer
    bool prepared = false;         // written by the level tool's preparation
    bool operator==(const LevelData&) const = default;
};

// A level file that cannot be used; the message names the file, where in it
// the fault lies, the field and the value.
class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses and checks a level document; fileName only labels the messages.
LevelData ParseLevel(std::string_view jsonText, const std::string& fileName);
// The text of a level file, refused when it is no regular file or too large.
std::string ReadLevelFile(const std::string& path);
// The same into `text`, whose room is kept for the next read.
void ReadLevelFileInto(const std::string& path, std::string& text);
LevelData LoadLevelFile(const std::string& path);

// Two-space indented JSON in a fixed member order; parsing it gives back an
// equal LevelData.
std::string SerializeLevel(const LevelData& level);

// Holes of every plane of every group: one screw stands in each.
int HoleCount(const LevelData& level);

}  // namespace content
