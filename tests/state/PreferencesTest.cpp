/*
 * Checks the store behind the volume and shake settings, both through the manager's getters and
 * setters and through direct Preferences calls. Tests compare what the getters return, the exact
 * text of the Preferences file in the data folder, and the captured log. The store keeps what it
 * has read from a folder, so a test that edits the file after the first read has to point
 * PersistentData at another folder and back before the new text counts.
 */
#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "engine/io/Preferences.h"

namespace {

using engine::Preferences;
using statetest::ReadText;
using statetest::WriteText;

class PreferencesTest : public statetest::StateTest {};

TEST_F(PreferencesTest, AbsentKeysGiveTheDefaults) {
    EXPECT_EQ(Manager().GetMusicVolume(), 1.0f);
    EXPECT_EQ(Manager().GetSoundVolume(), 1.0f);
    EXPECT_EQ(Manager().GetShake(), 1);
    EXPECT_EQ(Preferences::GetInt("firstPlay", 0), 0);
    // Asking for defaults must not create the file; only a set or a correction writes it.
    EXPECT_FALSE(std::filesystem::exists(folder.path / "Preferences"));
}

// Every set reaches the file at once, and a later start reads it back.
TEST_F(PreferencesTest, ValuesSurviveARestart) {
    // Each value set here differs from its default (1.0, 1.0, 1 and 0), so a value lost on the way
    // would show after the restart.
    Manager().ChangeMusicVolume(0);
    Manager().ChangeSoundVolume(0.25f);
    Manager().ChangeShake(0);
    Preferences::SetInt("firstPlay", 1);
    EXPECT_EQ(ReadText(folder.path / "Preferences"),
              R"({"float":{"Music":0.0,"Sound":0.25},"int":{"Shake":0,"firstPlay":1}})");

    // Another data folder, then back: the store reads the file again.
    statetest::TempFolder other;
    engine::PersistentData::Set(other.path);
    // The other folder has no file, so the default 1 comes back and not the 0 just set: nothing is
    // carried over in memory.
    EXPECT_EQ(Manager().GetShake(), 1);
    engine::PersistentData::Set(folder.path);

    EXPECT_EQ(Manager().GetMusicVolume(), 0.0f);
    EXPECT_EQ(Manager().GetSoundVolume(), 0.25f);
    EXPECT_EQ(Manager().GetShake(), 0);
    EXPECT_EQ(Preferences::GetInt("firstPlay", 0), 1);
    // Kinds are kept apart: a float key is no int.
    EXPECT_EQ(Preferences::GetInt("Music", 7), 7);
}

// A damaged file is set aside, so that the next set cannot destroy it.
TEST_F(PreferencesTest, ADamagedFileGivesTheDefaultsAndIsSetAside) {
    struct Case {
        std::string content;
        const char* problem;
    };
    // Each text breaks a different rule: syntax, type of the root, type of a group, type of a
    // value, whole numbers, range, depth, unique keys. 3000000000 is a whole number but lies above
    // 2147483647, the largest 32-bit int.
    const Case cases[] = {
        {R"({"float":{"Music":0)", "not valid JSON"},
        {"[]", "not an object"},
        {R"({"float":[0]})", R"(member "float" is not an object)"},
        {R"({"float":{"Music":"loud"}})", R"("float"."Music" has the value "loud")"},
        {R"({"int":{"Shake":0.5}})", R"("int"."Shake" has the value 0.5)"},
        {R"({"int":{"Shake":3000000000}})", R"("int"."Shake" has the value 3000000000)"},
        {R"({"float":{"Music":)" + std::string(10000, '[') + "}}", "nested deeper than 8 levels"},
        {R"({"int":{"Shake":1,"Shake":"x"}})", R"(key "Shake" appears twice)"},
    };
    statetest::TempFolder elsewhere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteText(folder.path / "Preferences", c.content);
        // The store is read once per folder: visit another folder to have it read again.
        engine::PersistentData::Set(elsewhere.path);
        // The result is dropped; the call is there to make the store read from the empty folder
        // before the switch back.
        Manager().GetShake();
        engine::PersistentData::Set(folder.path);

        EXPECT_EQ(Manager().GetShake(), 1);
        EXPECT_EQ(Manager().GetMusicVolume(), 1.0f);
        EXPECT_TRUE(log.Contains(c.problem));
        EXPECT_TRUE(log.Contains((folder.path / "Preferences").string()));

        Manager().ChangeShake(0);
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            if (entry.path().filename().string().starts_with("Preferences.unreadable-")) aside.push_back(entry.path());
        // Stops the test here if the count is wrong, since aside[0] is used below.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.content);
        EXPECT_TRUE(log.Contains(aside[0].string()));
        // All cases share one folder, so the file goes away for the next case to count one again.
        std::filesystem::remove(aside[0]);
    }
}

// A volume outside 0 to 1 is clamped once, with a line, and the other values stay.
TEST_F(PreferencesTest, AVolumeOutOfRangeIsClampedAndTheRestKept) {
    // 1e308 fits a double but no float; the log line below shows it held to the largest float,
    // 3.4028235e+38, before the range check turns it into 1.
    WriteText(folder.path / "Preferences", R"({"float":{"Music":1e308,"Sound":-5},"int":{"Shake":0}})");
    EXPECT_EQ(Manager().GetMusicVolume(), 1.0f);
    EXPECT_EQ(Manager().GetSoundVolume(), 0.0f);
    EXPECT_EQ(Manager().GetShake(), 0);
    EXPECT_TRUE(log.Contains(R"(Preferences: "Music" is 3.4028235e+38, outside 0 to 1; using 1)"));
    EXPECT_TRUE(log.Contains(R"(Preferences: "Sound" is -5, outside 0 to 1; using 0)"));
    // The clamped values are back in the file with no set having been called, so a later start
    // finds them in range.
    EXPECT_EQ(ReadText(folder.path / "Preferences"), R"({"float":{"Music":1.0,"Sound":0.0},"int":{"Shake":0}})");
}

TEST_F(PreferencesTest, VolumeChangesAreAnnouncedAndShakeIsNot) {
    struct Follower {
        std::vector<float> heard;
        void OnVolume(float volume) { heard.push_back(volume); }
    };
    // One follower for each event, so that a change announced on the wrong one would be heard.
    auto music = std::make_shared<Follower>(), sound = std::make_shared<Follower>();
    Manager().MusicVolumeEvent.Subscribe<Follower>(music, &Follower::OnVolume);
    Manager().SoundVolumeEvent.Subscribe<Follower>(sound, &Follower::OnVolume);

    Manager().ChangeMusicVolume(0);
    Manager().ChangeShake(0);
    // The sound volume is already 1 by default, yet the follower must hear it: a set is announced
    // even when the value stays the same.
    Manager().ChangeSoundVolume(1);

    EXPECT_EQ(music->heard, std::vector<float>{0});
    EXPECT_EQ(sound->heard, std::vector<float>{1});
    EXPECT_EQ(Manager().GetShake(), 0);
}

}  // namespace
