/*
 * Plays a level in the real game engine, one tap at a time, for the automatic players. Every
 * command goes through Run, which also records it, so a finished game can be replayed from its
 * script. Between taps the board is read straight from the game controller: Choices lists the
 * screws worth tapping, and PositionKey lets a search recognise a position it has met before. The
 * rest writes and reads script text and owns a temporary folder.
 */
#include "LiveBoard.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "board/BoxData.h"
#include "board/GameCtrl.h"
#include "board/PlaneData.h"
#include "board/ScrewData.h"
#include "content/play/ScriptedPlay.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace levels {
using engine::SceneObject;

namespace {
// Shared by ScriptText and ReadScriptSeed, so the written and the expected line can't drift apart.
constexpr const char* kSeedHeader = "# seed ";

content::PlayOptions Options(const RunSpec& spec) {
    content::PlayOptions o;
    o.session.level = spec.level;
    o.session.levelFile = spec.levelFile;
    o.session.seed = spec.seed;
    o.session.dataDir = spec.dataDir;
    return o;
}

// The plane bodies of higher layers in the screw's contact sample: what blocks it.
std::set<SceneObject*> Blockers(SceneObject& screw) {
    std::set<SceneObject*> planes;
    SceneObject* own = screw.Parent() ? screw.Parent()->Find("Base") : nullptr;
    if (!own) return planes;
    for (auto& ref : screw.GetComponent<board::ScrewData>()->allColliderObj) {
        SceneObject* o = ref.Get();
        if (o && o->Layer() < own->Layer() && board::NameHas(o, "Base") && o->Parent()) planes.insert(o->Parent());
    }
    return planes;
}

bool OnPlane(SceneObject& screw) { return board::NameHas(screw.Parent(), "Plane"); }

// A screw a player can see: its head is drawn.
bool Shown(const SceneObject& screw) {
    const SceneObject* head = screw.Find("Screw");
    const auto* sprite = head ? head->GetComponent<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->color.a != 0;
}

// A new box takes the colour of one of the first shown screws still on the
// board, one whose colour has no live box: the chance of each colour, by count.
constexpr std::size_t kBoxDrawScrews = 16;

// FNV-1a over the numbers of a position, one at a time.
struct KeyHash {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t n) {
        // Takes all eight bytes, lowest first, so the order in which numbers are added matters to
        // the key.
        for (int byte = 0; byte < 8; ++byte, n >>= 8) value = (value ^ (n & 0xff)) * 1099511628211ull;
    }
};
}  // namespace

LiveBoard::LiveBoard(const RunSpec& spec) {
    static std::ostringstream discard;
    player = std::make_unique<content::ScriptedPlayer>(Options(spec), discard);
    // Both opening commands are recorded as well, so a replay starts from the same settled board.
    Run("frames 1");  // the controller starts
    Run("settle");    // and the first boxes are dealt
}

LiveBoard::~LiveBoard() = default;

void LiveBoard::Run(const std::string& line) {
    // Recorded only after it has run: a command that throws leaves no line in the script.
    player->Execute(line);
    script.push_back(line);
}

board::GameCtrl& LiveBoard::Ctrl() const { return *player->World().FindComponent<board::GameCtrl>(); }

void LiveBoard::Tap(int id) {
    Run("tap " + std::to_string(id));
    // Read before settling, because screws that leave the out points in the meantime would be
    // missed afterwards.
    mostOutPoints = std::max(mostOutPoints, OutPointsInUse());
    Run("settle");
    ++taps;
}

bool LiveBoard::Won() const { return Ctrl().IsWon(); }
// Judged by the out points alone: the board counts as lost as soon as the last one is taken.
bool LiveBoard::Lost() const { return OutPointsInUse() >= Ctrl().maxOutPointNum; }
int LiveBoard::OutPointsInUse() const { return int(Ctrl().outScrewList.size()); }
// Grows with the level: 12 screws allow 72 taps.
int LiveBoard::TapLimit() const { return 6 * Ctrl().maxScrewNum; }
int LiveBoard::IceLeft() const {
    int ice = 0;
    for (const auto& ref : Ctrl().AllScrews())
        if (SceneObject* s = ref.Get()) ice += s->GetComponent<board::ScrewData>()->iceTime;
    return ice;
}

// Screws on planes are hashed with their id, since their place matters; those waiting and the
// boxes count only by content. Positions with equal keys are treated as equal, so anything new
// that affects play has to be added here.
uint64_t LiveBoard::PositionKey() const {
    board::GameCtrl& ctrl = Ctrl();
    KeyHash key;
    const auto& all = ctrl.AllScrews();
    for (std::size_t id = 0; id < all.size(); ++id) {
        SceneObject* s = all[id].Get();
        if (!s || !OnPlane(*s)) continue;
        const auto& data = *s->GetComponent<board::ScrewData>();
        key.Add(id);
        // Ice goes above the low byte and colour into it: ice 2 with colour 3 gives 2 * 256 + 3 =
        // 515.
        key.Add(uint64_t(data.iceTime) << 8 | uint64_t(data.NowColor));
    }
    // Which out point or box slot holds what does not change the play.
    std::vector<uint64_t> waiting, boxes;
    for (auto& ref : ctrl.outScrewList)
        if (SceneObject* s = ref.Get()) waiting.push_back(uint64_t(s->GetComponent<board::ScrewData>()->NowColor));
    for (SceneObject* box : ctrl.LiveBoxes()) {
        const auto& data = *box->GetComponent<board::BoxData>();
        boxes.push_back(uint64_t(data.NowColor) << 8 | uint64_t(data.nowScrewNum));
    }
    for (auto* list : {&waiting, &boxes}) {
        std::sort(list->begin(), list->end());
        // Marks where each list begins. Without it a value at the end of one list could be
        // mistaken for the first of the next.
        key.Add(~0ull);
        for (const uint64_t n : *list) key.Add(n);
    }
    return key.value;
}

uint64_t LiveBoard::Frames() const { return player->World().GetTime().frameCount; }

// Gathers counts per colour and per plane first, then describes each screw that can be tapped by
// looking them up.
std::vector<Choice> LiveBoard::Choices() const {
    board::GameCtrl& ctrl = Ctrl();
    std::map<board::ColorState, int> room, closing, waiting;
    for (SceneObject* box : ctrl.LiveBoxes()) {
        auto& data = *box->GetComponent<board::BoxData>();
        // A box takes three screws, so one holding a single screw adds room for two more of its
        // colour.
        room[data.NowColor] += 3 - data.nowScrewNum;
        if (data.nowScrewNum == 2) closing[data.NowColor] += 1;
    }
    for (auto& ref : ctrl.outScrewList)
        if (SceneObject* s = ref.Get()) waiting[s->GetComponent<board::ScrewData>()->NowColor] += 1;
    std::map<board::ColorState, int> draw;
    std::size_t drawn = 0;
    for (auto& ref : ctrl.screwList) {
        SceneObject* s = ref.Get();
        if (!s || !Shown(*s)) continue;
        // Screws whose colour already has a box still use up one of the 16 places, though they add
        // nothing to the draw.
        if (drawn++ >= kBoxDrawScrews) break;
        // Tests whether the colour has an entry, not its value. This loop must therefore run
        // before the lookups below, where room[c.color] creates empty entries.
        if (const auto colour = s->GetComponent<board::ScrewData>()->NowColor; !room.count(colour)) draw[colour] += 1;
    }

    // A screw that only one plane blocks is freed when that plane loses its pins.
    std::map<SceneObject*, float> frees;
    for (auto& ref : ctrl.screwList) {
        SceneObject* s = ref.Get();
        if (!s || !OnPlane(*s)) continue;
        const auto blockers = Blockers(*s);
        if (blockers.size() != 1) continue;
        SceneObject* plane = *blockers.begin();
        const auto pins = plane->GetComponent<board::PlaneData>()->screwList.size();
        // Each pin gets an equal part of the credit: a plane with 3 pins that alone blocks 2
        // screws gives each pin 2/3.
        if (pins > 0) frees[plane] += 1.0f / float(pins);
    }

    std::vector<Choice> free, iced;
    const auto& all = ctrl.AllScrews();
    for (std::size_t id = 0; id < all.size(); ++id) {
        SceneObject* s = all[id].Get();
        if (!s || !OnPlane(*s)) continue;
        auto& data = *s->GetComponent<board::ScrewData>();
        const bool wouldTake = ctrl.WouldAcceptTap(*s);
        // An iced screw that nothing covers is kept as a second choice, except on the guide level.
        const bool icedButFree = !wouldTake && data.iceTime > 0 && data.UncoveredNow() && !ctrl.isGuideLevel;
        if (!wouldTake && !icedButFree) continue;
        Choice c;
        c.id = int(id);
        c.color = data.NowColor;
        c.iced = icedButFree;
        c.fitsBox = room[c.color] > 0;
        c.closesBox = closing[c.color] > 0;
        c.frees = frees[s->Parent()];
        c.pairsWaiting = waiting[c.color];
        c.boxDraw = draw[c.color];
        c.plane = s->Parent();
        (c.iced ? iced : free).push_back(c);
    }
    // Iced screws are offered only when no tap would be accepted, so the two kinds never appear
    // together. The list is empty when there is neither.
    return free.empty() ? iced : free;
}

std::string ScriptText(const RunSpec& spec, const std::vector<std::string>& commands) {
    std::string text = "# level " + std::to_string(spec.level) + "\n" + kSeedHeader + std::to_string(spec.seed) + "\n";
    for (const auto& c : commands) text += c + "\n";
    return text;
}

// The first seed line wins. Without one the result is false and `seed` keeps its value; a line
// with no number after the header makes stoull throw.
bool ReadScriptSeed(const std::string& text, uint64_t& seed) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with(kSeedHeader)) continue;
        seed = std::stoull(line.substr(std::string(kSeedHeader).size()));
        return true;
    }
    return false;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "screwpuzzle-levels-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so afterwards the pattern holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + pattern);
    path = pattern;
}
ScratchFolder::~ScratchFolder() {
    // Takes the error in place of an exception, which must not leave a destructor; a folder that
    // can't be removed is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
}  // namespace levels
