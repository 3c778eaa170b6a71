/*
 * Checks which folder the desktop storage picks for saved data, and that the persistent-data layer
 * uses a separate folder when no storage is installed. The environment is set before the folder is
 * asked for, because the answer follows from it.
 */
#include <gtest/gtest.h>

#include "engine/io/PersistentData.h"
#include "engine/platform/DesktopPlatform.h"
#include "support/ScopedEnv.h"

using testsupport::ScopedEnv;

TEST(DesktopStorage, TheOverrideThenTheXdgFolderThenTheHomeFolder) {
    struct Case {
        std::optional<std::string> dataDir, xdg, home;
        const char* folder;
    };
    // An empty variable counts as unset, so the third row falls through to the home folder.
    const Case cases[] = {
        {"/saves", "/xdg", "/home/p", "/saves"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/screwpuzzle"},
        {"", "", "/home/p", "/home/p/.local/share/screwpuzzle"},
    };
    for (const Case& c : cases) {
        ScopedEnv dataDir("SCREWPUZZLE_DATA_DIR", c.dataDir), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(engine::platform::DesktopStorage().Folder(), c.folder);
    }
}

TEST(DesktopStorage, ABuildWithoutStorageNeverUsesThePlayersFolder) {
    ScopedEnv dataDir("SCREWPUZZLE_DATA_DIR", "/saves");
    engine::PersistentData::Install(nullptr);
    EXPECT_EQ(engine::PersistentData::DefaultFolder().filename(), "screwpuzzle-unkept");
    engine::PersistentData::Install(std::make_shared<engine::platform::DesktopStorage>());
    EXPECT_EQ(engine::PersistentData::DefaultFolder(), "/saves");
}
