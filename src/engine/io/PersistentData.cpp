#include "engine/io/PersistentData.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/io/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct FolderState {
    std::optional<fs::path> folder;
    bool created = false;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path HomeFolder() {
    if (auto home = EnvOrEmpty("HOME"); !home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::current_path();
}

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// Writes all of `text`, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string WriteAndSync(const fs::path& temp, std::string_view text) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fmt::format("cannot create \"{}\": {}", temp.string(), ErrnoText());
    std::string failure;
    if (!WriteAll(fd, text)) failure = fmt::format("cannot write \"{}\": {}", temp.string(), ErrnoText());
    else if (::fsync(fd) != 0) failure = fmt::format("cannot flush \"{}\": {}", temp.string(), ErrnoText());
    if (::close(fd) != 0 && failure.empty())
        failure = fmt::format("cannot close \"{}\": {}", temp.string(), ErrnoText());
    return failure;
}

}  // namespace

const fs::path& PersistentData::Get() {
    auto& s = State();
    if (!s.folder) s.folder = DefaultFolder();
    if (!s.created) {
        std::error_code error;
        fs::create_directories(*s.folder, error);
        if (error)
            Log::Write(fmt::format("PersistentData: cannot create folder \"{}\": {}", s.folder->string(),
                                   error.message()));
        s.created = true;
    }
    return *s.folder;
}

void PersistentData::Set(fs::path folder) {
    auto& s = State();
    s.folder = std::move(folder);
    s.created = false;
}

fs::path PersistentData::DefaultFolder() {
    if (auto dir = EnvOrEmpty("SCREWPUZZLE_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "screwpuzzle";
    return HomeFolder() / ".local" / "share" / "screwpuzzle";
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WriteFileAtomically(const fs::path& path, std::string_view text) {
    return WriteFileAtomically(path, text, [](const fs::path& from, const fs::path& to) { fs::rename(from, to); });
}

std::string WriteFileAtomically(const fs::path& path, std::string_view text, const RenameFile& rename) {
    fs::path temp = path;
    temp += ".tmp";
    std::string failure = WriteAndSync(temp, text);
    if (failure.empty()) {
        try {
            rename(temp, path);
            return {};
        } catch (const fs::filesystem_error& e) {
            failure = fmt::format("cannot replace \"{}\": {}", path.string(), e.code().message());
        }
    }
    std::error_code ignored;
    fs::remove(temp, ignored);
    return failure;
}

}  // namespace engine
