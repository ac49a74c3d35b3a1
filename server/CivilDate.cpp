/*
 * Checks, parses and prints calendar dates, and converts them to and from a count of days in which
 * 1970-01-01 is 0. Both conversions work on years that start in March, so a leap day comes last
 * and shifts no other month. Parse lets through only real dates of years 1 to 9999, while FromDays
 * does no such check.
 */
#include "server/CivilDate.h"

#include <cstdio>

namespace server {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The caller keeps at + count inside text, as Parse does by checking the length first.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

bool CivilDate::IsValid(int year, int month, int day) {
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    const int last = kMonthDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    return day <= last;
}

std::optional<CivilDate> CivilDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadNumber(text, 0, 4, year) || !ReadNumber(text, 5, 2, month) ||
        !ReadNumber(text, 8, 2, day) || !IsValid(year, month, day)) {
        return std::nullopt;
    }
    return CivilDate(year, month, day);
}

// The two conversions follow the well-known era-based civil calendar algorithms, which hold
// for every proleptic Gregorian date.
std::int64_t CivilDate::Days() const {
    const std::int64_t y = year_ - (month_ <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March: that day gives 0, and 29 February, as month 11, gives 1685 / 5 + 28 =
    // 365.
    const std::int64_t doy = (153 * (month_ + (month_ > 2 ? -3 : 9)) + 2) / 5 + day_ - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilDate::FromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    // Division truncates toward zero, so a negative z is shifted first to round down: -1 gives era
    // -1 and doe 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing: the era's last day, doe 146096, gives 145999 / 365
    // = 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return CivilDate(year, month, day);
}

std::string CivilDate::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year_, month_, day_);
    return text;
}

}  // namespace server
