// screwpuzzle-levels: makes, checks, plays and measures the level files.
//   prepare FILE...                  checks, builds the level tree, runs the preparation, rewrites FILE
//   check FILE...                    checks and builds without writing
//   preview FILE PNG                 draws every layer of the level, fully shown
//   generate LEVEL [options] FILE    writes a generated level (docs/levels.md)
//   casual FILE LEVEL SEED           plays the level as a hurried player would
//   solve FILE LEVEL SEED [SCRIPT]   searches for a win; writes its script
//   tune FIRST LAST                  regenerates shipped levels to the difficulty curve
//                                    (--missing P: only those further than P points off it;
//                                    --pass N: candidates from other generator seeds)
//   report                           plays every shipped level; writes docs/levels-report.md
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "AutoPlayers.h"
#include "Difficulty.h"
#include "LevelGenerator.h"
#include "LevelPreview.h"
#include "WorkPool.h"
#include "content/level/LevelData.h"
#include "content/level/LevelLayout.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"

namespace {
// Returns 2, the exit status for a wrong command or count of arguments; failed work and lost games
// end with 1.
int Usage() {
    std::cerr << "usage: screwpuzzle-levels prepare|check FILE...\n"
                 "       screwpuzzle-levels preview FILE PNG\n"
                 "       screwpuzzle-levels generate LEVEL [--seed S] [--harder K] [--groups N] [--holes N]\n"
                 "                          [--colours N] [--ice N] [--first-colours N --first-progress F]\n"
                 "                          [--cover F] FILE\n"
                 "       screwpuzzle-levels casual|solve FILE LEVEL SEED [SCRIPT]\n"
                 "       screwpuzzle-levels tune FIRST LAST [--seeds N] [--jobs N] [--missing POINTS]\n"
                 "                          [--pass N]\n"
                 "       screwpuzzle-levels report [--seeds N] [--jobs N]\n";
    return 2;
}

// "--name value" pairs after the positional arguments.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;

    // Starts at 2, after the program name and the command. Whatever follows a "--name" is its
    // value, and options may stand among the positional arguments: "generate 12 --holes 90 out"
    // gives the positional 12 and out, and holes as "90". A name given twice keeps its last value.
    Arguments(int argc, char** argv) {
        for (int i = 2; i < argc; ++i) {
            const std::string a = argv[i];
            if (a.starts_with("--") && i + 1 < argc) options[a.substr(2)] = argv[++i];
            else if (a.starts_with("--")) throw std::invalid_argument("\"" + a + "\" needs a value");
            else positional.push_back(a);
        }
    }
    // The type of the fallback picks the parser: with 0.0f, "2.5" is read as 2.5, but with 20 it
    // would be read as 2. The standard errors for text that is not a number and for a number out
    // of range are both logic errors, so the catch turns either into a message that names the
    // option.
    template <class T>
    T Get(const std::string& name, T fallback) const {
        auto it = options.find(name);
        if (it == options.end()) return fallback;
        try {
            if constexpr (std::is_same_v<T, float>) return std::stof(it->second);
            else return T(std::stoll(it->second));
        } catch (const std::logic_error&) {
            throw std::invalid_argument("--" + name + " \"" + it->second + "\" is not a number");
        }
    }
};

int Preview(const std::string& path, const std::string& png) {
    levels::WritePreview(content::LoadLevelFile(path), png);
    std::cout << png << "\n";
    return 0;
}

// The authoring rules the shipped levels keep: an author sees them, the file still loads.
void WarnAboutLayout(const std::string& path, const content::LevelData& level) {
    for (const std::string& problem : content::LayoutProblems(level))
        std::cerr << path << ": warning: " << problem << "\n";
}

// Builds one level and, for prepare, writes it back. Errors are printed here and returned as
// false, not thrown, so main can go on to the next file. Layout warnings do not change the result.
bool Process(const std::string& path, bool write) {
    try {
        content::LevelData level = content::LoadLevelFile(path);
        levels::BuildAndStep(level);
        WarnAboutLayout(path, level);
        if (write) {
            // Reached only when the build above did not throw, so a level that fails it is never
            // marked or written.
            level.prepared = true;
            // A full disk or a crash leaves the authored file as it was, never a part of it.
            if (const std::string failure = engine::WriteFileAtomically(path, content::SerializeLevel(level));
                !failure.empty()) {
                std::cerr << path << ": not prepared: " << failure << "\n";
                return false;
            }
        }
        std::cout << path << ": " << content::HoleCount(level) << " holes, " << level.groups.size() << " groups"
                  << (write ? ", prepared" : ", ok") << "\n";
        return true;
    } catch (const content::LevelError& e) {  // names the file itself
        std::cerr << e.what() << "\n";
        return false;
    } catch (const std::exception& e) {
        std::cerr << path << ": " << e.what() << "\n";
        return false;
    }
}

int GenerateOne(const Arguments& a) {
    if (a.positional.size() != 2) return Usage();
    const int number = std::stoi(a.positional[0]);
    levels::Profile p = levels::ProfileForLevel(number, a.Get("harder", 0));
    // The profile's own value is the fallback, so an option that is not given leaves it as it was.
    p.groups = a.Get("groups", p.groups);
    p.holes = a.Get("holes", p.holes);
    p.colorNum = a.Get("colours", p.colorNum);
    p.iceScrews = a.Get("ice", p.iceScrews);
    p.firstColorNum = a.Get("first-colours", p.firstColorNum);
    p.firstProgress = a.Get("first-progress", p.firstProgress);
    p.cover = a.Get("cover", p.cover);
    // Without --seed, level 12 uses seed 12000, so neighbouring levels start 1000 seeds apart.
    const auto seed = a.Get<uint64_t>("seed", uint64_t(number) * 1000);
    // Level 1 is the guide level, which takes neither the seed nor the profile.
    const content::LevelData level = number == 1 ? levels::GuideLevel() : levels::Generate(seed, p);
    levels::WritePrepared(level, a.positional[1]);
    std::cout << a.positional[1] << ": " << content::HoleCount(level) << " holes, " << level.groups.size()
              << " groups (" << levels::Describe(p) << ")\n";
    return 0;
}

// Each limit not given on the command line keeps the solver's default.
levels::SolverLimits EffortOf(const Arguments& a) {
    const levels::SolverLimits defaults;
    return {.branches = a.Get("branches", defaults.branches),
            .wideBranches = a.Get("wide-branches", defaults.wideBranches),
            .discrepancies = a.Get("discrepancies", defaults.discrepancies),
            .positions = a.Get("positions", defaults.positions)};
}

// Plays one run with the solver or the casual player. The exit status tells the outcome, 0 for a
// win and 1 for a loss, so a shell script can test it.
int PlayOne(const std::string& command, const Arguments& a) {
    if (a.positional.size() < 3 || a.positional.size() > 4) return Usage();
    // Declared before the run so that it outlives it: the folder is removed when this goes out of
    // scope.
    levels::ScratchFolder scratch;
    const levels::RunSpec spec{a.positional[0], std::stoi(a.positional[1]), std::stoull(a.positional[2]),
                               scratch.Path()};
    const levels::PlayResult r = command == "solve" ? levels::Solve(spec, EffortOf(a)) : levels::PlayCasual(spec);
    std::cout << (r.won ? "won" : "lost") << " after " << r.taps << " taps, " << r.mostOutPoints
              << " out points at most, " << r.frames << " frames";
    if (command == "solve")
        std::cout << ", " << r.searched << " positions searched, " << r.transpositions << " reached again";
    std::cout << "\n";
    // Only a win leaves a script; after a loss SCRIPT is not touched.
    if (a.positional.size() == 4 && r.won) {
        if (const std::string failure = engine::WriteFileAtomically(a.positional[3], levels::ScriptText(spec, r.script));
            !failure.empty())
            throw std::runtime_error(failure);
        std::cout << a.positional[3] << "\n";
    }
    return r.won ? 0 : 1;
}

int Tune(const Arguments& a) {
    if (a.positional.size() != 2) return Usage();
    const int first = std::stoi(a.positional[0]), last = std::stoi(a.positional[1]);
    levels::TuneOptions options{.seeds = a.Get("seeds", 20), .pass = a.Get("pass", 0)};
    // Points are hundredths: --missing 5 is stored as 0.05. The option is looked up first because
    // leaving it out must keep the default in TuneOptions, not set 0.
    if (a.options.count("missing")) options.missing = a.Get("missing", 0.0f) / 100.0;
    const levels::Paths paths = levels::DefaultPaths();
    // Both ends count: 10 to 12 makes three tasks, and task 0 is level 10. Each runs in its own
    // process, so only the returned line comes back to this one.
    const auto lines = levels::RunInWorkers(
        std::size_t(last - first + 1), a.Get("jobs", levels::DefaultJobs()),
        [&](std::size_t i) { return levels::TuneLevel(first + int(i), paths, options); }, "tune");
    // Printed after all the workers have ended, in level order; a task that threw shows as an
    // empty line.
    for (const auto& line : lines) std::cout << line << "\n";
    return 0;
}

int Report(const Arguments& a) {
    if (!a.positional.empty()) return Usage();
    const levels::Paths paths = levels::DefaultPaths();
    const auto stats = levels::WriteReport(paths, a.Get("seeds", 20), a.Get("jobs", levels::DefaultJobs()));
    std::cout << paths.docs << "/levels-report.md: " << stats.size() << " levels\n";
    return 0;
}
}  // namespace

// Picks the command and turns a standard exception thrown below into one message and exit status
// 1.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // Stderr carries this tool's own warnings and progress bar, so the engine's log is kept off
    // it. Set before any worker is forked, so the workers inherit it.
    engine::Log::SetStderr(false);
    try {
        const Arguments args(argc, argv);
        if (command == "preview") return args.positional.size() == 2 ? Preview(args.positional[0], args.positional[1]) : Usage();
        if (command == "generate") return GenerateOne(args);
        if (command == "casual" || command == "solve") return PlayOne(command, args);
        if (command == "tune") return Tune(args);
        if (command == "report") return Report(args);
        if (command != "prepare" && command != "check") return Usage();
        if (args.positional.empty()) return Usage();
        bool ok = true;
        // Process stands first so that it runs for each file; with ok first, one failure would
        // skip the rest.
        for (const auto& file : args.positional) ok = Process(file, command == "prepare") && ok;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << command << ": " << e.what() << "\n";
        return 1;
    }
}
