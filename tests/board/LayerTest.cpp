// Planes and layers: swinging on the last screw, falling into the catcher, a layer
// dropping out and the next one fading in with its own colour.
#include <gtest/gtest.h>

#include <set>

#include "PlayHarness.h"
#include "content/level/LevelData.h"
#include "content/play/BoardState.h"
#include "content/scene/LevelLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace {
// The tint of a layer's first plate: the lower shown layers are drawn darker.
float Shade(BoardRun& run, const std::string& group) {
    return run.World().Find(group)->Child(0)->Require("Base").GetComponent<engine::SpriteRenderer>()->color.r;
}

json PlaneNamed(const json& state, const std::string& name) {
    for (auto& p : state["planes"])
        if (p["name"] == name) return p;
    return nullptr;
}
}  // namespace

TEST(Layers, APlaneSwingsOnItsLastScrewFallsAndItsLayerMakesWayForTheNext) {
    TempFolder folder;
    // Six one-plane layers of three screws: positions 0-2 shown, 3-4 covered, 5 dormant.
    BoardRun run(WriteLevel(folder, SideBySide(6, 1, 3), 6));
    run.Do("wait 1");
    json state = run.State();
    std::vector<int> layers;
    for (auto& p : state["planes"]) layers.push_back(p["layer"]);
    EXPECT_EQ(layers, (std::vector<int>{6, 7, 8, 9, 9, 9}));
    EXPECT_FALSE(state["screws"][9]["free"]) << "covered layers cannot be tapped";
    EXPECT_FALSE(run.World().Find("Level/Group5")->ActiveSelf());
    EXPECT_EQ(Shade(run, "Level/Group0"), 1.0f);
    EXPECT_LT(Shade(run, "Level/Group1"), 1.0f) << "the stack darkens downwards";
    EXPECT_LT(Shade(run, "Level/Group2"), Shade(run, "Level/Group1"));

    run.Do("tap 0\nsettle");
    EXPECT_TRUE(PlaneNamed(run.State(), "Plane0")["pinned"]) << "two screws still pin it";
    run.Do("tap 1\nsettle\nwait 0.5");
    json plane = PlaneNamed(run.State(), "Plane0");
    EXPECT_FALSE(plane["pinned"]);
    EXPECT_GT(std::abs(plane["rotation"].get<float>()), 10.0f) << "swings on its last screw";
    EXPECT_EQ(run.State()["groups"], json::array({1, 1, 1, 1, 1, 1}));

    run.Do("tap 2\nwait 0.4");
    state = run.State();
    EXPECT_EQ(PlaneNamed(state, "Plane0")["layer"], 10) << "falling";
    EXPECT_EQ(state["groups"], json::array({1, 1, 1, 1, 1}));
    layers.clear();
    for (auto& p : state["planes"])
        if (p["name"] != "Plane0") layers.push_back(p["layer"]);
    EXPECT_EQ(layers, (std::vector<int>{6, 7, 8, 9, 9}));
    auto colours = state["groupColors"];
    EXPECT_NE(colours[2], colours[0]);
    EXPECT_NE(colours[2], colours[1]);
    EXPECT_TRUE(run.World().Find("Group0") != nullptr) << "detached, still falling";
    EXPECT_TRUE(run.World().Find("Level/Group5")->ActiveSelf()) << "reaches position 4";
    EXPECT_EQ(Shade(run, "Level/Group1"), 1.0f) << "the new top layer in full light";
    EXPECT_LT(Shade(run, "Level/Group3"), Shade(run, "Level/Group2")) << "the layer fading in is the darkest";

    run.Do("wait 3");
    state = run.State();
    EXPECT_TRUE(PlaneNamed(state, "Plane0").is_null()) << "the catcher removed it";
    EXPECT_EQ(run.World().Find("Group0"), nullptr) << "and its group with it";
    EXPECT_TRUE(state["screws"][9]["free"]) << "the layer now at position 2 can be tapped";
    EXPECT_GT(PlaneNamed(state, "Plane3")["brightness"].get<float>(), 1.3f) << "faded in";
}

TEST(Layers, GroupColoursOfTheShownLayersDiffer) {
    TempFolder folder;
    const std::string level = WriteLevel(folder, SideBySide(3, 1, 3), 3);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        BoardRun run(level, 2, seed);
        run.Do("frames 2");
        auto c = run.State()["groupColors"];
        EXPECT_EQ(std::set<int>({c[0], c[1], c[2]}).size(), 3u) << "seed " << seed;
    }
}

// The level loader refuses planes outside the board, but a level built in code can
// still start with a plane in the catcher: its screws leave the scene with it, and
// dealing the first boxes must step over them.
TEST(Layers, APlaneCaughtAtTheStartTakesItsScrewsAndTheBoardDealsWithoutThem) {
    game::GlobalManager::ResetForTests();
    TempFolder data;
    content::GameSession session({.level = 2, .seed = 3, .dataDir = data.path.string()});
    const auto bar = [](float y) {
        return content::PlaneDef{"Plane" + std::to_string(int(y)), {0, y}, 0,
                                 {{-1.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.5f}, {-1.5f, 0.5f}},
                                 {{{-0.8f, 0}}, {{0, 0}}, {{0.8f, 0}}}};
    };
    content::LevelData level;
    level.colorNum = 2;
    level.prepared = true;
    level.groups = {{"Group0", {bar(1)}}, {"Group1", {bar(-14)}}};
    session.World().RegisterTemplate("Prefab/Level/2", [&](engine::World& w) -> engine::SceneObject& {
        return content::BuildLevel(w, level);
    });
    session.StartPlay();
    session.World().RunSeconds(2);
    const json state = content::BoardStateJson(session.World());
    for (int id : {3, 4, 5}) EXPECT_EQ(state["screws"][size_t(id)]["where"], "removed") << id;
    EXPECT_FALSE(state["boxes"].empty()) << "boxes dealt from the screws left";
}

// A released plate falls across the screws of the layer below: while it lies over
// one, that screw is not free and a tap on it lands on the plate; settle waits
// until the plate has gone.
TEST(Layers, AFallingPlateOverAScrewTakesItsTapAndSettleWaitsForIt) {
    TempFolder folder;
    BoardRun run(WriteLevel(folder, {{{0, 2, 2.6f, 0.9f, Row(3)}}, {{0, 0, 2.6f, 0.9f, Row(3)}}}, 2));
    run.Do("wait 1\ntap 0\ntap 1\ntap 2");
    bool overlapSeen = false;
    for (int frame = 0; frame < 90 && !overlapSeen; ++frame) {
        run.Do("frames 1");
        const json state = run.State();
        const json plate = PlaneNamed(state, "Plane0");
        ASSERT_FALSE(plate.is_null());
        const json screw = state["screws"][4];  // the middle one, right below the plate's centre
        const float apart = std::abs(plate["y"].get<float>() - screw["y"].get<float>());  // the plate is 0.9 high
        if (apart > 0.5f) {
            EXPECT_TRUE(screw["free"]) << "frame " << frame << ": the plate is clear of it";
        }
        if (apart > 0.3f) continue;
        overlapSeen = true;
        EXPECT_FALSE(screw["free"]) << "the plate lies over it";
        run.Do("tap 4");
        EXPECT_EQ(run.State()["screws"][4]["where"], "plane") << "the plate took the tap";
    }
    ASSERT_TRUE(overlapSeen);
    run.Do("settle");
    const json state = run.State();
    const json plate = PlaneNamed(state, "Plane0");
    EXPECT_TRUE(plate.is_null() || plate["y"].get<float>() < -12) << "settle waited for the plate";
    EXPECT_TRUE(state["screws"][4]["free"]);
}
