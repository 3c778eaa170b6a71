#include <signal.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "StateTestSupport.h"
#include "engine/io/PersistentData.h"
#include "state/PlayerRecord.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using statetest::ReadText;
using statetest::TemporaryFiles;
using statetest::WriteText;

// SCREW_LONG_TESTS=1 runs the longer form of the crash test.
int KillCount() {
    const char* longRun = std::getenv("SCREW_LONG_TESTS");
    return longRun && std::string(longRun) == "1" ? 1000 : 300;
}

std::set<std::string> RecordKeys() {
    const auto fresh = game::ToJson(game::SaveData{});
    std::set<std::string> keys;
    for (auto& [key, value] : fresh.items()) keys.insert(key);
    return keys;
}

// The game's saving as it runs: every change of a stock ends with a save of the
// whole record. The two stocks rise in turn, so a whole record has them equal
// or the first one ahead by one.
[[noreturn]] void SaveForever(const fs::path& folder) {
    engine::Log::SetStderr(false);
    engine::PersistentData::Set(folder);
    game::GlobalManager::ResetForTests();
    auto& manager = game::GlobalManager::Instance();
    manager.Load();
    for (;;) {
        if (manager.addOutPointNum == manager.destroyPlaneNum)
            manager.ModifyAddOutPointNum(1, false);
        else
            manager.ModifyDestroyPlaneNum(1, false);
    }
}

// What a killed game left: nothing before its first save, else a whole record.
struct Left {
    bool exists = false;
    int added = 0, destroyed = 0;
};

testing::AssertionResult ReadWholeRecord(const fs::path& file, Left& left) {
    left = {};
    std::error_code error;
    if (!fs::exists(file, error)) return testing::AssertionSuccess();
    const std::string text = ReadText(file);
    const json record = json::parse(text, nullptr, false);
    if (!record.is_object()) return testing::AssertionFailure() << "not a whole JSON object: " << text.substr(0, 80);
    std::set<std::string> keys;
    for (auto& [key, value] : record.items()) keys.insert(key);
    if (keys != RecordKeys()) return testing::AssertionFailure() << "not every field of the record: " << text;
    left = {true, record["addOutPointNum"].get<int>(), record["destroyPlaneNum"].get<int>()};
    if (left.added - left.destroyed != 0 && left.added - left.destroyed != 1)
        return testing::AssertionFailure() << "a mix of two records: " << left.added << " and " << left.destroyed;
    return testing::AssertionSuccess();
}

pid_t StartSaving(const fs::path& folder) {
    const pid_t game = ::fork();
    if (game == 0) SaveForever(folder);
    return game;
}

bool KilledBySignal(pid_t game) {
    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    return WIFSIGNALED(status);
}

// How long a game takes from its start to its first whole save on this
// machine's disk (a flush to disk costs from microseconds to many
// milliseconds), so that the kills fall across starts and saves alike.
std::chrono::microseconds FirstSaveTime(const fs::path& folder) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t game = StartSaving(folder);
    std::error_code error;
    while (!fs::exists(folder / "GameData", error) && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        ::usleep(100);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    KilledBySignal(game);
    fs::remove_all(folder, error);
    fs::create_directories(folder);
    return took;
}

class SaveCrashTest : public statetest::StateTest {};

// A game killed at a random moment of its saving, again and again: every time
// the file holds a whole record, never an older one than the last kill left,
// and the next start loads it and clears what the killed save left behind.
TEST_F(SaveCrashTest, AGameKilledWhileSavingAlwaysLeavesTheLastWholeRecord) {
    const fs::path games = folder.path / "killed";
    fs::create_directories(games);
    std::mt19937 random(20261223);
    std::uniform_int_distribution<long> delayMicros(0, 3 * FirstSaveTime(games).count());
    Left last, now;
    int interrupted = 0, started = 0;
    for (int kill = 0; kill < KillCount(); ++kill) {
        const pid_t game = StartSaving(games);
        ASSERT_GE(game, 0);
        ::usleep(useconds_t(delayMicros(random)));
        ASSERT_TRUE(KilledBySignal(game)) << "the game ended by itself at kill " << kill;

        ASSERT_TRUE(ReadWholeRecord(games / "GameData", now)) << "after kill " << kill;
        ASSERT_FALSE(last.exists && !now.exists) << "the record vanished at kill " << kill;
        ASSERT_GE(now.added, last.added) << "the record went backward at kill " << kill;
        if (now.exists && now.added > last.added) ++started;
        if (!TemporaryFiles(games).empty()) ++interrupted;
        last = now;
    }
    // The test means something only if kills fell inside saves.
    EXPECT_GT(interrupted, 0) << "no kill interrupted a save";
    EXPECT_GT(started, KillCount() / 10) << "few games got as far as saving";

    engine::PersistentData::Set(games);
    Manager().Load();
    EXPECT_EQ(Manager().addOutPointNum, last.added);
    EXPECT_EQ(Manager().destroyPlaneNum, last.destroyed);
    EXPECT_THAT(TemporaryFiles(games), testing::IsEmpty()) << "leftovers of interrupted saves are cleared at start";
}

int Count(const std::vector<std::string>& lines, std::string_view prefix) {
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

// While it lives, a file this process writes can grow to `bytes` only, as on a
// disk that is full: a write beyond fails with "File too large".
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    sighandler_t previousHandler = SIG_DFL;
};

TEST_F(SaveCrashTest, AFullDiskKeepsTheRecordInMemoryAndShowsTheCauseOnce) {
    Manager().Load();  // a first start: a whole record on disk
    const std::string before = SavedText();
    log.TakeLines();
    {
        FileSizeLimit full(before.size() / 2);  // every save runs out of room halfway
        for (int i = 0; i < 5; ++i) Manager().ModifyAddOutPointNum(1, false);
    }
    const auto lines = log.TakeLines();
    EXPECT_EQ(SavedText(), before) << "the file keeps the last whole save";
    EXPECT_EQ(Manager().addOutPointNum, 5) << "the record in memory goes on";
    EXPECT_EQ(Count(lines, "GameData: not saved: cannot write"), 1) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("File too large"), std::string::npos) << lines[0];
    EXPECT_EQ(Count(lines, "存储失败"), 5);
    EXPECT_THAT(TemporaryFiles(folder.path), testing::IsEmpty());

    Manager().ModifyAddOutPointNum(1, false);  // room again
    EXPECT_EQ(json::parse(SavedText())["addOutPointNum"], 6) << "the next save writes the whole record";
    EXPECT_THAT(log.Lines(), testing::ElementsAre("存储成功"));
}

// While it lives, this process meets file permissions as an ordinary user
// would, also when it runs as root (the file system identity drops root's
// power to write anywhere), and the folder is read-only.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path folder) : path(std::move(folder)) {
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) ::setfsuid(kNobody);
    }
    ~ReadOnlyFolder() {
        if (::geteuid() == 0) ::setfsuid(0);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    fs::path path;
};

TEST_F(SaveCrashTest, AReadOnlyFolderKeepsTheRecordInMemoryAndShowsTheCauseOnce) {
    const fs::path shelf = folder.path / "read-only";
    fs::create_directories(shelf);
    WriteText(shelf / "GameData", R"({"nowLevel":7})");
    const std::string before = ReadText(shelf / "GameData");
    {
        ReadOnlyFolder readOnly(shelf);
        engine::PersistentData::Set(shelf);
        Manager().Load();
        log.TakeLines();
        for (int i = 0; i < 3; ++i) Manager().ModifyNowLevel(1, false);
    }
    const auto lines = log.TakeLines();
    EXPECT_EQ(Manager().nowLevel, 10) << "the record in memory goes on";
    EXPECT_EQ(ReadText(shelf / "GameData"), before);
    EXPECT_EQ(Count(lines, "GameData: not saved: the data folder cannot be locked (cannot open"), 1)
        << testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, "存储失败"), 3);
}

}  // namespace
