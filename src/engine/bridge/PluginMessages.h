#pragma once
#include <cstddef>
#include <string>

namespace engine {

class World;

// Messages from the platform's plug-ins to scene objects: "call the operation
// `method` with `argument` on the object named `objectName`". A plug-in posts
// from any thread; the world delivers on the main thread, in posting order,
// once per frame before the frame steps (World::Step). The target is the
// object of that name (or slash path) that comes first in the scene; a message
// whose object is missing, or that no component of it handles, is logged and
// dropped.
class PluginMessages {
public:
    // Thread-safe. With a delay, the message waits that many seconds of
    // unscaled game time from the first frame that sees it.
    static void Post(std::string objectName, std::string method, std::string argument, double delaySeconds = 0);
    // Main thread: delivers every message that is due in this world.
    static void Deliver(World& world);
    static size_t Pending();
    static void ClearForTests();
};

}  // namespace engine
