#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the platform keeps the player's files: a per-user folder on the
// desktop, a folder on the page's lasting storage in a browser, the app's own
// files on a phone.
class PlayerStorage {
public:
    virtual ~PlayerStorage() = default;
    virtual std::filesystem::path Folder() const = 0;
};

// The per-user folder where the game keeps its files: the save, the
// preferences, the settings and the local time service's certificates.
class PersistentData {
public:
    // The folder, created on first use after start or after Set. Until Set is
    // called it is DefaultFolder().
    static const std::filesystem::path& Get();
    static void Set(std::filesystem::path folder);
    // This run reads the folder in use but writes nothing there, and leaves its
    // lock to others, for `reason` (said in the log and by every refused write);
    // until Set names another folder.
    static void ReadOnly(std::string reason);
    // The installed storage's folder. A build that installed none (a tool, a
    // test) gets "screwpuzzle-unkept" in the temporary folder, said in the log,
    // so that it never touches a player's files.
    static std::filesystem::path DefaultFolder();
    // The platform's storage, installed at start before the folder is first used.
    static void Install(std::shared_ptr<const PlayerStorage> storage);

    // Whether this process may write the folder's files. The first process
    // that uses a folder holds an advisory lock on it ("screwpuzzle.lock")
    // until it ends or changes folder; a second one is told so in the log,
    // still reads everything, but saves nothing, so that two writers never
    // overwrite each other's progress.
    static bool CanSave();
    // Why this process may not write the folder's files; empty when it may.
    static std::string SaveRefusal();

    // Writes the folder's file `fileName` atomically (WriteFileAtomically), or
    // refuses when this process may not save. `repeated` tells a caller that
    // the previous write of the same file failed as well, so that a full disk
    // or a read-only folder is shown once rather than at every save.
    struct WriteResult {
        std::string failure;  // empty on success
        bool repeated = false;
    };
    static WriteResult WriteFile(const std::string& fileName, std::string_view text);
};

// Renames an unusable file to "<name>.unreadable-YYYYMMDD-HHMMSS" (local time;
// "-2", "-3"… when taken), so that the next save cannot destroy it. Returns
// the new path, or what failed.
struct SetAside {
    std::filesystem::path aside;
    std::string failure;
};
SetAside MoveAside(const std::filesystem::path& path);

// The whole content of a file; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Moves a finished temporary file over its target; throws
// std::filesystem::filesystem_error when it cannot.
using RenameFile = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Replaces the file at `path` by `text` so that a crash or a full disk at any
// moment leaves either the old content or the new one, never a part: the text
// goes to a temporary file of its own in the same folder ("<path>.tmp-XXXXXX",
// so that concurrent writers never share one), is flushed to disk and then
// renamed over `path`. Returns what failed, or an empty text on success; on failure the
// old file is untouched and the temporary file is removed.
[[nodiscard]] std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text);
// The same with the final rename supplied by the caller (tests make it fail).
[[nodiscard]] std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                                              const RenameFile& rename);

}  // namespace engine
