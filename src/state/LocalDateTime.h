#pragma once
#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A moment together with its reading on the device's local clock, in the time
// zone the environment names (TZ). All calendar reasoning of the game (dates,
// midnights, weekdays, the texts of dates) goes through this type.
class LocalDateTime {
public:
    static LocalDateTime FromEpochMs(int64_t epochMs);
    // The moment the local clock reads this date and time. Out-of-range parts
    // carry over (day 32 is the first of the next month); a reading that a
    // daylight-saving change skips moves forward past the gap.
    static LocalDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The text form "YYYY/MM/DD HH:MM:SS"; nothing for any other text.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    // The system clock, in milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t SystemNowMs();

    int64_t EpochMs() const { return epochMs; }
    int Year() const { return fields.tm_year + 1900; }
    int Month() const { return fields.tm_mon + 1; }  // 1 to 12
    int Day() const { return fields.tm_mday; }
    int Hour() const { return fields.tm_hour; }
    int Minute() const { return fields.tm_min; }
    int Second() const { return fields.tm_sec; }
    int DayOfWeek() const { return fields.tm_wday; }  // Sunday 0 to Saturday 6

    // 00:00 on the calendar day `days` after this one's.
    LocalDateTime StartOfDay(int days = 0) const;
    // How far the local clock's reading moves from `earlier` to this one, in
    // milliseconds, leaving out daylight-saving shifts: a countdown to a
    // Monday 00:00 reads the same in every week.
    int64_t ClockMsSince(const LocalDateTime& earlier) const;
    // "YYYY/MM/DD HH:MM:SS", the form of dates in the record and the log.
    std::string ToText() const;

    friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) { return a.epochMs == b.epochMs; }
    friend std::strong_ordering operator<=>(const LocalDateTime& a, const LocalDateTime& b) {
        return a.epochMs <=> b.epochMs;
    }

private:
    LocalDateTime(int64_t ms, const std::tm& local) : epochMs(ms), fields(local) {}
    int64_t ClockMs() const;

    int64_t epochMs;
    std::tm fields;
};

inline constexpr int64_t kMsPerHour = 3'600'000;
inline constexpr int64_t kMsPerDay = 24 * kMsPerHour;
// The last instant the record and the time service deal in: 9999-12-31
// 23:59:59.999 UTC. Beyond it the calendar arithmetic would overflow.
inline constexpr int64_t kLastSaneMs = 253402300799999;

}  // namespace game
