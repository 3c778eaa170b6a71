#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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

    // The text of `key` in the selected locale; the key itself, logged once,
    // when the table, the entry or the locale's text is missing.
    static std::string Get(std::string_view table, std::string_view key);

    // Display names of the locales of every loaded table, without repeats.
    static std::vector<std::string> Locales();
    // Selects a locale by display name; an unknown name is logged and ignored.
    static void SetLocale(std::string_view name);
    static std::string SelectedLocale();

    // "Chinese (Simplified) (zh)" when the first set of LANGUAGE, LC_ALL,
    // LC_MESSAGES and LANG names Simplified Chinese ("zh", "zh_CN", "zh_SG",
    // "zh-Hans"...), else "English (en)"; Traditional Chinese gives English.
    static std::string SystemLocaleName();
};

}  // namespace engine
