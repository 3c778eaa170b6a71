#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "StateTestSupport.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Preferences.h"

namespace {

namespace fs = std::filesystem;
using statetest::ReadText;
using statetest::WriteText;

// Runs `body` in a child process and returns its id; the child ends with it.
template <class Body>
pid_t InChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    return pid;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SharedFolderTest : public statetest::StateTest {};

// Two writers at once on one file: every read sees one whole text or the
// other, never an empty or cut one (they used to share one temporary file).
TEST_F(SharedFolderTest, ConcurrentWritersNeverLeaveAPartialFile) {
    const fs::path file = folder.path / "GameData";
    const std::string a(64 * 1024, 'a'), b(64 * 1024, 'b');
    ASSERT_EQ(engine::WriteFileAtomically(file, a), "");
    auto writer = [&](const std::string& text) {
        return InChild([&] {
            for (int i = 0; i < 100; ++i)
                if (!engine::WriteFileAtomically(file, text).empty()) ::_exit(1);
        });
    };
    const pid_t first = writer(a), second = writer(b);
    int partial = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string seen = ReadText(file);
        if (seen != a && seen != b) ++partial;
    }
    EXPECT_EQ(ExitCodeOf(first), 0);
    EXPECT_EQ(ExitCodeOf(second), 0);
    EXPECT_EQ(partial, 0);
    for (const auto& entry : fs::directory_iterator(folder.path))
        EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::HasSubstr(".tmp"))) << "left behind";
}

// A second game on a folder another one holds reads it but changes nothing:
// no save, no preference, no damaged file moved away, no delete.
TEST_F(SharedFolderTest, ASecondProcessOnALockedFolderSavesNothing) {
    WriteText(folder.path / "GameData", R"({"nowLevel":80})");
    WriteText(folder.path / "Preferences", R"({"float":{"Music":0.5}})");
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The holder takes the folder as a game does at start, then waits.
    const pid_t holder = InChild([&] {
        ::close(release[1]);  // so that the parent's close ends the wait
        engine::PersistentData::Set(folder.path);
        const char ok = engine::PersistentData::CanSave() ? 'y' : 'n';
        (void)::write(ready[1], &ok, 1);
        char ignored;
        (void)::read(release[0], &ignored, 1);
    });
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    engine::PersistentData::Set(folder.path);
    EXPECT_FALSE(engine::PersistentData::CanSave());
    EXPECT_TRUE(log.Contains("cannot be locked (it is in use by another running game (process " +
                             std::to_string(holder) + ")); this run reads it but saves nothing"));
    Manager().Load();
    EXPECT_EQ(Manager().nowLevel, 80);
    Manager().ModifyNowLevel(1, true);
    Manager().ChangeMusicVolume(0.25f);
    Manager().DeletePlayerSavaFiles();
    EXPECT_TRUE(log.Contains("GameData: not saved: another running game holds the data folder"));
    EXPECT_TRUE(log.Contains("删除失败"));

    WriteText(folder.path / "GameData", "{damaged");
    Manager().Load();
    EXPECT_TRUE(log.Contains("left in place, as this run saves nothing"));
    EXPECT_EQ(ReadText(folder.path / "GameData"), "{damaged");
    EXPECT_EQ(ReadText(folder.path / "Preferences"), R"({"float":{"Music":0.5}})");

    ::close(release[1]);
    EXPECT_EQ(ExitCodeOf(holder), 0);
    // Once the holder has ended, the folder is free again.
    engine::PersistentData::Set(folder.path);
    EXPECT_TRUE(engine::PersistentData::CanSave());
    for (int fd : {ready[0], ready[1], release[0]}) ::close(fd);
}

}  // namespace
