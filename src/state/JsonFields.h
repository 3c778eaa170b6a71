#pragma once
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/BoundedJson.h"

namespace game {

// Members are taken by name; a missing member leaves its field as it is. A
// member of the wrong type throws std::runtime_error naming it and its value.
inline void ReadMember(const nlohmann::json& object, const char* name, int32_t& field) {
    auto found = object.find(name);
    if (found == object.end()) return;
    if (!found->is_number_integer() || *found < std::numeric_limits<int32_t>::min() ||
        *found > std::numeric_limits<int32_t>::max())
        throw std::runtime_error(fmt::format("member \"{}\" is {}, not a 32-bit integer", name, engine::ShortDump(*found)));
    field = found->get<int32_t>();
}

inline void ReadMember(const nlohmann::json& object, const char* name, std::string& field) {
    auto found = object.find(name);
    if (found == object.end()) return;
    if (!found->is_string())
        throw std::runtime_error(fmt::format("member \"{}\" is {}, not a text", name, engine::ShortDump(*found)));
    field = found->get<std::string>();
}

}  // namespace game
