/*
 * Runs the store log-in through a Java plug-in object made in OnCreate. UserAgree reports the
 * agreement and goes straight on to UserLogin; the plug-in answers later with a named message to
 * OnMessage. Success starts a short coroutine that stores firstPlay and calls StartInit on the
 * start-up screen, while a failure goes to ReportPluginFailure.
 */
#include "startup/XiaoMiLogin.h"

#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "startup/ErrorCode.h"
#include "startup/FirstUI.h"
#include "state/GlobalManager.h"

namespace startup {
using engine::JavaArg;
using engine::JavaBridge;

void XiaoMiLogin::OnCreate() {
    javaObject = JavaBridge::Get().NewObject(kClassName);
    ReadActivity();
}

void XiaoMiLogin::ReadActivity() {
    currentActivity = JavaBridge::Get().CurrentActivity();
    applicationContext = JavaBridge::Get().ApplicationContext(currentActivity);
}

void XiaoMiLogin::UserAgree() {
    // Reads the activity and context again, so that both this call and the UserLogin after it use
    // the present ones instead of those from OnCreate.
    ReadActivity();
    JavaBridge::Get().Call(javaObject, "UserAgreed", {JavaArg::Context(applicationContext)});
    UserLogin();
}

void XiaoMiLogin::UserLogin() { JavaBridge::Get().Call(javaObject, "UserLogin", {JavaArg::Activity(currentActivity)}); }

void XiaoMiLogin::UserExit() { JavaBridge::Get().Call(javaObject, "UserExit", {JavaArg::Activity(currentActivity)}); }

void XiaoMiLogin::XiaomiLoginSeccess(const std::string&) { StartCoroutine(LoginSeccessIE()); }

engine::Task XiaoMiLogin::LoginSeccessIE() {
    // Nothing is stored or started until the wait is over, and firstUIOBJ is resolved only
    // afterwards, so a screen that has gone by then is skipped while firstPlay is still set.
    co_await engine::Wait(0.1);
    engine::Preferences::SetInt("firstPlay", 1);
    if (auto* target = firstUIOBJ.Get())
        if (auto* firstUI = target->GetComponent<FirstUI>()) firstUI->StartInit();
}

void XiaoMiLogin::FailedLog(const std::string& errorCode) { ReportPluginFailure(errorCode); }

void XiaoMiLogin::AndroidLog(const std::string& msg) { engine::Log::Write(msg); }

// Returns false for a name not listed here, leaving the message unhandled.
bool XiaoMiLogin::OnMessage(std::string_view message, const std::string& argument) {
    if (message == "XiaomiLoginSeccess") XiaomiLoginSeccess(argument);
    else if (message == "FailedLog") FailedLog(argument);
    else if (message == "AndroidLog") AndroidLog(argument);
    else return false;
    return true;
}

}  // namespace startup
