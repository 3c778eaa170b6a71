#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A Java object held by the game: a plug-in object, the current activity or its
// application context. The bridge that made it knows what it really is.
class JavaObject {
public:
    explicit JavaObject(std::string javaClassName) : className(std::move(javaClassName)) {}
    virtual ~JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    // Dotted class name ("com.example.Plugin"); for the activity and the context,
    // the declared type the bridge passes them as.
    const std::string& ClassName() const { return className; }

private:
    std::string className;
};

// One argument of a Java method call. Its kind fixes the parameter type of the
// method's signature: java.lang.String, android.content.Context or android.app.Activity.
struct JavaArg {
    enum class Kind { String, Context, Activity };
    Kind kind = Kind::String;
    std::string text;
    std::shared_ptr<JavaObject> object;

    static JavaArg Text(std::string value) { return {Kind::String, std::move(value), nullptr}; }
    static JavaArg Context(std::shared_ptr<JavaObject> value) { return {Kind::Context, {}, std::move(value)}; }
    static JavaArg Activity(std::shared_ptr<JavaObject> value) { return {Kind::Activity, {}, std::move(value)}; }
};

// The way into the platform's Java plug-ins. Calls are made on the main thread;
// the plug-ins answer later, from any thread, with named messages to named scene
// objects (PluginMessages), never through a call's result. A call that cannot be
// made (unknown class or method, a Java exception) is logged and has no effect.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // A new object of the class, made with its no-argument constructor; none when
    // the class or its constructor is missing.
    virtual std::shared_ptr<JavaObject> NewObject(const std::string& className) = 0;
    // The activity the game runs in (the static field "currentActivity" of the
    // engine's player class).
    virtual std::shared_ptr<JavaObject> CurrentActivity() = 0;
    // activity.getApplicationContext()
    virtual std::shared_ptr<JavaObject> ApplicationContext(const std::shared_ptr<JavaObject>& activity) = 0;
    // Calls the void method of that name whose parameters match the arguments' kinds.
    virtual void Call(const std::shared_ptr<JavaObject>& object, const std::string& method,
                      const std::vector<JavaArg>& args = {}) = 0;

    // The bridge the game uses. Until one is installed, every call is logged and does nothing.
    static JavaBridge& Get();
    // Installs a bridge; none puts back the one that does nothing.
    static void Install(std::shared_ptr<JavaBridge> bridge);
};

}  // namespace engine
