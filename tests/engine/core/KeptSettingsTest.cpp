#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include "engine/io/KeptSettings.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Resources.h"

namespace {
using engine::KeptSettings;

int reads = 0;
int CountRead() { return ++reads; }
std::string OtherFile() { return "other"; }

// Each file is kept apart, and read again once the shipped data changes as well
// as when the player folder does (the advert settings' test shows the latter).
TEST(KeptSettings, AFileIsReadOncePerFileAndShippedData) {
    testsupport::TempFolder player, otherData;
    engine::PersistentData::Set(player.path);
    const std::filesystem::path data = engine::Resources::Root();
    EXPECT_EQ(KeptSettings::Get("a.json", CountRead), 1);
    EXPECT_EQ(KeptSettings::Get("a.json", CountRead), 1);
    EXPECT_EQ(KeptSettings::Get("b.json", OtherFile), "other");
    EXPECT_EQ(KeptSettings::Get("a.json", CountRead), 1);
    engine::Resources::SetRoot(otherData.path);
    EXPECT_EQ(KeptSettings::Get("a.json", CountRead), 2);
    engine::Resources::SetRoot(data);
    EXPECT_EQ(KeptSettings::Get("a.json", CountRead), 3);
}
}  // namespace
