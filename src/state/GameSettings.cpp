/*
 * Builds the time service settings in three layers, each overriding the one before: defaults, the
 * settings file, then environment variables. Load runs the layers in that order and hands the
 * file's text to Parse, which starts from the defaults itself. Problems with the file are logged
 * and never stop the game from getting a usable set of values.
 */
#include "state/GameSettings.h"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/BoundedJson.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"

namespace game {
namespace {

// At most 65536 bytes and 8 levels of nesting. Load applies the byte limit while reading the file,
// and Parse applies both to the text.
constexpr engine::JsonLimits kSettingsLimits{.maxBytes = 64 * 1024, .maxDepth = 8};

// A new setting needs a line here, or Parse reports it as unknown. The pointer leads into
// `settings` and is valid only as long as that object.
std::string* Field(GameSettings& settings, std::string_view name) {
    if (name == "time_service_url") return &settings.time_service_url;
    if (name == "time_service_ca_file") return &settings.time_service_ca_file;
    return nullptr;
}

void OverrideFromEnvironment(std::string& value, const char* variable) {
    // An empty variable counts as unset. An empty time_service_ca_file in the file therefore
    // clears the path, but an empty SCREWPUZZLE_TIME_CA leaves it as it was.
    if (const char* text = std::getenv(variable); text && *text) value = text;
}

}  // namespace

GameSettings GameSettings::Defaults() {
    GameSettings settings;
    // Depends on the data folder, so it is worked out here instead of in the member's initialiser.
    settings.time_service_ca_file = (engine::PersistentData::Get() / "timeserver" / "ca.pem").string();
    return settings;
}

GameSettings GameSettings::Parse(std::string_view text, const std::string& fileName) {
    GameSettings settings = Defaults();
    const auto parsed = engine::ParseBoundedJson(text, fileName, kSettingsLimits);
    if (!parsed) {
        engine::Log::Warn(fmt::format("Settings: {}; using the defaults", parsed.error));
        return settings;
    }
    if (!parsed.value->is_object()) {
        engine::Log::Warn(fmt::format("Settings: \"{}\" is not a JSON object; using the defaults", fileName));
        return settings;
    }
    for (auto& [name, value] : parsed.value->items()) {
        std::string* field = Field(settings, name);
        // Members are judged one by one. With {"time_service_url": 5, "time_service_ca_file": ""}
        // the URL keeps its default and the certificate path still becomes empty.
        if (!field)
            engine::Log::Warn(fmt::format("Settings: \"{}\": unknown member \"{}\" ignored", fileName, name));
        else if (!value.is_string())
            engine::Log::Warn(fmt::format("Settings: \"{}\": member \"{}\" is {}, not a text; using \"{}\"",
                                           fileName, name, engine::ShortDump(value), *field));
        else
            *field = value.get<std::string>();
    }
    return settings;
}

GameSettings GameSettings::Load() {
    const auto path = engine::PersistentData::Get() / "settings.json";
    std::error_code error;
    GameSettings settings = Defaults();
    // The error_code overload returns false instead of throwing when the path cannot be checked,
    // which is then treated like a missing file: defaults, without a warning.
    if (std::filesystem::exists(path, error)) {
        const auto file = engine::ReadBoundedFile(path, kSettingsLimits.maxBytes);
        if (file.text)
            settings = Parse(*file.text, path.string());
        else
            engine::Log::Warn(fmt::format("Settings: {}; using the defaults", file.error));
    }
    OverrideFromEnvironment(settings.time_service_url, "SCREWPUZZLE_TIME_URL");
    OverrideFromEnvironment(settings.time_service_ca_file, "SCREWPUZZLE_TIME_CA");
    return settings;
}

}  // namespace game
