/*
 * Loads string tables from JSON and looks texts up by table, key and selected locale. Both loaders
 * end in LoadParsed, which checks the whole document and then stores its table in one process-wide
 * state that Get reads. The selection is kept as a display name, and each lookup turns it into the
 * code of the table it searches. Load tables before calling SetLocale, which accepts only names
 * that a loaded table lists.
 */
#include "engine/io/Localization.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/BoundedJson.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"

using nlohmann::json;

namespace engine {
namespace {

constexpr const char* kEnglish = "English (en)";
constexpr const char* kSimplifiedChinese = "Chinese (Simplified) (zh)";

// ParseTable gives every entry a text for exactly the codes in localeNames; Get relies on this.
struct Table {
    std::map<std::string, std::string, std::less<>> localeNames;  // code -> display name
    std::map<std::string, std::map<std::string, std::string>, std::less<>> entries;  // key -> code -> text
};

struct State {
    std::map<std::string, Table, std::less<>> tables;
    std::optional<std::string> selected;  // display name; the system's choice until set
    std::set<std::string> reportedMissing;
};

State& Current() {
    static State state;
    return state;
}

// Thrown by Member and ParseTable and caught in LoadParsed, so it carries the problem out of
// nested checks without leaving this code.
struct BadFile {
    std::string problem;
};

// The kind test is passed as a member function of json, such as &json::is_object, and kind is its
// wording for the message.
const json& Member(const json& object, const char* name, bool (json::*isKind)() const noexcept, const char* kind) {
    auto found = object.find(name);
    if (found == object.end()) throw BadFile{fmt::format("member \"{}\" is missing", name)};
    if (!((*found).*isKind)()) throw BadFile{fmt::format("member \"{}\" is not {}", name, kind)};
    return *found;
}

Table ParseTable(const json& doc) {
    Table table;
    for (auto& [code, name] : Member(doc, "locales", &json::is_object, "an object").items()) {
        if (!name.is_string()) throw BadFile{fmt::format("locale \"{}\" has no text name", code)};
        table.localeNames[code] = name.get<std::string>();
    }
    if (table.localeNames.empty()) throw BadFile{"\"locales\" is empty"};
    for (auto& [key, texts] : Member(doc, "entries", &json::is_object, "an object").items()) {
        if (!texts.is_object()) throw BadFile{fmt::format("entry \"{}\" is not an object", key)};
        auto& entry = table.entries[key];
        for (auto& [code, name] : table.localeNames) {
            auto text = texts.find(code);
            if (text == texts.end() || !text->is_string())
                throw BadFile{fmt::format("entry \"{}\" has no text for locale \"{}\"", key, code)};
            entry[code] = text->get<std::string>();
        }
        // Every listed locale was found above, so the sizes differ only when there are extras:
        // texts for en, zh and fr against locales en and zh give 3 and 2.
        if (texts.size() != entry.size())
            throw BadFile{fmt::format("entry \"{}\" has a text for a locale not listed in \"locales\"", key)};
    }
    return table;
}

// The system's choice is asked for once, at the first use, and then kept. A SystemLanguage
// installed after that no longer changes the selection.
const std::string& Selected() {
    auto& s = Current();
    if (!s.selected) s.selected = Localization::SystemLocaleName();
    return *s.selected;
}

std::shared_ptr<const SystemLanguage>& InstalledLanguage() {
    static std::shared_ptr<const SystemLanguage> language;
    return language;
}

// Drops any encoding or modifier, then compares in lower case with underscores: "zh_CN.UTF-8"
// becomes "zh_cn" and passes, while "zh-Hant-HK" becomes "zh_hant_hk" and is refused by its
// script.
bool IsSimplifiedChinese(std::string tag) {
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) {
        return c == '-' ? '_' : static_cast<char>(std::tolower(c));
    });
    if (tag != "zh" && !tag.starts_with("zh_")) return false;
    for (const char* traditional : {"hant", "_tw", "_hk", "_mo"})
        if (tag.find(traditional) != std::string::npos) return false;
    return true;
}

// The shipped table is about 20 KB.
constexpr JsonLimits kStringFileLimits{.maxBytes = 4 * 1024 * 1024, .maxDepth = 8};

bool LoadParsed(const ParsedJson& parsed, const std::string& name) {
    if (!parsed) {
        Log::Warn(fmt::format("Localization: not loaded: {}", parsed.error));
        return false;
    }
    const json& doc = *parsed.value;
    try {
        if (!doc.is_object()) throw BadFile{"it is not a JSON object"};
        auto tableName = Member(doc, "table", &json::is_string, "a text").get<std::string>();
        // The right side is evaluated first, so a bad file throws before the map is touched and an
        // earlier table of that name stays.
        Current().tables[tableName] = ParseTable(doc);
        return true;
    } catch (const BadFile& bad) {
        Log::Warn(fmt::format("Localization: \"{}\" not loaded: {}", name, bad.problem));
        return false;
    }
}
}  // namespace

bool Localization::LoadFile(const std::filesystem::path& path) {
    return LoadParsed(ReadBoundedJsonFile(path, kStringFileLimits), path.string());
}

bool Localization::LoadResource(const ResourceSource& source, std::string_view path) {
    const std::string name = source.NameOf(path);
    BoundedText file = source.Read(path, kStringFileLimits.maxBytes);
    if (!file.text) return LoadParsed({std::nullopt, std::move(file.error)}, name);
    return LoadParsed(ParseBoundedJson(*file.text, name, kStringFileLimits), name);
}

std::string Localization::WithNumber(std::string text, std::string_view number) {
    // The search resumes behind the inserted number, so an N inside the number itself is not
    // replaced again. For "Level N" and "12", the N at 6 is replaced and the search goes on from
    // 8.
    for (size_t at = text.find('N'); at != std::string::npos; at = text.find('N', at + number.size()))
        text.replace(at, 1, number);
    return text;
}

std::string Localization::Get(std::string_view tableName, std::string_view key) {
    auto& s = Current();
    const std::string& locale = Selected();
    auto table = s.tables.find(tableName);
    if (table != s.tables.end()) {
        // The selection is a display name while entries are keyed by code, so this table's own
        // list is searched for the code.
        auto code = std::find_if(table->second.localeNames.begin(), table->second.localeNames.end(),
                                 [&](auto& entry) { return entry.second == locale; });
        auto entry = table->second.entries.find(key);
        // at cannot throw here, since ParseTable refused any entry lacking a listed code.
        if (code != table->second.localeNames.end() && entry != table->second.entries.end())
            return entry->second.at(code->first);
    }
    // The locale is part of the remembered text, so a key missing in two locales is logged once
    // for each.
    if (s.reportedMissing.insert(fmt::format("{}\n{}\n{}", tableName, key, locale)).second)
        Log::Write(fmt::format("Localization: no text for \"{}\" in table \"{}\" and locale \"{}\"", key, tableName,
                               locale));
    return std::string(key);
}

// Names come in order of table name, then code; a repeated name keeps its first place.
std::vector<std::string> Localization::Locales() {
    std::vector<std::string> names;
    for (auto& [tableName, table] : Current().tables)
        for (auto& [code, name] : table.localeNames)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

void Localization::SetLocale(std::string_view name) {
    auto names = Locales();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        Log::Warn(fmt::format("Localization: unknown locale \"{}\"; keeping \"{}\"", name, Selected()));
        return;
    }
    Current().selected = std::string(name);
}

std::string Localization::SelectedLocale() { return Selected(); }

// With no language installed the first test fails and English is given.
std::string Localization::SystemLocaleName() {
    const auto& language = InstalledLanguage();
    return language && IsSimplifiedChinese(language->Preferred()) ? kSimplifiedChinese : kEnglish;
}

void Localization::InstallSystemLanguage(std::shared_ptr<const SystemLanguage> language) {
    InstalledLanguage() = std::move(language);
}

std::string L(std::string_view key) { return Localization::Get("UILocalization", key); }

}  // namespace engine
