/*
 * Sets up, locks and writes one folder for the whole process. The first Get after a start, Set or
 * ReadOnly creates the folder, takes its lock and clears leftover temporary files; later calls
 * just return the path. CanSave, SaveRefusal and WriteFile go through Get first, so the lock is
 * settled before they look at it. Writes go to a temporary file that is synced and then renamed
 * over the target. Failures travel as text, where an empty string means success.
 */
#include "engine/io/PersistentData.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "engine/io/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kLockFile = "screwpuzzle.lock";

// The open lock file of the folder in use; closing it releases the lock.
class FolderLock {
public:
    // Not copyable, because two copies would close the same descriptor and the first to go would
    // drop the lock for both.
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd >= 0; }
    // Does nothing when no lock is held, so Set, ReadOnly and the destructor may call it in any
    // state.
    void Release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // Takes the lock or says why not; writes this process's id into the file
    // so that a second process can name the first.
    std::string Take(const fs::path& folder);

private:
    // -1 while no lock is held; Take stores a descriptor here only after flock succeeded, so Held
    // means locked and not merely open.
    int fd = -1;
};

struct FolderState {
    std::optional<fs::path> folder;
    // Whether Get has done its setup for this folder; Set and ReadOnly clear it so that the next
    // Get runs the setup again.
    bool created = false;
    FolderLock lock;
    std::string refusal;             // why this process saves nothing, if it does not
    std::string readOnly;            // why this run was told to save nothing, if it was
    std::set<std::string> failing;   // files whose last write failed
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::shared_ptr<const PlayerStorage>& InstalledStorage() {
    static std::shared_ptr<const PlayerStorage> storage;
    return storage;
}

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// Writes all of `text`, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view text) {
    // A short write only drops the written bytes from the front: if 4 of 10 go out, the next round
    // offers the remaining 6.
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

// Expects that this object holds no lock yet, which is why Set and ReadOnly release before they
// ask for a new setup. Failing to write the process id is only logged, since the lock itself is
// already held.
std::string FolderLock::Take(const fs::path& folder) {
    const fs::path path = folder / kLockFile;
    // No O_TRUNC here: a process that then fails to get the lock would wipe the holder's id.
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding
    // the lock on.
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (opened < 0) return fmt::format("cannot open \"{}\": {}", path.string(), ErrnoText());
    // LOCK_NB makes a second process fail at once instead of waiting for the first one to end.
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const std::string holder = ReadWholeFile(path).value_or("");
        ::close(opened);
        return fmt::format("it is in use by another running game{}",
                           holder.empty() ? "" : fmt::format(" (process {})", holder.substr(0, 12)));
    }
    fd = opened;
    const std::string pid = std::to_string(::getpid());
    // Emptied first, as a shorter id would leave old digits behind: 678 written over 12345 would
    // read 67845.
    if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, pid))
        Log::Warn(fmt::format("PersistentData: cannot write \"{}\": {}", path.string(), ErrnoText()));
    return {};
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;  // the XXXXXX that mkostemp fills

// "Preferences.tmp-a1B2c3" matches: the mark is at 11 and 11 + 5 + 6 is the full length, 22. A
// mark at position 0 is refused, as no file name stands before it.
bool IsTemporaryName(const std::string& name) {
    const auto mark = name.rfind(kTemporaryMark);
    return mark != std::string::npos && mark > 0 && name.size() == mark + kTemporaryMark.size() + kTemporarySuffix;
}

// A save killed between creating its temporary file and renaming it leaves the
// file behind. Only the holder of the folder's lock writes there, so once this
// process holds it every such file is a leftover.
void RemoveLeftoverTemporaries(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || !IsTemporaryName(entry.path().filename().string())) continue;
        if (fs::remove(entry.path(), error))
            Log::Write(fmt::format("PersistentData: removed \"{}\", left by an interrupted save", entry.path().string()));
    }
}

// Creates "<path>.tmp-XXXXXX": a name no other writer uses at the same time.
// `temp` is set only once the file exists, so a failure never names (or
// removes) another writer's file.
int CreateTemporary(const fs::path& path, fs::path& temp) {
    // Must keep the shape that IsTemporaryName looks for, or leftovers would no longer be found.
    std::string name = path.string() + ".tmp-XXXXXX";
    // mkostemp replaces the X's inside `name` itself and creates the file for its owner alone, so
    // the mode is widened afterwards.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fd;
    temp = name;
    ::fchmod(fd, 0644);
    return fd;
}

// Leaves the file in place even on failure; `temp` tells the caller what to remove. The fsync has
// to come before the caller's rename, or a crash could leave the new name on content that never
// reached the disk. The first failure is the one reported.
std::string WriteAndSync(const fs::path& path, fs::path& temp, std::string_view text) {
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) return fmt::format("cannot create a temporary file beside \"{}\": {}", path.string(), ErrnoText());
    std::string failure;
    if (!WriteAll(fd, text)) failure = fmt::format("cannot write \"{}\": {}", temp.string(), ErrnoText());
    else if (::fsync(fd) != 0) failure = fmt::format("cannot flush \"{}\": {}", temp.string(), ErrnoText());
    if (::close(fd) != 0 && failure.empty())
        failure = fmt::format("cannot close \"{}\": {}", temp.string(), ErrnoText());
    return failure;
}

}  // namespace

// The returned reference points into the shared state and shows the new path after a later Set, so
// a caller that wants to notice a change must keep a copy.
const fs::path& PersistentData::Get() {
    auto& s = State();
    if (!s.folder) s.folder = DefaultFolder();
    if (!s.created) {
        std::error_code error;
        fs::create_directories(*s.folder, error);
        if (error)
            Log::Warn(fmt::format("PersistentData: cannot create folder \"{}\": {}", s.folder->string(),
                                   error.message()));
        // Set even when creating the folder failed, so setup and its warnings are not repeated on
        // every call.
        s.created = true;
        if (!s.readOnly.empty()) {
            // Not even the lock: the player's own game may run beside this one.
            s.refusal = s.readOnly;
            Log::Write(fmt::format("PersistentData: this run reads \"{}\" but saves nothing: {}", s.folder->string(),
                                   s.readOnly));
        } else if (auto refused = s.lock.Take(*s.folder); !refused.empty()) {
            // Depends on the wording that Take returns for a held lock; change both texts
            // together.
            s.refusal = refused.starts_with("it is in use")
                            ? "another running game holds the data folder"
                            : fmt::format("the data folder cannot be locked ({})", refused);
            Log::Warn(fmt::format("PersistentData: the data folder \"{}\" cannot be locked ({}); this run "
                                   "reads it but saves nothing",
                                   s.folder->string(), refused));
        } else {
            RemoveLeftoverTemporaries(*s.folder);
        }
    }
    return *s.folder;
}

void PersistentData::Set(fs::path folder) {
    auto& s = State();
    s.folder = std::move(folder);
    s.created = false;
    s.lock.Release();
    s.refusal.clear();
    s.readOnly.clear();
    // A new folder starts with a clean record, so its first failed write counts as new.
    s.failing.clear();
}

void PersistentData::ReadOnly(std::string reason) {
    auto& s = State();
    s.readOnly = std::move(reason);
    // The folder stays the same, but the next Get runs setup again and takes the read-only branch
    // instead of the lock.
    s.created = false;
    s.lock.Release();
    s.failing.clear();
}

bool PersistentData::CanSave() {
    Get();
    return State().lock.Held();
}

std::string PersistentData::SaveRefusal() {
    Get();
    return State().refusal;
}

// A refusal counts as a failed write too. For one file, two failures in a row give `repeated`
// false, then true; a success erases the name, so the next failure gives false again.
PersistentData::WriteResult PersistentData::WriteFile(const std::string& fileName, std::string_view text) {
    const fs::path& folder = Get();
    auto& s = State();
    std::string failure = CanSave() ? WriteFileAtomically(folder / fileName, text) : s.refusal;
    if (failure.empty()) {
        s.failing.erase(fileName);
        return {};
    }
    // insert reports false in `second` when the name was already there, meaning that the last
    // write failed as well.
    const bool repeated = !s.failing.insert(fileName).second;
    return {std::move(failure), repeated};
}

fs::path PersistentData::DefaultFolder() {
    if (const auto& storage = InstalledStorage()) return storage->Folder();
    std::error_code error;
    fs::path temporary = fs::temp_directory_path(error);
    if (error) temporary = "/tmp";
    fs::path folder = temporary / "screwpuzzle-unkept";
    Log::Write(fmt::format("PersistentData: this build installed no player storage; using \"{}\"", folder.string()));
    return folder;
}

void PersistentData::Install(std::shared_ptr<const PlayerStorage> storage) { InstalledStorage() = std::move(storage); }

// Read in binary so the bytes come back unchanged; an empty file gives an empty string, not
// nullopt.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WriteFileAtomically(const fs::path& path, std::string_view text) {
    // This overload of rename throws on failure, which is what the three-argument version catches.
    return WriteFileAtomically(path, text, [](const fs::path& from, const fs::path& to) { fs::rename(from, to); });
}

// The suffix joins the file name directly, so the file stays in its folder. The stamp takes 27
// characters and its terminator, within the 32 reserved.
SetAside MoveAside(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".unreadable-%Y%m%d-%H%M%S", &local);
    fs::path aside = path;
    aside += stamp;
    std::error_code error;
    // rename would replace an existing file, so a free name is sought first: the plain stamp, then
    // "-2", "-3" and so on for files set aside within the same second.
    for (int n = 2; fs::exists(aside, error); ++n) {
        aside = path;
        aside += fmt::format("{}-{}", stamp, n);
    }
    fs::rename(path, aside, error);
    if (error) return {{}, error.message()};
    return {aside, {}};
}

// A `rename` reports failure by throwing filesystem_error; only that type is turned into text
// here.
std::string WriteFileAtomically(const fs::path& path, std::string_view text, const RenameFile& rename) {
    fs::path temp;
    std::string failure = WriteAndSync(path, temp, text);
    if (failure.empty()) {
        try {
            rename(temp, path);
            return {};
        } catch (const fs::filesystem_error& e) {
            failure = fmt::format("cannot replace \"{}\": {}", path.string(), e.code().message());
        }
    }
    std::error_code ignored;
    // `temp` is empty when no temporary file was created, and then there is nothing to remove.
    if (!temp.empty()) fs::remove(temp, ignored);
    return failure;
}

}  // namespace engine
