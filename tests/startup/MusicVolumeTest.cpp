// Sound sources following the music and sound settings.
#include <gtest/gtest.h>

#include "board/PlayHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/PersistentData.h"
#include "startup/MusicVolume.h"
#include "state/GlobalManager.h"

namespace {
struct Followers : testing::Test {
    // Members are built before this body runs, so the folder exists although it is declared
    // further down. The reset gives each test fresh settings, and the temporary folder keeps them
    // away from a real player's.
    Followers() {
        game::GlobalManager::ResetForTests();
        engine::PersistentData::Set(folder.path.string());
    }
    // Adds the source before its follower and sets the mode before any step, so the follower
    // starts with both in place. The returned reference is good as long as the world keeps the
    // object.
    engine::AudioSource& Follower(startup::volumeState mode) {
        engine::SceneObject& o = world.CreateObject("Source");
        auto& source = o.AddComponent<engine::AudioSource>();
        o.AddComponent<startup::MusicVolume>().nowVolume = mode;
        return source;
    }
    game::GlobalManager& Global() { return game::GlobalManager::Instance(); }
    TempFolder folder;
    engine::World world;
};
}  // namespace

TEST_F(Followers, AMusicFollowerCreatedWhileSilentBecomesAudibleWhenTheMusicComesOn) {
    Global().ChangeMusicVolume(0);
    Global().ChangeSoundVolume(0.5f);
    auto& music = Follower(startup::volumeState::Music);
    auto& sound = Follower(startup::volumeState::Sound);
    world.Step();
    // No setting has changed since the followers were created, so these volumes come from their
    // start and not from a change being passed on.
    EXPECT_EQ(music.volume, 0);
    EXPECT_EQ(sound.volume, 0.5f);

    Global().ChangeMusicVolume(1);
    // No step lies between the change and this check: the new volume has to arrive within the call
    // itself.
    EXPECT_EQ(music.volume, 1) << "at once, while it plays";
    EXPECT_EQ(sound.volume, 0.5f) << "the sound follower ignores the music switch";
    Global().ChangeSoundVolume(0);
    EXPECT_EQ(music.volume, 1);
    EXPECT_EQ(sound.volume, 0);
}

TEST_F(Followers, AFollowerWithoutASourceOrWithoutItsObjectIgnoresChanges) {
    world.CreateObject("Silent").AddComponent<startup::MusicVolume>();
    auto& music = Follower(startup::volumeState::Music);
    world.Step();
    // The step after Destroy lets the removal finish, so the change below meets a follower that is
    // really gone and not one waiting to go.
    music.Object().Destroy();
    world.Step();
    Global().ChangeMusicVolume(0.25f);  // reaches neither, and breaks nothing
    // The search finds the follower without a source, which shows that the other one has left the
    // world.
    EXPECT_EQ(world.FindComponent<startup::MusicVolume>()->Object().Name(), "Silent");
}

TEST_F(Followers, ThePlaySceneMusicAndItsSoundsFollowTheSwitches) {
    BoardRun run(WriteLevel(folder, SideBySide(2, 3, 3), 6));
    // Button_On is the button seen while a switch is on, so pressing it turns the switch off, as
    // the music volume of 0 below shows. Sound is therefore off before the music is tried.
    run.Do("wait 1\npress Top_ButtonGroup/Button_Option\npress Win_Option/Window/Sound/Button_On");
    auto* music = run.World().Find("Music")->GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    run.Do("press Win_Option/Window/Music/Button_On");
    EXPECT_EQ(music->volume, 0);
    run.Do("press Win_Option/Window/Music/Button_Off");
    EXPECT_EQ(music->volume, 1);
    // The click of the press that turned the sound back on plays at full volume.
    run.Do("press Win_Option/Window/Sound/Button_Off");
    engine::AudioSource* click = nullptr;
    // Goes through all top-level objects and keeps the last match, as clicks from earlier presses
    // may share the name.
    for (engine::SceneObject* o : run.World().TopLevelObjects())
        if (o->Name() == "SoundButton") click = o->GetComponent<engine::AudioSource>();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->volume, 1);
    run.Do("press Win_Option/Window/Sound/Button_On");
    EXPECT_EQ(click->volume, 0) << "a sound already playing falls silent at once";
}
