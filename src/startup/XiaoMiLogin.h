#pragma once
#include <memory>
#include <string>

#include "engine/bridge/JavaBridge.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace startup {

// The bridge to the app store's log-in plug-in: passes on the player's agreement
// to the privacy terms, asks for the log-in and the store's exit procedure, and
// takes the plug-in's messages. A successful log-in lets the start-up go on.
class XiaoMiLogin : public engine::Component {
public:
    static constexpr const char* kClassName = "com.pelmark.xiaomilibrary.MainActivity";

    std::shared_ptr<engine::JavaObject> javaObject;
    engine::ObjRef firstUIOBJ;  // the start-up screen, in the start-up scene
    std::shared_ptr<engine::JavaObject> currentActivity;
    std::shared_ptr<engine::JavaObject> applicationContext;

    void UserAgree();
    void UserLogin();
    void UserExit();

    // Messages from the plug-in.
    void XiaomiLoginSeccess(const std::string& s);
    void FailedLog(const std::string& errorCode);
    void AndroidLog(const std::string& msg);

protected:
    void OnCreate() override;
    bool OnMessage(std::string_view message, const std::string& argument) override;

private:
    void ReadActivity();
    engine::Task LoginSeccessIE();
};

}  // namespace startup
