#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ShapeGrid.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"

namespace engine {

class SceneObject;
class World;
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;

enum class BodyType { Dynamic, Kinematic, Static };

namespace Constraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1;
constexpr int FreezePositionY = 2;
constexpr int FreezeRotation = 4;
constexpr int FreezeAll = 7;
}  // namespace Constraints

constexpr uint32_t LayerMask(int layer) { return 1u << layer; }
constexpr uint32_t kAllLayers = 0xffffffffu;

// Where a body, shape or joint stands in its physics world's lists: the sync passes
// over parts that have not changed, so every setter of what the simulation takes from
// a part queues the part for the next sync.
struct SyncedPart {
    uint64_t sequence = 0;  // registration order, the order of sync and write-back; 0 when not registered
    bool queued = false;    // on the world's list of parts to look at in the next sync
};

// A body of the 2D simulation on its scene object. The object's world pose is the
// truth between steps: a pose changed by game code teleports the body; after a
// step, dynamic bodies write their pose back to their objects.
class Rigidbody2D final : public Component {
public:
    BodyType GetBodyType() const { return bodyType; }
    void SetBodyType(BodyType value);
    bool Simulated() const { return simulated; }
    void SetSimulated(bool value);
    int GetConstraints() const { return constraints; }
    void SetConstraints(int value);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);

    Vec2 Velocity() const;
    float AngularVelocity() const;  // degrees per second
    bool IsAwake() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnabledChanged() override;

private:
    friend class PhysicsWorld;
    // Read by every sync of the body, so kept together.
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true;
    int constraints = Constraints::None;
    float gravityScale = 1;
    SyncedPart part;
    b2Body* body = nullptr;
    BodyType builtType = BodyType::Dynamic;
    int builtConstraints = -1;
    float builtGravity = 1;
    bool checkedTakesPart = false;
    uint64_t checkedAt = 0;      // the world's sync key when activity was last looked up
    uint64_t syncedVersion = 0;  // the object's pose version when last compared
    // The pose last exchanged with the simulation, to tell game moves from physics moves.
    b2Vec2 syncedPosition{0, 0};
    float syncedAngle = 0;
    b2Vec2 frozenPosition{0, 0};
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    // Which layers this shape pushes and is pushed by; contacts still happen outside them.
    uint32_t forceSendLayers = kAllLayers;
    uint32_t forceReceiveLayers = kAllLayers;
    float density = 1;

    bool OverlapsPoint(Vec2 world) const;
    Rigidbody2D* AttachedBody() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnabledChanged() override;
    // Shapes in the attached body's frame.
    virtual void BuildShapes(b2Body& body, const b2Transform& local, float scale, std::vector<b2Fixture*>& out) = 0;

    b2FixtureDef BaseFixtureDef() const;

private:
    friend class PhysicsWorld;
    // Read by every sync of the shape, so kept together after the public fields.
    SyncedPart part;
    bool checkedEnabled = false;
    uint64_t checkedAt = 0;     // the world's sync key at the last full check
    b2Body* ownBody = nullptr;  // a static body when no Rigidbody2D is attached
    uint64_t ownBodyVersion = 0;  // the object's pose version when ownBody was placed
    std::vector<b2Fixture*> fixtures;
    Rigidbody2D* builtOn = nullptr;
    int builtLayer = -1;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void BuildShapes(b2Body& body, const b2Transform& local, float scale, std::vector<b2Fixture*>& out) override;
};

// Any simple polygon; outlines with more than eight vertices or concave ones are split
// into convex pieces.
class PolygonCollider2D final : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    void BuildShapes(b2Body& body, const b2Transform& local, float scale, std::vector<b2Fixture*>& out) override;
};

// Pins this object's body to the connected body (or to the world) at this object's origin.
class HingeJoint2D final : public Component {
public:
    const Handle<Rigidbody2D>& ConnectedBody() const { return connectedBody; }
    void SetConnectedBody(Handle<Rigidbody2D> value);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnabledChanged() override;

private:
    friend class PhysicsWorld;
    // Read by every sync of the joint, so kept together.
    Handle<Rigidbody2D> connectedBody;
    SyncedPart part;
    bool checkedEnabled = false;
    uint64_t checkedAt = 0;  // the world's sync key at the last full check
    Handle<Rigidbody2D> checkedBody;
    b2Joint* joint = nullptr;
    b2Body* builtA = nullptr;
    b2Body* builtB = nullptr;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(Vec2 g);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Brings the simulation in line with the scene (activation, poses, shapes, joints).
    void Sync();
    // One fixed step; contact changes are recorded and delivered by DispatchContacts.
    void Step(float dt);
    void DispatchContacts();
    // Counts the dispatches begun. The simulation stands still while one runs, so
    // what a handler finds overlapping it stays the same until the next.
    uint64_t DispatchNumber() const { return dispatches; }

    // The shape under a point: the one whose object lies nearest the camera (lowest world z),
    // so a screw wins over the plane it pins and a higher layer's plane over a lower one's.
    Collider2D* QueryPoint(Vec2 world, uint32_t layers = kAllLayers);
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, uint32_t layers = kAllLayers);
    // The objects of the shapes OverlapCircle finds, in its order, written over `out`: a
    // screw's contact sample, taken for every screw in a level's first frame, keeps its
    // own list's room and needs no list of shapes of its own.
    void OverlapCircleObjects(Vec2 center, float radius, std::vector<Handle<SceneObject>>& out,
                              uint32_t layers = kAllLayers);

    // The convex pieces of an outline (DecomposeConvex), kept by outline: a level's
    // plates share a few outlines, and their shapes are made again at every build.
    // Throws as DecomposeConvex does for an outline that is not simple.
    const std::vector<std::vector<Vec2>>& ConvexPieces(const std::vector<Vec2>& outline);
    // Box2D's shapes of those pieces for an outline placed at its body's origin, kept
    // with them: most plates are, and making a shape finds its hull and centroid.
    const std::vector<b2PolygonShape>& PieceShapesAtOrigin(const std::vector<Vec2>& outline);

    b2World& Box2D() { return world; }
    size_t BodyCount() const { return size_t(world.GetBodyCount()); }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class World;  // introduces itself as the scene
    class Listener;

    // The bodies, shapes or joints of the scene, and those changed since the last sync.
    template <class T>
    struct Parts {
        std::vector<T*> all;      // registration order
        std::vector<T*> queued;   // changed since the last sync, in any order
        std::vector<T*> walking;  // the queue a sync works through, kept to spare the allocation
        uint64_t lookedAt = 0;    // the sync key when every part was last looked at
    };
    void FindOverlaps(Vec2 center, float radius, uint32_t layers, std::vector<Collider2D*>& found);
    std::vector<Collider2D*> overlapsFound;  // OverlapCircleObjects' shapes, emptied after each
    Parts<Rigidbody2D>& PartsOf(const Rigidbody2D&) { return bodies; }
    Parts<Collider2D>& PartsOf(const Collider2D&) { return colliders; }
    Parts<HingeJoint2D>& PartsOf(const HingeJoint2D&) { return joints; }
    template <class T>
    void Register(T& part);
    template <class T>
    void Unregister(T& part);
    // Puts a registered part on its list for the next sync.
    template <class T>
    static void Queue(T& part);
    // Looks at every part when asked or when the sync key moved since the last look at
    // all of them, otherwise only at the queued ones, in registration order either way.
    template <class T, class Check, class Apply>
    void SyncParts(Parts<T>& parts, bool everyPart, Check upToDate, Apply apply);

    // Whether nothing the simulation takes from this part has changed since the last sync.
    bool UpToDate(const Rigidbody2D& rb, bool posesStand) const;
    bool UpToDate(const Collider2D& c) const;
    bool UpToDate(const HingeJoint2D& j) const;
    void SyncBody(Rigidbody2D& rb);
    void SyncCollider(Collider2D& c);
    void SyncJoint(HingeJoint2D& j);
    void DestroyShapes(Collider2D& c);
    void DestroyJoint(HingeJoint2D& j);
    void DestroyBody(Rigidbody2D& rb);
    void ListDynamic(Rigidbody2D& rb, bool dynamic);
    void WriteBack();
    bool WriteBack(Rigidbody2D& rb);  // whether the object was moved
    void RecordContact(b2Contact* contact, bool begin);
    // Whether to answer an overlap question from the shape grid, made when a dispatch
    // has asked enough of them; dropped when the dispatch ends or any shape changes.
    bool UseShapeGrid();
    void DropShapeGrid();

    struct ContactEvent {
        Handle<Collider2D> a, b;
        bool begin;
    };

    b2World world;
    std::unique_ptr<Listener> listener;
    std::array<uint32_t, 32> matrix;
    Parts<Rigidbody2D> bodies;
    Parts<Collider2D> colliders;
    Parts<HingeJoint2D> joints;
    std::vector<ContactEvent> events;
    // The list a dispatch delivered, emptied and kept for the next one to fill: a new
    // list each step was regrown event by event, hundreds of them in a level's first.
    std::vector<ContactEvent> spareEvents;
    // The bodies built dynamic, in registration order: the only ones a step moves.
    std::vector<Rigidbody2D*> dynamicBodies;
    // Shapes on static bodies of their own: they follow their objects, which are
    // watched, so they need a look only when some watched object moved.
    std::vector<Collider2D*> ownBodyShapes;
    struct OutlinePieces {
        std::vector<Vec2> outline;
        std::vector<std::vector<Vec2>> pieces;
        std::vector<b2PolygonShape> shapesAtOrigin;
        bool shaped = false;  // shapesAtOrigin made
    };
    OutlinePieces& KeptOutline(const std::vector<Vec2>& outline);
    static constexpr size_t kKeptOutlines = 32;
    std::vector<OutlinePieces> keptPieces;
    size_t nextKeptPiece = 0;  // the entry a new outline takes once all are used
    uint64_t nextSequence = 1;
    uint64_t dispatches = 0;
    // Making a grid costs about as much as answering a quarter as many questions as
    // it holds shapes from the tree, and it saves under half of each answer: it is
    // made for a dispatch that has asked a few and brings at least as many contacts
    // as there are shapes, about one question for every two (a level's first, when
    // most screws touch a plate; in play a dispatch asks few).
    static constexpr int kQuestionsBeforeGrid = 4;
    bool dispatching = false;
    int questionsInDispatch = 0;
    size_t eventsInDispatch = 0;
    bool shapeGridMade = false;
    ShapeGrid shapeGrid;

    // Most of the scene stands still from frame to frame. The sync key grows whenever
    // something a shape or joint depends on may have changed (the scene's hierarchy,
    // activity, layers, or the set of bodies): then every part is looked at again.
    const World* scene = nullptr;
    uint64_t seenHierarchy = 0;
    uint64_t syncKey = 1;
    // The scene's count of moves of body objects when every body was last in line with
    // its object: while it stands, no body needs a look at its object's pose.
    uint64_t seenPoseChanges = ~uint64_t(0);
};

}  // namespace engine
