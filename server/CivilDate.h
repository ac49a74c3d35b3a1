#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// A Gregorian calendar date, years 1 to 9999, with day arithmetic.
class CivilDate {
public:
    CivilDate() = default;

    // Only the exact form "yyyy-MM-dd" of a date that exists; anything else is nullopt.
    static std::optional<CivilDate> Parse(std::string_view text);
    // The date `days` days after 1970-01-01 (negative: before it).
    static CivilDate FromDays(std::int64_t days);
    static bool IsValid(int year, int month, int day);

    // Days since 1970-01-01.
    std::int64_t Days() const;
    // "yyyy-MM-dd"
    std::string ToString() const;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

    bool operator==(const CivilDate&) const = default;
    auto operator<=>(const CivilDate&) const = default;

private:
    CivilDate(int year, int month, int day) : year_(year), month_(month), day_(day) {}

    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
};

}  // namespace server
