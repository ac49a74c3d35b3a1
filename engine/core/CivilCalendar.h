/*
 * Turns dates into day counts and back by counting in 400-year eras of 146097 days, with years
 * that start in March so that a leap day comes last. Both conversions shift by 719468, the days
 * from 0000-03-01 to 1970-01-01.
 */
#pragma once

#include <cstdint>

namespace engine {

// The proleptic Gregorian calendar as day counts from 1970-01-01, after H. Hinnant's era-based
// algorithms: exact for every date, no time zone, no library state.
class CivilCalendar {
public:
    struct Date {
        int year = 1970;
        int month = 1;
        int day = 1;
    };

    static constexpr bool IsLeapYear(int year) {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

    // month must be 1 to 12, as it indexes the table directly.
    static constexpr int DaysInMonth(int year, int month) {
        constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    }

    static constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
        // January and February belong to the previous March-based year. For 1970-01-01, y becomes
        // 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 584388 + 135080 - 719468
        // = 0.
        y -= m <= 2;
        const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
        const auto yoe = static_cast<unsigned>(y - era * 400);
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    }

    static constexpr Date CivilFromDays(std::int64_t z) {
        z += 719468;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const auto doe = static_cast<unsigned>(z - era * 146097);
        // Takes out the leap days before dividing: doe 135080 gives (135080 - 92 + 3 - 0) / 365 =
        // 369.
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const unsigned mp = (5 * doy + 2) / 153;
        const unsigned d = doy - (153 * mp + 2) / 5 + 1;
        const unsigned m = mp < 10 ? mp + 3 : mp - 9;
        return {static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2)),
                static_cast<int>(m), static_cast<int>(d)};
    }
};

}  // namespace engine
