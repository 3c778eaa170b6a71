#include "state/GameSettings.h"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"

namespace game {
namespace {

std::string* Field(GameSettings& settings, std::string_view name) {
    if (name == "time_service_url") return &settings.time_service_url;
    if (name == "time_service_ca_file") return &settings.time_service_ca_file;
    return nullptr;
}

void OverrideFromEnvironment(std::string& value, const char* variable) {
    if (const char* text = std::getenv(variable); text && *text) value = text;
}

}  // namespace

GameSettings GameSettings::Defaults() {
    GameSettings settings;
    settings.time_service_ca_file = (engine::PersistentData::Get() / "timeserver" / "ca.pem").string();
    return settings;
}

GameSettings GameSettings::Parse(std::string_view text, const std::string& fileName) {
    GameSettings settings = Defaults();
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        engine::Log::Write(fmt::format("Settings: \"{}\" is not a JSON object; using the defaults", fileName));
        return settings;
    }
    for (auto& [name, value] : document.items()) {
        std::string* field = Field(settings, name);
        if (!field)
            engine::Log::Write(fmt::format("Settings: \"{}\": unknown member \"{}\" ignored", fileName, name));
        else if (!value.is_string())
            engine::Log::Write(fmt::format("Settings: \"{}\": member \"{}\" is {}, not a text; using \"{}\"",
                                           fileName, name, value.dump(), *field));
        else
            *field = value.get<std::string>();
    }
    return settings;
}

GameSettings GameSettings::Load() {
    const auto path = engine::PersistentData::Get() / "settings.json";
    GameSettings settings = Parse(engine::ReadWholeFile(path).value_or("{}"), path.string());
    OverrideFromEnvironment(settings.time_service_url, "SCREWPUZZLE_TIME_URL");
    OverrideFromEnvironment(settings.time_service_ca_file, "SCREWPUZZLE_TIME_CA");
    return settings;
}

}  // namespace game
