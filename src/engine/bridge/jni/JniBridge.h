#pragma once
#include <jni.h>

#include <string>

#include "engine/bridge/JavaBridge.h"

namespace engine {

struct JniBridgeOptions {
    // The engine's player class on the Java side: it holds the static field
    // `android.app.Activity currentActivity` and declares
    // `static native void SendMessage(String object, String method, String argument)`,
    // which the plug-ins call, from any thread, to message a scene object.
    std::string playerClass = "com.screwpuzzle.engine.GamePlayer";
};

// The Java bridge over JNI, as the phone build uses it. Objects are found by
// class name (FindClass) and made with their no-argument constructor; methods
// are found by name and by the signature the arguments' kinds give, returning
// void. A Java exception is logged with its text and cleared. Calls are made
// on the main thread; SendMessage posts to PluginMessages.
class JniBridge final : public JavaBridge {
public:
    // Registers SendMessage on the player class; throws std::runtime_error when
    // the class or its method is missing.
    explicit JniBridge(JavaVM* vm, JniBridgeOptions options = {});

    std::shared_ptr<JavaObject> NewObject(const std::string& className) override;
    std::shared_ptr<JavaObject> CurrentActivity() override;
    std::shared_ptr<JavaObject> ApplicationContext(const std::shared_ptr<JavaObject>& activity) override;
    void Call(const std::shared_ptr<JavaObject>& object, const std::string& method,
              const std::vector<JavaArg>& args = {}) override;

    // The process's one JVM (a JVM cannot be made twice in a process): the one
    // already running, or a new one with this class path, started with -Xrs so
    // that it leaves the process's signals alone. For desktop tests and tools;
    // on the phone the platform starts it.
    static JavaVM* StartJvm(const std::string& classPath);

private:
    JNIEnv* Env() const;
    std::shared_ptr<JavaObject> Wrap(JNIEnv* env, jobject local, std::string className) const;

    JavaVM* vm;
    JniBridgeOptions options;
};

}  // namespace engine
