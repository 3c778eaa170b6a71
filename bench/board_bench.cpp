// The board's costs, by the number of screws: building a level (beside the same
// bodies made in raw Box2D), a frame of play with screws really in flight, the same
// level's physics alone in a Box2D world of its own, and headless play (taps and
// state lines, as the level tools drive it) against real time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>

#include "BoardPlay.h"
#include "content/level/LevelData.h"
#include "content/play/BoardState.h"
#include "engine/physics/Physics.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kColours = 3;

const std::string& Board(int screws) {
    static std::map<int, std::string> files;
    auto& f = files[screws];
    if (f.empty()) f = bench::WriteBoard(bench::Scratch::Shared().folder, screws, kColours);
    return f;
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void BM_BuildLevel(benchmark::State& state) {
    const int screws = int(state.range(0));
    auto session = bench::Session(2, Board(screws));
    engine::World& world = session->World();
    world.RegisterScene("Empty", [](engine::World&) {});
    double seconds = 0, teardown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Tearing the last one down is not building, but a player who restarts waits
        // for it too: it is timed apart.
        const double cpuStart = bench::ThreadSeconds();
        world.LoadSceneNow("Empty");
        teardown += bench::ThreadSeconds() - cpuStart;
        state.ResumeTiming();
        const auto start = Clock::now();
        session->StartPlay();
        world.Step();
        seconds += Seconds(start, Clock::now());
    }
    auto* ctrl = world.FindComponent<board::GameCtrl>();
    const auto built = ctrl ? ctrl->AllScrews().size() : 0;
    if (int(built) != screws) return state.SkipWithError("the level was not built with every screw");
    state.counters["screws"] = double(built);
    state.counters["us_per_screw"] = seconds * 1e6 / double(state.iterations()) / double(screws);
    // The first run tears down the level the session started with; every later one the
    // level built by the run before.
    state.counters["teardown_us_per_screw"] = teardown * 1e6 / double(state.iterations()) / double(screws);
}

// Frames of play, each timed alone, each starting with at least `least` screws in
// flight on a board that is neither lost, won nor reloaded. A board that runs out of
// useful taps is replaced by a fresh one between timed frames.
void PlayFrames(benchmark::State& state, int least) {
    const int screws = int(state.range(0));
    auto session = bench::Session(2, Board(screws));
    auto player = std::make_unique<bench::BoardPlayer>(*session);
    std::vector<double> micros, cpuMicros;
    double flying = 0;
    int fewest = 1 << 30, boards = 1;
    auto fresh = [&] {
        session = bench::Session(2, Board(screws));
        player = std::make_unique<bench::BoardPlayer>(*session);
        ++boards;
    };
    auto ready = [&] {
        session->World().RunFrames(40);  // boxes come in
        player->OpenAllBoxes();
        return player->FillFlights(least, 600);
    };
    if (!ready()) return state.SkipWithError("the board never had enough screws in flight");
    for (auto _ : state) {
        if (player->InFlight() < least && !player->FillFlights(least, 120)) {
            if (player->Lost() || !player->SameBoard())
                return state.SkipWithError("the board was lost or reloaded during play");
            fresh();
            if (!ready()) return state.SkipWithError("a fresh board never had enough screws in flight");
        }
        const int now = player->InFlight();
        player->Tap();
        const auto start = Clock::now();
        const double cpuStart = bench::ThreadSeconds();
        session->World().Step();
        const double seconds = Seconds(start, Clock::now());
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        cpuMicros.push_back((bench::ThreadSeconds() - cpuStart) * 1e6);
        flying += now;
        fewest = std::min(fewest, now);
        if (player->Lost() || !player->SameBoard()) return state.SkipWithError("the board was lost during a timed frame");
    }
    state.counters["screws"] = screws;
    state.counters["in_flight_min"] = fewest;
    state.counters["in_flight_mean"] = flying / double(micros.size());
    state.counters["boards"] = boards;
    state.counters["p50_us"] = bench::Percentile(micros, 0.5);
    state.counters["p90_us"] = bench::Percentile(micros, 0.9);
    state.counters["p99_us"] = bench::Percentile(micros, 0.99);
    state.counters["max_us"] = bench::Percentile(micros, 1.0);
    state.counters["cpu_p50_us"] = bench::Percentile(cpuMicros, 0.5);
    state.counters["cpu_p99_us"] = bench::Percentile(cpuMicros, 0.99);
}

void BM_FrameWithTenInFlight(benchmark::State& state) { PlayFrames(state, 10); }
void BM_FrameInPlay(benchmark::State& state) { PlayFrames(state, 1); }

// ---- the same level in raw Box2D --------------------------------------------------

// What the engine's contact rules need of a shape, copied from it.
struct ShapeRules {
    int layer;
    uint32_t send, receive;
};

// The engine's rules in plain Box2D: layers that do not collide make no contact, and
// a contact between shapes that do not push each other applies no force.
class SameRules : public b2ContactListener, public b2ContactFilter {
public:
    explicit SameRules(const engine::PhysicsWorld& p) : physics(p) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return physics.LayersCollide(Rules(a).layer, Rules(b).layer);
    }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const ShapeRules& a = Rules(contact->GetFixtureA());
        const ShapeRules& b = Rules(contact->GetFixtureB());
        const uint32_t la = engine::LayerMask(a.layer), lb = engine::LayerMask(b.layer);
        if (!((a.send & lb) && (b.receive & la) && (b.send & la) && (a.receive & lb))) contact->SetEnabled(false);
    }
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
    std::vector<ShapeRules> rules;
    long events = 0;

private:
    static const ShapeRules& Rules(b2Fixture* f) { return *reinterpret_cast<const ShapeRules*>(f->GetUserData().pointer); }
    const engine::PhysicsWorld& physics;
};

// A copy of an engine world's bodies, shapes and joints in a Box2D world of its own.
// Bodies the engine holds still (frozen positions) are held still the same way after
// each step; nothing else of the engine runs.
struct RawLevel {
    b2World world{b2Vec2(0, -9.81f)};
    std::unique_ptr<SameRules> rules;
    std::vector<std::pair<b2Body*, b2Vec2>> frozen;

    explicit RawLevel(engine::PhysicsWorld& physics) : rules(std::make_unique<SameRules>(physics)) {
        b2World& from = physics.Box2D();
        world.SetGravity(from.GetGravity());
        world.SetContactListener(rules.get());
        world.SetContactFilter(rules.get());
        size_t fixtures = 0;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
        rules->rules.reserve(fixtures);  // fixtures point into it
        std::map<const b2Body*, b2Body*> copies;
        // Box2D lists bodies newest first: copy oldest first so both lists run alike.
        std::vector<b2Body*> bodies;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) copies[*it] = CopyBody(**it);
        std::vector<b2Joint*> joints;
        for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
        for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
            auto* j = static_cast<b2RevoluteJoint*>(*it);
            b2RevoluteJointDef def;
            def.bodyA = copies[j->GetBodyA()];
            def.bodyB = copies[j->GetBodyB()];
            def.localAnchorA = j->GetLocalAnchorA();
            def.localAnchorB = j->GetLocalAnchorB();
            def.referenceAngle = j->GetReferenceAngle();
            def.collideConnected = j->GetCollideConnected();
            world.CreateJoint(&def);
        }
    }

    void Step() {
        world.Step(float(engine::Time::kFixedStep), 8, 3);
        for (auto& [body, at] : frozen) {
            if (b2DistanceSquared(body->GetPosition(), at) > 0) body->SetTransform(at, body->GetAngle());
            body->SetLinearVelocity(b2Vec2(0, 0));
            if (body->IsFixedRotation()) body->SetAngularVelocity(0);
        }
    }

private:
    b2Body* CopyBody(b2Body& b) {
        b2BodyDef def;
        def.type = b.GetType();
        def.position = b.GetPosition();
        def.angle = b.GetAngle();
        def.linearVelocity = b.GetLinearVelocity();
        def.angularVelocity = b.GetAngularVelocity();
        def.fixedRotation = b.IsFixedRotation();
        def.gravityScale = b.GetGravityScale();
        def.awake = b.IsAwake();
        def.enabled = b.IsEnabled();
        def.linearDamping = b.GetLinearDamping();
        def.angularDamping = b.GetAngularDamping();
        b2Body* copy = world.CreateBody(&def);
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
            const auto* c = reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer);
            rules->rules.push_back({c->Object().Layer(), c->forceSendLayers, c->forceReceiveLayers});
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&rules->rules.back());
            copy->CreateFixture(&fd);
        }
        if (auto* rb = reinterpret_cast<const engine::Rigidbody2D*>(b.GetUserData().pointer);
            rb && b.GetType() == b2_dynamicBody) {
            constexpr int kBoth = engine::Constraints::FreezePositionX | engine::Constraints::FreezePositionY;
            if ((rb->GetConstraints() & kBoth) == kBoth) frozen.emplace_back(copy, b.GetPosition());
        }
        return copy;
    }
};

int Awake(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() && b->IsEnabled() ? 1 : 0;
    return n;
}

// An idle board (boxes in, no taps) after its first frame: the engine's world and a raw
// copy of it made then, both stepped from there in the same way.
struct IdleLevel {
    std::unique_ptr<content::GameSession> session;
    std::unique_ptr<RawLevel> raw;
    explicit IdleLevel(int screws) : session(bench::Session(2, Board(screws))) {
        session->World().Step();  // bodies, shapes and joints are made by the first frame's sync
        raw = std::make_unique<RawLevel>(session->World().Physics());
        for (int i = 0; i < 60; ++i) {
            session->World().Step();
            raw->Step();
        }
    }
};

void Describe(benchmark::State& state, b2World& w, int screws) {
    state.counters["screws"] = screws;
    state.counters["bodies"] = w.GetBodyCount();
    state.counters["awake"] = Awake(w);
    state.counters["contacts"] = w.GetContactCount();
}

bool SameScene(benchmark::State& state, IdleLevel& level) {
    b2World& engine = level.session->World().Physics().Box2D();
    b2World& raw = level.raw->world;
    if (engine.GetBodyCount() != raw.GetBodyCount() || engine.GetJointCount() != raw.GetJointCount() ||
        Awake(engine) != Awake(raw) || engine.GetContactCount() != raw.GetContactCount()) {
        state.SkipWithError("the raw copy and the engine's world went apart");
        return false;
    }
    return true;
}

void BM_EngineFrameOfIdleLevel(benchmark::State& state) {
    const int screws = int(state.range(0));
    IdleLevel level(screws);
    if (!SameScene(state, level)) return;
    engine::World& world = level.session->World();
    for (auto _ : state) world.Step();
    Describe(state, world.Physics().Box2D(), screws);
}

void BM_RawBox2DStepOfLevel(benchmark::State& state) {
    const int screws = int(state.range(0));
    IdleLevel level(screws);
    if (!SameScene(state, level)) return;
    for (auto _ : state) level.raw->Step();
    Describe(state, level.raw->world, screws);
}

// The anchor of a level build: the same bodies, shapes and joints made in a Box2D
// world of their own, copied from the engine's world once the level is built.
void BM_RawBox2DBuildOfLevel(benchmark::State& state) {
    const int screws = int(state.range(0));
    auto session = bench::Session(2, Board(screws));
    session->World().Step();  // bodies, shapes and joints are made by the first frame's sync
    engine::PhysicsWorld& physics = session->World().Physics();
    double seconds = 0;
    int bodies = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto raw = std::make_unique<RawLevel>(physics);
        seconds += Seconds(start, Clock::now());
        bodies = raw->world.GetBodyCount();
        state.PauseTiming();
        raw.reset();  // tearing it down is not building
        state.ResumeTiming();
    }
    if (bodies == 0 || bodies != physics.Box2D().GetBodyCount())
        return state.SkipWithError("the copy does not hold the level's bodies");
    state.counters["screws"] = screws;
    state.counters["bodies"] = bodies;
    state.counters["us_per_screw"] = seconds * 1e6 / double(state.iterations()) / double(screws);
}

// Both worlds stepped in turn, each step timed on this thread's processor clock, so
// that the ratio holds while the machine's speed drifts.
void BM_EngineFrameOverRawBox2D(benchmark::State& state) {
    const int screws = int(state.range(0));
    IdleLevel level(screws);
    if (!SameScene(state, level)) return;
    engine::World& world = level.session->World();
    std::vector<double> engineMicros, rawMicros;
    for (auto _ : state) {
        double start = bench::ThreadSeconds();
        world.Step();
        engineMicros.push_back((bench::ThreadSeconds() - start) * 1e6);
        start = bench::ThreadSeconds();
        level.raw->Step();
        rawMicros.push_back((bench::ThreadSeconds() - start) * 1e6);
    }
    if (!SameScene(state, level)) return;
    Describe(state, level.raw->world, screws);
    const double engineMedian = bench::Percentile(engineMicros, 0.5), rawMedian = bench::Percentile(rawMicros, 0.5);
    state.counters["engine_us"] = engineMedian;
    state.counters["raw_us"] = rawMedian;
    state.counters["ratio"] = rawMedian > 0 ? engineMedian / rawMedian : 0;
}

// ---- headless play ----------------------------------------------------------------

// The way the level tools play: a tap, the frames until the board settles, and the
// state line read after it; reported as game seconds per second of wall clock.
void BM_HeadlessPlay(benchmark::State& state) {
    const int screws = int(state.range(0));
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    int taps = 0;
    size_t stateBytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = bench::ThreadSeconds();
        auto session = bench::Session(2, Board(screws));
        bench::BoardPlayer player(*session);
        engine::World& world = session->World();
        const auto firstFrame = world.GetTime().frameCount;
        world.RunFrames(40);
        for (int i = 0; i < 60 && !player.Won(); ++i) {
            if (!player.Tap()) world.Step();
            world.Step();
            for (int settle = 0; settle < 1800 && player.Ctrl().BoardBusy(); ++settle) world.Step();
            stateBytes += content::BoardStateJson(world).dump().size();
            if (player.Lost() || !player.SameBoard()) return state.SkipWithError("the board was lost in play");
        }
        wallSeconds += Seconds(start, Clock::now());
        cpuSeconds += bench::ThreadSeconds() - cpuStart;
        gameSeconds += double(world.GetTime().frameCount - firstFrame) * engine::Time::kFixedStep;
        taps += player.Taps();
    }
    if (taps == 0) return state.SkipWithError("no screw was tapped");
    state.counters["screws"] = screws;
    state.counters["taps"] = double(taps) / double(state.iterations());
    state.counters["realtime_x"] = gameSeconds / wallSeconds;
    state.counters["realtime_x_cpu"] = gameSeconds / cpuSeconds;
    state.counters["state_kB"] = double(stateBytes) / 1024 / double(taps);
}

// From a small level to the most screws a level file may hold.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int screws : {12, 42, 81, int(content::kMaxHoles)}) b->Arg(screws);
}
}  // namespace

BENCHMARK(BM_BuildLevel)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawBox2DBuildOfLevel)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithTenInFlight)->Arg(81)->Arg(int(content::kMaxHoles))->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_FrameInPlay)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_EngineFrameOfIdleLevel)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawBox2DStepOfLevel)->Apply(Sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrameOverRawBox2D)->Apply(Sizes)->Iterations(2000);
BENCHMARK(BM_HeadlessPlay)->Arg(81)->Arg(int(content::kMaxHoles))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
