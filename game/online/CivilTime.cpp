/*
 * Converts between calendar fields, counts of seconds and text, with no time zone applied
 * anywhere. Both second counts rest on one day number from CivilCalendar: ToEpochSeconds counts
 * from 1970, and ToSeconds shifts that result to start at year 1. FromSeconds undoes ToSeconds,
 * not ToEpochSeconds, so the two scales must not be mixed. Parse checks shape, digits and then
 * calendar ranges, while Format trusts its caller for the ranges.
 */
#include "game/online/CivilTime.h"

#include <cstdio>

#include "engine/core/CivilCalendar.h"

namespace game {

namespace {

constexpr std::int64_t kDay = 86400;

// Day numbers count from 1970, so year 1 is negative; the minus sign makes this a positive offset
// that ToSeconds adds and FromSeconds takes away.
const std::int64_t kEpochFromMinimum = -engine::CivilCalendar::DaysFromCivil(1, 1, 1) * kDay;

// Does no bounds check, so the caller must know that at + count lies within text. On failure `out`
// may hold the digits read so far.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::int64_t CivilTime::ToEpochSeconds(const DateTime& t) {
    return engine::CivilCalendar::DaysFromCivil(t.year, static_cast<unsigned>(t.month),
                                                static_cast<unsigned>(t.day)) *
               kDay +
           t.hour * 3600 + t.minute * 60 + t.second;
}

std::int64_t CivilTime::ToSeconds(const DateTime& t) {
    return ToEpochSeconds(t) + kEpochFromMinimum;
}

CivilTime::DateTime CivilTime::FromSeconds(std::int64_t seconds) {
    const std::int64_t epoch = seconds - kEpochFromMinimum;
    std::int64_t days = epoch / kDay;
    std::int64_t rest = epoch % kDay;
    // Division truncates toward zero, so times before 1970 need a borrow: epoch -1 gives days 0
    // and rest -1, which becomes day -1 with rest 86399, or 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    DateTime t{};
    const engine::CivilCalendar::Date date = engine::CivilCalendar::CivilFromDays(days);
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool CivilTime::IsValid(const DateTime& t) {
    // The month is tested before DaysInMonth is called, so that call gets only months 1 to 12.
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= engine::CivilCalendar::DaysInMonth(t.year, t.month) && t.hour >= 0 &&
           t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// The length test comes first and makes each fixed index below valid. "2024-02-30 10:00:00" has
// the right shape and digits but is refused by IsValid.
std::optional<CivilTime::DateTime> CivilTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    DateTime t{};
    if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
        !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
        !Digits(text, 17, 2, t.second) || !IsValid(t)) {
        return std::nullopt;
    }
    return t;
}

std::string CivilTime::Format(const DateTime& t, std::string_view pattern) {
    std::string out;
    char buffer[8];
    for (std::size_t i = 0; i < pattern.size();) {
        // Matching is case-sensitive, which keeps MM (month) apart from mm (minute). Near the end
        // substr returns a shorter piece, which simply fails to match.
        auto token = [&](std::string_view name) { return pattern.substr(i, name.size()) == name; };
        int value = 0;
        int width = 0;
        if (token("yyyy")) {
            value = t.year;
            width = 4;
        } else if (token("MM")) {
            value = t.month;
            width = 2;
        } else if (token("dd")) {
            value = t.day;
            width = 2;
        } else if (token("HH")) {
            value = t.hour;
            width = 2;
        } else if (token("mm")) {
            value = t.minute;
            width = 2;
        } else if (token("ss")) {
            value = t.second;
            width = 2;
        } else {
            out += pattern[i++];
            continue;
        }
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        out += buffer;
        // Each token is as long as its width, so this steps past it: "MM/dd" with month 5 and day
        // 7 gives "05/07".
        i += static_cast<std::size_t>(width);
    }
    return out;
}

double CivilTime::DeviceNow() {
    return static_cast<double>(ToEpochSeconds(engine::Clock::Local()));
}

}  // namespace game
