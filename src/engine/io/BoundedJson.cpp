#include "engine/io/BoundedJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view source) { return fmt::format("\"{}\"", Excerpt(source, 0, 200)); }

ParsedJson Refuse(std::string_view source, std::string_view problem) {
    return {std::nullopt, fmt::format("{}: {}", Quoted(source), problem)};
}

// The offset of the first bracket that opens a level deeper than `maxDepth`,
// if any. Brackets inside strings do not count; the rest of the syntax is left
// to the parser.
std::optional<std::size_t> TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Notes the first key that appears twice in one object. The parser keeps the
// last of them silently, which would hide the value a reader checks first.
class DuplicateKeys {
public:
    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start: open.emplace_back(); break;
            case json::parse_event_t::object_end: open.pop_back(); break;
            case json::parse_event_t::key:
                if (!open.back().insert(parsed.get<std::string>()).second && first.empty())
                    first = parsed.get<std::string>();
                break;
            default: break;
        }
        return true;
    }
    const std::string& First() const { return first; }

private:
    std::vector<std::set<std::string>> open;
    std::string first;
};

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

void ReadAll(int fd, std::size_t maxBytes, std::size_t expectedBytes, std::string& text, std::string& error) {
    // Straight into the text, asking for what the file measured and one byte more: a
    // file that gives back just what it measured has ended, so a level read at every
    // build takes one read and no copy. Any other short read (a file that grew or
    // shrank, one whose size says nothing) reads on to the end.
    std::size_t size = 0;
    std::size_t ask = std::min(expectedBytes, maxBytes) + 1;
    for (;;) {
        text.resize(size + ask);
        const ssize_t got = ::read(fd, text.data() + size, ask);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = fmt::format("cannot be read: {}", ErrnoText(errno));
            return;
        }
        size += static_cast<std::size_t>(got);
        // The file may have grown since it was measured.
        if (size > maxBytes) {
            error = fmt::format("is larger than the limit of {} bytes", maxBytes);
            return;
        }
        if (got == 0 || (size == expectedBytes && static_cast<std::size_t>(got) < ask)) {
            text.resize(size);
            return;
        }
        ask = std::min<std::size_t>(64 * 1024, maxBytes + 1 - size);
    }
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t at, std::size_t maxChars) {
    const std::size_t start = at > maxChars / 2 ? at - maxChars / 2 : 0;
    std::string out;
    for (std::size_t i = start; i < text.size() && i < start + maxChars; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (start + maxChars < text.size()) out += "…";
    return out;
}

std::string ShortDump(const nlohmann::json& value, std::size_t maxChars) {
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "…";
    return text;
}

ParsedJson ParseBoundedJson(std::string_view text, std::string_view source, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Refuse(source, fmt::format("is {} bytes, more than the limit of {}", text.size(), limits.maxBytes));
    if (auto at = TooDeepAt(text, limits.maxDepth))
        return Refuse(source, fmt::format("nested deeper than {} levels at byte {} near \"{}\"", limits.maxDepth,
                                          *at, Excerpt(text, *at)));
    DuplicateKeys duplicates;
    try {
        json value = json::parse(text, std::ref(duplicates));
        if (!duplicates.First().empty())
            return Refuse(source, fmt::format("the key \"{}\" appears twice in one object",
                                              Excerpt(duplicates.First(), 0, 40)));
        return {std::move(value), {}};
    } catch (const json::parse_error& e) {
        // The parser's own message quotes the whole last token, which may be huge.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        return Refuse(source, fmt::format("not valid JSON at byte {} near \"{}\"", at, Excerpt(text, at)));
    } catch (const json::exception&) {
        return Refuse(source, "a number is out of range");
    }
}

std::string ReadBoundedFileInto(const std::filesystem::path& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    const std::string name = Quoted(path.string());
    // Non-blocking, so that a FIFO without a writer cannot hold the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fmt::format("{}: cannot be opened: {}", name, ErrnoText(errno));
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0) problem = fmt::format("cannot be examined: {}", ErrnoText(errno));
    else if (!S_ISREG(info.st_mode)) problem = "is not a regular file";
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        problem = fmt::format("is {} bytes, more than the limit of {}", info.st_size, maxBytes);
    else ReadAll(fd, maxBytes, static_cast<std::size_t>(info.st_size), text, problem);
    ::close(fd);
    if (problem.empty()) return {};
    text.clear();
    return fmt::format("{}: {}", name, problem);
}

BoundedText ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
    BoundedText result{std::string(), {}};
    result.error = ReadBoundedFileInto(path, maxBytes, *result.text);
    if (!result.error.empty()) result.text.reset();
    return result;
}

ParsedJson ReadBoundedJsonFile(const std::filesystem::path& path, const JsonLimits& limits) {
    BoundedText file = ReadBoundedFile(path, limits.maxBytes);
    if (!file.text) return {std::nullopt, std::move(file.error)};
    return ParseBoundedJson(*file.text, path.string(), limits);
}

}  // namespace engine
