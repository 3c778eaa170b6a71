/*
 * Turns level files into LevelData and back, refusing a bad file with a LevelError that names the
 * file and mostly the place in it. ParseLevel goes down the document through ReadGroup, ReadPlane
 * and ReadHole, each checking a value before it is stored, while a Place carries the path for the
 * messages. The first fault ends the reading, so no half-read level gets out. SerializeLevel
 * builds the text by hand from the inside out; its member names must stay in step with the lists
 * given to RefuseUnknown, or written files would be refused.
 */
#include "content/level/LevelData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/level/LevelLayout.h"
#include "engine/io/BoundedJson.h"
#include "engine/physics/PolygonDecompose.h"

namespace content {
namespace {

using Json = nlohmann::json;

// Below this (square units) an outline is a sliver no screw head fits on.
constexpr float kMinOutlineArea = 1e-4f;
// Closer than this to its outline a hole is on the edge, where the inside test
// may fall either way and the screw stands half off its plane.
constexpr float kMinHoleInset = 1e-3f;
// In bytes, before the "..." is added.
constexpr std::size_t kMaxShownValue = 60;

// Quotes a value for an error message. Invalid UTF-8 is replaced, because a strict dump would
// throw its own exception in place of the LevelError.
std::string Show(const Json& value) {
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= kMaxShownValue) return text;
    // text[cut] is the first byte dropped. If a three-byte character starts at byte 59, byte 60 is
    // a continuation byte, so the cut moves back to 59 and the character goes as a whole.
    std::size_t cut = kMaxShownValue;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
    return text.substr(0, cut) + "...";
}

// Where a value sits in the file, so that every refusal can say
// "<file>: group 1 \"Back\", plane 0 \"Plane0\": \"outline\" <problem>".
struct Place {
    // A reference, not a copy: a Place must not outlive the file name it was made with. Inside
    // hands the same reference on.
    const std::string& file;
    std::string where;

    // Being noreturn lets Require end without a return, and callers may treat the checked
    // condition as settled afterwards.
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const {
        if (where.empty()) throw LevelError(fmt::format("{}: \"{}\" {}", file, field, problem));
        throw LevelError(fmt::format("{}: {}: \"{}\" {}", file, where, field, problem));
    }
    // Returns a longer path and leaves this one as it was: "group 1" and "plane 0" give "group 1,
    // plane 0".
    Place Inside(const std::string& inner) const { return {file, where.empty() ? inner : where + ", " + inner}; }
};

// Catches misspelt optional members: "rotaton" would otherwise pass unnoticed and the plane would
// keep its default rotation. The caller checks first that the value is an object.
void RefuseUnknown(const Json& object, std::initializer_list<std::string_view> known, const Place& place) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
        std::string list;
        for (std::string_view name : known) list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", name);
        place.Fail(item.key(), fmt::format("is not a known member; expected one of {}", list));
    }
}

// Null means that the member is absent. A member written as JSON null is found and then fails the
// type check of its reader. The pointer leads into the document and is good only as long as that
// lives.
const Json* Find(const Json& object, std::string_view name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

const Json& Require(const Json& object, std::string_view name, const Place& place) {
    if (const Json* value = Find(object, name)) return *value;
    place.Fail(name, "is missing");
}

const Json& RequireObject(const Json& value, std::string_view field, const Place& place) {
    if (!value.is_object()) place.Fail(field, fmt::format("is {}; expected an object", Show(value)));
    return value;
}

// The type is checked first, since empty() and size() also answer for values that are not arrays.
// `whatFor` completes the message for an empty array and plays no part otherwise.
const Json& RequireArray(const Json& value, std::string_view field, const Place& place, std::string_view whatFor,
                         std::size_t most) {
    if (!value.is_array()) place.Fail(field, fmt::format("is {}; expected an array", Show(value)));
    if (value.empty()) place.Fail(field, fmt::format("is empty; {}", whatFor));
    if (value.size() > most) place.Fail(field, fmt::format("has {} entries; at most {} are allowed", value.size(), most));
    return value;
}

int ReadInt(const Json& value, std::string_view field, const Place& place, int lowest, int highest) {
    // 3.0 is refused too: the parser stores it as a floating-point number.
    if (!value.is_number_integer()) place.Fail(field, fmt::format("is {}; expected a whole number", Show(value)));
    // Compared as a double so that a huge number cannot wrap into the range: 4294967297 cut to 32
    // bits would read as 1.
    const double number = value.get<double>();
    if (number < lowest || number > highest)
        place.Fail(field, fmt::format("is {}; expected {} to {}", Show(value), lowest, highest));
    return static_cast<int>(number);
}

float ReadFloat(const Json& value, std::string_view field, const Place& place) {
    if (!value.is_number()) place.Fail(field, fmt::format("is {}; expected a number", Show(value)));
    const double number = value.get<double>();
    // A number can be finite as a double and still too large for a float, such as 1e39; it must be
    // refused before the cast below. Whole numbers are accepted as well.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        place.Fail(field, fmt::format("is {}; expected a finite number", Show(value)));
    return static_cast<float>(number);
}

bool ReadBool(const Json& value, std::string_view field, const Place& place) {
    if (!value.is_boolean()) place.Fail(field, fmt::format("is {}; expected true or false", Show(value)));
    return value.get<bool>();
}

std::string ReadString(const Json& value, std::string_view field, const Place& place) {
    if (!value.is_string()) place.Fail(field, fmt::format("is {}; expected a string", Show(value)));
    return value.get<std::string>();
}

engine::Vec2 ReadPoint(const Json& value, std::string_view field, const Place& place) {
    // The size is tested before the elements are touched. A wrong type shows the whole point in
    // the message, a number out of range just that coordinate.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        place.Fail(field, fmt::format("is {}; expected [x, y]", Show(value)));
    return {ReadFloat(value[0], field, place), ReadFloat(value[1], field, place)};
}

std::vector<engine::Vec2> ReadOutline(const Json& value, const Place& place) {
    if (!value.is_array() || value.size() < 3)
        place.Fail("outline", fmt::format("is {}; expected at least 3 vertices [[x, y], ...]", Show(value)));
    // The count is limited before a single vertex is read or handed to the geometry checks.
    if (value.size() > kMaxOutlineVertices)
        place.Fail("outline",
                   fmt::format("has {} vertices; at most {} are allowed", value.size(), kMaxOutlineVertices));
    std::vector<engine::Vec2> outline;
    for (std::size_t i = 0; i < value.size(); ++i)
        outline.push_back(ReadPoint(value[i], fmt::format("outline[{}]", i), place));
    return outline;
}

// Expects vertices of sane size, which CheckOnBoard ensures by running earlier. Contact between
// edges is tested first, as the area of an outline that crosses itself says little.
void CheckOutlineShape(const std::vector<engine::Vec2>& outline, const Place& place) {
    if (const auto contact = engine::FindEdgeContact(outline))
        place.Fail("outline",
                   fmt::format("is not a simple polygon: edges {} and {} meet", contact->first, contact->second));
    // The sign depends on the winding, and both directions are accepted. A sliver of 0.01 by 0.005
    // has area 0.00005 and is refused.
    const float area = std::abs(engine::SignedArea(outline));
    if (area < kMinOutlineArea) place.Fail("outline", fmt::format("has area {}; it needs a real area", area));
    // The physics shapes are cut from the outline when the level is built: a cut
    // that fails there must fail here, with the file named.
    try {
        // The pieces are thrown away; what counts is whether the cut throws.
        engine::DecomposeConvex(outline);
    } catch (const std::exception& error) {
        place.Fail("outline", fmt::format("cannot be cut into convex pieces: {}", error.what()));
    }
}

// Position and outline share the plane's own coordinates, so they are compared without a
// transform. The outline must therefore be read and checked before its holes.
HoleDef ReadHole(const Json& value, const std::vector<engine::Vec2>& outline, std::size_t index, const Place& place) {
    const std::string field = fmt::format("holes[{}]", index);
    RefuseUnknown(RequireObject(value, field, place), {"position", "isIceScrew"}, place.Inside(field));
    HoleDef hole;
    const std::string positionField = field + ".position";
    hole.position = ReadPoint(Require(value, "position", place.Inside(field)), positionField, place);
    // Without this member the hole keeps HoleDef's default.
    if (const Json* ice = Find(value, "isIceScrew")) hole.isIceScrew = ReadBool(*ice, field + ".isIceScrew", place);
    if (!engine::PointInPolygon(hole.position, outline))
        place.Fail(positionField,
                   fmt::format("is [{}, {}], outside the plane's outline", hole.position.x, hole.position.y));
    // The inside test alone would accept a hole 0.0005 from the edge; this one refuses it.
    if (engine::DistanceToBoundary(hole.position, outline) < kMinHoleInset)
        place.Fail(positionField, fmt::format("is [{}, {}], on the plane's outline; a hole must lie inside it",
                                              hole.position.x, hole.position.y));
    return hole;
}

// A plane that starts off the board could not be seen or tapped, and one that
// reaches the catcher below it would leave with its screws.
void CheckOnBoard(const PlaneDef& plane, const Place& place) {
    const BoardArea& area = kBoardArea;
    // Checking the vertices is enough: the area is an upright rectangle, so an edge between two
    // points inside it cannot leave it.
    for (std::size_t i = 0; i < plane.outline.size(); ++i) {
        const engine::Vec2 v = PlaneToWorld(plane, plane.outline[i]);
        // Written as a test for being inside, borders included, so that a coordinate that
        // overflowed to infinity or NaN fails it and is refused.
        if (v.x >= area.left && v.x <= area.right && v.y >= area.bottom && v.y <= area.top) continue;
        place.Fail(fmt::format("outline[{}]", i),
                   fmt::format("lies at ({:.3f}, {:.3f}) on the board, outside the board area x {} to {}, y {} to {}",
                               v.x, v.y, area.left, area.right, area.bottom, area.top));
    }
}

// Works in a fixed order: the name first, so that later messages can carry it, then position and
// rotation, which place the outline on the board, then the outline, and last the holes that are
// tested against it.
PlaneDef ReadPlane(const Json& value, std::size_t index, const Place& groupPlace) {
    RequireObject(value, fmt::format("planes[{}]", index), groupPlace);
    // Used until the name is known; after that `place` shows index and name.
    const Place unnamed = groupPlace.Inside(fmt::format("plane {}", index));
    PlaneDef plane;
    plane.name = ReadString(Require(value, "name", unnamed), "name", unnamed);
    // The match respects case and may be anywhere in the name: "Plane0" and "BackPlane" pass,
    // "plane0" does not.
    if (plane.name.find("Plane") == std::string::npos)
        unnamed.Fail("name", fmt::format("is \"{}\"; a plane's name must contain \"Plane\"", plane.name));
    const Place place = groupPlace.Inside(fmt::format("plane {} \"{}\"", index, plane.name));
    RefuseUnknown(value, {"name", "position", "rotation", "outline", "holes"}, place);
    plane.position = ReadPoint(Require(value, "position", place), "position", place);
    // Optional: without it the plane keeps PlaneDef's default rotation.
    if (const Json* rotation = Find(value, "rotation")) {
        plane.rotation = ReadFloat(*rotation, "rotation", place);
        if (std::abs(plane.rotation) > kMaxRotation)
            place.Fail("rotation", fmt::format("is {}; expected -{} to {}", Show(*rotation), kMaxRotation, kMaxRotation));
    }
    plane.outline = ReadOutline(Require(value, "outline", place), place);
    CheckOnBoard(plane, place);  // first: the shape checks below assume sane magnitudes
    CheckOutlineShape(plane.outline, place);
    const Json& holes = RequireArray(Require(value, "holes", place), "holes", place, "a plane needs at least one hole",
                                     kMaxPlaneHoles);
    for (std::size_t i = 0; i < holes.size(); ++i) plane.holes.push_back(ReadHole(holes[i], plane.outline, i, place));
    return plane;
}

// Reads the name first, as ReadPlane does, for the sake of later messages. The limit on planes
// here holds for one group; ParseLevel applies the same limit to the sum over the groups.
GroupDef ReadGroup(const Json& value, std::size_t index, const Place& top) {
    RequireObject(value, fmt::format("groups[{}]", index), top);
    const Place unnamed = top.Inside(fmt::format("group {}", index));
    GroupDef group;
    group.name = ReadString(Require(value, "name", unnamed), "name", unnamed);
    const Place place = top.Inside(fmt::format("group {} \"{}\"", index, group.name));
    RefuseUnknown(value, {"name", "planes"}, place);
    const Json& planes =
        RequireArray(Require(value, "planes", place), "planes", place, "a group needs at least one plane", kMaxPlanes);
    for (std::size_t i = 0; i < planes.size(); ++i) group.planes.push_back(ReadPlane(planes[i], i, place));
    return group;
}

// Size, nesting and duplicate keys are refused before any value is built.
Json ParseJson(std::string_view text, const std::string& fileName) {
    engine::ParsedJson parsed = engine::ParseBoundedJson(text, fileName, {.maxBytes = kMaxLevelFileBytes});
    if (!parsed) throw LevelError(parsed.error);
    // Moves the document out of the result, which is not used again.
    return std::move(*parsed.value);
}

std::size_t PlaneCount(const LevelData& level) {
    std::size_t count = 0;
    for (const GroupDef& group : level.groups) count += group.planes.size();
    return count;
}

// The shortest text that reads back as the same float, so files stay readable
// ("0.1", not "0.10000000149011612") and round-trip exactly.
std::string Number(float value) {
    if (value == 0 && std::signbit(value)) return "-0.0";  // "-0" would read back as the integer 0
    std::string text = fmt::format("{}", value);
    // strtod, not from_chars: the browser build's library reads no floating point
    // with from_chars; the game never leaves the "C" locale.
    const double readBack = std::strtod(text.c_str(), nullptr);
    // Reading to double and then narrowing rounds twice, which can land on a neighbouring float.
    // The digits of the exact double value are then written instead, and they lead back to the
    // same float. For 0.1 the short text already matches.
    if (static_cast<float>(readBack) != value) text = fmt::format("{}", static_cast<double>(value));
    return text;
}

std::string Point(engine::Vec2 p) { return fmt::format("[{}, {}]", Number(p.x), Number(p.y)); }

// The JSON library adds the quotes and escapes. Invalid UTF-8 is replaced, so a bad name cannot
// make saving throw.
std::string Quoted(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(2 * depth), ' '); }

// Items one per line, one level deeper than the closing bracket.
std::string Enclose(const char* open, const std::vector<std::string>& items, const char* close, int depth) {
    // An empty list stays on one line, as "[]" or "{}".
    if (items.empty()) return std::string(open) + close;
    std::string text = std::string(open) + "\n";
    // Indents just the first line of an item. An item with several lines must have been built for
    // the depth it will stand at, which is depth + 1; the text builders below pass their depths
    // accordingly.
    for (std::size_t i = 0; i < items.size(); ++i)
        text += Indent(depth + 1) + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return text + Indent(depth) + close;
}

std::string Block(const std::vector<std::string>& items, int depth) { return Enclose("[", items, "]", depth); }

// members are already "key": value.
std::string Object(const std::vector<std::string>& members, int depth) { return Enclose("{", members, "}", depth); }

// Holes and outline vertices are short: each stays on one line.
std::string HoleText(const HoleDef& hole) {
    // Doubled braces are fmt's escape for single ones in the output.
    return fmt::format("{{\"position\": {}, \"isIceScrew\": {}}}", Point(hole.position), hole.isIceScrew);
}

std::string OutlineText(const std::vector<engine::Vec2>& outline) {
    std::string text = "[";
    for (std::size_t i = 0; i < outline.size(); ++i) text += (i > 0 ? ", " : "") + Point(outline[i]);
    return text + "]";
}

std::string PlaneText(const PlaneDef& plane, int depth) {
    std::vector<std::string> holes;
    for (const HoleDef& hole : plane.holes) holes.push_back(HoleText(hole));
    // Rotation is written even when it equals the default, although ReadPlane would do without it.
    return Object({"\"name\": " + Quoted(plane.name), "\"position\": " + Point(plane.position),
                   "\"rotation\": " + Number(plane.rotation), "\"outline\": " + OutlineText(plane.outline),
                   "\"holes\": " + Block(holes, depth + 1)},
                  depth);
}

std::string GroupText(const GroupDef& group, int depth) {
    std::vector<std::string> planes;
    // The planes stand two levels below the group's own braces: one for its members and one for
    // the items of the "planes" array.
    for (const PlaneDef& plane : group.planes) planes.push_back(PlaneText(plane, depth + 2));
    return Object({"\"name\": " + Quoted(group.name), "\"planes\": " + Block(planes, depth + 1)}, depth);
}

}  // namespace

// Throws LevelError for the first problem found. `fileName` serves the messages and is not opened.
// Limits on single arrays are checked while they are read, limits on the whole level here.
LevelData ParseLevel(std::string_view jsonText, const std::string& fileName) {
    const Json doc = ParseJson(jsonText, fileName);
    if (!doc.is_object())
        throw LevelError(fmt::format("{}: the document is {}; expected an object", fileName, Show(doc)));
    const Place top{fileName, ""};
    RefuseUnknown(doc, {"colorNum", "firstProgress", "firstColorNum", "prepared", "groups"}, top);
    LevelData level;
    // Read before "firstColorNum", which is compared with it below.
    level.colorNum = ReadInt(Require(doc, "colorNum", top), "colorNum", top, 1, 10);
    if (const Json* value = Find(doc, "firstProgress")) {
        level.firstProgress = ReadFloat(*value, "firstProgress", top);
        if (level.firstProgress < 0 || level.firstProgress > 1)
            top.Fail("firstProgress", fmt::format("is {}; expected 0 to 1", Show(*value)));
    }
    if (const Json* value = Find(doc, "firstColorNum")) {
        // 0 is allowed here, unlike for "colorNum". With "colorNum" 5 the values 0 to 5 pass and 6
        // is refused by the second check.
        level.firstColorNum = ReadInt(*value, "firstColorNum", top, 0, 10);
        if (level.firstColorNum > level.colorNum)
            top.Fail("firstColorNum", fmt::format("is {}; the first colour set cannot be larger than \"colorNum\" {}",
                                                  level.firstColorNum, level.colorNum));
    }
    if (const Json* value = Find(doc, "prepared")) level.prepared = ReadBool(*value, "prepared", top);
    const Json& groups =
        RequireArray(Require(doc, "groups", top), "groups", top, "a level needs at least one group", kMaxGroups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        level.groups.push_back(ReadGroup(groups[i], i, top));
        // Counted again after each group, so that an oversized level stops early and not after
        // reading the rest. Later groups are not counted yet, hence "at least" in the message.
        if (const std::size_t planes = PlaneCount(level); planes > kMaxPlanes)
            top.Fail("groups", fmt::format("hold more than {} planes in all (at least {})", kMaxPlanes, planes));
        if (const auto holes = std::size_t(HoleCount(level)); holes > kMaxHoles)
            top.Fail("groups", fmt::format("hold more than {} holes in all (at least {})", kMaxHoles, holes));
    }
    // Can be judged only once the last group is in: 9 holes pass, 10 leave a remainder of 1 and
    // are refused. The total is never 0, because groups, planes and holes must each have at least
    // one entry.
    if (const int holes = HoleCount(level); holes % 3 != 0)
        top.Fail("groups", fmt::format("hold {} holes in all; the hole count must be a multiple of 3", holes));
    return level;
}

void ReadLevelFileInto(const std::string& path, std::string& text) {
    // A regular file of bounded size only: a device or a FIFO could never end or block.
    std::string error = engine::ReadBoundedFileInto(path, kMaxLevelFileBytes, text);
    // An empty string means success; otherwise it is the finished message and becomes the
    // exception's text.
    if (!error.empty()) throw LevelError(std::move(error));
}

std::string ReadLevelFile(const std::string& path) {
    std::string text;
    ReadLevelFileInto(path, text);
    return text;
}

// The path also serves as the file name in ParseLevel's messages.
LevelData LoadLevelFile(const std::string& path) { return ParseLevel(ReadLevelFile(path), path); }

// Writes the level as it stands, without the checks of ParseLevel, so a level that breaks a rule
// is written and refused on reading. Depth 2 for the groups matches Block at depth 1, whose items
// stand one level deeper.
std::string SerializeLevel(const LevelData& level) {
    std::vector<std::string> groups;
    for (const GroupDef& group : level.groups) groups.push_back(GroupText(group, 2));
    return Object({fmt::format("\"colorNum\": {}", level.colorNum), "\"firstProgress\": " + Number(level.firstProgress),
                   fmt::format("\"firstColorNum\": {}", level.firstColorNum),
                   fmt::format("\"prepared\": {}", level.prepared), "\"groups\": " + Block(groups, 1)},
                  0) +
           "\n";
}

// Sums over the planes of the groups on each call and stores nothing, so the result fits the
// level's present state, also while ParseLevel is still filling it.
int HoleCount(const LevelData& level) {
    int count = 0;
    for (const GroupDef& group : level.groups)
        for (const PlaneDef& plane : group.planes) count += static_cast<int>(plane.holes.size());
    return count;
}

}  // namespace content
