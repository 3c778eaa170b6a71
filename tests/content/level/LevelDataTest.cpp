/*
 * Tests the level format in both directions: ParseLevel turns JSON text into LevelData,
 * SerializeLevel writes it back, and LoadLevelFile does the reading for files on disk. The refusal
 * tests spoil a valid document, or pass broken text, and look for the place, field and value in
 * the LevelError message. The round-trip tests begin with a LevelData built in code and compare it
 * after writing and reading. The file tests create their own folders under the system's temporary
 * directory and remove them at the end.
 */
#include "content/level/LevelData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/stat.h>

namespace {

using content::LevelData;
using content::LevelError;
using nlohmann::json;
using testing::HasSubstr;

// Two groups, six holes: the smallest document that passes every check and
// still has a second group and a second plane for the messages to point at.
json ValidDocument() {
    // The holes add up to 3 + 2 + 1 = 6, and the total must stay a multiple of 3 for the document
    // to be accepted. firstProgress, firstColorNum, prepared, two of the rotations and most
    // isIceScrew flags are absent, which lets ReadsEveryFieldAndAppliesDefaults see the defaults.
    // PlaneA is an L whose notch is the square from (1, 1) to (2, 2); a fault case puts a hole
    // there.
    return json::parse(R"({
      "colorNum": 3,
      "groups": [
        {"name": "Top", "planes": [
          {"name": "Plane0", "position": [0, 0],
           "outline": [[-1, -1], [1, -1], [1, 1], [-1, 1]],
           "holes": [{"position": [-0.5, 0]}, {"position": [0, 0]}, {"position": [0.5, 0]}]}]},
        {"name": "Lower", "planes": [
          {"name": "PlaneA", "position": [-2, 0], "rotation": 30,
           "outline": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]],
           "holes": [{"position": [0.5, 0.5]}, {"position": [0.5, 1.5], "isIceScrew": true}]},
          {"name": "PlaneB", "position": [2, 0],
           "outline": [[0, 0], [1, 0], [0, 1]],
           "holes": [{"position": [0.25, 0.25]}]}]}
      ]
    })");
}

// Returns a reference into doc, so a case changes the document itself. It finds the plane by
// index, not by name, and those indices are the "group 1, plane 1" of the expected messages.
json& PlaneB(json& doc) { return doc["groups"][1]["planes"][1]; }

// count copies of PlaneB's triangle, each with `holes` holes well inside it.
json Triangles(std::size_t count, std::size_t holes) {
    // nlohmann reads a braced list as an object when each element is a pair that starts with a
    // string, and as an array otherwise. So the outer list becomes an object, while {2, 0} and the
    // vertices become arrays. The holes all share one point.
    json plane = {{"name", "PlaneT"}, {"position", {2, 0}}, {"outline", {{0, 0}, {1, 0}, {0, 1}}}, {"holes", json::array()}};
    for (std::size_t i = 0; i < holes; ++i) plane["holes"].push_back({{"position", {0.25, 0.25}}});
    return json::array_t(count, plane);
}

// Each group gets its own copy of the same planes, so totals multiply: Groups(11, Triangles(1,
// 15)) holds 11 planes and 11 * 15 = 165 holes.
json Groups(std::size_t count, const json& planes) {
    return json::array_t(count, {{"name", "G"}, {"planes", planes}});
}

// One row of the fault table. spoil edits a fresh valid document in place, and expected must then
// occur in the error text. The name also becomes part of the gtest test name, so it must be unique
// and hold just letters, digits and underscores.
struct FaultCase {
    std::string name;
    std::function<void(json&)> spoil;
    std::string expected;  // a part of the message after the file name
};

// Test names, not bytes, in failure reports.
void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }

class LevelFault : public testing::TestWithParam<FaultCase> {};

// FAIL is reached when ParseLevel returns without throwing. An exception of another type passes
// the catch and fails the test as well, so a raw error from the JSON library does not count as a
// refusal.
TEST_P(LevelFault, IsRefusedWithItsPlaceFieldAndValue) {
    json doc = ValidDocument();
    GetParam().spoil(doc);
    try {
        content::ParseLevel(doc.dump(), "levels/7.json");
        FAIL() << "accepted a level with this fault";
    } catch (const LevelError& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("levels/7.json: "));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().expected));
    }
}

// Indices in the messages count from 0. A row for a size limit should stay within the other
// limits, so that one fault is left to report: TooManyPlanesInAll has 3 groups of 40 planes, 120
// planes with 120 holes, and TooManyHolesInAll has 11 groups, 11 planes and 15 holes per plane,
// but 165 holes. PlaneOffTheBoard moves vertex (1, 0) by 3.5 to x 4.5, past the edge at 4. The
// last lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Checks, LevelFault,
    testing::Values(
        //        name                 spoil the valid document                              expected in the message
        FaultCase{"NotAnObject", [](json& d) { d = json::array(); }, "the document is []; expected an object"},
        FaultCase{"UnknownTopMember", [](json& d) { d["colourNum"] = 3; },
                  "\"colourNum\" is not a known member; expected one of \"colorNum\""},
        FaultCase{"UnknownPlaneMember", [](json& d) { PlaneB(d)["rotaton"] = 5; },
                  "group 1 \"Lower\", plane 1 \"PlaneB\": \"rotaton\" is not a known member"},
        FaultCase{"UnknownHoleMember", [](json& d) { PlaneB(d)["holes"][0]["ice"] = true; },
                  "plane 1 \"PlaneB\", holes[0]: \"ice\" is not a known member"},
        FaultCase{"MissingColorNum", [](json& d) { d.erase("colorNum"); }, "\"colorNum\" is missing"},
        FaultCase{"ColorNumZero", [](json& d) { d["colorNum"] = 0; }, "\"colorNum\" is 0; expected 1 to 10"},
        FaultCase{"ColorNumEleven", [](json& d) { d["colorNum"] = 11; }, "\"colorNum\" is 11; expected 1 to 10"},
        FaultCase{"ColorNumFraction", [](json& d) { d["colorNum"] = 2.5; }, "\"colorNum\" is 2.5; expected a whole"},
        FaultCase{"ColorNumText", [](json& d) { d["colorNum"] = "3"; }, "\"colorNum\" is \"3\"; expected a whole"},
        FaultCase{"ColorNumHuge", [](json& d) { d["colorNum"] = 18446744073709551615u; }, "expected 1 to 10"},
        FaultCase{"FirstProgressAboveOne", [](json& d) { d["firstProgress"] = 1.5; },
                  "\"firstProgress\" is 1.5; expected 0 to 1"},
        FaultCase{"FirstProgressNegative", [](json& d) { d["firstProgress"] = -0.1; }, "\"firstProgress\" is -0.1"},
        FaultCase{"FirstColorNumEleven", [](json& d) { d["firstColorNum"] = 11; },
                  "\"firstColorNum\" is 11; expected 0 to 10"},
        FaultCase{"FirstColorNumAboveColorNum", [](json& d) { d["firstColorNum"] = 4; },
                  "\"firstColorNum\" is 4; the first colour set cannot be larger than \"colorNum\" 3"},
        FaultCase{"PreparedNotBool", [](json& d) { d["prepared"] = "yes"; },
                  "\"prepared\" is \"yes\"; expected true or false"},
        FaultCase{"NoGroups", [](json& d) { d["groups"] = json::array(); },
                  "\"groups\" is empty; a level needs at least one group"},
        FaultCase{"GroupsNotArray", [](json& d) { d["groups"] = 1; }, "\"groups\" is 1; expected an array"},
        FaultCase{"GroupNotObject", [](json& d) { d["groups"][1] = 3; }, "\"groups[1]\" is 3; expected an object"},
        FaultCase{"GroupWithoutName", [](json& d) { d["groups"][1].erase("name"); }, "group 1: \"name\" is missing"},
        FaultCase{"GroupWithoutPlanes", [](json& d) { d["groups"][1]["planes"] = json::array(); },
                  "group 1 \"Lower\": \"planes\" is empty; a group needs at least one plane"},
        FaultCase{"PlaneNameWithoutPlane", [](json& d) { PlaneB(d)["name"] = "Board"; },
                  "group 1 \"Lower\", plane 1: \"name\" is \"Board\"; a plane's name must contain \"Plane\""},
        FaultCase{"PositionMissing", [](json& d) { PlaneB(d).erase("position"); }, "\"position\" is missing"},
        FaultCase{"PositionThreeNumbers", [](json& d) { PlaneB(d)["position"] = {1, 2, 3}; },
                  "\"position\" is [1,2,3]; expected [x, y]"},
        FaultCase{"PositionBeyondFloat", [](json& d) { PlaneB(d)["position"] = {1e39, 0}; },
                  "\"position\" is 1e+39; expected a finite number"},
        FaultCase{"RotationText", [](json& d) { PlaneB(d)["rotation"] = "90"; },
                  "\"rotation\" is \"90\"; expected a number"},
        FaultCase{"RotationBeyondATurn", [](json& d) { PlaneB(d)["rotation"] = 720; },
                  "\"rotation\" is 720; expected -360 to 360"},
        // The board cannot hold these: off the camera, into the catcher, or
        // beyond what the physics and the convex cut can take.
        FaultCase{"PlaneOffTheBoard", [](json& d) { PlaneB(d)["position"] = {3.5, 0}; },
                  "plane 1 \"PlaneB\": \"outline[1]\" lies at (4.500, 0.000) on the board, outside the board area x -4 "
                  "to 4, y -5 to 3"},
        FaultCase{"PlaneInTheCatcher", [](json& d) { PlaneB(d)["position"] = {0, -14}; },
                  "\"outline[0]\" lies at (0.000, -14.000)"},
        FaultCase{"RotatedOffTheBoard",
                  [](json& d) {
                      // Shows that the rotation is applied before the position. Turned by -90
                      // degrees, vertex 1 at (1, 0) goes to (0, -1) and lands at (3.2, -1), on the
                      // board, while vertex 2 at (0, 1) goes to (1, 0) and lands at x 4.2,
                      // outside. Without the turn, outline[1] would be the one at x 4.2. The
                      // expected text stops before y, which may be a rounding remainder of either
                      // sign around 0.
                      PlaneB(d)["position"] = {3.2, 0};
                      PlaneB(d)["rotation"] = -90;
                  },
                  "\"outline[2]\" lies at (4.200, "},
        FaultCase{"VertexNearFloatMax", [](json& d) { PlaneB(d)["outline"][1] = {3e38, 0}; },
                  "\"outline[1]\" lies at"},
        FaultCase{"VertexAtTwoToThe31", [](json& d) { PlaneB(d)["outline"][1] = {2147483648.0, 0}; },
                  "\"outline[1]\" lies at (2147483648.000, 0.000)"},
        FaultCase{"OutlineTooManyVertices",
                  [](json& d) {
                      json ring = json::array();
                      // The ring must be faulty in its vertex count alone. The last vertex stands
                      // at 64 * 0.0966 = 6.18 radians, short of a full turn of 6.28, so the
                      // outline does not cross itself. The radius of 0.5 keeps it on the board and
                      // still around the hole at (0.25, 0.25), which is 0.35 from the centre.
                      for (int i = 0; i < 65; ++i)
                          ring.push_back({0.5 * std::cos(i * 0.0966), 0.5 * std::sin(i * 0.0966)});
                      PlaneB(d)["outline"] = ring;
                  },
                  "\"outline\" has 65 vertices; at most 64 are allowed"},
        FaultCase{"PlaneTooManyHoles", [](json& d) { PlaneB(d) = Triangles(1, 17)[0]; },
                  "\"holes\" has 17 entries; at most 16 are allowed"},
        FaultCase{"TooManyGroups", [](json& d) { d["groups"] = Groups(21, Triangles(1, 3)); },
                  "\"groups\" has 21 entries; at most 20 are allowed"},
        FaultCase{"TooManyPlanesInAll", [](json& d) { d["groups"] = Groups(3, Triangles(40, 1)); },
                  "\"groups\" hold more than 100 planes in all (at least 120)"},
        FaultCase{"TooManyHolesInAll", [](json& d) { d["groups"] = Groups(11, Triangles(1, 15)); },
                  "\"groups\" hold more than 150 holes in all (at least 165)"},
        FaultCase{"OutlineTwoVertices", [](json& d) { PlaneB(d)["outline"] = {{0, 0}, {1, 0}}; },
                  "plane 1 \"PlaneB\": \"outline\" is [[0,0],[1,0]]; expected at least 3 vertices"},
        FaultCase{"OutlineVertexNotAPair", [](json& d) { PlaneB(d)["outline"][1] = {1}; },
                  "\"outline[1]\" is [1]; expected [x, y]"},
        FaultCase{"OutlineSelfIntersecting", [](json& d) { PlaneB(d)["outline"] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}}; },
                  "\"outline\" is not a simple polygon: edges 0 and 2 meet"},
        FaultCase{"OutlineSliver", [](json& d) { PlaneB(d)["outline"] = {{0, 0}, {1, 0}, {0.5, 0.00001}}; },
                  "\"outline\" has area"},
        FaultCase{"NoHoles", [](json& d) { PlaneB(d)["holes"] = json::array(); },
                  "plane 1 \"PlaneB\": \"holes\" is empty; a plane needs at least one hole"},
        FaultCase{"HoleNotObject", [](json& d) { PlaneB(d)["holes"][0] = {0, 0}; },
                  "\"holes[0]\" is [0,0]; expected an object"},
        FaultCase{"HoleOutsideOutline", [](json& d) { PlaneB(d)["holes"][0]["position"] = {0.8, 0.8}; },
                  "\"holes[0].position\" is [0.8, 0.8], outside the plane's outline"},
        FaultCase{"HoleOnAnOutlineVertex", [](json& d) { PlaneB(d)["holes"][0]["position"] = {0, 0}; },
                  "\"holes[0].position\" is [0, 0], on the plane's outline; a hole must lie inside it"},
        FaultCase{"HoleInTheNotchOfAnL",
                  [](json& d) { d["groups"][1]["planes"][0]["holes"][1]["position"] = {1.5, 1.5}; },
                  "plane 0 \"PlaneA\": \"holes[1].position\" is [1.5, 1.5], outside"},
        FaultCase{"IceNotBool", [](json& d) { PlaneB(d)["holes"][0]["isIceScrew"] = 1; },
                  "\"holes[0].isIceScrew\" is 1; expected true or false"},
        FaultCase{"HoleCountNotMultipleOfThree",
                  [](json& d) { PlaneB(d)["holes"].push_back({{"position", {0.2, 0.5}}}); },
                  "\"groups\" hold 7 holes in all; the hole count must be a multiple of 3"}),
    [](const auto& row) { return row.param.name; });

// These cases are given as raw text because a json value cannot hold them: dump() would not write
// cut-off text, a number too large for a double or a repeated key.
TEST(ParseLevel, RefusesTextThatIsNotJsonOrHidesAValue) {
    // The brackets balance, so the text is well-formed JSON and the depth is its one fault before
    // any check of the level's fields.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string duplicate = ValidDocument().dump();
    // Position 1 is just behind the opening brace, so the text begins with colorNum 99 and then
    // has the valid colorNum 3 in the same object.
    duplicate.insert(1, "\"colorNum\": 99, ");  // the second one would win and hide the bad first
    const std::pair<std::string, std::string> cases[] = {
        //  text                       expected in the message
        {"", "not valid JSON"},
        {"{\"colorNum\": 3,", "not valid JSON"},
        {"[1, 2", "not valid JSON"},
        {"{\"colorNum\": 1e999}", "out of range"},
        {deep, "nested deeper than 64 levels"},
        {duplicate, "the key \"colorNum\" appears twice in one object"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            content::ParseLevel(text, "broken.json");
            // ADD_FAILURE records the failure and lets the loop go on to the next case, where FAIL
            // would leave the test. The text is cut to 40 characters because the nested case is
            // 200000 long.
            ADD_FAILURE() << "accepted: " << text.substr(0, 40);
        } catch (const LevelError& error) {
            EXPECT_THAT(error.what(), HasSubstr("broken.json")) << text.substr(0, 40);
            EXPECT_THAT(error.what(), HasSubstr(expected)) << text.substr(0, 40);
            EXPECT_LT(std::string_view(error.what()).size(), 300u) << "a short excerpt, never the whole text";
        }
    }
}

TEST(ParseLevel, ReadsEveryFieldAndAppliesDefaults) {
    const LevelData level = content::ParseLevel(ValidDocument().dump(), "ok.json");
    EXPECT_EQ(level.colorNum, 3);
    // The document leaves out the next three fields, so these are the defaults. colorNum has none:
    // the MissingColorNum row expects a refusal.
    EXPECT_EQ(level.firstProgress, 0);
    EXPECT_EQ(level.firstColorNum, 0);
    EXPECT_FALSE(level.prepared);
    ASSERT_EQ(level.groups.size(), 2u);
    const content::PlaneDef& planeA = level.groups[1].planes[0];
    EXPECT_EQ(planeA.name, "PlaneA");
    EXPECT_EQ(planeA.position, (engine::Vec2{-2, 0}));
    EXPECT_EQ(planeA.rotation, 30);
    EXPECT_EQ(planeA.outline.size(), 6u);
    // holes[0] has no isIceScrew member and holes[1] sets it to true, so this pair covers both the
    // default and the read value.
    EXPECT_FALSE(planeA.holes[0].isIceScrew);
    EXPECT_TRUE(planeA.holes[1].isIceScrew);
    EXPECT_EQ(level.groups[0].planes[0].rotation, 0);
    EXPECT_EQ(content::HoleCount(level), 6);
}

LevelData SampleLevel() {
    LevelData level;
    level.colorNum = 7;
    level.firstProgress = 0.35f;
    level.firstColorNum = 2;
    level.prepared = true;
    level.groups = {
        {"顶层 \"top\" \\ layer",
         {{"Plane平面", {0.1f, -0.3f}, 33.3f, {{-1.5f, -0.45f}, {1.5f, -0.45f}, {1.5f, 0.45f}, {-1.5f, 0.45f}},
           {{{-1, 0}, true}, {{0, 0}, false}, {{1.0000001f, 1e-5f}, false}}}}},
        {"Lower", {{"Plane2", {-2.3456789f, 2.5e-7f}, -90, {{0, 0}, {1, 0}, {0, 1}}, {{{0.2f, 0.2f}, false}}}}},
    };
    // Two more holes bring this plane to 3 and the level to 3 + 3 = 6, a multiple of 3. Both lie
    // inside the triangle, where x + y must stay below 1: 0.3 + 0.3 = 0.6 and 0.1 + 0.6 = 0.7.
    level.groups[1].planes[0].holes.push_back({{0.3f, 0.3f}, true});
    level.groups[1].planes[0].holes.push_back({{0.1f, 0.6f}, false});
    return level;
}

// The levels are compared without a tolerance, so a float that is off in its last digit fails.
// Writing the result a second time must give the same text, which means that loading and saving a
// level leaves its file unchanged.
TEST(SerializeLevel, RoundTripsExactlyAndStably) {
    const LevelData level = SampleLevel();
    const std::string text = content::SerializeLevel(level);
    const LevelData again = content::ParseLevel(text, "roundtrip.json");
    EXPECT_EQ(again, level) << text;
    EXPECT_EQ(content::SerializeLevel(again), text);
}

TEST(SerializeLevel, EveryFloatReadsBackBitForBit) {
    // Shortest decimal forms must still name the same float, from the smallest
    // magnitudes up to the board's size.
    std::mt19937 random(12345);
    LevelData level = SampleLevel();
    for (int i = 0; i < 2000; ++i) {
        float value;
        // Random bits reach all exponents, tiny subnormal values included, where a uniform range
        // would hardly give any. The negated comparison also draws again for NaN, since NaN < 1 is
        // false. Staying below 1 keeps the plane on the board: its triangle moves by less than 1
        // and turns by less than one degree.
        do value = std::bit_cast<float>(static_cast<std::uint32_t>(random())); while (!(std::abs(value) < 1));
        level.groups[1].planes[0].position = {value, -value};
        level.groups[1].planes[0].rotation = value;
        const LevelData again = content::ParseLevel(content::SerializeLevel(level), "floats.json");
        // Comparing the bits tells -0 from 0, which == would treat as equal. The rotation stands
        // for the value here; the position with the same digits just has to be accepted. ASSERT
        // stops at the first bad value, so one fault does not report up to 2000 times.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(again.groups[1].planes[0].rotation), std::bit_cast<std::uint32_t>(value))
            << "value " << value;
    }
}

TEST(SerializeLevel, WritesTheReadableLayout) {
    LevelData level;
    level.colorNum = 3;
    level.firstProgress = 0.4f;
    level.groups = {{"Top", {{"Plane0", {0, 1.5f}, 90, {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}},
                              {{{-0.6f, 0}, false}, {{0, 0}, true}, {{0.6f, 0}, false}}}}}};
    // The whole text is compared, so the order of the fields, the indentation, one line per hole
    // and the newline after the last brace are all fixed by this test. Fields at their defaults
    // are written too. 0.4f must appear as 0.4; widened to a double it would print as
    // 0.4000000059604645.
    EXPECT_EQ(content::SerializeLevel(level), R"({
  "colorNum": 3,
  "firstProgress": 0.4,
  "firstColorNum": 0,
  "prepared": false,
  "groups": [
    {
      "name": "Top",
      "planes": [
        {
          "name": "Plane0",
          "position": [0, 1.5],
          "rotation": 90,
          "outline": [[-1, -0.5], [1, -0.5], [1, 0.5], [-1, 0.5]],
          "holes": [
            {"position": [-0.6, 0], "isIceScrew": false},
            {"position": [0, 0], "isIceScrew": true},
            {"position": [0.6, 0], "isIceScrew": false}
          ]
        }
      ]
    }
  ]
}
)");
}

TEST(LoadLevelFile, ReadsARealFileAndNamesItInErrors) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "leveldata_tests";
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string(), bad = (dir / "bad.json").string();
    // The stream is a temporary, destroyed at the end of the statement, which flushes and closes
    // the file before LoadLevelFile opens it.
    std::ofstream(good) << content::SerializeLevel(SampleLevel());
    // This document has two faults, a colorNum of 0 and no groups. The message expected below is
    // the one about colorNum.
    std::ofstream(bad) << R"({"colorNum": 0, "groups": []})";

    EXPECT_EQ(content::LoadLevelFile(good), SampleLevel());
    // ThrowsMessage needs something it can call, so the load is wrapped in a lambda that runs
    // inside the matcher.
    EXPECT_THAT([&] { content::LoadLevelFile(bad); },
                testing::ThrowsMessage<LevelError>(HasSubstr(bad + ": \"colorNum\" is 0")));
    const std::string missing = (dir / "missing.json").string();
    EXPECT_THAT([&] { content::LoadLevelFile(missing); },
                testing::ThrowsMessage<LevelError>(testing::AllOf(HasSubstr(missing), HasSubstr("cannot be opened"))));
    std::filesystem::remove_all(dir);
}

TEST(LoadLevelFile, ReadsOnlyRegularFilesOfBoundedSize) {
    // The folder name differs from that of the test above, so that the two can run at the same
    // time without one removing the other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "leveldata_tests_kinds";
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "fifo.json").string(), big = (dir / "big.json").string();
    // mkfifo fails if the path exists, so the folder has to be gone from the run before;
    // remove_all at the end sees to that. Mode 0600 lets the owner read the pipe, so a refusal has
    // to come from the kind of file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // One byte over the limit, the smallest size that must be refused. The table below spells the
    // limit out as 1048576, so a change to kMaxLevelFileBytes needs a change there too.
    std::ofstream(big) << std::string(content::kMaxLevelFileBytes + 1, ' ');
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "is not a regular file"},  // would block with no writer
        {"/dev/zero", "is not a regular file"},  // would never end
        {dir.string(), "is not a regular file"},
        {big, "more than the limit of 1048576"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_THAT([&] { content::LoadLevelFile(path); },
                    testing::ThrowsMessage<LevelError>(testing::AllOf(HasSubstr(path), HasSubstr(expected))));
    std::filesystem::remove_all(dir);
}

}  // namespace
