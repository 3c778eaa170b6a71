#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// What a JSON reader accepts at most. Every real file of the game is far below
// both; the limits keep a hostile or damaged file from exhausting the stack or
// the memory before it can be refused.
struct JsonLimits {
    std::size_t maxBytes = 1024 * 1024;
    int maxDepth = 64;  // arrays and objects inside each other
};

// A parsed document, or what is wrong with the text. The error names the source
// and quotes at most a short excerpt of the text, never the whole of it.
struct ParsedJson {
    std::optional<nlohmann::json> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

// Parses `text`, refusing before any value is built: text longer than
// limits.maxBytes, nesting deeper than limits.maxDepth, and malformed JSON.
// Refuses an object that holds the same key twice, which could hide a value.
// `source` names where the text came from (a file path, "the time answer").
ParsedJson ParseBoundedJson(std::string_view text, std::string_view source, const JsonLimits& limits = {});

// The text of a regular file no larger than `maxBytes`, or what is wrong: a
// missing file, a folder, a device or FIFO (which could block or never end), an
// oversize file, a read error. The error names the file.
struct BoundedText {
    std::optional<std::string> text;
    std::string error;
};
BoundedText ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);
// The same read into `text`, whose room is kept for the next one (a level read again
// at every build then asks nothing of the allocator). Returns what is wrong, empty
// when the whole text was read; on an error `text` holds nothing.
std::string ReadBoundedFileInto(const std::filesystem::path& path, std::size_t maxBytes, std::string& text);

// Reads and parses a file within `limits`.
ParsedJson ReadBoundedJsonFile(const std::filesystem::path& path, const JsonLimits& limits = {});

// At most `maxChars` bytes of `text` from `at`, control characters and quotes
// escaped, for quoting in a one-line message.
std::string Excerpt(std::string_view text, std::size_t at, std::size_t maxChars = 32);

// A value's JSON text for a message, cut after `maxChars` characters.
std::string ShortDump(const nlohmann::json& value, std::size_t maxChars = 40);

}  // namespace engine
