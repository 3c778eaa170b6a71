/*
 * Finds the folder of the game's data and reads files from it by relative path. Root picks a
 * folder from an ordered list of candidates on first use and keeps it; Source wraps that folder in
 * a FolderResources unless another source was installed. Both choices live in function-local
 * statics that SetRoot and Install replace. FolderResources checks a path with IsPlainResourcePath
 * before it touches the disk.
 */
#include "engine/io/Resources.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/io/Log.h"

namespace engine {
namespace {
std::optional<std::filesystem::path> Environment() {
    const char* value = std::getenv("SCREWPUZZLE_RESOURCES");
    // A variable set to nothing counts as unset, so it adds no candidate.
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
    // The list is never empty, because Candidates adds the build's folder unconditionally as its
    // last entry.
    return candidates.back();
}

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::shared_ptr<const ResourceSource>& Installed() {
    static std::shared_ptr<const ResourceSource> source;
    return source;
}
}  // namespace

// Checks one part per round: "levels/3.json" passes as "levels" and "3.json", while "a//b" and
// "a/" fail on an empty part. A NUL is refused because system calls would end the path there.
bool IsPlainResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    while (true) {
        const auto end = path.find('/');
        const std::string_view part = path.substr(0, end);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos) return false;
        if (end == std::string_view::npos) return true;
        path.remove_prefix(end + 1);
    }
}

// Joining paths has special cases that plain text would miss: an absolute path replaces the root,
// and an empty root adds no slash. Those go through the path type; the check also ensures that
// name.back() has a character to look at.
std::string FolderResources::NameOf(std::string_view path) const {
    // The text of root / path for a relative path, made without parsing either into a
    // path: settings ask it of their file at every level build.
    if (path.empty() || path.front() == '/' || root.empty()) return (root / path).string();
    std::string name;
    name.reserve(root.native().size() + 1 + path.size());
    name = root.native();
    if (name.back() != '/') name += '/';
    name += path;
    return name;
}

bool FolderResources::Contains(std::string_view path) const {
    std::error_code error;
    return IsPlainResourcePath(path) && std::filesystem::is_regular_file(root / path, error);
}

// Fallback for sources that only implement Read. On failure `text` is emptied, so that a caller
// reusing it never sees the previous file's content.
std::string ResourceSource::ReadInto(std::string_view path, std::size_t maxBytes, std::string& text) const {
    BoundedText file = Read(path, maxBytes);
    if (!file.text) {
        text.clear();
        return file.error;
    }
    text = std::move(*file.text);
    return {};
}

namespace {
std::string NotInsideTheData(std::string_view path) {
    return "\"" + std::string(path) + "\": not a path inside the game data";
}
}  // namespace

BoundedText FolderResources::Read(std::string_view path, std::size_t maxBytes) const {
    if (!IsPlainResourcePath(path)) return {std::nullopt, NotInsideTheData(path)};
    return ReadBoundedFile(root / path, maxBytes);
}

std::string FolderResources::ReadInto(std::string_view path, std::size_t maxBytes, std::string& text) const {
    // Cleared before the path check, so a refused path leaves no old text either.
    text.clear();
    if (!IsPlainResourcePath(path)) return NotInsideTheData(path);
    return ReadBoundedFileInto(root / path, maxBytes, text);
}

// Order is priority, as Choose takes the first match. A program at "/opt/game/bin/app" gives
// "/opt/game/bin/data" and "/opt/game/share/screwpuzzle/data"; the ".." is folded in the text
// alone, without asking the disk.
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
        // With an error code, a folder that cannot be examined counts as no match instead of
        // throwing.
        if (std::filesystem::is_directory(c / "levels", error)) return c;
    }
    return std::nullopt;
}

const std::filesystem::path& Resources::Root() {
    if (!Chosen()) Chosen() = Found();
    return *Chosen();
}

void Resources::SetRoot(std::filesystem::path folder) {
    Chosen() = std::move(folder);
    // Dropped so that the next Source is built on the new root rather than the old one.
    Installed() = nullptr;
}

// Callers share ownership, so a source they still hold stays alive after SetRoot or Install
// replaces it here.
std::shared_ptr<const ResourceSource> Resources::Source() {
    if (!Installed()) Installed() = std::make_shared<FolderResources>(Root());
    return Installed();
}

void Resources::Install(std::shared_ptr<const ResourceSource> source) { Installed() = std::move(source); }

}  // namespace engine
