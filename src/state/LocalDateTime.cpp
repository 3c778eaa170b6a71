/*
 * Converts between instants, local calendar fields and the text form of dates, using the C
 * library's time functions. Each way of making a value ends in LocalFields, so the stored fields
 * belong to the stored instant even when the input had to be normalised. Parse checks shape,
 * digits and ranges before it hands over to FromCivil, which would otherwise carry bad parts over
 * silently.
 */
#include "state/LocalDateTime.h"

#include <chrono>

#include <fmt/format.h>

namespace game {
namespace {

// Division rounding down, so that instants before 1970 keep a positive
// millisecond part.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    // For -1500 and 1000 the quotient is -1 and the remainder -500, so the result is -2 and the
    // millisecond part 500. The divisor must be positive.
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

std::tm LocalFields(std::time_t seconds) {
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

// Reads `count` decimal digits at `at`; nothing when any is not a digit.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    // There is no bounds check here; Parse compares the length before it calls.
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsValidDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    std::tm probe{};
    probe.tm_year = year - 1900;
    probe.tm_mon = month - 1;
    probe.tm_mday = day;
    timegm(&probe);  // normalises a day past the month's end into the next month
    // 30 February comes back as 1 or 2 March, so a changed day reveals a date that does not exist.
    return probe.tm_mday == day;
}

}  // namespace

LocalDateTime LocalDateTime::FromEpochMs(int64_t ms) {
    return LocalDateTime(ms, LocalFields(static_cast<std::time_t>(FloorDiv(ms, 1000))));
}

LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    std::tm civil{};
    civil.tm_year = year - 1900;
    civil.tm_mon = month - 1;
    civil.tm_mday = day;
    civil.tm_hour = hour;
    civil.tm_min = minute;
    civil.tm_sec = second;
    civil.tm_isdst = -1;  // let the zone's rules decide
    // mktime reads the fields as local time; the instant has whole seconds, so its millisecond
    // part is 0.
    const std::time_t seconds = std::mktime(&civil);
    return LocalDateTime(int64_t{seconds} * 1000, LocalFields(seconds));
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    constexpr std::string_view kShape = "0000/00/00 00:00:00";
    // The length check lets the loop and Digits index the text without further tests.
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (!IsValidDate(*year, *month, *day) || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return FromCivil(*year, *month, *day, *hour, *minute, *second);
}

int64_t LocalDateTime::SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Day 31 plus 1 is passed on as day 32, which FromCivil carries into the next month.
LocalDateTime LocalDateTime::StartOfDay(int days) const { return FromCivil(Year(), Month(), Day() + days); }

int64_t LocalDateTime::ClockMs() const {
    // timegm reads the local fields as if they were UTC, so a daylight-saving shift drops out:
    // midnight to midnight counts 24 hours even on a day of 23. It may change its argument, hence
    // the copy.
    std::tm reading = fields;
    return int64_t{timegm(&reading)} * 1000 + (epochMs - FloorDiv(epochMs, 1000) * 1000);
}

int64_t LocalDateTime::ClockMsSince(const LocalDateTime& earlier) const { return ClockMs() - earlier.ClockMs(); }

std::string LocalDateTime::ToText() const {
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

}  // namespace game
