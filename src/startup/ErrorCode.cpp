/*
 * Turns the error text of a plug-in into a number and passes it to the game as an advert failure
 * event.
 */
#include "startup/ErrorCode.h"

#include "engine/io/Log.h"
#include "state/GlobalManager.h"

#include <charconv>

namespace startup {

std::optional<int32_t> ParseErrorCode(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so "+12" is cut to "12" first.
    if (text.starts_with('+')) text.remove_prefix(1);
    int32_t code = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The end check refuses "12a", where parsing stops at the letter; 2147483648 fails through
    // `error`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return code;
}

void ReportPluginFailure(const std::string& errorCode) {
    const auto code = ParseErrorCode(errorCode);
    if (!code) {
        engine::Log::Write("FailedLog: \"" + errorCode + "\" is not an error code; ignored");
        return;
    }
    game::GlobalManager::Instance().SendAdLoadFailedEvent(*code);
    engine::Log::Write(errorCode);
}

}  // namespace startup
