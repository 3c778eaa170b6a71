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
// screws whose colour already waits, then those that free most, then those
// whose colour a new box is likeliest to take.
std::vector<Choice> Ranked(std::vector<Choice> choices) {
    auto key = [](const Choice& c) {
        return std::make_tuple(!c.fitsBox, !c.closesBox, -c.pairsWaiting, -c.frees, -c.boxDraw, c.iced, c.id);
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

// Positions proven lost, with the effort that proved them: a position lost
// with some departures and alternatives left is lost with fewer too. Open
// addressing in a fixed table; once it is full, new positions go unremembered.
struct LostPositions {
    static constexpr std::size_t kSlots = 1 << 15;
    struct Slot {
        uint64_t key = 0;
        int16_t discrepancies = -1;
        int16_t width = 0;
    };
    Slot slots[kSlots];

    Slot* Find(uint64_t key) {
        for (std::size_t i = key % kSlots, probes = 0; probes < 64; i = (i + 1) % kSlots, ++probes)
            if (slots[i].key == key || slots[i].discrepancies < 0) return &slots[i];
        return nullptr;
    }
    bool Known(uint64_t key, int discrepancies, int width) {
        const Slot* slot = Find(key);
        return slot && slot->key == key && slot->discrepancies >= discrepancies && slot->width >= width;
    }
    void Add(uint64_t key, int discrepancies, int width) {
        Slot* slot = Find(key);
        if (!slot) return;
        if (slot->key == key && slot->discrepancies >= 0)
            discrepancies = std::max<int>(discrepancies, slot->discrepancies), width = std::max<int>(width, slot->width);
        *slot = {key, int16_t(discrepancies), int16_t(width)};
    }
};

// What the processes of one search share: the budget, the lost positions and the winning line.
struct SharedSearch {
    int positions = 0;
    int transpositions = 0;  // positions not searched again because they were known lost
    int won = 0;
    int taps = 0;
    int mostOutPoints = 0;
    uint64_t frames = 0;
    int scriptBytes = 0;
    char script[1 << 17];
    LostPositions lost;
};

class ForkSearch {
public:
    ForkSearch(const SolverLimits& l, int w, SharedSearch& s) : limits(l), width(w), shared(s) {}

    // Plays on from here; returns only in the process that holds the result
    // (true: a win was recorded). Forked children end with _exit. The last
    // alternative of a decision is played on in this process itself, since
    // nothing is left to try from that position: one fork fewer per decision.
    bool Search(LiveBoard& board, int discrepancies) {
        std::vector<std::pair<uint64_t, int>> decisions;  // lost with this line, unless it wins
        int idle = 0;
        while (StillPlaying(board, idle)) {
            const auto ranked = Ranked(board.Choices());
            if (ranked.empty()) break;
            if (ranked.front().iced) {
                TapIced(board, ranked.front().id, idle);
                continue;
            }
            idle = 0;
            const auto alternatives = Alternatives(ranked, width);
            if (alternatives.size() == 1) {
                board.Tap(alternatives.front().id);
                continue;
            }
            const uint64_t key = board.PositionKey();
            if (shared.lost.Known(key, discrepancies, width)) {
                ++shared.transpositions;
                return Lost(decisions);
            }
            decisions.emplace_back(key, discrepancies);
            // Every alternative but the last plays on in a child; this process keeps the position.
            const int tries = std::min<int>(int(alternatives.size()), discrepancies + 1);
            for (int i = 0; i + 1 < tries; ++i) {
                if (OutOfBudget()) return false;
                ++shared.positions;
                if (TryInChild(board, alternatives[std::size_t(i)].id, discrepancies - (i > 0 ? 1 : 0))) return true;
            }
            if (OutOfBudget()) return false;
            ++shared.positions;
            if (tries > 1) --discrepancies;
            board.Tap(alternatives[std::size_t(tries - 1)].id);
        }
        if (!board.Won()) return Lost(decisions);
        Record(board);
        return true;
    }

private:
    bool OutOfBudget() const { return shared.positions >= limits.positions; }

    // The line lost with the whole effort it was given: each decision on it is lost.
    bool Lost(const std::vector<std::pair<uint64_t, int>>& decisions) {
        if (OutOfBudget()) return false;  // cut short, not proven
        for (const auto& [key, left] : decisions) shared.lost.Add(key, left, width);
        return false;
    }

    // Runs one alternative in a forked copy of this process; true when it won.
    bool TryInChild(LiveBoard& board, int id, int discrepancies) {
        const pid_t child = fork();
        if (child < 0) {  // no process left for the look-ahead: the search ends here, unproven
            shared.positions = limits.positions;
            return false;
        }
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
    int width;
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
    // mistakes are undone before deep ones; then the same with more
    // alternatives at each decision, while the budget lasts.
    for (const int width : {limits.branches, limits.wideBranches}) {
        for (int round = 0; round <= limits.discrepancies && !shared->won; ++round) {
            if (width != limits.branches && round == 0) continue;  // the preferred line is the same
            LiveBoard board(spec);
            ForkSearch(limits, width, *shared).Search(board, round);
            if (shared->positions >= limits.positions) break;
        }
        if (shared->won || shared->positions >= limits.positions || limits.wideBranches <= limits.branches) break;
    }
    result.searched = shared->positions;
    result.transpositions = shared->transpositions;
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
