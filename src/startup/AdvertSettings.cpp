/*
 * Builds the settings by laying JSON texts over a base value, one member at a time. Load starts
 * from the struct's defaults and feeds the result of one file in as the base of the next, so later
 * files override earlier ones only in the members they hold. Parse sorts the members into ids,
 * taken as text, and the desktop group, whose numbers are checked against ranges. What doesn't fit
 * is logged and leaves the base value standing, so a bad file still yields complete settings.
 */
#include "startup/AdvertSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/BoundedJson.h"
#include "engine/io/KeptSettings.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Resources.h"

namespace startup {
namespace {
using nlohmann::json;

void Problem(const std::string& fileName, const std::string& what) {
    engine::Log::Write(fmt::format("Advert settings: \"{}\": {}", fileName, what));
}

// Points into `s`, so the caller can both test the name and write the field through one result.
// Null means the name is no id, which Parse reports as an unknown member.
std::string* Id(AdvertSettings& s, std::string_view name) {
    if (name == "app_ID") return &s.app_ID;
    if (name == "app_Key") return &s.app_Key;
    if (name == "banner_ID") return &s.banner_ID;
    if (name == "reward_ID") return &s.reward_ID;
    if (name == "interstitialAd_ID") return &s.interstitialAd_ID;
    return nullptr;
}

template <class T>
void ReadNumber(const json& value, T& field, double low, double high, const std::string& fileName,
                const std::string& name) {
    // An integer field accepts only a JSON integer, so 5.0 is refused for advert_seconds, while
    // login_seconds takes both 1 and 0.2.
    const bool fits = std::is_integral_v<T> ? value.is_number_integer() : value.is_number();
    // The range is checked on the double before the value is narrowed to the field's type. A fail
    // code of 3000000000 is therefore refused and the old value kept, instead of being cut to 32
    // bits.
    if (fits && value.get<double>() >= low && value.get<double>() <= high)
        field = value.get<T>();
    else
        Problem(fileName, fmt::format("member \"{}\" is {}, not a number from {} to {}; keeping {}", name,
                                      engine::ShortDump(value), low, high, field));
}

void ReadDesktop(const json& object, AdvertSettings::Desktop& d, const std::string& fileName) {
    for (auto& [name, value] : object.items()) {
        const std::string path = "desktop." + name;
        if (name == "login_seconds") ReadNumber(value, d.login_seconds, 0, 10, fileName, path);
        else if (name == "login_fail_code") ReadNumber(value, d.login_fail_code, INT32_MIN, INT32_MAX, fileName, path);
        else if (name == "advert_seconds") ReadNumber(value, d.advert_seconds, 0, 60, fileName, path);
        else if (name == "advert_fail_code") ReadNumber(value, d.advert_fail_code, INT32_MIN, INT32_MAX, fileName, path);
        else Problem(fileName, fmt::format("unknown member \"{}\" ignored", path));
    }
}
}  // namespace

AdvertSettings AdvertSettings::Parse(std::string_view text, const std::string& fileName, AdvertSettings base) {
    const engine::ParsedJson parsed = engine::ParseBoundedJson(text, fileName, {kMaxFileBytes, kMaxDepth});
    if (!parsed) {
        engine::Log::Write("Advert settings: " + parsed.error + "; ignored");
        // The base goes back untouched, so an unreadable player file leaves the shipped settings
        // in force.
        return base;
    }
    const json& document = *parsed.value;
    if (!document.is_object()) {
        Problem(fileName, "not a JSON object; ignored");
        return base;
    }
    for (auto& [name, value] : document.items()) {
        if (name == "desktop") {
            if (value.is_object()) ReadDesktop(value, base.desktop, fileName);
            else Problem(fileName, fmt::format("member \"desktop\" is {}, not an object; ignored", engine::ShortDump(value)));
        } else if (std::string* id = Id(base, name)) {
            if (value.is_string()) *id = value.get<std::string>();
            else Problem(fileName, fmt::format("member \"{}\" is {}, not a text; ignored", name, engine::ShortDump(value)));
        } else {
            Problem(fileName, fmt::format("unknown member \"{}\" ignored", name));
        }
    }
    return base;
}

AdvertSettings AdvertSettings::Parse(std::string_view text, const std::string& fileName) {
    return Parse(text, fileName, AdvertSettings{});
}

namespace {
constexpr const char* kFile = "adverts.json";
}  // namespace

AdvertSettings AdvertSettings::Load() {
    AdvertSettings settings;
    // Held in a local for the whole loop, which works on the plain pointer taken from it.
    const auto shipped = engine::Resources::Source();
    const engine::FolderResources player(engine::PersistentData::Get());
    // The order sets the precedence. With advert_seconds 5 shipped and 0 in the player's file the
    // result is 0, and members the second file lacks keep their shipped values.
    for (const engine::ResourceSource* source : {shipped.get(), static_cast<const engine::ResourceSource*>(&player)}) {
        // A missing file is normal and passes without a log line; only one that exists but can't
        // be read is reported.
        if (!source->Contains(kFile)) continue;
        const engine::BoundedText file = source->Read(kFile, kMaxFileBytes);
        if (file.text) settings = Parse(*file.text, source->NameOf(kFile), settings);
        else engine::Log::Write("Advert settings: " + file.error + "; ignored");
    }
    return settings;
}

AdvertSettings AdvertSettings::Kept() { return engine::KeptSettings::Get(kFile, Load); }

}  // namespace startup
