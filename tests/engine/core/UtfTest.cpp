/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, for well-formed and
 * ill-formed text. Results are compared as hex strings, so a failure shows the exact units even
 * where the text cannot be printed. Ill-formed input must yield U+FFFD in fixed places and one
 * warning per conversion. The warnings are counted by emptying the captured log, so each count
 * covers what was logged since the last one.
 */
#include "engine/core/Utf.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string CodeUnits(std::u16string_view text) {
    std::string out;
    for (char16_t ch : text) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(ch));
        out += buf;
    }
    return out;
}

std::string Bytes(std::string_view text) {
    std::string out;
    for (char ch : text) {
        char buf[8];
        // Goes through unsigned char because char may be signed: D8 would otherwise widen to
        // FFFFFFD8 and no longer fit the buffer.
        std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ",
                      static_cast<unsigned>(static_cast<unsigned char>(ch)));
        out += buf;
    }
    return out;
}

// Empties the capture as it counts, so calling it twice in a row gives 0 the second time.
std::size_t Warnings() {
    std::size_t count = 0;
    for (const engine::LogEntry& entry : engine::Log::TakeCaptured()) {
        count += entry.level == engine::LogLevel::Warning ? 1 : 0;
    }
    return count;
}

class UtfTest : public ::testing::Test {
protected:
    // Drops lines logged before the test, which would otherwise be counted by the first Warnings
    // call.
    void SetUp() override { engine::Log::TakeCaptured(); }
};

TEST_F(UtfTest, RoundTripsWellFormedText) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // The embedded NUL needs explicit lengths, since building a string from a bare literal would
    // stop at the NUL. The edge cases hold the first and last code points of each encoded length,
    // and those on both sides of the surrogate range.
    const std::vector<Case> cases = {
        {"empty", "", u""},
        {"ASCII", "Tirvandel 1.0", u"Tirvandel 1.0"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"Persian word", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", u"\u0633\u0644\u0627\u0645"},
        {"two-byte edges", "\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
        {"three-byte edges", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
         u"\u0800\uD7FF\uE000\uFFFF"},
        {"presentation form and ZWNJ", "\xEF\xBB\xB3\xE2\x80\x8C", u"\uFEF3\u200C"},
        {"emoji as a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"four-byte edges", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
        {"U+FFFD itself", "\xEF\xBF\xBD", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeUnits(Utf::ToUtf16(c.utf8)), CodeUnits(c.utf16)) << c.what;
        EXPECT_EQ(Bytes(Utf::ToUtf8(c.utf16)), Bytes(c.utf8)) << c.what;
    }
    // U+FFFD in the input is ordinary text and must not be reported as a replacement.
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(UtfTest, ReplacesEachIllFormedUtf8SequenceAndWarns) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "Utf: replaced");
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string expected;
    };
    // A cut but so far valid prefix becomes one U+FFFD: E2 82 gives one. A byte that cannot
    // continue its lead is judged anew: 80 may not follow E0, so E0 80 AF gives three. A hex
    // escape swallows all hex digits after it, which is why the letter following one here is z.
    const std::vector<Case> cases = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"two stray continuation bytes", "\x80\xBF", u"\uFFFD\uFFFD"},
        {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong two-byte slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four-byte", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"two-byte cut at the end", "a\xD8", u"a\uFFFD"},
        {"three-byte cut at the end", "\xE2\x82", u"\uFFFD"},
        {"four-byte cut at the end", "\xF0\x9F\x98", u"\uFFFD"},
        {"cut sequence before ASCII", "\xE2\x82z", u"\uFFFDz"},
        {"cut sequence before a good one", "\xF0\x9F\xD8\xB3", u"\uFFFD\u0633"},
        {"lead byte followed by a lead byte", "\xD8\xD8\xB3", u"\uFFFD\u0633"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeUnits(Utf::ToUtf16(c.utf8)), CodeUnits(c.expected)) << c.what;
        // One warning per conversion, however many replacements: F0 80 80 AF gives four marks but
        // a single line. Counting also clears the capture for the next case.
        EXPECT_EQ(Warnings(), 1u) << c.what;
    }
}

TEST_F(UtfTest, StopsAtTheEndOfTheViewNotOfTheBuffer) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "Utf: replaced");
    // The bytes after the view would complete the sequences; they must not be read.
    const std::string euro = "\xE2\x82\xAC";
    // The view holds E2 82 of the three bytes, a cut sequence, hence one replacement.
    EXPECT_EQ(CodeUnits(Utf::ToUtf16(std::string_view(euro.data(), 2))), "FFFD");
    const std::u16string pair = u"\U0001F600";
    // The view holds just the high surrogate D83D, which becomes U+FFFD, in UTF-8 EF BF BD.
    EXPECT_EQ(Bytes(Utf::ToUtf8(std::u16string_view(pair.data(), 1))), "EF BF BD");
    EXPECT_EQ(Warnings(), 2u);
}

TEST_F(UtfTest, ReplacesUnpairedSurrogatesAndWarns) {
    testing_support::ExpectLog expected(engine::LogLevel::Warning, "Utf: replaced");
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"low surrogate alone", u"\xDE00z", "\xEF\xBF\xBDz"},
        {"high surrogate before a letter", u"\xD83D\x0633", "\xEF\xBF\xBD\xD8\xB3"},
        {"pair in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"two high surrogates then a low", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bytes(Utf::ToUtf8(c.utf16)), Bytes(c.expected)) << c.what;
        EXPECT_EQ(Warnings(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace engine
