// The real game in a real window under Xvfb: a click on a free screw sends it into
// its box, as the game's state and a screenshot of the screen both show.
#include <fcntl.h>

#define STB_IMAGE_IMPLEMENTATION
#include "window/GameProcess.h"

#include <nlohmann/json.hpp>

using namespace windowtest;

TEST(Window, ClickingAFreeScrewSendsItIntoItsBox) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Game game(2);
    json state = game.WaitFor([](const json& s) { return s.contains("boxes") && s["boxes"].size() == 2; }, 20);
    ASSERT_EQ(state["boxes"].size(), 2u) << "the game did not come up";
    EXPECT_EQ(state["windows"], json::array()) << "the time service answered: no failure window";

    // A free screw whose colour has a box.
    int id = -1;
    std::string colour;
    for (auto& s : state["screws"]) {
        if (!s["free"].get<bool>()) continue;
        for (auto& b : state["boxes"])
            if (b["color"] == s["color"]) {
                id = s["id"];
                colour = s["color"];
            }
        if (id >= 0) break;
    }
    ASSERT_GE(id, 0);
    const std::string window = Shell("xdotool search --sync --name 'Screw Puzzle' | head -1");
    ASSERT_FALSE(window.empty());
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    const int wx = ShellValue(geometry, "X"), wy = ShellValue(geometry, "Y");
    const int sx = int(state["screws"][size_t(id)]["screen"][0].get<float>());
    const int sy = int(state["screws"][size_t(id)]["screen"][1].get<float>());
    Shell("xdotool mousemove " + std::to_string(wx + sx) + " " + std::to_string(wy + sy) + " click 1");

    state = game.WaitFor([&](const json& s) { return s["screws"][size_t(id)]["where"] == "box"; }, 10);
    EXPECT_EQ(state["screws"][size_t(id)]["where"], "box");

    // In the picture the screw's colour now sits on its box's first slot.
    const Shot shot = TakeShot(game.folder / "screen.png");
    ASSERT_FALSE(shot.rgb.empty());
    const float x = state["screws"][size_t(id)]["screen"][0], y = state["screws"][size_t(id)]["screen"][1];
    const unsigned char* p = shot.rgb.data() + (size_t(wy + int(y)) * size_t(shot.width) + size_t(wx + int(x))) * 3;
    const int brightest = std::max({p[0], p[1], p[2]}), darkest = std::min({p[0], p[1], p[2]});
    EXPECT_GT(brightest - darkest, 40) << "a coloured screw head, not the grey background";
    EXPECT_EQ(game.Quit(), 0);
}

namespace {
// Clicks the play screen's button at its path, where the game says it is drawn.
void ClickButton(const json& state, const std::string& path, int wx, int wy) {
    const json& at = state["hud"]["buttons"][path];
    Shell("xdotool mousemove " + std::to_string(wx + int(at[0].get<float>())) + " " +
          std::to_string(wy + int(at[1].get<float>())) + " click 1");
}
}  // namespace

TEST(Window, ClickingTheAddItemAndAnUnlockButtonOpensASlotAndABoxPosition) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Game game(2);
    json state = game.WaitFor([](const json& s) { return s.contains("boxes") && s["boxes"].size() == 2; }, 20);
    ASSERT_EQ(state["boxes"].size(), 2u) << "the game did not come up";
    ASSERT_TRUE(state["hud"]["buttons"].contains("Button_UnlockBox_2"));
    const std::string window = Shell("xdotool search --sync --name 'Screw Puzzle' | head -1");
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    const int wx = ShellValue(geometry, "X"), wy = ShellValue(geometry, "Y");
    const Shot before = TakeShot(game.folder / "before.png");
    const int outPoints = state["maxOutPointNum"];
    const json unlock2 = state["hud"]["buttons"]["Button_UnlockBox_2"];
    const json unlock3 = state["hud"]["buttons"]["Button_UnlockBox_3"];

    // A new player has no stock: the advert stand-in pays for the slot at once.
    ClickButton(state, "Bottom_ButtonGroup/Item_AddOutPoint", wx, wy);
    state = game.WaitFor([&](const json& s) { return s["maxOutPointNum"] == outPoints + 1; }, 10);
    EXPECT_EQ(state["maxOutPointNum"], outPoints + 1);

    ClickButton(state, "Button_UnlockBox_2", wx, wy);
    state = game.WaitFor([](const json& s) { return s["limitBoxNum"] == 3 && s["boxes"].size() == 3; }, 10);
    EXPECT_EQ(state["limitBoxNum"], 3);
    EXPECT_EQ(state["hud"]["unlockButtons"], (json{3}));
    EXPECT_EQ(state["windows"], json::array());

    // On the screen the padlock of position 2 gave way to a box; position 3 still shows its padlock.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the box has flown in
    const Shot after = TakeShot(game.folder / "after.png");
    ASSERT_FALSE(before.rgb.empty());
    ASSERT_FALSE(after.rgb.empty());
    auto around = [&](const json& at) {
        return before.DifferenceAround(after, wx + int(at[0].get<float>()), wy + int(at[1].get<float>()), 40);
    };
    EXPECT_GT(around(unlock2), 20.0) << "position 2 shows a box now";
    EXPECT_LT(around(unlock3), 4.0) << "position 3 is still locked";
    EXPECT_EQ(game.Quit(), 0);
}

// A first start of a level on a small laptop screen, with a state file that
// cannot be written: the window fits the screen, the terminal shows only warnings (the
// state file's, once), and every line goes to the log in the data folder.
TEST(Window, FitsTheScreenAndLogsToTheDataFolder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const fs::path folder = fs::temp_directory_path() / ("screwpuzzle-small-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path terminal = folder / "terminal.txt";
    setenv("SCREWPUZZLE_TIME_URL", "https://127.0.0.1:1", 1);  // nobody answers: a warning
    std::vector<std::string> args = {SCREW_GAME, "--level", "1", "--data-dir", (folder / "data").string(),
                                     "--state-file", (folder / "missing" / "state.json").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const std::string window = Shell("xdotool search --sync --name 'Screw Puzzle' | head -1");
    ASSERT_FALSE(window.empty());
    // Until both warnings are on the terminal (a loaded machine may take a while),
    // then long enough for the state to be written many more times.
    const auto shownSoFar = [&] {
        std::ifstream in(terminal);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    for (int i = 0; i < 200; ++i) {
        const std::string soFar = shownSoFar();
        if (soFar.find("--state-file: ") != std::string::npos && soFar.find("GetCurrTime: ") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window);
    const std::string display = Shell("xdotool getdisplaygeometry");
    const int screenHeight = std::atoi(display.c_str() + display.find(' '));
    const int y = ShellValue(geometry, "Y"), w = ShellValue(geometry, "WIDTH"), h = ShellValue(geometry, "HEIGHT");
    EXPECT_GE(y, 0) << geometry;
    EXPECT_LE(h, screenHeight * 9 / 10) << geometry;
    EXPECT_NEAR(double(w) / h, 9.0 / 16.0, 0.01) << geometry;
    EXPECT_NEAR(y + h / 2, screenHeight / 2, 2) << geometry;

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream logIn(folder / "data" / "screwpuzzle.log");
    const std::string shown = shownSoFar();
    const std::string logged((std::istreambuf_iterator<char>(logIn)), {});
    EXPECT_EQ(shown.find("读取失败"), std::string::npos) << shown;
    EXPECT_NE(logged.find("读取失败\nfirstsave\n存储成功\n"), std::string::npos) << logged;
    const auto stateLine = shown.find("--state-file: ");
    EXPECT_NE(stateLine, std::string::npos) << shown;
    EXPECT_EQ(shown.find("--state-file: ", stateLine + 1), std::string::npos) << "reported once only:\n" << shown;
    EXPECT_NE(shown.find("GetCurrTime: https://127.0.0.1:1/GetCurrTime: "), std::string::npos) << shown;
    // The privacy terms name every file the game keeps in its data folder, all but
    // its lock, which holds the running game's process number only.
    std::ifstream stringsIn(std::string(SCREW_TEST_DIR) + "/../data/strings/UILocalization.json");
    const auto terms = nlohmann::json::parse(stringsIn)["entries"]["Privacy_Terms"];
    for (const auto& entry : fs::directory_iterator(folder / "data")) {
        std::string name = entry.path().filename().string();
        if (name == "screwpuzzle.lock") continue;
        if (name.ends_with(".1")) name.resize(name.size() - 2);  // the run before's log
        for (const auto& [locale, text] : terms.items())
            EXPECT_NE(text.get<std::string>().find(name), std::string::npos) << locale << ": " << name;
    }
    fs::remove_all(folder);
}

// Scripted play's screenshots draw the run's own levels in the level pictures, as the
// window does: the play screen's picture of level 1 follows the file played as level 1.
TEST(Window, AScriptedScreenshotShowsThePictureOfTheRunsLevel) {
    const fs::path folder = fs::temp_directory_path() / ("screwpuzzle-shot-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto shoot = [&](const std::string& levelFile, const std::string& name) {
        const fs::path data = folder / name, shot = folder / (name + ".png");
        fs::create_directories(data);
        Shell("echo 'wait 0.5' | SDL_VIDEODRIVER=offscreen " + std::string(SCREW_GAME) + " play --headless --level 1 --level-file " +
              levelFile + " --data-dir " + data.string() + " --screenshot " + shot.string() + " --script - >/dev/null 2>&1");
        return LoadShot(shot);
    };
    const std::string levels = std::string(SCREW_BINARY_DIR) + "/../data/levels/";
    const Shot one = shoot(levels + "1.json", "one"), two = shoot(levels + "2.json", "two");
    ASSERT_FALSE(one.rgb.empty());
    ASSERT_FALSE(two.rgb.empty());
    // The level's picture sits at the top right of the 540 x 960 picture.
    EXPECT_GT(one.DifferenceAround(two, 492, 40, 20), 3.0) << "the same picture for two different levels";
    fs::remove_all(folder);
}

// A tester's run on a chosen level, with no folder of its own, plays on the player's
// record without changing it: winning level 1 there leaves the saved level as it was.
TEST(Window, ATestersRunLeavesThePlayersRecordAsItWas) {
    const fs::path home = fs::temp_directory_path() / ("screwpuzzle-tester-" + std::to_string(getpid()));
    const fs::path own = home / "screwpuzzle";
    fs::remove_all(home);
    fs::create_directories(own);
    const std::string game = "env -u SCREWPUZZLE_DATA_DIR XDG_DATA_HOME=" + home.string() +
                             " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(SCREW_GAME) +
                             " play --headless --seed 1 --script - ";
    const std::string win = std::string(SCREW_BINARY_DIR) + "/../data/levels/solutions/1.txt";
    Shell(game + "--data-dir " + own.string() + " < /dev/null >/dev/null 2>&1");  // the player's first record
    const auto record = [&] {
        std::ifstream in(own / "GameData");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string before = record();
    ASSERT_NE(before.find("\"nowLevel\":1"), std::string::npos) << before;

    const std::string shown = Shell("(cat " + win + "; echo state) | " + game + "--level 1 2>&1");
    EXPECT_NE(shown.find("\"won\":true"), std::string::npos) << "the script wins level 1";
    EXPECT_NE(shown.find("saves nothing"), std::string::npos) << shown;
    EXPECT_EQ(record(), before);
    EXPECT_FALSE(fs::exists(own / "Preferences"));
    fs::remove_all(home);
}
