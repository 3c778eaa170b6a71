// Cost of one engine frame on a board the size of a busy level, against a raw Box2D
// step of the same bodies, shapes and joints. The summary line gives both medians and
// their ratio: the engine layer should add at most 30 % and the frame stay under 0.5 ms.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/physics/PolygonDecompose.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// ---- the board, shared by both worlds -------------------------------------------

constexpr int kLayers = 3;
constexpr int kPlanes = 40;
constexpr int kScrewsPerPlane = 3;
constexpr int kFirstLayer = 6;  // collision layer of the top group
constexpr float kScrewRadius = 0.3f;
constexpr float kSampleRadius = 0.4f;
constexpr int kWarmUpFrames = 120;  // long enough for the pinned planes to fall asleep
constexpr int kRunningTweens = 10;
constexpr int kRunningSequences = 10;

struct PlaneSpec {
    int layer;
    Vec2 position;
    std::vector<Vec2> outline;
    std::array<Vec2, kScrewsPerPlane> screws;  // local to the plane
    bool swinging;                             // hangs on its first screw alone
};

std::vector<Vec2> Bar() { return {{-1, -0.25f}, {1, -0.25f}, {1, 0.25f}, {-1, 0.25f}}; }

std::vector<Vec2> Disc() {
    std::vector<Vec2> out;
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * float(std::numbers::pi) / 6;
        out.push_back({0.8f * std::cos(a), 0.8f * std::sin(a)});
    }
    return out;
}

// Three groups stacked on one grid, each shifted a little so that planes of different
// layers overlap as they do on a real board. The cells are wide enough that a swinging
// plane never reaches a pinned one of its own layer: pushed pinned planes would move in
// the raw world and be held in the engine, and the two would drift apart.
std::vector<PlaneSpec> Board() {
    constexpr std::array kSwinging{3, 8, 23, 28};  // two bars, two discs, every layer
    constexpr Vec2 kCell{4.0f, 3.0f};
    std::vector<PlaneSpec> planes;
    for (int i = 0; i < kPlanes; ++i) {
        const int layer = i % kLayers;
        const int slot = i / kLayers;
        const Vec2 at{float(slot % 4) * kCell.x + 0.8f * float(layer),
                      float(slot / 4) * -kCell.y + 0.5f * float(layer)};
        const bool disc = i % 2 == 1;
        const bool swinging = std::find(kSwinging.begin(), kSwinging.end(), i) != kSwinging.end();
        PlaneSpec p{layer, at, disc ? Disc() : Bar(), {}, swinging};
        if (disc)
            p.screws = {Vec2{-0.45f, 0}, Vec2{0.25f, 0.4f}, Vec2{0.25f, -0.4f}};
        else
            p.screws = {Vec2{-0.7f, 0}, Vec2{0, 0}, Vec2{0.7f, 0}};
        planes.push_back(std::move(p));
    }
    return planes;
}

bool Hinged(const PlaneSpec& p, int screw) { return !p.swinging || screw == 0; }

// ---- the engine world ------------------------------------------------------------

// What a screw does every frame and on contact: a few state tests, and a fresh sample
// of what lies around it whenever one of its contacts begins or ends.
class ScrewProbe : public Component {
public:
    bool isMove = false;
    bool startAction = false;
    bool isBeDestroy = false;
    std::vector<ObjRef> allColliderObj;

protected:
    void OnUpdate() override {
        if (!isMove && !startAction && isBeDestroy) Object().Destroy();
    }
    void OnContactBegin(SceneObject&) override { RefreshSample(); }
    void OnContactEnd(SceneObject&) override { RefreshSample(); }

private:
    void RefreshSample() {
        allColliderObj.clear();
        const Vec3 p = Object().Position();
        for (auto* c : GetWorld().Physics().OverlapCircle(p.XY(), kSampleRadius))
            allColliderObj.push_back(c->Object().Ref());
    }
};

// Keeps ten tweens and ten timed sequences running, each restarted as it ends,
// the way boxes, fades and screw flights come and go in play.
class Animations : public Component {
public:
    std::vector<SceneObject*> movers;
    std::vector<SpriteRenderer*> sprites;

protected:
    void OnStart() override {
        for (int i = 0; i < kRunningTweens; ++i) StartTween(i);
    }
    void OnUpdate() override {
        while (runningSequences < kRunningSequences) {
            ++runningSequences;
            StartCoroutine(Sequence(nextSequence++));
        }
    }

private:
    void StartTween(int i) {
        const float duration = 0.3f + 0.1f * float(i);
        auto again = [this, i] { StartTween(i); };
        const size_t index = size_t(i) % movers.size();
        const float sign = flip[size_t(i)] ? 1.0f : -1.0f;
        flip[size_t(i)] = !flip[size_t(i)];
        auto& tweens = GetWorld().GetTweens();
        const TweenDef def{.duration = duration, .onComplete = again};
        switch (i % 3) {
            case 0: tweens.MoveLocalTo(*movers[index], {sign, 0, 0}, def); break;
            case 1: tweens.RotateTo(*movers[index], {0, 0, 90 * sign}, def); break;
            default: tweens.FadeTo(*sprites[size_t(i) % sprites.size()], sign > 0 ? 1.0f : 0.0f, def);
        }
    }
    Task Sequence(int n) {
        co_await NextFrame();
        co_await Wait(0.05 * (n % 7 + 1));
        co_await WaitUntil([this] { return sprites.front()->color.a >= 0; });
        --runningSequences;
    }

    std::array<bool, kRunningTweens> flip{};
    int runningSequences = 0;
    int nextSequence = 0;
};

void AddScrew(World& world, SceneObject& plane, Rigidbody2D* base, Vec2 local) {
    auto& screw = world.CreateObject("Screw", &plane);
    screw.SetTag("Screw");
    screw.SetLocalPosition({local.x, local.y, -0.02f});
    screw.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    auto& circle = screw.AddComponent<CircleCollider2D>();
    circle.radius = kScrewRadius;
    circle.isTrigger = true;
    auto& hinge = screw.AddComponent<HingeJoint2D>();
    if (base) hinge.SetConnectedBody(base->WeakSelf<Rigidbody2D>());
    screw.AddComponent<ScrewProbe>();
}

void BuildPlane(World& world, SceneObject& group, const PlaneSpec& spec, int index) {
    auto& plane = world.CreateObject("Plane" + std::to_string(index), &group);
    plane.SetLocalPosition({spec.position.x, spec.position.y, 0});
    auto& base = world.CreateObject("Base", &plane);
    base.SetTag("Plane");
    const int layer = kFirstLayer + spec.layer;
    base.SetLayer(layer);
    auto& body = base.AddComponent<Rigidbody2D>();
    if (!spec.swinging) body.SetConstraints(Constraints::FreezeAll);
    auto& shape = base.AddComponent<PolygonCollider2D>();
    shape.points = spec.outline;
    shape.forceSendLayers = shape.forceReceiveLayers = LayerMask(layer);
    for (int s = 0; s < kScrewsPerPlane; ++s)
        AddScrew(world, plane, Hinged(spec, s) ? &body : nullptr, spec.screws[size_t(s)]);
}

void BuildEngineBoard(World& world) {
    auto& root = world.CreateObject("Level");
    std::vector<SceneObject*> groups;
    for (int g = 0; g < kLayers; ++g) {
        auto& group = world.CreateObject("Group" + std::to_string(g), &root);
        group.SetPosition({0, 0, -5 + 0.01f * float(g)});
        groups.push_back(&group);
    }
    const auto board = Board();
    for (size_t i = 0; i < board.size(); ++i) BuildPlane(world, *groups[size_t(board[i].layer)], board[i], int(i));

    auto& hud = world.CreateObject("Boxes");
    auto& animations = hud.AddComponent<Animations>();
    for (int i = 0; i < 4; ++i) {
        auto& box = world.CreateObject("Box", &hud);
        box.SetLocalPosition({float(i) * 2, 8, 0});
        animations.movers.push_back(&box);
        animations.sprites.push_back(&box.AddComponent<SpriteRenderer>());
    }
}

// ---- the raw Box2D world ---------------------------------------------------------

// Plane bodies push only bodies of their own collision layer; as in the engine the
// contact still exists, it just applies no force.
class OwnLayerOnly : public b2ContactListener {
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const uint16 a = contact->GetFixtureA()->GetFilterData().categoryBits;
        const uint16 b = contact->GetFixtureB()->GetFilterData().categoryBits;
        if (a != b) contact->SetEnabled(false);
    }
};

struct RawBoard {
    b2World world{b2Vec2(0, -9.81f)};
    OwnLayerOnly listener;
};

b2Body* RawBase(b2World& world, const PlaneSpec& spec) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(spec.position.x, spec.position.y);
    def.fixedRotation = !spec.swinging;
    def.gravityScale = spec.swinging ? 1.0f : 0.0f;
    b2Body* body = world.CreateBody(&def);
    for (auto& piece : DecomposeConvex(spec.outline)) {
        std::vector<b2Vec2> vs;
        for (auto v : piece) vs.emplace_back(v.x, v.y);
        b2PolygonShape shape;
        shape.Set(vs.data(), int32(vs.size()));
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        fixture.friction = 0.4f;
        fixture.filter.categoryBits = uint16(1u << spec.layer);
        body->CreateFixture(&fixture);
    }
    return body;
}

void RawScrew(b2World& world, b2Body* base, b2Vec2 at) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kScrewRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.isSensor = true;
    fixture.density = 1;
    fixture.friction = 0.4f;
    fixture.filter.categoryBits = 0x8000;
    body->CreateFixture(&fixture);
    if (!base) return;
    b2RevoluteJointDef joint;
    joint.Initialize(body, base, at);
    world.CreateJoint(&joint);
}

std::unique_ptr<RawBoard> BuildRawBoard() {
    auto raw = std::make_unique<RawBoard>();
    raw->world.SetContactListener(&raw->listener);
    for (auto& spec : Board()) {
        b2Body* base = RawBase(raw->world, spec);
        for (int s = 0; s < kScrewsPerPlane; ++s) {
            const Vec2 at = spec.position + spec.screws[size_t(s)];
            RawScrew(raw->world, Hinged(spec, s) ? base : nullptr, b2Vec2(at.x, at.y));
        }
    }
    return raw;
}

// ---- measurements ----------------------------------------------------------------

int AwakeBodies(b2World& world) {
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() ? 1 : 0;
    return awake;
}

// Taken at the end of the warm-up, when both worlds have run the same frames and
// show the same awake bodies and contacts.
void Describe(benchmark::State& state, b2World& world) {
    state.counters["bodies"] = double(world.GetBodyCount());
    state.counters["awake"] = double(AwakeBodies(world));
    state.counters["contacts"] = double(world.GetContactCount());
    state.counters["joints"] = double(world.GetJointCount());
}

void EngineFrame(benchmark::State& state) {
    World world;
    BuildEngineBoard(world);
    world.RunFrames(kWarmUpFrames);
    Describe(state, world.Physics().Box2D());
    state.counters["tweens"] = double(world.GetTweens().Count());
    state.counters["sequences"] = double(world.CoroutineCount());
    for (auto _ : state) world.Step();
}

void RawBox2DFrame(benchmark::State& state) {
    auto raw = BuildRawBoard();
    for (int i = 0; i < kWarmUpFrames; ++i) raw->world.Step(1.0f / 60, 8, 3);
    Describe(state, raw->world);
    for (auto _ : state) raw->world.Step(1.0f / 60, 8, 3);
}

// Each repetition is a fresh board and some thousands of frames; the median of the
// repetitions is the cost of a frame.
void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->MinTime(0.1)->Repetitions(25)->ReportAggregatesOnly(true);
}
BENCHMARK(EngineFrame)->Apply(Repeated);
BENCHMARK(RawBox2DFrame)->Apply(Repeated);

// Prints as the console does, then one line comparing the two medians.
class FrameSummary : public benchmark::ConsoleReporter {
public:
    FrameSummary() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medianMicros[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto engine = medianMicros.find("EngineFrame");
        auto raw = medianMicros.find("RawBox2DFrame");
        if (engine == medianMicros.end() || raw == medianMicros.end() || raw->second <= 0) return;
        GetOutputStream() << fmt::format(
            "frame median: engine {:.2f} us, raw Box2D {:.2f} us, ratio {:.2f} (target <= 1.30), "
            "frame {:.4f} ms (target < 0.5 ms)\n",
            engine->second, raw->second, engine->second / raw->second, engine->second / 1000);
    }

private:
    std::map<std::string, double> medianMicros;
};

}  // namespace

int main(int argc, char** argv) {
    // Repetitions of the two worlds run interleaved in random order, so that load from
    // elsewhere on the machine falls on both alike; a flag given on the command line wins.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    FrameSummary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
