#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace startup {

// A plug-in's error code, sent as decimal text: an optional sign and digits,
// with blanks around them allowed; nothing when the text is anything else or
// does not fit in 32 bits.
std::optional<int32_t> ParseErrorCode(std::string_view text);

// Both plug-ins report failures the same way: a code goes to the game as an
// advert failure and to the log; anything else is logged and ignored.
void ReportPluginFailure(const std::string& errorCode);

}  // namespace startup
