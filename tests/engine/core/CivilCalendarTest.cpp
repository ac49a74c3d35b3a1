#include "engine/core/CivilCalendar.h"

#include <gtest/gtest.h>

namespace {

using engine::CivilCalendar;

// Exact for every date: each day from year 1 to 9999 maps to the next date of the calendar and
// back, so no month length, leap rule or era boundary is off by one.
TEST(CivilCalendar, ExactForEveryDate) {
    CivilCalendar::Date expected{1, 1, 1};
    const std::int64_t first = CivilCalendar::DaysFromCivil(1, 1, 1);
    const std::int64_t last = CivilCalendar::DaysFromCivil(9999, 12, 31);
    for (std::int64_t days = first; days <= last; ++days) {
        const CivilCalendar::Date date = CivilCalendar::CivilFromDays(days);
        ASSERT_EQ(date.year, expected.year) << days;
        ASSERT_EQ(date.month, expected.month) << days;
        ASSERT_EQ(date.day, expected.day) << days;
        ASSERT_EQ(CivilCalendar::DaysFromCivil(date.year, static_cast<unsigned>(date.month),
                                               static_cast<unsigned>(date.day)),
                  days);
        if (++expected.day > CivilCalendar::DaysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
    EXPECT_EQ(CivilCalendar::DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(CivilCalendar::DaysFromCivil(2000, 3, 1), 11017);
}

TEST(CivilCalendar, FebruaryFollowsTheGregorianLeapRule) {
    struct Case {
        int year;
        int february;
    };
    for (const Case c : {Case{2023, 28}, Case{2024, 29}, Case{1900, 28}, Case{2000, 29},
                         Case{2100, 28}, Case{2400, 29}}) {
        EXPECT_EQ(CivilCalendar::DaysInMonth(c.year, 2), c.february) << c.year;
    }
    EXPECT_EQ(CivilCalendar::DaysInMonth(2023, 12), 31);
    EXPECT_EQ(CivilCalendar::DaysInMonth(2023, 4), 30);
}

}  // namespace
