#include "game/online/CivilTime.h"

#include <cstdio>

namespace game {

namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1970-01-01 of the proleptic Gregorian calendar (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

const std::int64_t kEpochFromMinimum = -DaysFromCivil(1, 1, 1) * kDay;

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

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
    return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) *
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
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    DateTime t{};
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool CivilTime::IsValid(const DateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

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
        i += static_cast<std::size_t>(width);
    }
    return out;
}

double CivilTime::DeviceNow() {
    return static_cast<double>(ToEpochSeconds(engine::Clock::Local()));
}

}  // namespace game
