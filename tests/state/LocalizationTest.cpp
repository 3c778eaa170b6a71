/*
 * Checks the text tables: that the shipped one is complete, how a missing text or an unknown
 * locale is handled, how a number is put into a caption, how the system's language picks the
 * locale and which faults make a string file unusable. Lookups never fail outright but fall back
 * to the key, so the tests tell a found text from a missing one by comparing it with its key. The
 * log is the second witness, as refusals and missing texts are reported there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StateTestSupport.h"
#include "engine/platform/DesktopPlatform.h"

namespace {

using engine::Localization;
using statetest::ScopedEnv;

class LocalizationTest : public statetest::StateTest {};

// The entries the game asks for, each with a text of its own in both locales.
TEST_F(LocalizationTest, TheShippedTableHasEveryEntryTheGameUsesInBothLanguages) {
    // The order is part of the check, with English first.
    EXPECT_EQ(Localization::Locales(), (std::vector<std::string>{"English (en)", "Chinese (Simplified) (zh)"}));
    const char* keys[] = {"Time_Day",    "Time_Hour",      "Warning_NetFailed", "Game_Level",
                          "Tip_FullPoint", "Tip_NoScrew", "Lose_UnlockBox",    "Lose_ClearPoint",
                          "Tip_BoxesEnough", "Menu_AllCleared"};
    for (const char* locale : {"English (en)", "Chinese (Simplified) (zh)"}) {
        Localization::SetLocale(locale);
        for (const char* key : keys) {
            const std::string text = Localization::Get("UILocalization", key);
            EXPECT_FALSE(text.empty() || text == key) << locale << " " << key;
        }
        // The level caption puts the level number at every capital N.
        const std::string caption = Localization::Get("UILocalization", "Game_Level");
        // WithNumber replaces every capital N, so a second one would show the level twice and a
        // caption without one would not show it at all.
        EXPECT_EQ(std::count(caption.begin(), caption.end(), 'N'), 1) << locale;
    }
    // Looking up a missing text writes a line, so an empty log confirms that each lookup was
    // answered.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalizationTest, AMissingTextGivesItsKeyAndIsLoggedOnce) {
    EXPECT_EQ(Localization::Get("UILocalization", "No_Such_Entry"), "No_Such_Entry");
    EXPECT_EQ(Localization::Get("UILocalization", "No_Such_Entry"), "No_Such_Entry");
    EXPECT_EQ(Localization::Get("NoTable", "Time_Day"), "Time_Day");
    // Three lookups give two lines: the repeated one adds nothing, and the unknown table is
    // reported separately.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find("\"No_Such_Entry\" in table \"UILocalization\""), std::string::npos);
}

TEST_F(LocalizationTest, ANumberTakesThePlaceOfEveryCapitalN) {
    struct Case {
        const char *text, *number, *expected;
    } cases[] = {
        {"Level N", "12", "Level 12"},
        {"第N关", "7", "第7关"},
        {"N of N", "3", "3 of 3"},
        {"no number here", "5", "no number here"},
        {"N N", "N", "N N"},  // a number that reads N is put in once, not again and again
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::WithNumber(c.text, c.number), c.expected) << c.text;
}

TEST_F(LocalizationTest, AnUnknownLocaleIsRefused) {
    Localization::SetLocale("Klingon (tlh)");
    // A refused name leaves the earlier selection in force.
    EXPECT_EQ(Localization::SelectedLocale(), "English (en)");
    EXPECT_TRUE(log.Contains("Klingon (tlh)"));
}

TEST_F(LocalizationTest, TheSystemsFirstLanguageChoosesTheLocale) {
    struct Case {
        // In these fields null means that the variable is not set, which differs from one set to
        // an empty text.
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* locale;
    };
    const char* zh = "Chinese (Simplified) (zh)";
    const char* en = "English (en)";
    // LANGUAGE is asked first and its first entry wins, so "zh_CN:en_US" gives Chinese against an
    // English LC_ALL. An empty LANGUAGE is passed over: in the row with "C", LC_ALL then decides
    // ahead of LANG and gives English. LC_MESSAGES also goes before LANG.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, en},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", zh},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", en},  // Traditional Chinese reads English
        {nullptr, nullptr, nullptr, "zh_HK", en},
        {nullptr, nullptr, nullptr, "zh-Hant-TW", en},
        {nullptr, nullptr, nullptr, "zh-Hans", zh},
        {nullptr, nullptr, nullptr, "zh_SG.UTF-8@euro", zh},
        {nullptr, nullptr, nullptr, "zu_ZA.UTF-8", en},
        {"zh_CN:en_US", "en_US.UTF-8", nullptr, "en_US.UTF-8", zh},
        {"en_GB:zh_CN", nullptr, nullptr, "zh_CN.UTF-8", en},
        {"", "C", nullptr, "zh_CN.UTF-8", en},
        {nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", zh},
    };
    {
        // No language source is installed yet, so a Chinese LANG must have no effect. The inner
        // block ends this setting before the table is run.
        ScopedEnv lang("LANG", "zh_CN.UTF-8");
        EXPECT_EQ(Localization::SystemLocaleName(), en) << "a platform that says no language reads English";
    }
    Localization::InstallSystemLanguage(std::make_shared<engine::platform::EnvironmentLanguage>());
    for (const Case& c : cases) {
        auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        // All four are set in each round, so nothing from the machine or the previous case gets
        // in.
        ScopedEnv language("LANGUAGE", value(c.language)), all("LC_ALL", value(c.all)),
            messages("LC_MESSAGES", value(c.messages)), lang("LANG", value(c.lang));
        EXPECT_EQ(Localization::SystemLocaleName(), c.locale)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(LocalizationTest, ABadStringFileIsRefusedNamingTheFault) {
    struct Case {
        const char* content;
        const char* fault;
    };
    // Each text has one fault, paired with the words the log must contain. The raw string that
    // holds "English (en)" needs the delimiter j, because the )" inside it would end a plain one.
    const Case cases[] = {
        {"{", "not valid JSON at byte 1"},
        {"[1]", "not a JSON object"},
        {R"({"table":"T","table":"U","locales":{"en":"E"},"entries":{}})", R"(key "table" appears twice)"},
        {R"j({"locales":{"en":"English (en)"},"entries":{}})j", R"(member "table" is missing)"},
        {R"({"table":"T","locales":{},"entries":{}})", R"("locales" is empty)"},
        {R"({"table":"T","locales":{"en":"E","zh":"Z"},"entries":{"K":{"en":"k"}}})",
         R"(entry "K" has no text for locale "zh")"},
        {R"({"table":"T","locales":{"en":"E"},"entries":{"K":{"en":"k","fr":"q"}}})",
         R"(entry "K" has a text for a locale not listed)"},
        {R"({"table":"T","locales":{"en":"E"},"entries":{"K":"k"}})", R"(entry "K" is not an object)"},
    };
    const auto path = folder.path / "Strings.json";
    for (const Case& c : cases) {
        statetest::WriteText(path, c.content);
        EXPECT_FALSE(Localization::LoadFile(path)) << c.content;
        EXPECT_TRUE(log.Contains(c.fault)) << c.content;
        EXPECT_TRUE(log.Contains(path.string()));
    }
    // Several refused files held the text "k" for this entry; getting the key back shows that none
    // of them was taken in part.
    EXPECT_EQ(Localization::Get("T", "K"), "K");
}

}  // namespace
