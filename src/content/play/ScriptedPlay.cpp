#include "content/play/ScriptedPlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/BoxData.h"
#include "board/GameCtrl.h"
#include "board/GroupData.h"
#include "board/OutPointData.h"
#include "board/PlaneManager.h"
#include "board/ScrewData.h"
#include "content/play/BoardState.h"
#include "content/play/GameSession.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "playui/GameUI.h"

namespace content {
namespace {

constexpr double kSettleLimitSeconds = 30;
constexpr double kUntilLimitSeconds = 20;
}  // namespace

class ScriptedPlayer::Impl {
public:
    Impl(const PlayOptions& o, std::ostream& output)
        : options(o),
          session(o.session),
          out(output) {
        session.StartPlay();
    }

    void Run(const std::string& line) {
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command.starts_with('#')) return;
        if (command == "tap") Tap(ScrewPosition(ReadInt(in, "screw id")));
        else if (command == "tapat") {
            const float x = ReadFloat(in, "x"), y = ReadFloat(in, "y");
            Tap({x, y, 0});
        } else if (command == "press") Press(ReadWord(in, "interface path"));
        else if (command == "wait") World().RunSeconds(ReadFloat(in, "seconds"));
        else if (command == "frames") World().RunFrames(ReadInt(in, "frame count"));
        else if (command == "settle") Settle();
        else if (command == "until") {
            const std::string what = ReadWord(in, "scene or window");
            Until(what, ReadWord(in, "name"));
        }
        else if (command == "state") Print(BoardStateJson(World()).dump());
        else if (command == "log") PrintLog();
        else if (command == "screenshot") Screenshot(ReadWord(in, "file"));
        else throw ScriptError("unknown command \"" + command + "\"");
        std::string extra;
        if (in >> extra && !extra.starts_with('#')) throw ScriptError("unexpected \"" + extra + "\" after " + command);
    }

    void Finish() {
        if (!options.screenshot.empty()) Screenshot(options.screenshot);
    }

    engine::World& World() { return session.World(); }

private:
    static int ReadInt(std::istringstream& in, const char* what) {
        long long v;
        if (!(in >> v)) throw ScriptError(std::string("expected ") + what);
        return int(v);
    }
    static float ReadFloat(std::istringstream& in, const char* what) {
        double v;
        if (!(in >> v)) throw ScriptError(std::string("expected ") + what);
        return float(v);
    }
    static std::string ReadWord(std::istringstream& in, const char* what) {
        std::string w;
        if (!(in >> w)) throw ScriptError(std::string("expected ") + what);
        return w;
    }

    engine::Vec3 ScrewPosition(int id) {
        auto* ctrl = World().FindComponent<board::GameCtrl>();
        if (!ctrl || id < 0 || size_t(id) >= ctrl->AllScrews().size())
            throw ScriptError("no screw " + std::to_string(id));
        engine::SceneObject* screw = ctrl->AllScrews()[size_t(id)].Get();
        if (!screw) throw ScriptError("screw " + std::to_string(id) + " has left the scene");
        return screw->Position();
    }

    void Tap(engine::Vec3 worldPoint) {
        engine::Camera* camera = World().MainCamera();
        if (!camera) throw ScriptError("the scene has no camera");
        auto& input = World().GetInput();
        input.QueuePress(camera->WorldToScreen(worldPoint));
        // The press is seen in the first frame that latches it.
        for (int i = 0; i < 3; ++i) {
            World().Step();
            if (input.PointerDown()) break;
        }
    }

    void Press(const std::string& path) {
        auto* hud = World().FindComponent<playui::GameUI>();
        engine::SceneObject* target = hud ? hud->Object().Find(path) : nullptr;
        if (!target) target = World().Find(path);
        auto* button = target ? target->GetComponent<engine::UIButton>() : nullptr;
        if (!button) throw ScriptError("no button at \"" + path + "\"");
        // Pressed where it shows, as a tap would, so it becomes the selected element.
        if (button->interactable && button->IsActiveAndEnabled()) {
            const auto* rect = target->GetComponent<engine::RectTransform>();
            const engine::Rect r = rect ? rect->ScreenRect() : engine::Rect{};
            button->Press({r.x + r.width / 2, r.y + r.height / 2});
        } else {
            engine::Log::Write("press: \"" + path + "\" cannot be pressed now");
        }
        World().Step();
    }

    void Settle() {
        const auto limit = uint64_t(kSettleLimitSeconds / engine::Time::kFixedStep);
        for (uint64_t i = 0; i < limit; ++i) {
            auto* ctrl = World().FindComponent<board::GameCtrl>();
            if (!ctrl || !ctrl->BoardBusy()) return;
            World().Step();
        }
    }

    // Frames at the pace of a real screen, so that answers from the network and
    // the plug-ins arrive as they would for a player.
    void Until(const std::string& what, const std::string& name) {
        if (what != "scene" && what != "window") throw ScriptError("until expects \"scene\" or \"window\", not \"" + what + "\"");
        const auto reached = [&] {
            if (what == "scene") return World().ActiveScene() == name;
            const auto open = BoardStateJson(World())["windows"];
            return std::find(open.begin(), open.end(), name) != open.end();
        };
        const auto start = std::chrono::steady_clock::now();
        const auto frame = std::chrono::duration<double>(engine::Time::kFixedStep);
        for (uint64_t i = 0; !reached(); ++i) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kUntilLimitSeconds)) {
                engine::Log::Write(fmt::format("until: no {} \"{}\" after {} s", what, name, kUntilLimitSeconds));
                return;
            }
            World().Step();
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame * double(i + 1)));
        }
    }

    void PrintLog() {
        for (auto& line : log.TakeLines()) Print(line);
    }

    void Screenshot(const std::string& path) {
        if (!options.writeScreenshot) throw ScriptError("screenshots need a renderer (run the full game build)");
        if (!options.writeScreenshot(World(), path)) throw ScriptError("could not write \"" + path + "\"");
    }

    void Print(const std::string& text) { out << text << std::endl; }

    PlayOptions options;
    engine::LogCapture log;
    GameSession session;
    std::ostream& out;
};

ScriptedPlayer::ScriptedPlayer(const PlayOptions& options, std::ostream& out)
    : impl(std::make_unique<Impl>(options, out)) {}
ScriptedPlayer::~ScriptedPlayer() = default;
void ScriptedPlayer::Execute(const std::string& line) { impl->Run(line); }
void ScriptedPlayer::Finish() { impl->Finish(); }
engine::World& ScriptedPlayer::World() { return impl->World(); }

int RunScriptedPlay(const PlayOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
    ScriptedPlayer player(options, out);
    std::string line;
    int number = 0;
    while (!engine::Application::QuitRequested() && std::getline(script, line)) {
        ++number;
        try {
            player.Execute(line);
        } catch (const ScriptError& e) {
            err << "script line " << number << ": " << e.what() << ": " << line << std::endl;
            return 2;
        }
    }
    if (engine::Application::QuitRequested()) out << "the game quit at script line " << number << std::endl;
    try {
        player.Finish();
    } catch (const ScriptError& e) {
        err << e.what() << std::endl;
        return 2;
    }
    return 0;
}

}  // namespace content
