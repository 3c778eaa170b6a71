// Every text the code asks the string table for exists in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {
// The scan matches text, not parsed code: L("Close") yields Close, but a key put together at run
// time is not found. The word boundary before L keeps a longer name that ends in L from matching.
std::set<std::string> KeysUsedInSources() {
    // L("Key"), and Localization::Get("UILocalization", "Key") should a caller ask the table by name.
    const std::regex call(R"re((?:\bL\(|Get\("UILocalization",\s*)"([A-Za-z0-9_]+)"\))re");
    std::set<std::string> keys;
    for (auto& e : fs::recursive_directory_iterator(fs::path(SCREW_TEST_DIR) / ".." / "src")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::ifstream in(e.path());
        // The file is read whole, so a Get call whose key stands on the next line still matches.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) keys.insert((*it)[1]);
    }
    return keys;
}
}  // namespace

TEST(StringTable, EveryKeyTheCodeUsesHasAnEnglishAndAChineseText) {
    std::ifstream in(fs::path(SCREW_TEST_DIR) / ".." / "data" / "strings" / "UILocalization.json");
    const auto table = nlohmann::json::parse(in);
    const auto& entries = table["entries"];
    const auto used = KeysUsedInSources();
    // Without this check a scan that found nothing would pass, as the loop below would have no
    // keys to try.
    EXPECT_GT(used.size(), 10u) << "the scan found the calls";
    for (auto& key : used) {
        // This must stop the test: entries is const, and indexing a const json object with an
        // absent key is undefined.
        ASSERT_TRUE(entries.contains(key)) << key;
        for (const char* locale : {"en", "zh"})
            EXPECT_FALSE(entries[key].value(locale, "").empty()) << key << " has no " << locale << " text";
    }
    for (auto& [key, texts] : entries.items())
        EXPECT_TRUE(texts.contains("en") && texts.contains("zh")) << key;
}
