#include "engine/io/Resources.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/io/Log.h"

namespace engine {
namespace {
std::optional<std::filesystem::path> Environment() {
    const char* value = std::getenv("SCREWPUZZLE_RESOURCES");
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

// Where the running program's file lies; none where the platform does not say (a browser).
std::optional<std::filesystem::path> Program() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return path;
}

std::filesystem::path Found() {
    const auto candidates = Resources::Candidates(Environment(), Program());
    if (auto chosen = Resources::Choose(candidates)) return *chosen;
    std::string tried;
    for (const auto& c : candidates) tried += (tried.empty() ? "\"" : ", \"") + c.string() + "\"";
    Log::Write("no game data (a folder holding \"levels\") found; looked in " + tried);
    return candidates.back();
}

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> root;
    return root;
}
}  // namespace

std::vector<std::filesystem::path> Resources::Candidates(const std::optional<std::filesystem::path>& environment,
                                                         const std::optional<std::filesystem::path>& program) {
    std::vector<std::filesystem::path> out;
    if (environment) out.push_back(*environment);
    if (program) {
        const auto beside = program->parent_path();
        out.push_back(beside / "data");
        out.push_back((beside / ".." / "share" / "screwpuzzle" / "data").lexically_normal());
    }
    out.emplace_back(SCREW_BUILD_DATA_DIR);
    return out;
}

std::optional<std::filesystem::path> Resources::Choose(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& c : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(c / "levels", error)) return c;
    }
    return std::nullopt;
}

const std::filesystem::path& Resources::Root() {
    if (!Chosen()) Chosen() = Found();
    return *Chosen();
}

void Resources::SetRoot(std::filesystem::path folder) { Chosen() = std::move(folder); }

}  // namespace engine
