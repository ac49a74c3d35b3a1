#include "engine/core/ParseNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
namespace {

// What scripts and options may write for a number, with what each must read as. Both ways of
// reading floating point (from_chars natively, strtod in the browser) must agree on all of it.
struct Case {
    const char* text;
    std::optional<double> value;  // nullopt: refused
};
const Case kFloatingCases[] = {
    {"0", 0},
    {"2.5", 2.5},
    {"-0.02", -0.02},
    {"1e3", 1000},
    {"1E-2", 0.01},
    {".5", 0.5},
    {"5.", 5},
    {"86400", 86400},
    {"inf", INFINITY},
    {"", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"1.5x", std::nullopt},
    {"0x10", std::nullopt},
    {"1e999", std::nullopt},
    {"-", std::nullopt},
    {"1,5", std::nullopt},
    {"١", std::nullopt},
};

TEST(ParseNumber, ReadsAWholeTextAsOneNumberOrNothing) {
    for (const Case& c : kFloatingCases) {
        SCOPED_TRACE(c.text);
        double parsed = 42;
        double viaStrtod = 42;
        EXPECT_EQ(ParseNumber(c.text, parsed), c.value.has_value());
        EXPECT_EQ(ParseDoubleWithStrtod(c.text, viaStrtod), c.value.has_value());
        if (c.value) {
            EXPECT_DOUBLE_EQ(parsed, *c.value);
            EXPECT_DOUBLE_EQ(viaStrtod, *c.value);
        } else {
            EXPECT_EQ(parsed, 42) << "left alone";
            EXPECT_EQ(viaStrtod, 42) << "left alone";
        }
    }
}

TEST(ParseNumber, KeepsEachTypesRange) {
    float f = 0;
    EXPECT_TRUE(ParseNumber("3.5", f));
    EXPECT_EQ(f, 3.5f);
    EXPECT_FALSE(ParseNumber("1e39", f)) << "beyond a float";
    std::int32_t i = 0;
    EXPECT_TRUE(ParseNumber("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    for (const char* bad : {"2147483648", "1.5", "1e3", "+7", "", "7 "}) {
        EXPECT_FALSE(ParseNumber(bad, i)) << bad;
    }
    EXPECT_EQ(i, INT32_MIN);
    std::uint64_t seed = 0;
    EXPECT_TRUE(ParseNumber("18446744073709551615", seed));
    EXPECT_FALSE(ParseNumber("-1", seed));
}

}  // namespace
}  // namespace engine
