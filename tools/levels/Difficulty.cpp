/*
 * Tunes puzzle levels to a falling target win rate for the casual player, and reports how the
 * stored levels play. TuneLevel hands one level to a Tuner, which generates candidates, measures
 * each over the same run seeds, and lets the solver prove the closest ones before a stored level
 * is replaced. Candidates go through one scratch file that both Measure and Store overwrite, so
 * each writes its own level there before playing it. WriteReport plays the stored levels in
 * workers, one text line per task, and turns the lines into a Markdown table and a chart.
 */
#include "Difficulty.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "LevelGenerator.h"
#include "LevelPreview.h"
#include "WorkPool.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Resources.h"
#include "engine/render/Image.h"
#include "engine/sdl/ImageFile.h"

namespace levels {
namespace fs = std::filesystem;

namespace {

constexpr int kTuneAttempts = 10;
// A miss this small ends the search early. With 20 seeds a rate moves in steps of 0.05, so at a
// target of 50 % both 9 and 11 wins stop it, while 8 or 12 do not.
constexpr double kCloseEnough = 0.075;
// At most this many of the closest candidates go to the solver before the easier ones are tried.
constexpr int kSolverCandidates = 4;
// Generator seeds of a level's tuning: a thousand a level, two hundred a pass,
// the easier candidates from the hundredth of a pass on.
constexpr uint64_t kSeedsPerPass = 200;
constexpr uint64_t kEasierSeeds = 100;
constexpr int kPasses = 1000 / int(kSeedsPerPass);

std::string LevelPath(const Paths& p, int n) { return (fs::path(p.levels) / (std::to_string(n) + ".json")).string(); }
std::string SolutionPath(const Paths& p, int n) { return (fs::path(p.solutions) / (std::to_string(n) + ".txt")).string(); }

int IceCount(const content::LevelData& level) {
    int ice = 0;
    for (const auto& g : level.groups)
        for (const auto& p : g.planes)
            for (const auto& h : p.holes) ice += h.isIceScrew ? 1 : 0;
    return ice;
}

// The generator seed and the shift are kept beside the level because the solution's header quotes
// both, so the level can be generated again.
struct Candidate {
    content::LevelData level;
    uint64_t generatorSeed = 0;
    int harder = 0;
    int casualWins = 0;
    double miss = 0;  // distance from the casual target
};

// Run seeds are 1 to `seeds` for every candidate, so their rates compare like with like.
int CasualWins(const std::string& file, int number, int seeds, const std::string& data) {
    int wins = 0;
    for (int s = 1; s <= seeds; ++s) wins += PlayCasual({file, number, uint64_t(s), data}).won ? 1 : 0;
    return wins;
}

// The solver's first win and its number of wins; stops early once it has lost too often to pass.
struct Proof {
    int wins = 0;
    uint64_t seed = 0;
    PlayResult first;
};
// Wins plus losses can fall short of `seeds`, since the loop ends at loss mayLose + 1. With 20
// seeds and one allowed loss, the second loss stops it with at most 18 wins, below the 19 that
// Store asks for.
Proof Prove(const std::string& file, int number, int seeds, int mayLose, const std::string& data) {
    Proof proof;
    int losses = 0;
    for (int s = 1; s <= seeds && losses <= mayLose; ++s) {
        PlayResult r = Solve({file, number, uint64_t(s), data});
        if (!r.won) { ++losses; continue; }
        // The script replays only on the seed it was found on, so the two are recorded together,
        // at the first win.
        if (proof.wins++ == 0) proof.first = r, proof.seed = uint64_t(s);
    }
    return proof;
}

void WriteText(const std::string& path, const std::string& text) {
    // A bare file name has an empty parent path, and then there is no folder to create.
    if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) fs::create_directories(folder);
    // An interrupted tuning run leaves every level file whole.
    if (const std::string failure = engine::WriteFileAtomically(path, text); !failure.empty())
        throw std::runtime_error(failure);
}

// The seed on the second line is the one the script wins on; the --seed in the command is the
// generator's, a different number.
std::string SolutionText(int number, const Candidate& c, const Proof& proof) {
    std::string header = fmt::format("# level {}\n# seed {}\n# made by: screwpuzzle-levels generate {} --seed {} --harder {}\n",
                                     number, proof.seed, number, c.generatorSeed, c.harder);
    for (const auto& line : proof.first.script) header += line + "\n";
    return header;
}

// ---- chart ------------------------------------------------------------------------------

struct Canvas {
    engine::Image image;
    explicit Canvas(int w, int h) : image(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, {255, 255, 255});
    }
    // Points outside the image are dropped, so Line may run over the edge, as thick strokes can.
    void Set(int x, int y, std::array<uint8_t, 3> c) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        uint8_t* p = image.Pixel(x, y);
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
    // Takes one step per pixel along the longer axis: from (0,0) to (4,2) it makes 4 steps, with y
    // going 0, 0, 1, 1, 2. The minimum of 1 step keeps a single point from dividing by zero.
    // Thickness grows to the right and down only.
    void Line(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> c, int thick = 1) {
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            for (int dx = 0; dx < thick; ++dx)
                for (int dy = 0; dy < thick; ++dy) Set(x + dx, y + dy, c);
        }
    }
};
}  // namespace

// The curve falls from 1.0 at level 3 to 0.35 at level 100, where the power term reaches 1. Every
// fifth level is cut to 65 % of that: level 100 itself aims at about 0.23, and level 5 at about
// 0.63 while level 4 is near 0.99.
double TargetCasualRate(int level) {
    if (level <= 3) return 1.0;
    const double normal = 1.0 - 0.65 * std::pow(double(level - 3) / 97.0, 0.85);
    return level % 5 == 0 ? normal * 0.65 : normal;
}

Paths DefaultPaths() {
    // The shipped data folder; the report goes to the docs beside it.
    const fs::path data = engine::Resources::Root();
    return {(data / "levels").string(), (data / "levels" / "solutions").string(),
            (data.parent_path() / "docs").string()};
}

// Takes the level by value: the stepping and the prepared mark stay in this copy, so Tuner can
// write the same candidate again from its original state.
void WritePrepared(content::LevelData level, const std::string& path) {
    BuildAndStep(level);
    level.prepared = true;
    WriteText(path, content::SerializeLevel(level));
}

namespace {
// One level's tuning: candidates generated to the curve, measured by the casual
// player, and proven by the solver.
class Tuner {
public:
    // Level 7 in pass 2 starts at generator seed 7 * 1000 + 2 * 200 = 7400.
    Tuner(int n, const Paths& p, const TuneOptions& o)
        : number(n), paths(p), seeds(o.seeds), target(TargetCasualRate(n)), missing(o.missing),
          firstSeed(uint64_t(n) * 1000 + uint64_t(o.pass) * kSeedsPerPass) {}

    std::string Run() {
        // With `missing` set, the stored level is played first and kept when its miss is within
        // that bound. Otherwise its miss becomes the mark a candidate must beat in Store.
        if (missing) {
            const int wins = CasualWins(LevelPath(paths, number), number, seeds, scratch.Path());
            shippedMiss = Miss(wins);
            if (shippedMiss <= *missing)
                return fmt::format("level {}: casual {}/{} (target {:.0f}%), close enough; kept", number, wins, seeds,
                                   target * 100);
        }
        std::vector<Candidate> candidates = Search();
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.miss < b.miss; });
        for (std::size_t i = 0; i < candidates.size() && int(i) < kSolverCandidates; ++i)
            if (auto line = Store(candidates[i])) return *line;
        // The solver lost every close candidate: easier ones until it wins.
        int harder = candidates.empty() ? 0 : candidates.front().harder;
        // Starts one step below the closest candidate's shift and goes down even when generation
        // fails: from 2 the attempts use 1, 0, -1, -2, -3 and -4. Their seeds start 100 into the
        // pass, clear of the ten that Search may use.
        for (int attempt = 0; attempt < kEasierAttempts; ++attempt)
            if (auto c = Measure(firstSeed + kEasierSeeds + uint64_t(attempt), --harder))
                if (auto line = Store(*c)) return *line;
        return fmt::format("level {}: no {}candidate the solver wins often enough; left as it was", number,
                           missing ? "closer " : "");
    }

private:
    static constexpr int kEasierAttempts = 6;

    // Walks the difficulty shift towards the casual target.
    std::vector<Candidate> Search() {
        std::vector<Candidate> candidates;
        int harder = 0;
        // Level 1 is the fixed guide level, which ignores seed and shift, so a second attempt
        // would measure the same thing.
        for (int attempt = 0; attempt < (number == 1 ? 1 : kTuneAttempts); ++attempt) {
            auto c = Measure(firstSeed + uint64_t(attempt), harder);
            if (!c) {
                // Generation failed at this shift: move one step back towards 0, or from 0 up to
                // 1. The next attempt has a new seed as well.
                harder += harder > 0 ? -1 : 1;
                continue;
            }
            candidates.push_back(*c);
            if (c->miss <= kCloseEnough) break;
            // Too many casual wins call for a harder level: at a target of 50 %, 14 wins of 20
            // raise the shift by one and 8 of 20 lower it.
            harder += double(c->casualWins) / seeds > target ? 1 : -1;
        }
        return candidates;
    }

    // Only a failed generation yields nothing; errors while writing or playing the level pass on
    // to the caller.
    std::optional<Candidate> Measure(uint64_t generatorSeed, int harder) {
        Candidate c;
        c.generatorSeed = generatorSeed;
        c.harder = harder;
        try {
            c.level = number == 1 ? GuideLevel() : Generate(c.generatorSeed, ProfileForLevel(number, harder));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        WritePrepared(c.level, file);
        c.casualWins = CasualWins(file, number, seeds, scratch.Path());
        c.miss = Miss(c.casualWins);
        return c;
    }

    // Distance from the target; never winning is no level for a casual player at all.
    double Miss(int casualWins) const {
        // The extra 1.0 puts a level without casual wins behind any that has one: at a target of
        // 30 %, no wins miss by 1.3 and 20 of 20 by 0.7.
        return std::abs(double(casualWins) / seeds - target) + (casualWins == 0 ? 1.0 : 0.0);
    }

    // Writes the level and its winning script when the solver wins it often enough.
    std::optional<std::string> Store(const Candidate& c) {
        if (c.miss >= shippedMiss) return std::nullopt;  // the shipped level is as close
        // The scratch file holds whichever candidate was measured last, so this one is written
        // back before the solver plays it.
        WritePrepared(c.level, file);
        const Proof proof = Prove(file, number, seeds, seeds / 20, scratch.Path());
        // Integer division sets the allowance: one loss in 20 to 39 seeds, none below 20.
        if (proof.wins < seeds - seeds / 20) return std::nullopt;
        // Stored files change only from here on, after the proof, so a rejected candidate leaves
        // the old level and solution in place.
        WritePrepared(c.level, LevelPath(paths, number));
        WriteText(SolutionPath(paths, number), SolutionText(number, c, proof));
        return fmt::format("level {}: casual {}/{} (target {:.0f}%), solver {}/{}, seed {} harder {}", number,
                           c.casualWins, seeds, target * 100, proof.wins, seeds, c.generatorSeed, c.harder);
    }

    int number;
    // A reference: the caller's Paths must outlive the Tuner.
    const Paths& paths;
    int seeds;
    double target;
    std::optional<double> missing;
    uint64_t firstSeed;
    double shippedMiss = std::numeric_limits<double>::infinity();  // a full regeneration replaces every level
    // Must stay declared before `file`, whose initialiser reads its path; members are initialised
    // in declaration order.
    ScratchFolder scratch;
    std::string file = (fs::path(scratch.Path()) / "level.json").string();
};
}  // namespace

std::string TuneLevel(int number, const Paths& paths, const TuneOptions& options) {
    // There are 1000 / 200 = 5 passes. A pass 5 of level 7 would start at seed 8000, which is
    // where level 8 begins.
    if (options.pass < 0 || options.pass >= kPasses)
        throw std::invalid_argument(fmt::format("tuning pass {} is not one of 0 to {}", options.pass, kPasses - 1));
    return Tuner(number, paths, options).Run();
}

std::vector<LevelStats> WriteReport(const Paths& paths, int seeds, int jobs) {
    std::vector<int> numbers;
    // Levels are counted from 1 up to the first missing file; those after a gap are not reported.
    for (int n = 1; fs::exists(LevelPath(paths, n)); ++n) numbers.push_back(n);
    const std::size_t perLevel = std::size_t(seeds) * 2;
    const fs::path previews = fs::path(paths.docs) / "level-previews";
    // Made before the workers start, since the preview tasks write into it.
    fs::create_directories(previews);
    // One task per run, and one per preview after them.
    const auto lines = RunInWorkers(numbers.size() * (perLevel + 1), jobs, [&](std::size_t task) -> std::string {
        // With 3 levels and 20 seeds, tasks 0 to 119 are runs, 40 a level, and 120 to 122 are
        // previews.
        if (task >= numbers.size() * perLevel) {
            const int n = numbers[task - numbers.size() * perLevel];
            WritePreview(content::LoadLevelFile(LevelPath(paths, n)), (previews / (std::to_string(n) + ".png")).string());
            return "ok";
        }
        ScratchFolder scratch;
        const int n = numbers[task / perLevel];
        const int run = int(task % perLevel);
        // Runs alternate solver and casual player on the same seed: runs 0 and 1 use seed 1, and
        // run 5 is the casual player on seed 3. The loop that gathers the results relies on this
        // parity.
        const RunSpec spec{LevelPath(paths, n), n, uint64_t(run / 2 + 1), scratch.Path()};
        const PlayResult r = run % 2 == 0 ? Solve(spec) : PlayCasual(spec);
        return fmt::format("{} {} {}", r.won ? 1 : 0, r.taps, r.mostOutPoints);
    }, "report");

    std::vector<LevelStats> stats;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const content::LevelData level = content::LoadLevelFile(LevelPath(paths, numbers[i]));
        LevelStats s{numbers[i], content::HoleCount(level), int(level.groups.size()), level.colorNum, IceCount(level),
                     seeds};
        for (std::size_t run = 0; run < perLevel; ++run) {
            std::istringstream in(lines[i * perLevel + run]);
            int won = 0, taps = 0, most = 0;
            // A line that does not parse adds no win, yet its seed still counts in the
            // denominator.
            if (!(in >> won >> taps >> most)) continue;
            if (run % 2 == 1) { s.casualWins += won; continue; }
            s.solverWins += won;
            if (!won) continue;
            s.mostOutPoints = std::max(s.mostOutPoints, most);
            // Runs are read in seed order, so this keeps the taps of the lowest winning seed; 0
            // means the solver never won.
            if (s.winTaps == 0) s.winTaps = taps;
        }
        stats.push_back(s);
    }

    std::string md =
        "# Level difficulty\n\n"
        "Written by `screwpuzzle-levels report`: every shipped level played on seeds 1 to " +
        std::to_string(seeds) +
        " by the solver (a search over tap orders) and by the casual player (a screw that fits a box, else the one "
        "that frees most others, else any), through the headless game, without items or revives. *Most out points* "
        "is the most holding slots the solver's wins used at once; *taps* those of its first win.\n\n"
        "![Win rates by level](levels-report.png)\n\n"
        "The chart: win rate (0 to 100 %) by level, the solver in blue, the casual player in orange, the casual "
        "target in grey; a grid line every 10 % and every tenth level. Each *preview* is a thumbnail (180 x 320) "
        "of the level with every layer shown, written beside this file in `level-previews/`.\n\n"
        "| Level | Screws | Groups | Colours | Ice | Solver wins | Casual wins | Target | Most out points | Taps | Preview |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const auto& s : stats)
        md += fmt::format("| {} | {} | {} | {} | {} | {}/{} | {}/{} | {:.0f} % | {} | {} | [png](level-previews/{}.png) |\n",
                          s.level, s.screws, s.groups, s.colours, s.ice, s.solverWins, s.seeds, s.casualWins, s.seeds,
                          TargetCasualRate(s.level) * 100, s.mostOutPoints, s.winTaps, s.level);
    WriteText((fs::path(paths.docs) / "levels-report.md").string(), md);
    WriteChart(stats, (fs::path(paths.docs) / "levels-report.png").string());
    return stats;
}

void WriteChart(const std::vector<LevelStats>& stats, const std::string& png) {
    constexpr int kW = 1000, kH = 400, kLeft = 40, kRight = 10, kTop = 10, kBottom = 30;
    Canvas canvas(kW, kH);
    const int plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    // Spreads the levels over the plot width by index; the lower bound of 1 avoids dividing by
    // zero when there is a single level.
    auto px = [&](std::size_t i) { return kLeft + int(double(i) * plotW / double(std::max<std::size_t>(1, stats.size() - 1))); };
    // Image rows grow downwards, so the rate is flipped: 1.0 lands on row 10, 0.5 on row 190 and
    // 0.0 on row 370.
    auto py = [&](double rate) { return kTop + int((1.0 - rate) * plotH); };
    for (int tenth = 0; tenth <= 10; ++tenth) canvas.Line(kLeft, py(tenth / 10.0), kW - kRight, py(tenth / 10.0), {225, 225, 225});
    for (std::size_t i = 0; i < stats.size(); i += 10) canvas.Line(px(i), kTop, px(i), kTop + plotH, {225, 225, 225});
    canvas.Line(kLeft, kTop, kLeft, kTop + plotH, {0, 0, 0});
    canvas.Line(kLeft, kTop + plotH, kW - kRight, kTop + plotH, {0, 0, 0});
    auto series = [&](auto rate, std::array<uint8_t, 3> colour) {
        // Written as i + 1 < size because size - 1 would wrap round on an empty list. A single
        // level draws no line.
        for (std::size_t i = 0; i + 1 < stats.size(); ++i)
            canvas.Line(px(i), py(rate(stats[i])), px(i + 1), py(rate(stats[i + 1])), colour, 2);
    };
    // Drawn first, so that the two measured series lie over the target where they cross.
    series([](const LevelStats& s) { return TargetCasualRate(s.level); }, {190, 190, 190});
    series([](const LevelStats& s) { return double(s.solverWins) / std::max(1, s.seeds); }, {40, 110, 220});
    series([](const LevelStats& s) { return double(s.casualWins) / std::max(1, s.seeds); }, {230, 90, 40});
    engine::sdl::WritePng(canvas.image, png);
}

}  // namespace levels
