#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/WebRequest.h"
#include "state/GameSettings.h"

namespace game {

// What a time service answer says: the instant, or why it cannot be used.
struct TimeAnswer {
    int64_t epochMs = 0;
    std::string problem;  // empty when the answer is usable
};

// Reads {"time": <ms since 1970 UTC>} (other members ignored). The number is
// rounded to the nearest millisecond and must be finite and between 1970 and
// the end of year 9999; anything else is a problem, because applying a
// garbage instant would corrupt the day and week logic.
TimeAnswer ParseTimeAnswer(std::string_view body);

// One GET of "<time_service_url>/GetCurrTime" without blocking the frame loop:
// poll IsDone() each frame, then ApplyAnswer. It gives up after
// kTimeoutSeconds.
class TimeRequest {
public:
    static constexpr long kTimeoutSeconds = 10;
    // The answer is about 30 bytes; a longer body is refused before it is read whole.
    static constexpr std::size_t kMaxAnswerBytes = 4096;
    // The code the failure window shows for a time service failure.
    static constexpr int kFailureCode = -3;

    explicit TimeRequest(const GameSettings& settings);

    bool IsDone() const { return request.IsDone(); }
    // Once done: hands the instant, in local time, to GlobalManager::GetCurrTime
    // in mode `type` and returns nothing; or, after a connection error, an HTTP
    // error status or an unusable answer, logs the cause, applies nothing and
    // returns kFailureCode.
    [[nodiscard]] std::optional<int> ApplyAnswer(std::string_view type) const;

private:
    engine::WebRequest request;
};

}  // namespace game
