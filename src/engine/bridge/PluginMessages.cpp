/*
 * Carries messages from any thread to scene objects on the thread that steps the world. Post
 * appends to one locked, process-wide queue; Deliver takes out what is due, then finds and calls
 * each target with the lock released. The count is rewritten under that lock after each change, so
 * a frame with nothing waiting can leave without locking.
 */
#include "engine/bridge/PluginMessages.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Message {
    std::string objectName, method, argument;
    double delaySeconds = 0;
    std::optional<double> due;  // unscaled game time, fixed by the first frame that sees it
};

struct Queue {
    std::mutex mutex;
    std::vector<Message> messages;
    // How many wait, read by every frame without the lock: most frames have none.
    std::atomic<size_t> count{0};
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// Depth first, parent before children, so the first match in scene order wins. A destroyed object
// hides its whole subtree.
SceneObject* FindByName(SceneObject& o, const std::string& name) {
    if (o.IsDestroyed()) return nullptr;
    if (o.Name() == name) return &o;
    for (SceneObject* child : o.Children())
        if (SceneObject* found = FindByName(*child, name)) return found;
    return nullptr;
}

// The walk by plain name is the fallback for when Find gives nothing or only a destroyed object,
// behind which a live one of the same name may stand.
SceneObject* Target(World& world, const std::string& name) {
    if (SceneObject* o = world.Find(name); o && !o->IsDestroyed()) return o;
    for (SceneObject* top : world.TopLevelObjects())
        if (SceneObject* found = FindByName(*top, name)) return found;
    return nullptr;
}

std::vector<Message> TakeDue(double now) {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    std::vector<Message> due, waiting;
    for (auto& m : q.messages) {
        // The delay starts here because Post has no world to read the time from: a delay of 0.2
        // first seen at 10.0 gives due 10.2, and the message waits until a frame reaches that.
        if (!m.due) m.due = now + m.delaySeconds;
        (*m.due <= now ? due : waiting).push_back(std::move(m));
    }
    q.messages = std::move(waiting);
    q.count = q.messages.size();
    return due;
}
}  // namespace

void PluginMessages::Post(std::string objectName, std::string method, std::string argument, double delaySeconds) {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.messages.push_back({std::move(objectName), std::move(method), std::move(argument), delaySeconds, {}});
    q.count = q.messages.size();
}

void PluginMessages::Deliver(World& world) {
    if (TheQueue().count == 0) return;
    // The lock is free again by now, so a handler may call Post without deadlock; what it posts
    // waits for the next Deliver.
    for (auto& m : TakeDue(world.GetTime().unscaledTime)) {
        SceneObject* target = Target(world, m.objectName);
        if (!target) {
            Log::Write("plug-in message " + m.method + " dropped: no object \"" + m.objectName + "\"");
            continue;
        }
        // An exception from one handler must not lose the messages after it, which by now exist
        // only in this loop's list.
        try {
            if (!target->SendMessage(m.method, m.argument))
                Log::Write("plug-in message " + m.method + " dropped: \"" + m.objectName + "\" has no such operation");
        } catch (const std::exception& e) {
            Log::Write("plug-in message " + m.method + " to " + target->Path() + " failed: " + e.what());
        }
    }
}

size_t PluginMessages::Pending() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.messages.size();
}

void PluginMessages::ClearForTests() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.messages.clear();
    q.count = 0;
}

}  // namespace engine
