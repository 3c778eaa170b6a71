/*
 * Plays the game from lines of text. Each line is split into a command and its arguments, acted
 * out on the session's world, and given the frames it needs; answers go to the output stream.
 * Building the player starts the session and refuses a level that could not be built, then lines
 * run one at a time, and finishing takes the closing screenshot if one was asked for. Failures
 * travel as two exception types, one for a bad command and one for a run that cannot go on, which
 * the whole-script runner turns into exit codes 2 and 1.
 */
#include "content/play/ScriptedPlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <limits>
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
#include "content/play/MenuState.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "menu/MainUI.h"
#include "playui/GameUI.h"
#include "state/GlobalManager.h"

namespace content {
namespace {

// Game time: Settle converts it to a number of fixed steps, so the speed of the machine does not
// matter.
constexpr double kSettleLimitSeconds = 30;
// Real time, unlike the limit above: Until measures it on the steady clock.
constexpr double kUntilLimitSeconds = 20;
// One command runs at most an hour of game time, so a typo cannot hang a run.
constexpr double kMaxCommandSeconds = 3600;
// The same hour at 60 frames a second: 3600 * 60 = 216000. It also fits an int, which the cast in
// Run relies on.
constexpr long long kMaxCommandFrames = 216000;
// Taps far outside the screen say nothing a tap near it would not.
constexpr double kMaxTapCoordinate = 1000;

// Whether the level asked for was built; past the last level there is none to build.
void RequireBoard(GameSession& session) {
    // A scene without a GameCtrl passes. So does an unbuilt level past the end: with maxLevel 10,
    // nowLevel 12 is accepted, while an unbuilt level 7 throws.
    auto* ctrl = session.World().FindComponent<board::GameCtrl>();
    const auto& global = game::GlobalManager::Instance();
    if (ctrl && !ctrl->LevelBuilt() && global.nowLevel <= global.maxLevel)
        throw PlayError("level " + std::to_string(global.nowLevel) + " cannot be played: " +
                        session.Levels().LastError());
}
}  // namespace

class ScriptedPlayer::Impl {
public:
    Impl(const PlayOptions& o, std::ostream& output)
        : options(o),
          session(o.session),
          out(output) {
        session.StartPlay();
        // Checked once, for the scene the run starts in; levels loaded by later commands are not
        // checked here.
        RequireBoard(session);
    }

    // Blank lines and lines starting with "#" do nothing. Arguments are read and checked before
    // the command acts.
    void Run(const std::string& line) {
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command.starts_with('#')) return;
        if (command == "tap") Tap(ScrewPosition(ReadInt(in, "screw id", 0, std::numeric_limits<int>::max())));
        else if (command == "tapat") {
            // x and y are read in separate statements because C++ leaves the evaluation order of
            // function arguments open; reading both inside one call could swap them.
            const double x = ReadNumber(in, "x", -kMaxTapCoordinate, kMaxTapCoordinate);
            const double y = ReadNumber(in, "y", -kMaxTapCoordinate, kMaxTapCoordinate);
            Tap({float(x), float(y), 0});
        } else if (command == "press") Press(ReadPath(in));
        else if (command == "wait") World().RunSeconds(ReadNumber(in, "seconds", 0, kMaxCommandSeconds));
        else if (command == "frames") World().RunFrames(int(ReadInt(in, "frame count", 0, kMaxCommandFrames)));
        else if (command == "settle") Settle();
        else if (command == "until") {
            // Read first for the same reason: the kind must be taken from the line before the
            // name.
            const std::string what = ReadWord(in, "scene or window");
            Until(what, ReadWord(in, "name"));
        }
        else if (command == "state") Print(SceneStateJson(World()).dump());
        else if (command == "log") PrintLog();
        else if (command == "screenshot") Screenshot(ReadWord(in, "file"));
        else throw ScriptError("unknown command \"" + command + "\"");
        // This runs after the command, so "frames 5 7" plays five frames and then throws. A word
        // starting with "#" opens a comment and is accepted. The press command takes the rest of
        // the line itself and leaves nothing here.
        std::string extra;
        if (in >> extra && !extra.starts_with('#')) throw ScriptError("unexpected \"" + extra + "\" after " + command);
    }

    void Finish() {
        if (!options.screenshot.empty()) Screenshot(options.screenshot);
    }

    engine::World& World() { return session.World(); }

private:
    // Whole words only, in range: a number the game cannot hold is refused, never wrapped.
    static long long ReadInt(std::istringstream& in, const char* what, long long lowest, long long highest) {
        const std::string word = ReadWord(in, what);
        long long v = 0;
        // from_chars stops at the first character it cannot use, so "5x" ends early and is
        // refused; a value too large for long long sets the error code.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
        if (error != std::errc() || end != word.data() + word.size() || v < lowest || v > highest)
            throw ScriptError(fmt::format("{} must be a whole number from {} to {}, not \"{}\"", what, lowest, highest,
                                          word));
        return v;
    }
    static double ReadNumber(std::istringstream& in, const char* what, double lowest, double highest) {
        const std::string word = ReadWord(in, what);
        // strtod, not from_chars: the browser build's library reads no floating
        // point with from_chars; the game never leaves the "C" locale.
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. Infinity falls outside the range.
        if (end != word.c_str() + word.size() || !(v >= lowest && v <= highest))
            throw ScriptError(fmt::format("{} must be a number from {} to {}, not \"{}\"", what, lowest, highest, word));
        return v;
    }
    // The rest of the line: interface paths may hold spaces ("Scroll View/Viewport").
    static std::string ReadPath(std::istringstream& in) {
        std::string rest;
        std::getline(in >> std::ws, rest);
        // Only a "#" after a space starts a comment: "A/B # note" becomes "A/B", while "A/B#1"
        // stays whole. The trailing spaces left by the cut are removed next.
        if (const auto comment = rest.find(" #"); comment != std::string::npos) rest.erase(comment);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
        if (rest.empty()) throw ScriptError("expected interface path");
        return rest;
    }
    static std::string ReadWord(std::istringstream& in, const char* what) {
        std::string w;
        if (!(in >> w)) throw ScriptError(std::string("expected ") + what);
        return w;
    }

    // The id is an index into AllScrews. An index past the end and an entry whose screw is gone
    // give different messages.
    engine::Vec3 ScrewPosition(long long id) {
        auto* ctrl = World().FindComponent<board::GameCtrl>();
        if (!ctrl || id < 0 || size_t(id) >= ctrl->AllScrews().size())
            throw ScriptError("no screw " + std::to_string(id));
        engine::SceneObject* screw = ctrl->AllScrews()[size_t(id)].Get();
        if (!screw) throw ScriptError("screw " + std::to_string(id) + " has left the scene");
        return screw->Position();
    }

    // Projects the point through the main camera and queues a press there, so the game receives it
    // by way of its input, like a real tap.
    void Tap(engine::Vec3 worldPoint) {
        engine::Camera* camera = World().MainCamera();
        if (!camera) throw ScriptError("the scene has no camera");
        auto& input = World().GetInput();
        input.QueuePress(camera->WorldToScreen(worldPoint));
        // The press is seen in the first frame that latches it.
        for (int i = 0; i < 3; ++i) {
            // Runs at least one frame and at most three. If the press never shows, the command
            // ends without an error.
            World().Step();
            if (input.PointerDown()) break;
        }
    }

    // Searches the interface first and then the whole world. A missing button is a script error,
    // but one that is disabled or hidden is only logged and the script goes on.
    void Press(const std::string& path) {
        engine::SceneObject* target = FindInterfacePart(path);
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
        // Runs one frame even when the press was refused.
        World().Step();
    }

    // A part under the play screen's interface root, or the main menu's. A window of
    // the play screen not built yet is built, as a player's opening it would.
    engine::SceneObject* FindInterfacePart(const std::string& path) {
        // When the play screen exists its answer is final, even if null; the menu is not searched
        // after it.
        if (auto* hud = World().FindComponent<playui::GameUI>()) return hud->Find(path);
        if (auto* menuRoot = World().FindComponent<menu::MainUI>()) return menuRoot->Object().Find(path);
        return nullptr;
    }

    // Returns without a step when there is no board or it is already at rest. Reaching the limit
    // is silent. The controller is looked up anew each time because a step may change the scene.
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
        // Tested before the first step, so a goal already reached costs no frame.
        const auto reached = [&] {
            if (what == "scene") return World().ActiveScene() == name;
            const auto open = BoardStateJson(World())["windows"];
            return std::find(open.begin(), open.end(), name) != open.end();
        };
        const auto start = std::chrono::steady_clock::now();
        const auto frame = std::chrono::duration<double>(engine::Time::kFixedStep);
        for (uint64_t i = 0; !reached(); ++i) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kUntilLimitSeconds)) {
                // Running out of time is logged and not thrown, so the next command still runs.
                engine::Log::Write(fmt::format("until: no {} \"{}\" after {} s", what, name, kUntilLimitSeconds));
                return;
            }
            World().Step();
            // The wake-up time is counted from the start and not from the previous frame: the
            // third frame waits until start plus three steps. One slow frame therefore does not
            // delay all the later ones.
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame * double(i + 1)));
        }
    }

    void PrintLog() {
        for (auto& line : log.TakeLines()) Print(line);
    }

    void Screenshot(const std::string& path) {
        // No writer is the script's error and ends in exit code 2; a picture that fails to be
        // written becomes a PlayError and ends in 1.
        if (!options.writeScreenshot) throw ScriptError("screenshots need a renderer (run the full game build)");
        // The picture is smaller than the screen taps and `screen` are measured on.
        const engine::Vec2 screen = World().ScreenSize();
        try {
            options.writeScreenshot(World(), session.Levels(), path);
        } catch (const std::exception& e) {
            // The size is put back on the failing path as well, or later taps would be projected
            // for the picture's size.
            World().SetScreenSize(screen);
            throw PlayError(e.what());
        }
        World().SetScreenSize(screen);
    }

    // endl flushes, so a program reading the output gets each answer before the next command runs.
    void Print(const std::string& text) { out << text << std::endl; }

    PlayOptions options;
    // Declared before the session, so it is constructed first and is already there when the
    // session starts up. Keep this order.
    engine::LogCapture log;
    GameSession session;
    // Held by reference: the stream must outlive the player.
    std::ostream& out;
};

ScriptedPlayer::ScriptedPlayer(const PlayOptions& options, std::ostream& out)
    : impl(std::make_unique<Impl>(options, out)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
ScriptedPlayer::~ScriptedPlayer() = default;
void ScriptedPlayer::Execute(const std::string& line) { impl->Run(line); }
void ScriptedPlayer::Finish() { impl->Finish(); }
engine::World& ScriptedPlayer::World() { return impl->World(); }

int RunScriptedPlay(const PlayOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
    // Counts every line read, blanks and comments included, so messages match the script's own
    // numbering. It stays 0 while the player is built, which keeps a line number out of start-up
    // errors.
    int number = 0;
    std::string line;
    try {
        ScriptedPlayer player(options, out);
        // Quit is tested before reading, so no further line is taken once the game has quit.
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
        // Also runs after a quit. A ScriptError from here reaches the outer handler, which prints
        // no line number; a PlayError is reported with the number of the last line read.
        player.Finish();
    } catch (const ScriptError& e) {
        err << e.what() << std::endl;
        return 2;
    } catch (const PlayError& e) {
        err << "screwpuzzle: " << (number > 0 ? fmt::format("script line {}: ", number) : "") << e.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace content
