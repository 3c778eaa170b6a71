/*
 * Converts UTF-8 bytes to code points and back, and shortens a text by whole characters. Decoding
 * takes the sequence length from the lead byte and replaces what does not fit that length, one
 * byte at a time.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have 10 as their top two bits, which no lead byte has.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}
}  // namespace

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        // Also covers a sequence cut off by the end of the text. Skipping a single byte lets
        // decoding pick up a valid character right behind the bad one.
        if (length == 0 || i + size_t(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shift keeps the lead byte's payload bits: the mask is 0x1F for length 2, 0x0F for 3
        // and 0x07 for 4.
        char32_t cp = length == 1 ? lead : char32_t(lead & (0x7F >> length));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + size_t(k)]);
            if (!IsContinuation(c)) {
                valid = false;
                break;
            }
            cp = (cp << 6) | char32_t(c & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(length);
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void PopBack(std::string& text) {
    if (text.empty()) return;
    // Steps back from the last byte to its lead byte and erases from there; a text of nothing but
    // continuation bytes is emptied.
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
    text.erase(end);
}

}  // namespace engine::utf8
