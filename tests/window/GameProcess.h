#pragma once
// The real game as a process in a real window under Xvfb, with its own local time
// service, its state file, clicks by xdotool and screenshots of the screen.
#include <gtest/gtest.h>
#include <fcntl.h>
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
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

extern char** environ;
using nlohmann::json;
namespace fs = std::filesystem;

namespace windowtest {
// With an output file, the program's standard output goes there.
inline pid_t Spawn(std::vector<std::string> args, const fs::path& output = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The time service is given no port: it takes a free one and names it once it listens,
// so two test programs never race for the same port.
inline std::string ServedPort(const fs::path& output) {
    const std::string mark = "serving https://127.0.0.1:";
    for (int i = 0; i < 400; ++i) {
        std::ifstream in(output);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        if (const auto at = text.find(mark); at != std::string::npos) {
            const auto end = text.find('/', at + mark.size());
            if (end != std::string::npos) return text.substr(at + mark.size(), end - at - mark.size());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the time service never said it was serving: " << output;
    return "0";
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
        const fs::path serverOutput = folder / "timeserver.out";
        server = Spawn({SCREW_TIMESERVER, "--port", "0", "--data-dir", folder.string()}, serverOutput);
        const std::string port = ServedPort(serverOutput);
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

inline Shot LoadShot(const fs::path& file) {
    Shot shot;
    int n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &shot.width, &shot.height, &n, 3);
    if (pixels) shot.rgb.assign(pixels, pixels + size_t(shot.width) * size_t(shot.height) * 3);
    stbi_image_free(pixels);
    return shot;
}

inline Shot TakeShot(const fs::path& file) {
    Shell("import -window root " + file.string());
    return LoadShot(file);
}

}  // namespace windowtest

