/*
 * Checks how advert settings and error codes are read: first the parser for codes, then the file
 * found through the player folder, then faulty JSON given straight to the parser. The player
 * folder is process-wide state, so the tests that load or keep settings point it at a temporary
 * folder before they look. Faulty input is parsed on top of a base value, and each case expects
 * that base to survive with exactly one log line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "startup/AdvertSettings.h"
#include "startup/ErrorCode.h"

namespace {
using startup::AdvertSettings;

TEST(ErrorCode, OnlyDecimalThirtyTwoBitCodesAreCodes) {
    // text               code
    const std::vector<std::pair<const char*, std::optional<int32_t>>> cases{
        {"3", 3},           {" -3 ", -3},    {"+7", 7},           {"2147483647", 2147483647},
        {"", std::nullopt}, {"abc", std::nullopt}, {"3a", std::nullopt}, {"2147483648", std::nullopt},
        {"0x10", std::nullopt}, {"1.5", std::nullopt}, {"- 3", std::nullopt}};
    // The text is printed in quotes on failure, so that the empty case and the one with blanks
    // around it can be told apart. 2147483647 is the largest 32-bit value and must pass; one more
    // must give no code rather than wrap.
    for (auto& [text, code] : cases) EXPECT_EQ(startup::ParseErrorCode(text), code) << '"' << text << '"';
}

TEST(AdvertSettings, TheShippedFileHasNoIdsAndTheDesktopDefaults) {
    // A player folder of its own: the real one may hold a player's file, or be
    // locked by a game that is running, which the log would tell.
    testsupport::TempFolder player;
    engine::PersistentData::Set(player.path);
    engine::LogCapture log;
    const auto s = AdvertSettings::Load();
    EXPECT_TRUE(s.app_ID.empty() && s.app_Key.empty() && s.banner_ID.empty() && s.reward_ID.empty() &&
                s.interstitialAd_ID.empty());
    EXPECT_EQ(s.desktop.advert_fail_code, 0);
    EXPECT_EQ(s.desktop.login_fail_code, 0);
    // The message after << is built only when the check fails, so front() is never asked of an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A scene built again reads no file: a change counts from the next start, or from
// the first look after the player folder has changed.
TEST(AdvertSettings, KeptSettingsAreReadOncePerPlayerFolder) {
    testsupport::TempFolder first, second;
    auto write = [](const testsupport::TempFolder& f, int seconds) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any read that follows.
        std::ofstream(f.path / "adverts.json") << R"({"desktop": {"advert_seconds": )" << seconds << "}}";
    };
    write(first, 7);
    write(second, 9);
    engine::PersistentData::Set(first.path);
    EXPECT_EQ(AdvertSettings::Kept().desktop.advert_seconds, 7);
    write(first, 8);
    EXPECT_EQ(AdvertSettings::Kept().desktop.advert_seconds, 7);
    engine::PersistentData::Set(second.path);
    EXPECT_EQ(AdvertSettings::Kept().desktop.advert_seconds, 9);
    // Going back to the first folder reads its file again and finds the 8 written meanwhile. What
    // was kept for a folder does not survive a switch away and back.
    engine::PersistentData::Set(first.path);
    EXPECT_EQ(AdvertSettings::Kept().desktop.advert_seconds, 8);
}

struct BadCase {
    // Becomes the last part of the test's name.
    const char* name;
    // Null stands for a text over the size limit, which the test builds itself.
    const char* text;
    // What follows the file name in the log line, compared in full.
    const char* logged;
};

class AdvertSettingsProblemTest : public ::testing::TestWithParam<BadCase> {};

// A bad member is named and keeps the value it had; the good ones still count.
TEST_P(AdvertSettingsProblemTest, IsLoggedAndKeepsTheValueBefore) {
    engine::Log::SetStderr(false);
    engine::LogCapture log;
    AdvertSettings base;
    // Neither value is a default the parser could fall back on by chance: a result that still has
    // both shows that the base was used.
    base.reward_ID = "unit-from-the-build";
    base.desktop.advert_seconds = 4;
    // The wrapper adds 14 bytes, 12 before the x's and 2 after them, so a limit of 65536 gives the
    // 65550 bytes named in the TooLarge case.
    const std::string text = GetParam().text ? GetParam().text
                                             : "{\"app_ID\": \"" + std::string(AdvertSettings::kMaxFileBytes, 'x') + "\"}";
    const auto s = AdvertSettings::Parse(text, "adverts.json", base);
    // Turned back on before the checks, because a failing ASSERT leaves the test at once and would
    // skip it.
    engine::Log::SetStderr(true);

    EXPECT_EQ(s.reward_ID, "unit-from-the-build");
    EXPECT_EQ(s.desktop.advert_seconds, 4);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], std::string("Advert settings: \"adverts.json\": ") + GetParam().logged);
}

// Byte positions count from zero. In TooDeep two braces and two brackets make four levels, and the
// third bracket, at byte 20, opens the fifth. In NotJson the text is 14 bytes long, so byte 14 is
// its end, where a value was still due.
INSTANTIATE_TEST_SUITE_P(
    Files, AdvertSettingsProblemTest,
    ::testing::Values(
        BadCase{"NotJson", "{\"reward_ID\": ", R"(not valid JSON at byte 14 near "{\"reward_ID\": "; ignored)"},
        BadCase{"NotAnObject", "[1]", "not a JSON object; ignored"},
        BadCase{"KeyTwice", R"({"reward_ID": "a", "reward_ID": "b"})",
                "the key \"reward_ID\" appears twice in one object; ignored"},
        BadCase{"TooDeep", R"({"desktop": {"a": [[[1]]]}})",
                R"(nested deeper than 4 levels at byte 20 near "sktop\": {\"a\": [[[1]]]}}"; ignored)"},
        BadCase{"IdNotText", R"({"reward_ID": 5, "app_ID": "a"})", "member \"reward_ID\" is 5, not a text; ignored"},
        BadCase{"Unknown", R"({"rewardId": "x"})", "unknown member \"rewardId\" ignored"},
        BadCase{"SecondsOutOfRange", R"({"desktop": {"advert_seconds": 61}})",
                "member \"desktop.advert_seconds\" is 61, not a number from 0 to 60; keeping 4"},
        BadCase{"CodeNotWhole", R"({"desktop": {"advert_fail_code": 1.5}})",
                "member \"desktop.advert_fail_code\" is 1.5, not a number from -2147483648 to 2147483647; keeping 0"},
        BadCase{"TooLarge", nullptr, "is 65550 bytes, more than the limit of 65536; ignored"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
