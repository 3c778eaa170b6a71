#include "engine/io/Preferences.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/BoundedJson.h"
#include "engine/io/Log.h"
#include "engine/io/PersistentData.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

constexpr const char* kFileName = "Preferences";
constexpr const char* kFloats = "float";
constexpr const char* kInts = "int";
// A real file is under 100 bytes.
constexpr JsonLimits kLimits{.maxBytes = 64 * 1024, .maxDepth = 8};

struct Store {
    fs::path folder;  // the data folder the values were read from
    json values = json::object();
};

json EmptyValues() { return json{{kFloats, json::object()}, {kInts, json::object()}}; }

bool IsInt(const json& value) {
    return value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
           value <= std::numeric_limits<int>::max();
}

// Returns what is wrong with one kind's values, or an empty text.
template <class Fits>
std::string CheckGroup(const json& values, const char* kind, Fits fits) {
    auto group = values.find(kind);
    if (group == values.end()) return {};
    if (!group->is_object()) return fmt::format("member \"{}\" is not an object", kind);
    for (auto& [key, value] : group->items())
        if (!fits(value)) return fmt::format("\"{}\".\"{}\" has the value {}", kind, key, ShortDump(value));
    return {};
}

// Returns what is wrong with a document, or an empty text when it is usable.
std::string CheckValues(const json& values) {
    if (!values.is_object()) return "the document is not an object";
    std::string problem = CheckGroup(values, kFloats, [](const json& value) { return value.is_number(); });
    return problem.empty() ? CheckGroup(values, kInts, IsInt) : problem;
}

// A damaged file is set aside, like a damaged record, so that the next set
// cannot destroy what a player or a later version may still want from it.
void SetAsideDamaged(const fs::path& file, const std::string& problem) {
    if (!PersistentData::CanSave()) {
        Log::Warn(fmt::format("Preferences: \"{}\" is damaged ({}); using the defaults", file.string(), problem));
        return;
    }
    const SetAside moved = MoveAside(file);
    if (moved.failure.empty())
        Log::Warn(fmt::format("Preferences: \"{}\" is damaged ({}); kept as \"{}\", using the defaults",
                               file.string(), problem, moved.aside.string()));
    else
        Log::Warn(fmt::format("Preferences: \"{}\" is damaged ({}) and cannot be moved aside ({}); using the "
                               "defaults",
                               file.string(), problem, moved.failure));
}

json ReadValues(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return EmptyValues();  // no file yet: defaults
    auto parsed = ReadBoundedJsonFile(file, kLimits);
    std::string problem = parsed ? CheckValues(*parsed.value) : parsed.error;
    if (!problem.empty()) {
        SetAsideDamaged(file, problem);
        return EmptyValues();
    }
    json values = std::move(*parsed.value);
    for (const char* kind : {kFloats, kInts})
        if (!values.contains(kind)) values[kind] = json::object();
    return values;
}

// Settings are read during every level build: the folder's text is compared,
// and the file's path is made only when the folder has changed.
Store& Current() {
    static Store store;
    const fs::path& folder = PersistentData::Get();
    if (store.folder.native() != folder.native()) {
        store.folder = folder;
        store.values = ReadValues(folder / kFileName);
    }
    return store;
}

template <class T>
T Read(const char* kind, std::string_view key, T defaultValue) {
    const json& group = Current().values[kind];
    auto found = group.find(key);
    return found == group.end() ? defaultValue : found->template get<T>();
}

// A stored double beyond a float's range saturates instead of overflowing.
template <>
float Read(const char* kind, std::string_view key, float defaultValue) {
    const double value = Read<double>(kind, key, defaultValue);
    return static_cast<float>(std::clamp<double>(value, -std::numeric_limits<float>::max(),
                                                 std::numeric_limits<float>::max()));
}

template <class T>
void Write(const char* kind, std::string_view key, T value) {
    Store& store = Current();
    store.values[kind][std::string(key)] = value;
    // A slider writes at every step: a failure that repeats goes to the log only.
    const auto written = PersistentData::WriteFile(kFileName, store.values.dump());
    if (written.failure.empty()) return;
    const std::string line = fmt::format("Preferences: \"{}\" not saved: {}", key, written.failure);
    written.repeated ? Log::Write(line) : Log::Warn(line);
}

}  // namespace

float Preferences::GetFloat(std::string_view key, float defaultValue) { return Read(kFloats, key, defaultValue); }
int Preferences::GetInt(std::string_view key, int defaultValue) { return Read(kInts, key, defaultValue); }
void Preferences::SetFloat(std::string_view key, float value) { Write(kFloats, key, value); }
void Preferences::SetInt(std::string_view key, int value) { Write(kInts, key, value); }

}  // namespace engine
