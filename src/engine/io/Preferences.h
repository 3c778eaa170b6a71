#pragma once
#include <string_view>

namespace engine {

// Small key-value settings that survive restarts, kept in the JSON file
// "Preferences" in the persistent data folder. The file is read once (again
// only when the data folder changes) and rewritten atomically on every set. A
// missing file gives the defaults; so does a damaged one, which is logged and
// set aside as "Preferences.unreadable-<date>" like a damaged record. Floats and ints live apart: a key set as an int is
// absent for GetFloat.
class Preferences {
public:
    static float GetFloat(std::string_view key, float defaultValue);
    static int GetInt(std::string_view key, int defaultValue);
    static void SetFloat(std::string_view key, float value);
    static void SetInt(std::string_view key, int value);
};

}  // namespace engine
