#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceSource;

// Where the platform says which language the player uses: the environment on
// the desktop, the browser's language in a page, the phone's settings.
class SystemLanguage {
public:
    virtual ~SystemLanguage() = default;
    // The preferred language as a tag ("zh_CN.UTF-8", "zh-Hans", "en-GB"); empty when none is set.
    virtual std::string Preferred() const = 0;
};

// Localised string tables. A string file holds one table: its name, its
// locales (a code such as "en" and a display name such as "English (en)") and
// its entries, each with a text for every locale:
//   {"table": "UILocalization",
//    "locales": {"en": "English (en)", "zh": "Chinese (Simplified) (zh)"},
//    "entries": {"Time_Day": {"en": "D", "zh": "天"}}}
// The selected locale starts as the one the system prefers (see
// SystemLocaleName) and can be changed with SetLocale.
class Localization {
public:
    // Loads a string file, replacing a loaded table of the same name. A bad file
    // is logged (file, entry, field) and loads nothing.
    static bool LoadFile(const std::filesystem::path& path);
    // The same for a file of the shipped data ("strings/UILocalization.json").
    static bool LoadResource(const ResourceSource& source, std::string_view path);

    // The text of `key` in the selected locale; the key itself, logged once,
    // when the table, the entry or the locale's text is missing.
    static std::string Get(std::string_view table, std::string_view key);
    // A text with every capital N in it standing for the number ("Level N", "第N关").
    static std::string WithNumber(std::string text, std::string_view number);

    // Display names of the locales of every loaded table, without repeats.
    static std::vector<std::string> Locales();
    // Selects a locale by display name; an unknown name is logged and ignored.
    static void SetLocale(std::string_view name);
    static std::string SelectedLocale();

    // "Chinese (Simplified) (zh)" when the platform's preferred language is
    // Simplified Chinese ("zh", "zh_CN", "zh_SG", "zh-Hans"...), else "English
    // (en)"; Traditional Chinese gives English, and so does a platform that
    // installed no SystemLanguage.
    static std::string SystemLocaleName();
    // The platform's source of the preferred language; none removes it.
    static void InstallSystemLanguage(std::shared_ptr<const SystemLanguage> language);
};

// The text of `key` in the interface's table "UILocalization", the one every
// screen's words come from (Get tells what a missing text gives).
std::string L(std::string_view key);

}  // namespace engine
