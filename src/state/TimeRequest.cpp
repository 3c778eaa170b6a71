/*
 * Asks the time service for the current instant and passes it on to the game state. The
 * constructor builds the address and options for the web request; once that is done, ApplyAnswer
 * checks the outcome, has ParseTimeAnswer check the body, and calls GlobalManager only when both
 * succeed. Each failure is logged and returned as one code, with the record untouched.
 */
#include "state/TimeRequest.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/BoundedJson.h"
#include "engine/io/Log.h"
#include "state/GlobalManager.h"
#include "state/LocalDateTime.h"

namespace game {
namespace {

// Trailing slashes are removed so that a base with or without them gives exactly one slash before
// the name.
std::string RequestUrl(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/GetCurrTime";
}

engine::WebRequestOptions RequestOptions(const GameSettings& settings) {
    engine::WebRequestOptions options;
    options.timeoutSeconds = TimeRequest::kTimeoutSeconds;
    options.maxBodyBytes = TimeRequest::kMaxAnswerBytes;
    const std::string& ca = settings.time_service_ca_file;
    // With an error code, exists reports trouble as false instead of throwing, so an unreadable
    // path ends in the warning below.
    std::error_code error;
    if (!ca.empty() && std::filesystem::exists(ca, error))
        options.caFile = ca;
    else if (!ca.empty())
        engine::Log::Warn(
            fmt::format("GetCurrTime: no CA certificate at \"{}\"; trusting the system's certificates only", ca));
    return options;
}

}  // namespace

TimeAnswer ParseTimeAnswer(std::string_view body) {
    const auto parsed = engine::ParseBoundedJson(
        body, "the answer", {.maxBytes = TimeRequest::kMaxAnswerBytes, .maxDepth = 8});
    if (!parsed) return {0, parsed.error};
    const nlohmann::json& document = *parsed.value;
    if (!document.is_object()) return {0, "the answer is not a JSON object"};
    auto time = document.find("time");
    if (time == document.end()) return {0, "the answer has no member \"time\""};
    if (!time->is_number()) return {0, fmt::format("\"time\" is {}, not a number", engine::ShortDump(*time))};
    // A double holds each whole millisecond up to kLastSaneMs exactly, as that lies far below
    // 2^53.
    const double ms = time->get<double>();
    // NaN would slip through both comparisons, hence the separate isfinite test.
    if (!std::isfinite(ms) || ms < 0 || ms > static_cast<double>(kLastSaneMs))
        return {0, fmt::format("\"time\" is {}, outside 1970 to 9999", engine::ShortDump(*time))};
    // Halves round away from zero, so 1234.5 gives 1235. The empty problem text marks success.
    return {std::llround(ms), {}};
}

TimeRequest::TimeRequest(const GameSettings& settings)
    : request(RequestUrl(settings.time_service_url), RequestOptions(settings)) {}

std::optional<int> TimeRequest::ApplyAnswer(std::string_view type) const {
    const engine::WebResult& result = request.Result();
    if (result.outcome != engine::WebResult::Outcome::Success) {
        engine::Log::Warn(fmt::format("GetCurrTime: {}: {}", request.Url(), result.error));
        return kFailureCode;
    }
    const TimeAnswer answer = ParseTimeAnswer(result.body);
    if (!answer.problem.empty()) {
        engine::Log::Warn(fmt::format("GetCurrTime: {}: unusable answer: {}", request.Url(), answer.problem));
        return kFailureCode;
    }
    GlobalManager::Instance().GetCurrTime(LocalDateTime::FromEpochMs(answer.epochMs), type);
    return std::nullopt;
}

}  // namespace game
