/*
 * Calls Java plug-ins through JNI and lets Java send messages back. The constructor registers a
 * native SendMessage on the player class, which feeds the PluginMessages queue. The other
 * operations look up classes and methods by name at each call and turn Java exceptions into log
 * lines. They get the current thread's JNIEnv, work with local references inside a LocalFrame, and
 * wrap what must outlive it in a JniObject.
 */
#include "engine/bridge/jni/JniBridge.h"

#include <algorithm>
#include <stdexcept>

#include "engine/bridge/PluginMessages.h"
#include "engine/io/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

constexpr jint kVersion = JNI_VERSION_1_8;

// A global reference, released with the handle.
class JniObject final : public JavaObject {
public:
    // The local reference dies with its frame, hence the global one. The VM is stored, not the
    // env, because a JNIEnv is valid only on its own thread.
    JniObject(JavaVM* javaVm, JNIEnv* env, jobject local, std::string javaClassName)
        : JavaObject(std::move(javaClassName)), vm(javaVm), ref(env->NewGlobalRef(local)) {}
    ~JniObject() override {
        JNIEnv* env = nullptr;
        // The last handle may be dropped on another thread than the one that made it, so the env
        // is looked up afresh.
        if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) == JNI_OK) env->DeleteGlobalRef(ref);
    }
    jobject Ref() const { return ref; }

private:
    JavaVM* vm;
    jobject ref;
};

// The cast gives null both for an empty handle and for an object made by another bridge, so
// callers need only one check.
jobject RefOf(const std::shared_ptr<JavaObject>& object) {
    auto* jni = dynamic_cast<const JniObject*>(object.get());
    return jni ? jni->Ref() : nullptr;
}

// FindClass wants slashes: com.example.Plugin becomes com/example/Plugin.
std::string Slashed(std::string className) {
    std::replace(className.begin(), className.end(), '.', '/');
    return className;
}

// Java strings are UTF-16; JNI's own "UTF" functions use a modified UTF-8 that
// differs for zero and for characters beyond the first plane, so convert here.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    for (char32_t c : utf8::Decode(text)) {
        // Such a character takes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
        // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

std::string ToUtf8(JNIEnv* env, jstring text) {
    // A null Java string becomes empty text; GetStringLength must not be given null.
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(size_t(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        // A high surrogate followed by a low one is joined, and ++i consumes the second: 0xD83D,
        // 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner has no
        // valid UTF-8 form and becomes U+FFFD, the replacement character.
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        utf8::Append(out, c);
    }
    return out;
}

// The length is passed explicitly, so a zero inside the text does not end it. The result is a
// local reference and lives only as long as the caller's frame.
jstring NewJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

// Logs and clears a pending Java exception; true when there was one.
bool TakeException(JNIEnv* env, const std::string& what) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return false;
    // Must precede the JNI calls below, as few of them are allowed while an exception is pending.
    // The reference in thrown stays usable after the clear.
    env->ExceptionClear();
    std::string text = "?";
    if (jclass objectClass = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // The toString call may itself throw; the text then stays "?" and the second exception is
        // cleared too, so the caller goes on with none pending.
        if (!env->ExceptionCheck()) text = ToUtf8(env, description);
        env->ExceptionClear();
    }
    Log::Write("Java bridge: " + what + ": " + text);
    return true;
}

// JNI matches signatures exactly, so this gives the declared parameter type, not the class of the
// object passed. A new Kind needs its own case here.
const char* Descriptor(JavaArg::Kind kind) {
    switch (kind) {
        case JavaArg::Kind::String: return "Ljava/lang/String;";
        case JavaArg::Kind::Context: return "Landroid/content/Context;";
        case JavaArg::Kind::Activity: return "Landroid/app/Activity;";
    }
    return "";
}

// Runs on whichever Java thread calls it, so it only converts and posts; no scene object is
// touched here.
void JNICALL SendMessageFromJava(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    PluginMessages::Post(ToUtf8(env, object), ToUtf8(env, method), ToUtf8(env, argument));
}

// Local references made during one call are released together.
class LocalFrame {
public:
    // On a native thread that stays attached, local references would otherwise pile up, as no
    // return to Java frees them. 16 is the capacity asked for in advance.
    explicit LocalFrame(JNIEnv* e) : env(e) { env->PushLocalFrame(16); }
    // Null means no reference is carried out of the frame: whatever a method returns has to be
    // wrapped before this runs.
    ~LocalFrame() { env->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env;
};
}  // namespace

JniBridge::JniBridge(JavaVM* javaVm, JniBridgeOptions o) : vm(javaVm), options(std::move(o)) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jclass player = env->FindClass(Slashed(options.playerClass).c_str());
    if (!player) {
        // The failed lookup leaves a Java exception pending, which must be cleared before the C++
        // one leaves the constructor.
        TakeException(env, "no player class " + options.playerClass);
        throw std::runtime_error("Java bridge: no player class " + options.playerClass);
    }
    // Name and signature, three strings and no result, must match the native method declared in
    // the player class, or registration fails.
    const JNINativeMethod native{const_cast<char*>("SendMessage"),
                                 const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                 reinterpret_cast<void*>(&SendMessageFromJava)};
    if (env->RegisterNatives(player, &native, 1) != JNI_OK) {
        TakeException(env, "no native SendMessage in " + options.playerClass);
        throw std::runtime_error("Java bridge: " + options.playerClass + " declares no native SendMessage");
    }
}

// A thread the VM does not know yet is attached on first use; on later calls GetEnv finds its env
// directly.
JNIEnv* JniBridge::Env() const {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) == JNI_EDETACHED)
        vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

std::shared_ptr<JavaObject> JniBridge::Wrap(JNIEnv* env, jobject local, std::string className) const {
    // A null Java reference becomes a null handle, so callers test the pointer and never hold a
    // handle around nothing.
    if (!local) return nullptr;
    return std::make_shared<JniObject>(vm, env, local, std::move(className));
}

std::shared_ptr<JavaObject> JniBridge::NewObject(const std::string& className) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jclass type = env->FindClass(Slashed(className).c_str());
    if (!type) {
        TakeException(env, "no class " + className);
        return nullptr;
    }
    // JNI names constructors "<init>" and gives them a void signature.
    jmethodID constructor = env->GetMethodID(type, "<init>", "()V");
    if (!constructor) {
        TakeException(env, className + " has no constructor without arguments");
        return nullptr;
    }
    jobject made = env->NewObject(type, constructor);
    // Checked before wrapping, because the returned reference means nothing when the constructor
    // threw.
    if (TakeException(env, "new " + className)) return nullptr;
    return Wrap(env, made, className);
}

std::shared_ptr<JavaObject> JniBridge::CurrentActivity() {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    jclass player = env->FindClass(Slashed(options.playerClass).c_str());
    // A missing class skips the field lookup, so both failures end in a null field and share the
    // path below. The field is read anew at each call, so a changed activity is picked up.
    jfieldID field = player ? env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;") : nullptr;
    if (!field) {
        TakeException(env, options.playerClass + ".currentActivity");
        return nullptr;
    }
    return Wrap(env, env->GetStaticObjectField(player, field), "android.app.Activity");
}

std::shared_ptr<JavaObject> JniBridge::ApplicationContext(const std::shared_ptr<JavaObject>& activity) {
    jobject target = RefOf(activity);
    if (!target) return nullptr;
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // The lookup starts at the object's runtime class and also finds inherited methods.
    jclass type = env->GetObjectClass(target);
    jmethodID get = env->GetMethodID(type, "getApplicationContext", "()Landroid/content/Context;");
    if (!get) {
        TakeException(env, "getApplicationContext");
        return nullptr;
    }
    jobject context = env->CallObjectMethod(target, get);
    if (TakeException(env, "getApplicationContext")) return nullptr;
    return Wrap(env, context, "android.content.Context");
}

void JniBridge::Call(const std::shared_ptr<JavaObject>& object, const std::string& method,
                     const std::vector<JavaArg>& args) {
    jobject target = RefOf(object);
    if (!target) {
        Log::Write("Java bridge: " + method + " called on no object");
        return;
    }
    JNIEnv* env = Env();
    LocalFrame frame(env);
    // The kinds alone pick the overload: a Context followed by a String gives
    // "(Landroid/content/Context;Ljava/lang/String;)V". The closing V restricts the call to void
    // methods.
    std::string signature = "(";
    std::vector<jvalue> values;
    for (const JavaArg& arg : args) {
        signature += Descriptor(arg.kind);
        jvalue v{};
        // A new string lives until the frame closes, and an object's global reference as long as
        // its handle in args, so both outlast the call.
        v.l = arg.kind == JavaArg::Kind::String ? NewJavaString(env, arg.text) : RefOf(arg.object);
        values.push_back(v);
    }
    signature += ")V";
    const std::string what = object->ClassName() + "." + method + signature;
    jmethodID id = env->GetMethodID(env->GetObjectClass(target), method.c_str(), signature.c_str());
    if (!id) {
        TakeException(env, "no method " + what);
        return;
    }
    env->CallVoidMethodA(target, id, values.data());
    // An exception left pending here would upset the next JNI call on this thread.
    TakeException(env, what);
}

JavaVM* JniBridge::StartJvm(const std::string& classPath) {
    JavaVM* running = nullptr;
    jsize count = 0;
    // A VM already running in this process is reused, in which case classPath has no effect.
    if (JNI_GetCreatedJavaVMs(&running, 1, &count) == JNI_OK && count > 0) return running;
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // The options point into classPathOption, which must therefore live until the VM is created.
    // With -Xrs the VM leaves signals such as Ctrl+C to the process.
    JavaVMOption jvmOptions[] = {{classPathOption.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs init{};
    init.version = kVersion;
    init.nOptions = 2;
    init.options = jvmOptions;
    // An option the VM does not know makes the start fail instead of being skipped.
    init.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&running, reinterpret_cast<void**>(&env), &init) != JNI_OK)
        throw std::runtime_error("cannot start a Java VM");
    return running;
}

}  // namespace engine
