#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Code points of a UTF-8 text; a malformed byte sequence gives U+FFFD and decoding goes on.
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
// Removes the last code point (not just the last byte); nothing for an empty text.
void PopBack(std::string& text);

}  // namespace engine::utf8
