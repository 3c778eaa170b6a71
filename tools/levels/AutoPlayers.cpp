#include "AutoPlayers.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sstream>

#include "content/play/ScriptedPlay.h"
#include "engine/scene/World.h"
#include "board/GameCtrl.h"

namespace levels {
namespace {

// Taps that change nothing (an iced screw that does not thaw) end a run as lost.
constexpr int kIdleTapLimit = 8;

// Taps an iced screw; counts the taps in a row that thawed nothing.
void TapIced(LiveBoard& board, int id, int& idle) {
    const int before = board.IceLeft();
    board.Tap(id);
    idle = board.IceLeft() < before ? 0 : idle + 1;
}

bool StillPlaying(const LiveBoard& board, int idleTaps) {
    return !board.Won() && !board.Lost() && idleTaps < kIdleTapLimit && board.Taps() < board.TapLimit();
}

// Plays `pick` until the level is won or lost.
template <class Pick>
void PlayOut(LiveBoard& board, Pick pick) {
    int idle = 0;
    while (StillPlaying(board, idle)) {
        const auto choices = board.Choices();
        if (choices.empty()) break;
        if (choices.front().iced) {
            TapIced(board, pick(choices), idle);
            continue;
        }
        board.Tap(pick(choices));
        idle = 0;
    }
}

PlayResult ResultOf(const LiveBoard& board) {
    PlayResult r;
    r.won = board.Won();
    r.taps = board.Taps();
    r.mostOutPoints = board.MostOutPointsUsed();
    r.frames = board.Frames();
    r.script = board.Script();
    return r;
}

// Preferred order for the solver: boxes first (closing ones first), then
// screws whose colour already waits, then those that free most.
std::vector<Choice> Ranked(std::vector<Choice> choices) {
    auto key = [](const Choice& c) {
        return std::make_tuple(!c.fitsBox, !c.closesBox, -c.pairsWaiting, -c.frees, c.iced, c.id);
    };
    std::stable_sort(choices.begin(), choices.end(), [&](const Choice& a, const Choice& b) { return key(a) < key(b); });
    return choices;
}

// Alternatives worth trying: one per colour and plane; while some screw fits
// a box only those that fit, since parking another would waste an out point.
std::vector<Choice> Alternatives(const std::vector<Choice>& ranked, int most) {
    std::vector<Choice> out;
    for (const Choice& c : ranked) {
        if (c.fitsBox != ranked.front().fitsBox) break;
        const bool same = std::any_of(out.begin(), out.end(), [&](const Choice& o) {
            return o.color == c.color && o.plane == c.plane && o.fitsBox == c.fitsBox;
        });
        if (!same) out.push_back(c);
        if (int(out.size()) >= most) break;
    }
    return out;
}

// What the processes of one search share: the budget and the winning line.
struct SharedSearch {
    int positions = 0;
    int won = 0;
    int taps = 0;
    int mostOutPoints = 0;
    uint64_t frames = 0;
    int scriptBytes = 0;
    char script[1 << 17];
};

class ForkSearch {
public:
    ForkSearch(const SolverLimits& l, SharedSearch& s) : limits(l), shared(s) {}

    // Plays on from here; returns only in the process that holds the result
    // (true: a win was recorded). Forked children end with _exit.
    bool Search(LiveBoard& board, int discrepancies) {
        int idle = 0;
        while (StillPlaying(board, idle)) {
            const auto ranked = Ranked(board.Choices());
            if (ranked.empty()) break;
            if (ranked.front().iced) {
                TapIced(board, ranked.front().id, idle);
                continue;
            }
            idle = 0;
            const auto alternatives = Alternatives(ranked, limits.branches);
            if (alternatives.size() == 1) {
                board.Tap(alternatives.front().id);
                continue;
            }
            // The parent keeps this position; each alternative plays on in a child.
            for (std::size_t i = 0; i < alternatives.size(); ++i) {
                const int left = discrepancies - (i > 0 ? 1 : 0);
                if (left < 0 || shared.positions >= limits.positions) break;
                ++shared.positions;
                if (TryInChild(board, alternatives[i].id, left)) return true;
            }
            return false;
        }
        if (!board.Won()) return false;
        Record(board);
        return true;
    }

private:
    // Runs one alternative in a forked copy of this process; true when it won.
    bool TryInChild(LiveBoard& board, int id, int discrepancies) {
        const pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            board.Tap(id);
            _exit(Search(board, discrepancies) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 && shared.won;
    }

    void Record(const LiveBoard& board) {
        std::string text;
        for (const auto& line : board.Script()) text += line + "\n";
        if (text.size() > sizeof(shared.script)) return;
        std::memcpy(shared.script, text.data(), text.size());
        shared.scriptBytes = int(text.size());
        shared.taps = board.Taps();
        shared.mostOutPoints = board.MostOutPointsUsed();
        shared.frames = board.Frames();
        shared.won = 1;
    }

    SolverLimits limits;
    SharedSearch& shared;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

int CasualPick(const std::vector<Choice>& choices) {
    auto fit = std::find_if(choices.begin(), choices.end(), [](const Choice& c) { return c.fitsBox && !c.iced; });
    if (fit != choices.end()) return fit->id;
    auto most = std::max_element(choices.begin(), choices.end(),
                                 [](const Choice& a, const Choice& b) { return a.frees < b.frees; });
    return most->id;  // the first of equals: with nothing freed, simply the first free screw
}

PlayResult PlayCasual(const RunSpec& spec) {
    LiveBoard board(spec);
    PlayOut(board, CasualPick);
    return ResultOf(board);
}

PlayResult Solve(const RunSpec& spec, const SolverLimits& limits) {
    void* memory = mmap(nullptr, sizeof(SharedSearch), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error("solver: no shared memory for the search");
    auto* shared = new (memory) SharedSearch{};
    PlayResult result;
    // Each round allows one more departure from the preferred taps, so early
    // mistakes are undone before deep ones.
    for (int round = 0; round <= limits.discrepancies && !shared->won; ++round) {
        LiveBoard board(spec);
        ForkSearch(limits, *shared).Search(board, round);
        if (shared->positions >= limits.positions) break;
    }
    result.searched = shared->positions;
    if (shared->won) {
        result.won = true;
        result.taps = shared->taps;
        result.mostOutPoints = shared->mostOutPoints;
        result.frames = shared->frames;
        result.script = Lines(std::string(shared->script, std::size_t(shared->scriptBytes)));
    }
    munmap(memory, sizeof(SharedSearch));
    return result;
}

bool ReplayWins(const RunSpec& spec, const std::string& scriptText) {
    std::ostringstream discard;
    content::ScriptedPlayer player({.session = {.level = spec.level, .levelFile = spec.levelFile, .seed = spec.seed,
                                                .dataDir = spec.dataDir}},
                                   discard);
    for (const auto& line : Lines(scriptText)) player.Execute(line);
    auto* ctrl = player.World().FindComponent<board::GameCtrl>();
    return ctrl && ctrl->IsWon();
}

}  // namespace levels
