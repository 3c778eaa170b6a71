/*
 * Checks how the player's record passes between memory and the GameData file: a first start, a
 * full round trip, damaged files, unusable values and writes that fail. Most tests put a text on
 * disk, drop the manager with ResetForTests, call Load, and then compare fields, log lines and the
 * files in the folder. The order matters: the text must be there before Load, and the reset keeps
 * one case's values from passing for the next one's. The final test calls the atomic write
 * directly, with a rename of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "StateTestSupport.h"
#include "engine/io/PersistentData.h"
#include "state/PlayerRecord.h"

namespace {

namespace fs = std::filesystem;
using statetest::ReadText;
using statetest::TemporaryFiles;
using statetest::WriteText;

using Record = game::PlayerRecord<std::vector<game::TaskData>>;

// The file of a first start: new-record values and the six tasks at 0.
const std::string kFirstStartFile =
    R"({"lastLogInDate":"","nowLogInDay":0,"nowLevel":1,"nowSignInDay":0,"signInDate":"","skinID":0,"bgID":0,)"
    R"("addOutPointNum":0,"destroyPlaneNum":0,"clearOutPointNum":0,"lastTurnTableDate":"","turnTableTime":0,)"
    R"("taskEarnNum":0,"taskDatas":"{\"items\":[)"
    R"({\"taskName\":\"Rivive\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"AddPoint\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"DestroyPlane\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"ClearPoint\",\"taskNum\":0,\"taskMaxNum\":6,\"earnNum\":10},)"
    R"({\"taskName\":\"LogInDay\",\"taskNum\":0,\"taskMaxNum\":3,\"earnNum\":20},)"
    R"({\"taskName\":\"PassLevel\",\"taskNum\":0,\"taskMaxNum\":20,\"earnNum\":40}]}",)"
    R"("taskAward1":0,"taskAward2":0,"taskAward3":0,"getFavoritesPrize":0})";

// A record unlike the new one in every field.
Record DistinctRecord() {
    Record r;
    r.lastLogInDate = "1700000000123";
    r.nowLogInDay = 11;
    r.nowLevel = 42;
    r.nowSignInDay = 5;
    r.signInDate = "2024/02/29 23:59:58";
    r.skinID = 3;
    r.bgID = 4;
    r.addOutPointNum = 7;
    r.destroyPlaneNum = -2;
    // The largest 32-bit int; a trip through a float would not bring it back exactly.
    r.clearOutPointNum = 2147483647;
    r.lastTurnTableDate = "1700000009999";
    r.turnTableTime = 2;
    r.taskEarnNum = 60;
    // The list is saved as JSON text inside a JSON string, so the quotes in the third name are
    // escaped twice on the way out and must be undone twice on the way in. That task also carries
    // non-ASCII letters and a negative count.
    r.taskDatas = {{"PassLevel", 20, 20, 40}, {"Rivive", 3, 6, 10}, {"名字 \"quoted\"", -1, 0, 7}};
    r.taskAward1 = 1;
    r.taskAward2 = 1;
    r.taskAward3 = 0;
    r.getFavoritesPrize = 1;
    return r;
}

// Walks both records field by field in step and prints the field's name on a mismatch. A field
// that joins ForEachRecordField is compared here without further work.
void ExpectSameRecord(const Record& actual, const Record& expected) {
    game::ForEachRecordField([](const char* name, const auto& a, const auto& e) { EXPECT_EQ(a, e) << name; }, actual,
                             expected);
}

// Returns bare file names, not paths: callers join them to the folder to read the file, and also
// search the log for the name.
std::vector<std::string> AsideFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("GameData.unreadable-"))
            names.push_back(entry.path().filename().string());
    return names;
}

using Lines = std::vector<std::string>;

class SaveFileTest : public statetest::StateTest {};

TEST_F(SaveFileTest, FirstStartWritesTheNewRecordAndReportsTheLoad) {
    int loads = 0;
    // Holds a reference to the test's own counter, so loads has to outlive the subscribed object.
    struct Counter {
        int& n;
        void OnLoad() { ++n; }
    };
    auto counter = std::make_shared<Counter>(Counter{loads});
    Manager().LoadSeccessEvent.Subscribe<Counter>(counter, &Counter::OnLoad);

    Manager().InitWeeklyTasks();  // as the start-up screen does before loading
    Manager().Load();

    // In order: reading failed, first save, saving succeeded. A missing file takes the path of a
    // failed read and is followed at once by a save; comparing the whole list also rules out other
    // lines.
    EXPECT_EQ(log.Lines(), (Lines{"读取失败", "firstsave", "存储成功"}));
    EXPECT_EQ(SavedText(), kFirstStartFile);
    // The load event is raised even though there was no file to read, and just once.
    EXPECT_EQ(loads, 1);
}

TEST_F(SaveFileTest, SaveAndLoadRestoreEveryField) {
    const Record saved = DistinctRecord();
    // Assigns the record part alone; what the manager holds beyond it stays as it is.
    static_cast<Record&>(Manager()) = saved;
    Manager().Save();
    // Without this the comparison below could pass on values still in memory, with nothing read
    // from the file.
    game::GlobalManager::ResetForTests();

    Manager().Load();

    ExpectSameRecord(Manager(), saved);
    EXPECT_EQ(log.Lines(), (Lines{"存储成功", "读取成功", "存档后taskDatas数量3"}));
}

TEST_F(SaveFileTest, DeletingAndLoadingWritesTheSameFileAgain) {
    static_cast<Record&>(Manager()) = DistinctRecord();
    Manager().Save();
    const std::string before = SavedText();

    // Deleting removes the file but leaves the record in memory. Load then finds no file and saves
    // the record as it stands, which is why the text below equals the earlier one and not that of
    // a new record.
    Manager().DeletePlayerSavaFiles();
    EXPECT_FALSE(fs::exists(SaveFile()));
    Manager().DeletePlayerSavaFiles();  // no file: still a success
    Manager().Load();

    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "删除成功"), 2);
    EXPECT_TRUE(log.Contains("firstsave"));
}

// A file that cannot be used must not be overwritten by the first save.
TEST_F(SaveFileTest, AnUnusableFileIsSetAsideBeforeTheNewRecordIsWritten) {
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    // Each reason is a piece of the expected log line. 4294967296 is 2 to the power 32 and would
    // become 0 if simply cut to 32 bits. The brackets of the deeply nested text are all closed and
    // the oversize text is well formed, so it is the depth and the size that get them refused, not
    // their syntax.
    const Case cases[] = {
        {"truncated", R"({"lastLogInDate":"","nowLogInDay":3,"nowLev)", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"text for a number", R"({"nowLevel":"five"})", R"(member "nowLevel" is "five", not a 32-bit integer)"},
        {"beyond 32 bits", R"({"nowLevel":4294967296})", R"(member "nowLevel" is 4294967296)"},
        {"fraction", R"({"skinID":1.5})", R"(member "skinID" is 1.5)"},
        {"number for a text", R"({"signInDate":20240101})", R"(member "signInDate" is 20240101, not a text)"},
        // Used to crash every start by stack overflow before the file could be set aside.
        {"deeply nested", std::string(50 * 1024, '[') + std::string(50 * 1024, ']'), "nested deeper than 16 levels"},
        {"member twice", R"({"nowLevel":5,"nowLevel":"x"})", R"(key "nowLevel" appears twice)"},
        {"oversize", R"({"signInDate":")" + std::string(2 * 1024 * 1024, 'x') + R"("})", "more than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file set aside by the case before, or the count of one below would fail from
        // the second case on.
        fs::remove_all(folder.path);
        fs::create_directories(folder.path);
        WriteText(SaveFile(), c.content);
        game::GlobalManager::ResetForTests();
        // Empties the log, so that the searches below see this case's lines only.
        log.TakeLines();

        Manager().Load();

        const auto aside = AsideFiles(folder.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(folder.path / aside[0]), c.content);
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains(aside[0]));
        EXPECT_TRUE(log.Contains("读取失败") && log.Contains("firstsave"));
        EXPECT_EQ(Manager().nowLevel, 1);
        // The comma is part of the search, as without it a level of 10 or 12 would match too.
        EXPECT_NE(SavedText().find(R"("nowLevel":1,)"), std::string::npos);
    }
}

TEST_F(SaveFileTest, ABadTaskListKeepsTheOtherFieldsAndStartsTheWeekAfresh) {
    // Built in code because 65 entries would swamp the table. Such a list is refused whole and not
    // cut short: the test expects the six new tasks afterwards.
    nlohmann::json manyTasks = {{"items", nlohmann::json::array()}};
    for (int i = 0; i < 65; ++i) manyTasks["items"].push_back({{"taskName", "PassLevel"}});
    // These texts end up inside a JSON string, so the file around them stays valid and shallow; it
    // is the second parse, of the string's content, that fails. The 20 nested brackets therefore
    // do not count towards the depth of the file itself.
    const std::string badTaskLists[] = {"", "{", "[]", R"({"items":3})", R"({"items":[{"taskNum":"x"}]})",
                                        manyTasks.dump(), std::string(20, '[') + std::string(20, ']')};
    for (const std::string& taskDatas : badTaskLists) {
        SCOPED_TRACE(taskDatas);
        nlohmann::json file = {{"nowLevel", 7}, {"taskEarnNum", 30}, {"taskDatas", taskDatas}};
        WriteText(SaveFile(), file.dump());
        game::GlobalManager::ResetForTests();

        Manager().Load();

        EXPECT_EQ(Manager().nowLevel, 7);
        EXPECT_EQ(Manager().taskEarnNum, 30);
        ASSERT_EQ(Manager().taskDatas.size(), 6u);
        // The first weekly task at its start: 0 of 6 done, worth 10. The points already earned,
        // 30, are kept although the tasks begin again.
        EXPECT_EQ(Manager().taskDatas[0], (game::TaskData{"Rivive", 0, 6, 10}));
        EXPECT_TRUE(log.Contains("taskDatas is not a task list"));
        // The file as a whole could be used, so it stays where it is.
        EXPECT_TRUE(AsideFiles(folder.path).empty());
    }
}

// Values the game cannot use are mended one by one, with a line each; the
// rest of the record is kept.
TEST_F(SaveFileTest, UnusableValuesAreMendedAndTheRestKept) {
    struct Case {
        const char* file;
        const char* logged;
    };
    // skinID 3 differs from the new record's 0 and so proves that the rest was loaded. The second
    // level is the smallest 32-bit int, the far end of what gets past the integer check.
    const Case cases[] = {
        {R"({"nowLevel":0,"skinID":3})", "GameData: nowLevel 0 is below 1; playing level 1"},
        {R"({"nowLevel":-2147483648,"skinID":3})", "nowLevel -2147483648 is below 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteText(SaveFile(), c.file);
        game::GlobalManager::ResetForTests();
        Manager().Load();
        EXPECT_EQ(Manager().nowLevel, 1);
        EXPECT_EQ(Manager().skinID, 3);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(AsideFiles(folder.path).empty());
    }
}

// A last log-in beyond the calendar's range used to overflow at every log-in.
TEST_F(SaveFileTest, ALastLogInOutsideTheCalendarCountsFromNow) {
    const auto now = game::LocalDateTime::FromCivil(2024, 5, 1, 12, 0, 0);
    // The largest 64-bit integer, one millisecond before 1970, and the first millisecond of the
    // year 10000 in UTC, so both ends of the accepted range are passed by the least possible step.
    for (const char* last : {"9223372036854775807", "-1", "253402300800000"}) {
        SCOPED_TRACE(last);
        WriteText(SaveFile(), fmt::format(R"({{"lastLogInDate":"{}","nowLogInDay":4,"skinID":3}})", last));
        game::GlobalManager::ResetForTests();
        Manager().Load();

        Manager().GetCurrTime(now, "login");

        // The bad date is replaced by the moment of this log-in, which gives the next one a usable
        // start to count from.
        EXPECT_EQ(Manager().lastLogInDate, std::to_string(now.EpochMs()));
        EXPECT_EQ(Manager().skinID, 3);
        EXPECT_TRUE(log.Contains("is not a number of milliseconds from 1970 to 9999; counting from now"));
    }
}

// A tester's chosen level must never lower the player's saved one.
TEST_F(SaveFileTest, AChosenLevelKeepsTheRecordsLevelUnlessAWinGoesBeyondIt) {
    // The level picked for testing, the number of levels won from there, and the level the file
    // must hold at the end; the file starts at 80.
    struct Case {
        int chosen;
        int wins;
        int saved;
    };
    // The file takes the level reached by winning only where that is above 80. From 2 one win
    // leads to 3, so 80 stays; from 80 one win gives 81. Picking 90 alone leaves 80, but two wins
    // from there give 92.
    for (const Case& c : {Case{2, 0, 80}, Case{2, 1, 80}, Case{80, 1, 81}, Case{90, 0, 80}, Case{90, 2, 92}}) {
        SCOPED_TRACE(fmt::format("--level {} and {} wins", c.chosen, c.wins));
        WriteText(SaveFile(), R"({"nowLevel":80})");
        game::GlobalManager::ResetForTests();
        Manager().Load();

        // Has to come after Load, which takes nowLevel from the file.
        Manager().PlayLevelOutsideTheRecord(c.chosen);
        Manager().Save();  // as a log-in does
        for (int i = 0; i < c.wins; ++i) Manager().ModifyNowLevel(1, true);

        // In memory play goes on from the chosen level, so this can differ from the file: 3
        // against 80 in the second case.
        EXPECT_EQ(Manager().nowLevel, c.chosen + c.wins);
        EXPECT_EQ(nlohmann::json::parse(SavedText())["nowLevel"], c.saved);
    }
}

// Unknown members are ignored and missing ones keep their new-record values.
TEST_F(SaveFileTest, MembersAreTakenByName) {
    WriteText(SaveFile(), R"({"futureField":[1],"nowLevel":9,"taskDatas":"{\"items\":[]}"})");
    Manager().Load();
    EXPECT_EQ(Manager().nowLevel, 9);
    EXPECT_EQ(Manager().maxLevel, 100);
    // An empty items list is a valid task list and is kept; the six new tasks replace only a list
    // that cannot be read.
    EXPECT_TRUE(Manager().taskDatas.empty());
    EXPECT_TRUE(log.Contains("存档后taskDatas数量0"));
}

// A save that cannot finish (here: a folder stands where the file goes) is
// reported and leaves nothing behind.
TEST_F(SaveFileTest, AFailedSaveIsReportedAndLeavesNoTemporaryFile) {
    // A file cannot be renamed over a folder, and the child keeps a plain remove from clearing the
    // folder away.
    fs::create_directories(SaveFile() / "inside");

    // A direct assignment does not save, unlike ModifyNowLevel, so the Save below is the only
    // attempt.
    Manager().nowLevel = 6;
    log.TakeLines();
    Manager().Save();

    EXPECT_EQ(log.Lines().back(), "存储失败");
    EXPECT_TRUE(log.Contains("GameData: not saved: cannot replace"));
    // A failed save does not roll the record back; a later save can still write the level.
    EXPECT_EQ(Manager().nowLevel, 6);
    EXPECT_THAT(TemporaryFiles(folder.path), testing::IsEmpty());
}

// The crash window of a save is between the flushed temporary file and the
// rename; a rename that fails stands in for it.
TEST_F(SaveFileTest, AFailedRenameLeavesTheOldFileWholeAndNoTemporaryFile) {
    const fs::path file = folder.path / "GameData";
    WriteText(file, "old content");
    // Takes the place of the rename step, which lets the test look at the temporary file at that
    // very moment and then fail as a disk error would.
    const auto failingRename = [](const fs::path& from, const fs::path& to) {
        EXPECT_EQ(ReadText(from), "new content");  // complete before the rename
        throw fs::filesystem_error("rename", from, to, std::make_error_code(std::errc::io_error));
    };

    // The exception thrown by the rename must not escape: it comes back as a text that names the
    // target file.
    const std::string failure = engine::WriteFileAtomically(file, "new content", failingRename);

    EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
    EXPECT_EQ(ReadText(file), "old content");
    EXPECT_THAT(TemporaryFiles(folder.path), testing::IsEmpty());
    // With no third argument the ordinary rename is used; the failed attempt must have left
    // nothing that blocks a new one.
    EXPECT_EQ(engine::WriteFileAtomically(file, "new content"), "");
    EXPECT_EQ(ReadText(file), "new content");
}

}  // namespace
