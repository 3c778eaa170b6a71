/*
 * Reads game data from the "assets/" folder of an APK through libzip. The constructor opens the
 * archive once and throws if it cannot; the handle is then shared by all lookups and reads until
 * the object goes. Read reports its failures in the returned value instead of throwing them: it
 * checks the path, finds the entry, examines its record and only then unpacks it.
 */
#include "engine/apk/ApkResources.h"

#include <zip.h>

#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view kAssets = "assets/";

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The message belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Lets a unique_ptr close the entry on each way out of Read, failures included.
struct CloseEntry {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// What keeps the entry from being read as it is, if anything.
std::string Unreadable(const zip_stat_t& stat, std::size_t maxBytes) {
    // The valid bits tell which fields libzip filled in. A missing size is refused because the
    // limit and the buffer depend on it, while a missing encryption or compression method is let
    // through to the later open and read.
    if (!(stat.valid & ZIP_STAT_SIZE)) return "its size is not recorded";
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) return "it is encrypted";
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
        return fmt::format("it is compressed with method {}, neither stored nor deflated", stat.comp_method);
    // This test comes before any buffer is made, so an oversized record costs no memory.
    if (stat.size > maxBytes) return fmt::format("is {} bytes, more than the limit of {}", stat.size, maxBytes);
    return {};
}

}  // namespace

// Discarding frees the handle without writing anything back, which suits an archive opened
// read-only.
void ApkResources::Close::operator()(zip* opened) const { zip_discard(opened); }

ApkResources::ApkResources(std::filesystem::path apkPath) : apk(std::move(apkPath)) {
    std::error_code error;
    // A FIFO or a device could block the reader or never end.
    if (!std::filesystem::is_regular_file(apk, error))
        throw std::runtime_error(fmt::format("\"{}\": no such archive (not a regular file)", apk.string()));
    int code = 0;
    // ZIP_CHECKCONS makes opening fail on an archive whose records contradict each other. The
    // error comes back through code, as there is no archive to ask on failure.
    archive.reset(zip_open(apk.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) throw std::runtime_error(fmt::format("\"{}\": cannot be opened: {}", apk.string(), ZipErrorText(code)));
}

ApkResources::~ApkResources() = default;

std::string ApkResources::NameOf(std::string_view path) const {
    return fmt::format("{}!{}{}", apk.string(), kAssets, path);
}

// Gives the entry's index, or -1 both for a refused path and for a missing entry. Read therefore
// tests the path itself first, to tell the two apart in its message.
long long ApkResources::Locate(std::string_view path) const {
    if (!IsPlainResourcePath(path)) return -1;
    const std::string entry = fmt::format("{}{}", kAssets, path);
    // The raw flag compares names as the bytes stored in the archive, with no change of encoding.
    return zip_name_locate(archive.get(), entry.c_str(), ZIP_FL_ENC_RAW);
}

bool ApkResources::Contains(std::string_view path) const { return Locate(path) >= 0; }

BoundedText ApkResources::Read(std::string_view path, std::size_t maxBytes) const {
    const std::string name = NameOf(path);
    auto fail = [&](const std::string& problem) { return BoundedText{std::nullopt, fmt::format("\"{}\": {}", name, problem)}; };
    if (!IsPlainResourcePath(path)) return fail("not a path inside the game data");
    const long long index = Locate(path);
    if (index < 0) return fail("no such entry in the archive");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0)
        return fail(fmt::format("cannot be examined: {}", zip_strerror(archive.get())));
    if (auto problem = Unreadable(stat, maxBytes); !problem.empty()) return fail(problem);

    std::unique_ptr<zip_file_t, CloseEntry> file(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!file) return fail(fmt::format("cannot be opened: {}", zip_strerror(archive.get())));
    // One byte more than declared shows an entry longer than its record says.
    std::string text(std::size_t(stat.size) + 1, '\0');
    std::size_t got = 0;
    // One zip_fread may deliver less than was asked for, so reading goes on until the end of the
    // entry or a full buffer.
    while (got < text.size()) {
        const zip_int64_t n = zip_fread(file.get(), text.data() + got, text.size() - got);
        if (n < 0) return fail(fmt::format("cannot be read: {}", zip_file_strerror(file.get())));
        if (n == 0) break;
        got += std::size_t(n);
    }
    // For a recorded size of 10 the buffer holds 11: reading 8 means the entry is short, reading
    // 11 means it is too long, and only exactly 10 passes. The resize then drops the spare byte.
    if (got != stat.size) return fail(fmt::format("does not hold the {} bytes the archive records", stat.size));
    text.resize(got);
    return {std::move(text), {}};
}

}  // namespace engine
