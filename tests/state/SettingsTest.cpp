/*
 * Checks where the time service's address and certificate file come from: built-in defaults, then
 * settings.json in the data folder, then two environment variables, with the later source winning.
 * Load brings the three together, while Parse takes a text and a name for the log, so faulty texts
 * can be tried without a file.
 */
#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "state/GameSettings.h"

namespace {

using game::GameSettings;
using statetest::ScopedEnv;

class SettingsTest : public statetest::StateTest {
protected:
    // Keeps both variables unset during a test, so that values from the shell that runs the tests
    // cannot override the file or the defaults.
    ScopedEnv noUrl{"SCREWPUZZLE_TIME_URL", std::nullopt};
    ScopedEnv noCa{"SCREWPUZZLE_TIME_CA", std::nullopt};
};

// Out of the box the game talks to the bundled time service on this machine.
TEST_F(SettingsTest, TheDefaultsPointAtTheLocalTimeService) {
    const GameSettings settings = GameSettings::Load();
    EXPECT_EQ(settings.time_service_url, "https://127.0.0.1:47300");
    EXPECT_EQ(settings.time_service_ca_file, (folder.path / "timeserver" / "ca.pem").string());
    // A missing settings file is a normal start and leaves no log line.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, TheFileSetsAndTheEnvironmentOverrides) {
    statetest::WriteText(folder.path / "settings.json",
                         R"({"time_service_url":"https://time.example.com","time_service_ca_file":""})");
    GameSettings settings = GameSettings::Load();
    EXPECT_EQ(settings.time_service_url, "https://time.example.com");
    EXPECT_EQ(settings.time_service_ca_file, "");

    // Set only now, after the first Load has shown the file's values; the file is still there, so
    // the second Load has to prefer the variables.
    ScopedEnv url("SCREWPUZZLE_TIME_URL", "https://127.0.0.1:9"), ca("SCREWPUZZLE_TIME_CA", "/etc/ca.pem");
    settings = GameSettings::Load();
    EXPECT_EQ(settings.time_service_url, "https://127.0.0.1:9");
    EXPECT_EQ(settings.time_service_ca_file, "/etc/ca.pem");
}

TEST_F(SettingsTest, ProblemsInTheFileAreLoggedAndKeepTheDefaults) {
    struct Case {
        std::string text;
        const char* logged;
        const char* url;
    };
    // A key given twice yields the default, neither of its two values. An unknown member is
    // milder: it is logged, and the good member after it still counts, so the last row expects the
    // address from the text.
    const Case cases[] = {
        {"{", "not valid JSON at byte", "https://127.0.0.1:47300"},
        {"[1]", "is not a JSON object", "https://127.0.0.1:47300"},
        {std::string(1000, '[') + std::string(1000, ']'), "nested deeper than 8 levels", "https://127.0.0.1:47300"},
        {R"({"time_service_url":"https://a","time_service_url":"https://b"})", R"(key "time_service_url" appears twice)",
         "https://127.0.0.1:47300"},
        {R"({"time_service_url":5})", R"(member "time_service_url" is 5, not a text)", "https://127.0.0.1:47300"},
        {R"({"time_service_ur":"https://x","time_service_url":"https://y"})", R"(unknown member "time_service_ur")",
         "https://y"},
    };
    for (const Case& c : cases) {
        const GameSettings settings = GameSettings::Parse(c.text, "settings.json");
        EXPECT_EQ(settings.time_service_url, c.url) << c.text;
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
        EXPECT_TRUE(log.Contains("\"settings.json\"")) << c.text;
    }
}

}  // namespace
