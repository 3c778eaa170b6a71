#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/physics/PolygonDecompose.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
constexpr float kPoseEpsilon = 1e-5f;

// Whether the value is new; the setters of what the sync hands to the simulation
// queue their part for the next sync when it is.
template <class V>
bool Change(V& field, V value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A handle to a shape with one strong reference taken and let go: a level's first
// step records a contact for every screw and plate that touch, and each reference
// counted is an atomic operation.
Handle<Collider2D> HandleOf(Collider2D& c) { return Handle<Collider2D>(std::shared_ptr<Collider2D>(c.shared_from_this(), &c)); }

bool WantsSimulation(const Component& c) {
    return c.Enabled() && c.Object().ActiveInHierarchy() && !c.Object().IsDestroyed();
}

// Box2D refuses (asserts on) slivers: vertices closer than its weld distance.
bool UsablePiece(const b2Vec2* vs, size_t count) {
    if (count < 3) return false;
    for (size_t i = 0; i < count; ++i)
        if (b2DistanceSquared(vs[i], vs[(i + 1) % count]) < 4 * b2_linearSlop * b2_linearSlop) return false;
    return true;
}

b2Transform Identity() {
    b2Transform t;
    t.SetIdentity();
    return t;
}

// Bit for bit: a shape kept for the body's origin must be the one made for this very frame.
bool AtBodyOrigin(const b2Transform& local) {
    const b2Transform identity = Identity();
    return std::memcmp(&local, &identity, sizeof local) == 0;
}

// Box2D's shapes of convex pieces placed in their body's frame; slivers and pieces
// with too many vertices are left out.
std::vector<b2PolygonShape> PieceShapes(const std::vector<Polygon>& pieces, const b2Transform& local) {
    std::vector<b2PolygonShape> shapes;
    shapes.reserve(pieces.size());
    for (const Polygon& piece : pieces) {
        std::array<b2Vec2, b2_maxPolygonVertices> vs;
        if (piece.size() > vs.size()) continue;
        for (size_t i = 0; i < piece.size(); ++i) vs[i] = b2Mul(local, ToB2(piece[i]));
        if (!UsablePiece(vs.data(), piece.size())) continue;
        shapes.emplace_back().Set(vs.data(), int32(piece.size()));
    }
    return shapes;
}

bool SameOutline(const Polygon& a, const Polygon& b) {
    // Bit for bit: a cached split must be the one this very outline would get.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0;
}

bool PositionFrozen(const Rigidbody2D& rb) {
    constexpr int kBoth = Constraints::FreezePositionX | Constraints::FreezePositionY;
    return (rb.GetConstraints() & kBoth) == kBoth;
}

b2Transform PoseOf(const SceneObject& o) {
    const Pose2D p = o.WorldPose();
    return b2Transform(b2Vec2(p.position.x, p.position.y), b2Rot(p.rotation * kDegToRad));
}

// Well above the rounding of Box2D's overlap test, well below any gap that matters.
constexpr float kOverlapMargin = 1e-3f;

// Box2D's general overlap test (a distance by GJK) decides; a polygon the circle's
// centre lies inside, or one an edge of which keeps the centre farther off than both
// radii and a margin, gets the same answer cheaper, and so does a circle whose centre
// lies clearly inside or outside their reach.
bool CircleOverlaps(const b2CircleShape& circle, const b2Fixture& f) {
    const b2Transform& pose = f.GetBody()->GetTransform();
    if (f.GetType() == b2Shape::e_circle) {
        const auto& other = *static_cast<const b2CircleShape*>(f.GetShape());
        const float apart = b2Distance(circle.m_p, b2Mul(pose, other.m_p));
        const float reach = circle.m_radius + other.m_radius;
        if (apart > reach + kOverlapMargin) return false;
        if (apart < reach - kOverlapMargin) return true;
    }
    if (f.GetType() == b2Shape::e_polygon) {
        const auto& polygon = *static_cast<const b2PolygonShape*>(f.GetShape());
        const b2Vec2 p = b2MulT(pose, circle.m_p);
        const float apart = circle.m_radius + polygon.m_radius + kOverlapMargin;
        bool inside = true;
        for (int32 i = 0; i < polygon.m_count; ++i) {
            const float s = b2Dot(polygon.m_normals[i], p - polygon.m_vertices[i]);
            if (s > apart) return false;
            inside = inside && s < 0;
        }
        if (inside) return true;
    }
    return b2TestOverlap(&circle, 0, f.GetShape(), 0, Identity(), pose);
}

// Every shape a box query of the broad phase's tree reports, handed to `visit`.
template <class Visit>
struct FixtureQuery final : b2QueryCallback {
    explicit FixtureQuery(Visit& v) : visit(v) {}
    bool ReportFixture(b2Fixture* f) override {
        visit(f);
        return true;
    }
    Visit& visit;
};
}  // namespace

class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& w) : physics(w) {}
    void BeginContact(b2Contact* contact) override { physics.RecordContact(contact, true); }
    void EndContact(b2Contact* contact) override { physics.RecordContact(contact, false); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const Collider2D* a = ColliderOf(contact->GetFixtureA());
        const Collider2D* b = ColliderOf(contact->GetFixtureB());
        const uint32_t la = LayerMask(a->builtLayer), lb = LayerMask(b->builtLayer);
        const bool pushes = (a->forceSendLayers & lb) && (b->forceReceiveLayers & la) &&
                            (b->forceSendLayers & la) && (a->forceReceiveLayers & lb);
        if (!pushes) contact->SetEnabled(false);
    }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return physics.LayersCollide(ColliderOf(fa)->builtLayer, ColliderOf(fb)->builtLayer);
    }

private:
    PhysicsWorld& physics;
};

// ---- components ---------------------------------------------------------------

void Rigidbody2D::OnCreate() { GetWorld().Physics().Register(*this); }
void Rigidbody2D::OnDestroy() {
    auto& p = GetWorld().Physics();
    p.DestroyBody(*this);
    p.Unregister(*this);
}
void Rigidbody2D::OnEnabledChanged() { PhysicsWorld::Queue(*this); }

void Rigidbody2D::SetBodyType(BodyType value) {
    if (Change(bodyType, value)) PhysicsWorld::Queue(*this);
}
void Rigidbody2D::SetSimulated(bool value) {
    if (Change(simulated, value)) PhysicsWorld::Queue(*this);
}
void Rigidbody2D::SetConstraints(int value) {
    if (Change(constraints, value)) PhysicsWorld::Queue(*this);
}
void Rigidbody2D::SetGravityScale(float value) {
    if (Change(gravityScale, value)) PhysicsWorld::Queue(*this);
}
Vec2 Rigidbody2D::Velocity() const {
    if (!body) return {};
    auto v = body->GetLinearVelocity();
    return {v.x, v.y};
}
float Rigidbody2D::AngularVelocity() const { return body ? body->GetAngularVelocity() / kDegToRad : 0; }
bool Rigidbody2D::IsAwake() const { return body && body->IsAwake(); }

void Collider2D::OnCreate() { GetWorld().Physics().Register(*this); }
void Collider2D::OnDestroy() {
    auto& p = GetWorld().Physics();
    p.DestroyShapes(*this);
    p.Unregister(*this);
    std::erase(p.ownBodyShapes, this);
}
void Collider2D::OnEnabledChanged() { PhysicsWorld::Queue(*this); }
Rigidbody2D* Collider2D::AttachedBody() const { return Object().GetComponentInParent<Rigidbody2D>(); }

bool Collider2D::OverlapsPoint(Vec2 world) const {
    for (auto* f : fixtures)
        if (f->TestPoint(ToB2(world))) return true;
    return false;
}

b2FixtureDef Collider2D::BaseFixtureDef() const {
    b2FixtureDef def;
    def.isSensor = isTrigger;
    def.density = density;
    def.friction = 0.4f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    return def;
}

void CircleCollider2D::BuildShapes(b2Body& body, const b2Transform& local, float scale,
                                   std::vector<b2Fixture*>& out) {
    b2CircleShape shape;
    shape.m_radius = radius * scale;
    shape.m_p = b2Mul(local, ToB2(offset * scale));
    b2FixtureDef def = BaseFixtureDef();
    def.shape = &shape;
    out.push_back(body.CreateFixture(&def));
}

void PolygonCollider2D::BuildShapes(b2Body& body, const b2Transform& local, float scale,
                                    std::vector<b2Fixture*>& out) {
    Polygon scaled;
    scaled.reserve(points.size());
    for (auto p : points) scaled.push_back((p + offset) * scale);
    PhysicsWorld& physics = GetWorld().Physics();
    std::vector<b2PolygonShape> placed;
    const std::vector<b2PolygonShape>& shapes =
        AtBodyOrigin(local) ? physics.PieceShapesAtOrigin(scaled)
                            : (placed = PieceShapes(physics.ConvexPieces(scaled), local));
    b2FixtureDef def = BaseFixtureDef();
    for (const b2PolygonShape& shape : shapes) {
        def.shape = &shape;
        out.push_back(body.CreateFixture(&def));
    }
}

void HingeJoint2D::OnCreate() { GetWorld().Physics().Register(*this); }
void HingeJoint2D::OnDestroy() {
    auto& p = GetWorld().Physics();
    p.DestroyJoint(*this);
    p.Unregister(*this);
}
void HingeJoint2D::OnEnabledChanged() { PhysicsWorld::Queue(*this); }
void HingeJoint2D::SetConnectedBody(Handle<Rigidbody2D> value) {
    if (Change(connectedBody, std::move(value))) PhysicsWorld::Queue(*this);
}

// ---- world --------------------------------------------------------------------

PhysicsWorld::OutlinePieces& PhysicsWorld::KeptOutline(const Polygon& outline) {
    for (OutlinePieces& kept : keptPieces)
        if (SameOutline(kept.outline, outline)) return kept;
    OutlinePieces made{outline, DecomposeConvex(outline), {}, false};
    if (keptPieces.size() < kKeptOutlines) {
        keptPieces.push_back(std::move(made));
        return keptPieces.back();
    }
    // Past this many outlines the oldest make room.
    OutlinePieces& slot = keptPieces[std::exchange(nextKeptPiece, (nextKeptPiece + 1) % kKeptOutlines)];
    slot = std::move(made);
    return slot;
}

const std::vector<Polygon>& PhysicsWorld::ConvexPieces(const Polygon& outline) { return KeptOutline(outline).pieces; }

const std::vector<b2PolygonShape>& PhysicsWorld::PieceShapesAtOrigin(const Polygon& outline) {
    OutlinePieces& kept = KeptOutline(outline);
    if (!kept.shaped) {
        kept.shapesAtOrigin = PieceShapes(kept.pieces, Identity());
        kept.shaped = true;
    }
    return kept.shapesAtOrigin;
}

PhysicsWorld::PhysicsWorld() : world(b2Vec2(0, -9.81f)), listener(std::make_unique<Listener>(*this)) {
    matrix.fill(kAllLayers);
    world.SetContactListener(listener.get());
    world.SetContactFilter(listener.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Box2D frees everything with the world; drop our pointers so nothing dangles.
    for (auto* rb : bodies.all) rb->body = nullptr;
    for (auto* c : colliders.all) {
        c->fixtures.clear();
        c->ownBody = nullptr;
    }
    for (auto* j : joints.all) j->joint = nullptr;
    world.SetContactListener(nullptr);
}

void PhysicsWorld::SetGravity(Vec2 g) { world.SetGravity(ToB2(g)); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (collide) {
        matrix[size_t(a)] |= LayerMask(b);
        matrix[size_t(b)] |= LayerMask(a);
    } else {
        matrix[size_t(a)] &= ~LayerMask(b);
        matrix[size_t(b)] &= ~LayerMask(a);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return (matrix[size_t(a)] & LayerMask(b)) != 0; }

template <class T>
void PhysicsWorld::Register(T& part) {
    part.part.sequence = nextSequence++;
    PartsOf(part).all.push_back(&part);
    Queue(part);
}

template <class T>
void PhysicsWorld::Unregister(T& part) {
    auto& parts = PartsOf(part);
    std::erase(parts.all, &part);
    if (part.part.queued) std::erase(parts.queued, &part);
    // A setter called on the part from here on has nothing to queue it for.
    part.part = {};
}

template <class T>
void PhysicsWorld::Queue(T& part) {
    if (!part.part.sequence || part.part.queued) return;
    part.part.queued = true;
    part.GetWorld().Physics().PartsOf(part).queued.push_back(&part);
}

template <class T, class Check, class Apply>
void PhysicsWorld::SyncParts(Parts<T>& parts, bool everyPart, Check upToDate, Apply apply) {
    const bool whole = everyPart || parts.lookedAt != syncKey;
    if (!whole && parts.queued.empty()) return;
    std::swap(parts.walking, parts.queued);
    for (T* p : parts.walking) p->part.queued = false;
    if (whole) {
        // A key moved by this walk (a body made) leaves parts looked at under the old
        // key: the next sync looks at all of them again.
        parts.lookedAt = syncKey;
        for (T* p : parts.all)
            if (!upToDate(*p)) apply(*p);
    } else {
        std::sort(parts.walking.begin(), parts.walking.end(),
                  [](const T* x, const T* y) { return x->part.sequence < y->part.sequence; });
        for (T* p : parts.walking)
            if (!upToDate(*p)) apply(*p);
    }
    parts.walking.clear();
}

// These checks are kept to fields of the part itself, and to the pose version of a
// body's object only when some body object moved.
inline bool PhysicsWorld::UpToDate(const Rigidbody2D& rb, bool posesStand) const {
    return rb.body && rb.checkedAt == syncKey && rb.checkedTakesPart == (rb.enabled && rb.simulated) &&
           rb.builtType == rb.bodyType && rb.builtConstraints == rb.constraints &&
           rb.builtGravity == rb.gravityScale && (posesStand || rb.syncedVersion == rb.Object().PoseVersion());
}

inline bool PhysicsWorld::UpToDate(const Collider2D& c) const {
    // A shape on a static body of its own follows its object's pose, which needs a look.
    return c.checkedAt == syncKey && c.checkedEnabled == c.enabled && !c.ownBody;
}

inline bool PhysicsWorld::UpToDate(const HingeJoint2D& j) const {
    return j.checkedAt == syncKey && j.checkedEnabled == j.enabled && j.checkedBody == j.connectedBody;
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    SceneObject& o = rb.Object();
    if (!rb.body) {
        const b2Transform pose = PoseOf(o);
        b2BodyDef def;
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body = world.CreateBody(&def);
        o.WatchPose();
        rb.syncedPosition = pose.p;
        rb.syncedAngle = def.angle;
        rb.syncedVersion = o.PoseVersion();
        rb.frozenPosition = pose.p;
        rb.checkedAt = 0;
        ++syncKey;
    }
    b2Body& body = *rb.body;
    if (rb.builtType != rb.bodyType || rb.builtConstraints != rb.constraints || rb.builtGravity != rb.gravityScale) {
        static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
        const bool positionFrozen = PositionFrozen(rb);
        body.SetType(kTypes[int(rb.bodyType)]);
        body.SetFixedRotation((rb.constraints & Constraints::FreezeRotation) != 0);
        body.SetGravityScale(positionFrozen ? 0.0f : rb.gravityScale);
        if (positionFrozen) {
            // From here on WriteBack keeps a frozen body still after every step.
            rb.frozenPosition = body.GetPosition();
            if (body.GetType() == b2_dynamicBody) body.SetLinearVelocity(b2Vec2(0, 0));
        }
        body.SetAwake(true);
        ListDynamic(rb, rb.bodyType == BodyType::Dynamic);
        rb.builtType = rb.bodyType;
        rb.builtConstraints = rb.constraints;
        rb.builtGravity = rb.gravityScale;
    }
    const bool takesPart = rb.enabled && rb.simulated;
    if (rb.checkedAt != syncKey || rb.checkedTakesPart != takesPart) {
        const bool want = takesPart && WantsSimulation(rb);
        if (body.IsEnabled() != want) body.SetEnabled(want);
        rb.checkedAt = syncKey;
        rb.checkedTakesPart = takesPart;
    }

    // An object that has not moved since the last look needs no pose exchange.
    if (o.PoseVersion() != rb.syncedVersion) {
        const b2Transform pose = PoseOf(o);
        const float angle = pose.q.GetAngle();
        if (b2DistanceSquared(pose.p, rb.syncedPosition) > kPoseEpsilon * kPoseEpsilon ||
            std::abs(angle - rb.syncedAngle) > kPoseEpsilon) {
            body.SetTransform(pose.p, angle);
            rb.syncedPosition = pose.p;
            rb.syncedAngle = angle;
            rb.frozenPosition = pose.p;
        }
        rb.syncedVersion = o.PoseVersion();
    }
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    c.checkedAt = syncKey;
    c.checkedEnabled = c.enabled;

    Rigidbody2D* rb = c.AttachedBody();
    const bool want = WantsSimulation(c) && (!rb || rb->body);
    if (!want || c.builtOn != rb) DestroyShapes(c);
    if (!want) return;

    SceneObject& o = c.Object();
    if (!rb && !c.ownBody) {
        b2BodyDef def;
        def.type = b2_staticBody;
        const b2Transform pose = PoseOf(o);
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        c.ownBody = world.CreateBody(&def);
        c.ownBodyVersion = o.PoseVersion();
        o.WatchPose();
        ownBodyShapes.push_back(&c);
    }
    if (!rb && c.ownBodyVersion != o.PoseVersion()) {
        const b2Transform pose = PoseOf(o);
        const b2Transform now = c.ownBody->GetTransform();
        if (b2DistanceSquared(pose.p, now.p) > kPoseEpsilon * kPoseEpsilon ||
            std::abs(pose.q.GetAngle() - now.q.GetAngle()) > kPoseEpsilon)
            c.ownBody->SetTransform(pose.p, pose.q.GetAngle());
        c.ownBodyVersion = o.PoseVersion();
    }
    if (c.builtLayer != o.Layer()) {
        c.builtLayer = o.Layer();
        for (auto* f : c.fixtures) f->Refilter();
    }
    if (!c.fixtures.empty()) return;

    b2Body& body = rb ? *rb->body : *c.ownBody;
    b2Transform local = Identity();
    if (rb && &rb->Object() != &o) {
        // A shape on a child of the body's object: place it in the body's frame.
        const Pose2D bodyPose = rb->Object().WorldPose();
        const Vec3 p = bodyPose.Inverse(o.Position());
        local = b2Transform(b2Vec2(p.x, p.y), b2Rot((o.Rotation() - bodyPose.rotation) * kDegToRad));
    }
    c.BuildShapes(body, local, o.LossyScale().x, c.fixtures);
    c.builtOn = rb;
}

void PhysicsWorld::SyncJoint(HingeJoint2D& j) {
    j.checkedAt = syncKey;
    j.checkedEnabled = j.enabled;
    j.checkedBody = j.connectedBody;

    Rigidbody2D* own = j.Object().GetComponent<Rigidbody2D>();
    Rigidbody2D* other = j.connectedBody.Get();
    const bool want = WantsSimulation(j) && own && own->body && other && other->body;
    b2Body* a = want ? own->body : nullptr;
    b2Body* b = want ? other->body : nullptr;
    if (j.joint && (j.builtA != a || j.builtB != b)) DestroyJoint(j);
    if (!want || j.joint) return;
    b2RevoluteJointDef def;
    def.Initialize(a, b, a->GetPosition());
    def.collideConnected = false;
    j.joint = world.CreateJoint(&def);
    j.builtA = a;
    j.builtB = b;
}

void PhysicsWorld::DestroyShapes(Collider2D& c) {
    DropShapeGrid();
    if (c.builtOn && c.builtOn->body)
        for (auto* f : c.fixtures) c.builtOn->body->DestroyFixture(f);
    else if (c.ownBody && !c.fixtures.empty())
        for (auto* f : c.fixtures) c.ownBody->DestroyFixture(f);
    c.fixtures.clear();
    c.builtOn = nullptr;
    if (c.ownBody && (c.AttachedBody() || c.Object().IsDestroyed())) {
        world.DestroyBody(c.ownBody);
        c.ownBody = nullptr;
        std::erase(ownBodyShapes, &c);
    }
}

void PhysicsWorld::DestroyJoint(HingeJoint2D& j) {
    if (j.joint) world.DestroyJoint(j.joint);
    j.joint = nullptr;
    j.builtA = j.builtB = nullptr;
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
    if (!rb.body) return;
    DropShapeGrid();
    for (auto* j : joints.all)
        if (j->joint && (j->builtA == rb.body || j->builtB == rb.body)) DestroyJoint(*j);
    for (auto* c : colliders.all)
        if (c->builtOn == &rb) DestroyShapes(*c);
    world.DestroyBody(rb.body);
    rb.body = nullptr;
    ListDynamic(rb, false);
    ++syncKey;
}

void PhysicsWorld::ListDynamic(Rigidbody2D& rb, bool dynamic) {
    const auto at = std::lower_bound(dynamicBodies.begin(), dynamicBodies.end(), &rb, [](const auto* x, const auto* y) {
        return x->part.sequence < y->part.sequence;
    });
    const bool listed = at != dynamicBodies.end() && *at == &rb;
    if (dynamic && !listed) dynamicBodies.insert(at, &rb);
    if (!dynamic && listed) dynamicBodies.erase(at);
}

void PhysicsWorld::Sync() {
    DropShapeGrid();
    if (scene && scene->HierarchyVersion() != seenHierarchy) {
        seenHierarchy = scene->HierarchyVersion();
        ++syncKey;
    }
    const bool posesStand = scene && scene->WatchedPoseChanges() == seenPoseChanges;
    SyncParts(
        bodies, !posesStand, [&](const Rigidbody2D& rb) { return UpToDate(rb, posesStand); },
        [&](Rigidbody2D& rb) { SyncBody(rb); });
    if (scene) seenPoseChanges = scene->WatchedPoseChanges();
    if (!posesStand)
        for (auto* c : ownBodyShapes) Queue(*c);
    SyncParts(
        colliders, false, [&](const Collider2D& c) { return UpToDate(c); }, [&](Collider2D& c) { SyncCollider(c); });
    SyncParts(
        joints, false, [&](const HingeJoint2D& j) { return UpToDate(j); }, [&](HingeJoint2D& j) { SyncJoint(j); });
}

void PhysicsWorld::Step(float dt) {
    Sync();
    world.Step(dt, 8, 3);
    WriteBack();
}

void PhysicsWorld::WriteBack() {
    // Only awake dynamic bodies moved. They are written in registration order, as a body
    // under another's object must follow its parent's new pose; writing one wakes none.
    const uint64_t before = scene ? scene->WatchedPoseChanges() : 0;
    uint64_t moved = 0;
    for (auto* rb : dynamicBodies)
        if (rb->body->IsEnabled() && rb->body->IsAwake()) moved += WriteBack(*rb) ? 1 : 0;
    // Each write moved its own object once and left its body in line with it. If the
    // count grew by just that, no other body's object was carried along (as one under a
    // moving body would be), so the next sync may still pass over every pose.
    if (scene && seenPoseChanges == before && scene->WatchedPoseChanges() - before == moved)
        seenPoseChanges = scene->WatchedPoseChanges();
}

bool PhysicsWorld::WriteBack(Rigidbody2D& rb) {
    b2Body& body = *rb.body;
    if (PositionFrozen(rb)) {
        // A frozen body gives back whatever a contact pushed into it.
        if (b2DistanceSquared(body.GetPosition(), rb.frozenPosition) > 0)
            body.SetTransform(rb.frozenPosition, body.GetAngle());
        body.SetLinearVelocity(b2Vec2(0, 0));
        if (rb.constraints & Constraints::FreezeRotation) body.SetAngularVelocity(0);
        return false;
    }
    const b2Vec2 p = body.GetPosition();
    const float angle = body.GetAngle();
    SceneObject& o = rb.Object();
    const Vec3 current = o.Position();
    o.SetPosition(Vec3(p.x, p.y, current.z));
    o.SetRotation(angle / kDegToRad);
    // Read back what the object now reports, so rounding is not taken for a game move.
    const b2Transform pose = PoseOf(o);
    rb.syncedPosition = pose.p;
    rb.syncedAngle = pose.q.GetAngle();
    rb.syncedVersion = o.PoseVersion();
    return true;
}

void PhysicsWorld::RecordContact(b2Contact* contact, bool begin) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == b) return;
    // Neither side has a part that hears of contacts: nothing to deliver. None can gain
    // one that has started before the dispatch that follows this step.
    if (!a->Object().TakesContacts() && !b->Object().TakesContacts()) return;
    events.push_back({HandleOf(*a), HandleOf(*b), begin});
}

void PhysicsWorld::DispatchContacts() {
    ++dispatches;
    // The simulation stands still until the dispatch ends; the shape grid, if one is
    // made for the questions of its handlers, is good until then.
    struct Scope {
        PhysicsWorld& physics;
        explicit Scope(PhysicsWorld& p) : physics(p) {
            physics.dispatching = true;
            physics.questionsInDispatch = 0;
        }
        ~Scope() {
            physics.dispatching = false;
            physics.DropShapeGrid();
        }
    } scope(*this);
    auto pending = std::exchange(events, std::move(spareEvents));
    eventsInDispatch = pending.size();
    events.clear();
    for (auto& e : pending) {
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        if (!a || !b) continue;
        SceneObject& oa = a->Object();
        SceneObject& ob = b->Object();
        World& w = oa.GetWorld();
        w.DeliverContact(oa, ob, e.begin);
        if (e.a.Get() && e.b.Get()) w.DeliverContact(ob, oa, e.begin);
    }
    pending.clear();
    spareEvents = std::move(pending);
}

Collider2D* PhysicsWorld::QueryPoint(Vec2 point, uint32_t layers) {
    Sync();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        uint32_t layers;
        Collider2D* best = nullptr;
        float bestZ = std::numeric_limits<float>::infinity();
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!(layers & LayerMask(c->Object().Layer())) || !f->TestPoint(p)) return true;
            const float z = c->Object().Position().z;
            if (z < bestZ || (z == bestZ && best && c->Object().Serial() < best->Object().Serial())) {
                best = c;
                bestZ = z;
            }
            return true;
        }
    } q;
    q.p = ToB2(point);
    q.layers = layers;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&q, box);
    return q.best;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layers) {
    std::vector<Collider2D*> found;
    found.reserve(8);  // a screw's sample: its own shape, a few planes and neighbours
    FindOverlaps(center, radius, layers, found);
    return found;
}

void PhysicsWorld::OverlapCircleObjects(Vec2 center, float radius, std::vector<Handle<SceneObject>>& out,
                                        uint32_t layers) {
    FindOverlaps(center, radius, layers, overlapsFound);
    out.clear();
    out.reserve(overlapsFound.size());
    for (auto* c : overlapsFound) out.push_back(c->Object().Ref());
    overlapsFound.clear();
}

void PhysicsWorld::FindOverlaps(Vec2 center, float radius, uint32_t layers, std::vector<Collider2D*>& found) {
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = ToB2(center);
    auto consider = [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!(layers & LayerMask(c->Object().Layer()))) return;
        if (std::find(found.begin(), found.end(), c) != found.end()) return;
        if (CircleOverlaps(circle, *f)) found.push_back(c);
    };
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(radius, radius);
    box.upperBound = circle.m_p + b2Vec2(radius, radius);
    if (UseShapeGrid()) {
        // The grid holds exact boxes where the tree holds fattened ones: a margin keeps
        // every shape the overlap test could pass among those looked at.
        box.lowerBound -= b2Vec2(kOverlapMargin, kOverlapMargin);
        box.upperBound += b2Vec2(kOverlapMargin, kOverlapMargin);
        shapeGrid.Query(box, consider);
    } else {
        FixtureQuery<decltype(consider)> query(consider);
        world.QueryAABB(&query, box);
    }
    // Both find the same shapes in different orders; report them in scene creation
    // order, the parts of one object in their registration order.
    std::sort(found.begin(), found.end(), [](const Collider2D* x, const Collider2D* y) {
        const uint64_t sx = x->Object().Serial(), sy = y->Object().Serial();
        return sx != sy ? sx < sy : x->part.sequence < y->part.sequence;
    });
}

bool PhysicsWorld::UseShapeGrid() {
    if (!dispatching) return false;
    if (shapeGridMade) return true;
    if (++questionsInDispatch < kQuestionsBeforeGrid) return false;
    if (eventsInDispatch < size_t(world.GetProxyCount())) return false;
    shapeGrid.Build(world);
    shapeGridMade = true;
    return true;
}

void PhysicsWorld::DropShapeGrid() {
    if (!shapeGridMade) return;
    shapeGrid.Clear();
    shapeGridMade = false;
}

}  // namespace engine
