// The performance report: runs the benchmarks behind every performance goal once
// and prints each figure beside its anchor (a baseline timed by the same benchmark
// process, shown as a ratio; or the 60 Hz frame a cost must fit in), its goal and
// whether the goal is met; then how the board's costs grow with the number of
// screws. Each benchmark program writes its results as JSON into a scratch folder;
// the window benchmarks run on a display of their own under xvfb-run. Progress goes
// to the error stream, the report (Markdown tables) to the output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "report/PerformanceReport.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using benchreport::Outcome;
using nlohmann::json;
using Clock = std::chrono::steady_clock;


// ---- running the benchmark programs ----------------------------------------------

struct Program {
    std::string name;    // the benchmark program in the bench folder
    std::string filter;  // --benchmark_filter, empty for all
    bool window = false;  // needs an X display
    std::string what;    // shown while it runs
    std::chrono::seconds limit;  // about twice what it takes on a busy machine; ended after it
};

const std::vector<Program>& Programs() {
    using std::chrono::seconds;
    static const std::vector<Program> programs{
        {"board_bench",
         "BM_(BuildLevel|RawBox2DBuildOfLevel|FrameWithTenInFlight|FrameInPlay|EngineFrameOverRawBox2D|HeadlessPlay)/",
         false, "level build, frames in play, engine against raw Box2D, headless play", seconds(300)},
        {"render_bench", "", false, "software frames of the largest shipped level in play", seconds(90)},
        {"state_save_bench", "", false, "save and load of a full record", seconds(120)},
        {"window_startup_bench", "", true, "the window game from outside: start to first frame, peak memory", seconds(120)},
        {"startup_bench", "", true, "a returning player through the start-up screen", seconds(60)},
        {"jni_bridge_bench", "", false, "the Java bridge on a real JVM", seconds(60)},
    };
    return programs;
}

const char* kXvfbArgs = "-screen 0 1280x1024x24 -nolisten tcp";

std::string Quoted(const std::vector<std::string>& args) {
    std::string line;
    for (auto& a : args) {
        if (!line.empty()) line += ' ';
        // The shell would read spaces, quotes, brackets and bars; none of the arguments holds a '.
        line += a.find_first_of(" \"()|*") == std::string::npos ? a : "'" + a + "'";
    }
    return line;
}

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / tool).c_str(), X_OK) == 0) return true;
    return false;
}

// The command line that runs `p`, and the one to show (relative to the repository).
std::vector<std::string> CommandOf(const Program& p, const fs::path& benchDir, const fs::path& out, bool shown) {
    std::vector<std::string> args;
    if (p.window) args = {"xvfb-run", "-a", "-s", kXvfbArgs, "env", "-u", "SDL_VIDEODRIVER"};
    args.push_back(shown ? "build/bench/" + p.name : (benchDir / p.name).string());
    if (!p.filter.empty()) args.push_back("--benchmark_filter=" + p.filter);
    if (!shown) {
        args.push_back("--benchmark_color=false");
        args.push_back("--benchmark_out_format=json");
        args.push_back("--benchmark_out=" + out.string());
    }
    return args;
}

// A started program whose output comes through a pipe.
struct Child {
    pid_t pid = 0;
    int output = -1;
};

// Starts the program in a process group of its own (xvfb-run starts a server and the
// benchmark below it, and a run that overstays is ended with all of them), its output
// into a pipe and its error stream into `log`.
std::optional<Child> StartInGroup(std::vector<std::string> args, const fs::path& log) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&files, pipeFds[0]);
    posix_spawn_file_actions_addclose(&files, pipeFds[1]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    Child child;
    const bool started = posix_spawnp(&child.pid, argv[0], &files, &attributes, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[1]);
    if (!started) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    child.output = pipeFds[0];
    return child;
}

// Passes the benchmark lines of the program's output on as progress, one line per
// benchmark as it finishes (not per repetition or aggregate), until the output ends
// or the run has lasted `limit`; true if it overstayed.
bool PassProgress(int output, Clock::time_point start, std::chrono::seconds limit, std::ostream& progress) {
    std::string pending;
    std::set<std::string> shown;
    for (;;) {
        pollfd readable{output, POLLIN, 0};
        const int ready = ::poll(&readable, 1, 1000);
        if (Clock::now() - start > limit) return true;
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(output, chunk, sizeof chunk);
        if (n <= 0) return false;
        pending.append(chunk, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (!line.starts_with("BM_")) continue;
            std::string name = line.substr(0, line.find(' '));
            name = name.substr(0, name.find("/repeats:"));
            name = name.substr(0, name.find("/iterations:"));
            if (!shown.insert(name).second) continue;
            char at[32];
            std::snprintf(at, sizeof at, "%6.1f s", std::chrono::duration<double>(Clock::now() - start).count());
            progress << "      " << at << "  " << name
                     << (line.find("ERROR OCCURRED") != std::string::npos ? " refused its scene" : " done") << std::endl;
        }
    }
}

// Waits for the program; one that overstayed is ended first, with its group.
int EndChild(const Child& child, bool overstayed) {
    ::close(child.output);
    int status = 0;
    if (overstayed) {
        ::kill(-child.pid, SIGTERM);
        for (int i = 0; i < 50 && ::waitpid(child.pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(-child.pid, SIGKILL);  // whatever of the group is still there
    }
    ::waitpid(child.pid, &status, 0);
    return status;
}

Outcome RunProgram(const Program& p, const fs::path& benchDir, const fs::path& scratch, std::ostream& progress) {
    Outcome outcome;
    const fs::path out = scratch / (p.name + ".json"), log = scratch / (p.name + ".log");
    outcome.command = Quoted(CommandOf(p, benchDir, out, true));
    if (!fs::exists(benchDir / p.name)) {
        outcome.problem = "not built (" + (benchDir / p.name).string() + ")";
        return outcome;
    }
    if (p.window && !OnPath("xvfb-run")) {
        outcome.problem = "not run: xvfb-run is not installed";
        return outcome;
    }
    const auto start = Clock::now();
    const std::optional<Child> child = StartInGroup(CommandOf(p, benchDir, out, false), log);
    if (!child) {
        outcome.problem = "could not be started";
        return outcome;
    }
    const bool overstayed = PassProgress(child->output, start, p.limit, progress);
    const int status = EndChild(*child, overstayed);
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (overstayed) {
        outcome.problem = "ended after " + std::to_string(p.limit.count()) + " s without finishing";
        return outcome;
    }
    std::ifstream in(out);
    outcome.results = json::parse(in, nullptr, false);
    if (outcome.results.is_discarded() || !outcome.results.contains("benchmarks")) {
        outcome.results = nullptr;
        outcome.problem = "wrote no results (" +
                          (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                             : "ended by signal " + std::to_string(WTERMSIG(status))) +
                          ", see " + log.string() + ")";
    }
    return outcome;
}

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string FirstLine(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key)) return line.substr(line.find(':') + 1);
    return {};
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintMachine(std::ostream& out, const std::string& loadBefore) {
    utsname system{};
    ::uname(&system);
    std::string cpu = FirstLine("/proc/cpuinfo", "model name");
    cpu.erase(0, cpu.find_first_not_of(' '));
    std::string memory = FirstLine("/proc/meminfo", "MemTotal");
    memory.erase(0, memory.find_first_not_of(' '));
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    if (const char* commit = std::getenv("SCREW_REPORT_COMMIT")) out << "Commit " << commit << ".\n";
    out << "Machine: " << cpu << ", " << std::thread::hardware_concurrency() << " cores, " << memory << " of memory, "
        << system.sysname << " " << system.release << "; " << date << ".\n"
        << "Load average (1, 5, 15 minutes) before: " << loadBefore << ", after: " << LoadAverage()
        << ". On a busy machine wall-clock times stretch; processor times much less.\n";
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path benchDir = argc > 1 ? fs::path(argv[1]) : fs::path(SCREW_BENCH_DIR);
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::cerr << "usage: bench_report [BENCH_FOLDER]\n"
                     "Runs the benchmarks (a few minutes) and prints every performance figure beside its\n"
                     "anchor and goal as Markdown; progress goes to the error stream.\n";
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path scratch = fs::temp_directory_path() / ("screwpuzzle-bench-report-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::string loadBefore = LoadAverage();
    benchreport::Results results;
    const auto& programs = Programs();
    const auto start = Clock::now();
    for (size_t i = 0; i < programs.size(); ++i) {
        const Program& p = programs[i];
        std::cerr << "[" << i + 1 << "/" << programs.size() << "] " << p.name << ": " << p.what << std::endl;
        Outcome outcome = RunProgram(p, benchDir, scratch, std::cerr);
        std::cerr << "      " << (outcome.problem.empty() ? "done" : outcome.problem) << " in " << Fixed(outcome.seconds, 1)
                  << " s" << std::endl;
        results.Add(p.name, std::move(outcome));
    }
    std::cerr << "all in " << Fixed(std::chrono::duration<double>(Clock::now() - start).count(), 0) << " s\n\n";
    std::cout << "# Performance report\n\n";
    PrintMachine(std::cout, loadBefore);
    std::cout << "\n## Figures and goals\n\n";
    benchreport::PrintGoals(results, std::cout);
    std::cout << "\n## How the board's costs grow with the number of screws (processor time unless marked)\n\n";
    benchreport::PrintGrowth(results, std::cout);
    std::cout << "\n";
    benchreport::PrintCommands(results, std::cout);
    bool failed = false, logged = false;
    for (auto& [name, outcome] : results.All())
        if (!outcome->problem.empty()) {
            failed = true;
            logged = logged || fs::exists(scratch / (name + ".log"));
        }
    if (logged) {
        std::cerr << "The logs of the programs that gave no figures are kept in " << scratch.string() << "\n";
    } else {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    return failed ? 1 : 0;
}
