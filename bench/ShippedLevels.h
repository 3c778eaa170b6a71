// The shipped level with the most screws, read from the level files themselves.
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

// Counts the holes in consecutively numbered level files and keeps the number of the fullest; a
// file that does not parse as JSON counts as zero instead of throwing.
inline int HolesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    const auto level = nlohmann::json::parse(in, nullptr, false);
    int holes = 0;
    if (level.is_discarded()) return 0;
    for (auto& group : level.value("groups", nlohmann::json::array()))
        for (auto& plane : group.value("planes", nlohmann::json::array()))
            holes += int(plane.value("holes", nlohmann::json::array()).size());
    return holes;
}

// The scan ends at the first missing number: with 1, 2 and 4 present, 4 is not read. Ties keep the
// lower number, and no holes at all gives 1.
inline int LargestShippedLevel(const std::filesystem::path& levels = std::filesystem::path(SCREW_DATA_DIR) / "levels") {
    int best = 1, most = 0;
    for (int n = 1; std::filesystem::exists(levels / (std::to_string(n) + ".json")); ++n)
        if (const int holes = HolesOf(levels / (std::to_string(n) + ".json")); holes > most) {
            most = holes;
            best = n;
        }
    return best;
}

}  // namespace bench
