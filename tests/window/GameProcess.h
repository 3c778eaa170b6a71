#pragma once
// The real game as a process in a real window under Xvfb, with its own local time
// service, its state file, clicks by xdotool and screenshots of the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

extern char** environ;
using nlohmann::json;
namespace fs = std::filesystem;

namespace windowtest {
inline pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

inline void Stop(pid_t& pid) {
    if (!pid) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

// The game with its own local time service, as the run command starts them.
struct Game {
    pid_t server = 0;
    pid_t pid = 0;
    fs::path folder;
    fs::path stateFile;

    explicit Game(int level, std::vector<std::string> extra = {}) {
        folder = fs::temp_directory_path() / ("screwpuzzle-window-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        stateFile = folder / "state.json";
        static int games = 0;  // each game of the process on a port of its own
        const std::string port = std::to_string(41000 + getpid() % 1000 * 4 + games++ % 4);
        server = Spawn({SCREW_TIMESERVER, "--port", port, "--data-dir", folder.string()});
        for (int i = 0; i < 200 && !fs::exists(folder / "timeserver" / "ca.pem"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        setenv("SCREWPUZZLE_TIME_URL", ("https://127.0.0.1:" + port).c_str(), 1);
        std::vector<std::string> args{SCREW_GAME, "--level", std::to_string(level), "--seed", "3", "--data-dir",
                                      folder.string(), "--state-file", stateFile.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        pid = Spawn(args);
    }
    ~Game() {
        Stop(pid);
        Stop(server);
        fs::remove_all(folder);
    }
    // SDL turns SIGTERM into a quit request: the game writes its last state and leaves.
    int Quit() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    json State() const {
        std::ifstream in(stateFile);
        json j = json::parse(in, nullptr, false);
        return j.is_discarded() ? json() : j;
    }
    template <class F>
    json WaitFor(F&& ok, double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            json s = State();
            if (!s.is_null() && ok(s)) return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return State();
    }
};

inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

inline int ShellValue(const std::string& shell, const std::string& key) {
    const auto at = shell.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
}
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Mean difference of two pictures over a square around a point, 0 to 255.
    double DifferenceAround(const Shot& other, int cx, int cy, int half) const {
        double sum = 0;
        int n = 0;
        for (int y = std::max(cy - half, 0); y < std::min(cy + half, height); ++y)
            for (int x = std::max(cx - half, 0); x < std::min(cx + half, width); ++x)
                for (int c = 0; c < 3; ++c, ++n) {
                    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c);
                    sum += std::abs(int(rgb[at]) - int(other.rgb[at]));
                }
        return n ? sum / n : 0;
    }
};

inline Shot TakeShot(const fs::path& file) {
    Shell("import -window root " + file.string());
    Shot shot;
    int n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &shot.width, &shot.height, &n, 3);
    if (pixels) shot.rgb.assign(pixels, pixels + size_t(shot.width) * size_t(shot.height) * 3);
    stbi_image_free(pixels);
    return shot;
}

}  // namespace windowtest

