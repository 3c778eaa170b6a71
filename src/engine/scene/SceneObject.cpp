/*
 * Keeps an object's place in the tree, its poses, its components and its end. World pose and
 * activity are derived on demand and kept: a pose until MarkPoseChanged spreads staleness down the
 * subtree, activity until the world's hierarchyVersion moves. A change of parent or activity must
 * therefore bump that version, and a change of local transform must mark the pose. AttachComponent
 * hands new components on to the world, and Destroy only flags the subtree, which the world's
 * Flush later removes.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace engine {

Vec3 Pose2D::Apply(Vec3 local) const {
    const float r = rotation * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const float x = local.x * scale.x, y = local.y * scale.y;
    return {position.x + c * x - s * y, position.y + s * x + c * y, position.z + local.z};
}

// Undoes Apply in reverse order: move, turn back, unscale. With position (10, 0), rotation 90 and
// scale 2, Apply takes local (1, 0) to (10, 2), and this brings it back. An axis of zero scale
// yields 0 instead of dividing by it.
Vec3 Pose2D::Inverse(Vec3 world) const {
    const float r = rotation * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const float dx = world.x - position.x, dy = world.y - position.y;
    const float x = c * dx + s * dy, y = -s * dx + c * dy;
    return {scale.x != 0 ? x / scale.x : 0, scale.y != 0 ? y / scale.y : 0, world.z - position.z};
}

SceneObject::SceneObject(World& w, std::string&& n, uint64_t s)
    : world(w),
      name(std::move(n)),
      serial(s),
      children(PoolAllocator<SceneObject*>(*w.pool)),
      components(PoolAllocator<std::shared_ptr<Component>>(*w.pool)),
      hierarchyVersion(&w.hierarchyVersion) {}
SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31)
        throw std::invalid_argument("collision layer " + std::to_string(value) + " out of 0..31 on \"" + Path() + "\"");
    layer = value;
    ++world.hierarchyVersion;
}

bool SceneObject::RecheckActive() const {
    // Asking the parent through ActiveInHierarchy refreshes the ancestors' kept answers on the
    // way, so siblings asked next stop at the parent.
    activeInHierarchy = activeSelf && (!parent || parent->ActiveInHierarchy());
    activeCheckedAt = world.hierarchyVersion;
    return activeInHierarchy;
}

void SceneObject::SetActive(bool value) {
    if (value == activeSelf) return;
    activeSelf = value;
    ++world.hierarchyVersion;
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= int(children.size())) return nullptr;
    return children[size_t(index)];
}

int SceneObject::SiblingIndex() const {
    if (!parent) return 0;
    auto& s = parent->children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& s = parent->children;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts places after this object is taken out: in A, B, C, moving A to 1 gives B,
    // A, C. The list's size is allowed and means last.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent) return;
    // Starts at the new parent itself, so parenting an object to itself is refused too. A cycle
    // would leave Root, Path and WorldPose without an end; checking first means a throw changes
    // nothing.
    for (SceneObject* p = newParent; p; p = p->parent)
        if (p == this)
            throw std::invalid_argument("cannot parent \"" + Path() + "\" under its own descendant \"" +
                                        newParent->Path() + "\"");
    // Read while the old parent is still attached, as the pose depends on it.
    const Pose2D before = keepWorld ? WorldPose() : Pose2D{};
    if (parent) std::erase(parent->children, this);
    Attach(newParent);
    MarkPoseChanged();
    if (keepWorld) {
        const Pose2D p = parent ? parent->WorldPose() : Pose2D{};
        // These fields are written without marking again: the mark above left this subtree stale,
        // and reading the parent's pose does not refresh it. A world rotation of 90 under a parent
        // at 30 becomes a local 60.
        localPosition = p.Inverse(before.position);
        localEuler.z = before.rotation - p.rotation;
        localScale.x = p.scale.x != 0 ? before.scale.x / p.scale.x : 0;
        localScale.y = p.scale.y != 0 ? before.scale.y / p.scale.y : 0;
    }
}

void SceneObject::Attach(SceneObject* newParent) {
    parent = newParent;
    if (parent) {
        // Most objects that have children have a few: room for them in one allocation.
        if (parent->children.capacity() == 0) parent->children.reserve(4);
        parent->children.push_back(this);
    }
    ++world.hierarchyVersion;
    // Flush goes by each object's own flag, so a late arrival under a dying parent has to be
    // flagged here.
    if (parent && parent->destroyed) Destroy();
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

// Takes one name per round: "Base/Point" looks for Base here, then Point under it. An empty path
// gives this object. Among siblings of the same name the first is taken, with no return to the
// others if the rest of the path fails there.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* c : o->children)
            if (c->name == part) {
                next = c;
                break;
            }
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

SceneObject& SceneObject::Require(std::string_view path) const {
    if (auto* o = Find(path)) return *o;
    throw std::runtime_error("child \"" + std::string(path) + "\" not found under \"" + Path() + "\"");
}

SceneObject* SceneObject::FindPart(std::string_view path) const {
    SceneObject* found = Find(path);
    if (!found) Log::Write("part \"" + std::string(path) + "\" not found under \"" + Path() + "\"");
    return found;
}

std::string SceneObject::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent; p; p = p->parent)
        if (p == &other) return true;
    return false;
}

Pose2D SceneObject::WorldPose() const {
    if (!poseStale) return worldPose;
    if (parent) {
        // The parent's pose is refreshed first, so a fresh object never sits under a stale one,
        // which is what lets MarkPoseChanged stop early.
        const Pose2D p = parent->WorldPose();
        worldPose.position = p.Apply(localPosition);
        worldPose.rotation = p.rotation + localEuler.z;
        worldPose.scale = {p.scale.x * localScale.x, p.scale.y * localScale.y};
    } else {
        worldPose.position = localPosition;
        worldPose.rotation = localEuler.z;
        worldPose.scale = {localScale.x, localScale.y};
    }
    poseStale = false;
    return worldPose;
}

void SceneObject::MarkPoseChanged() {
    if (poseStale) return;
    poseStale = true;
    // Counts once per spell of staleness: two moves with no read of the pose between them raise it
    // by one.
    ++poseVersion;
    if (poseWatched) ++world.watchedPoseChanges;
    for (auto* c : children) c->MarkPoseChanged();
}

void SceneObject::SetPosition(Vec3 worldPosition) {
    SetLocalPosition(parent ? parent->WorldPose().Inverse(worldPosition) : worldPosition);
}

void SceneObject::SetRotation(float worldDegrees) {
    localEuler.z = parent ? worldDegrees - parent->WorldPose().rotation : worldDegrees;
    MarkPoseChanged();
}

ScenePool& SceneObject::Pool() const { return *world.pool; }

void SceneObject::AttachComponent(std::shared_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    // Room for the few components an object has, in one allocation.
    if (components.capacity() == 0) components.reserve(4);
    components.push_back(std::move(component));
    if (c.takesContacts) ++contactTakers;
    // Lookups and the contact count must be right before Adopt, which outside a build runs
    // OnCreate at once, and that may already ask for components.
    DropMissingLookups();
    world.Adopt(c, *this);
}

void SceneObject::DetachComponent(const Component& component) {
    // Read before the erase, which may drop the last reference to the component.
    if (component.takesContacts) --contactTakers;
    std::erase_if(components, [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
    // Kept answers are raw pointers and could name the removed component, so all are dropped.
    lookupCount = 0;
    lookupNext = 0;
}

void SceneObject::KeepLookup(const void* type, void* found) const {
    if (lookupCount < kLookupSlots) {
        lookups[lookupCount++] = {type, found};
        return;
    }
    lookups[lookupNext] = {type, found};
    // With all six slots used, the seventh type overwrites slot 0, the eighth slot 1, and after
    // slot 5 it starts over.
    lookupNext = uint8_t((lookupNext + 1) % kLookupSlots);
}

void SceneObject::DropMissingLookups() {
    // A type already found is still found first: the new component comes after it.
    // Answers of none may now be wrong.
    size_t kept = 0;
    // Packs the found answers to the front in place: found, none, found becomes two entries.
    for (size_t i = 0; i < lookupCount; ++i)
        if (lookups[i].found) lookups[kept++] = lookups[i];
    lookupCount = uint8_t(kept);
    lookupNext = 0;
}

bool SceneObject::SendMessage(std::string_view message, const std::string& argument) {
    bool handled = false;
    // A handler may add components: walk a snapshot of strong references.
    auto snapshot = components;
    // The call stands before the ||, so one component handling the message does not keep it from
    // the rest. Components added by a handler are not in the snapshot and miss this message.
    for (auto& c : snapshot) handled = c->OnMessage(message, argument) || handled;
    return handled;
}

void SceneObject::Destroy() {
    if (destroyed) return;
    MarkDestroyed();
    world.pendingDestroy = true;
    // The world keeps whether a component takes frame steps by this version; the bump makes it
    // look again and leave out the destroyed object.
    ++world.hierarchyVersion;
}

void SceneObject::MarkDestroyed() {
    destroyed = true;
    for (auto* c : children) c->MarkDestroyed();
}

}  // namespace engine
