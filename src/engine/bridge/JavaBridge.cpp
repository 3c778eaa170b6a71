/*
 * Holds the one process-wide bridge that game code reaches through Get, with a do-nothing bridge
 * in place until a platform installs its own. The holder is never null, so Get needs no check,
 * though the objects a bridge returns may be null.
 */
#include "engine/bridge/JavaBridge.h"

#include "engine/io/Log.h"

namespace engine {
namespace {

// Where no platform bridge exists: the plug-ins are absent, so nothing ever answers.
class AbsentBridge final : public JavaBridge {
public:
    std::shared_ptr<JavaObject> NewObject(const std::string& className) override {
        Log::Write("Java bridge: no bridge installed; cannot create " + className);
        return nullptr;
    }
    std::shared_ptr<JavaObject> CurrentActivity() override { return nullptr; }
    std::shared_ptr<JavaObject> ApplicationContext(const std::shared_ptr<JavaObject>&) override { return nullptr; }
    void Call(const std::shared_ptr<JavaObject>&, const std::string& method, const std::vector<JavaArg>&) override {
        Log::Write("Java bridge: no bridge installed; cannot call " + method);
    }
};

// Returned by reference so that Install can replace the pointer itself, not a copy of it.
std::shared_ptr<JavaBridge>& Installed() {
    static std::shared_ptr<JavaBridge> bridge = std::make_shared<AbsentBridge>();
    return bridge;
}
}  // namespace

JavaBridge& JavaBridge::Get() { return *Installed(); }

// Null is replaced by a fresh AbsentBridge, which keeps the dereference in Get valid.
void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<AbsentBridge>();
}

}  // namespace engine
