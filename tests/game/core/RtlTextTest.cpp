#include "game/core/RtlText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf.h"
#include "game/core/Fa.h"

namespace game {
namespace {

// What a label draws: the shaped text without its marks, which have no glyph.
std::u16string Drawn(std::u16string_view logical) {
    std::u16string drawn;
    for (char16_t ch : RtlText::Shape(logical)) {
        if (ch != RtlText::kMark) {
            drawn += ch;
        }
    }
    return drawn;
}

// The shaped words alone, in visual order (left to right on the screen).
const std::u16string kRuz = Fa::faConvertLine(u"روز");
const std::u16string kShab = Fa::faConvertLine(u"شب");
const std::u16string kJayeze = Fa::faConvertLine(u"جایزه");

TEST(RtlText, NumbersAtTheEdgesKeepTheirSpacesOnTheReadersSide) {
    struct Case {
        std::u16string logical;
        std::u16string drawn;  // left to right
        const char* why;
    };
    const Case cases[] = {
        // Read from the right: the number, a space, the word.
        {u"4 روز", kRuz + u" \u0664", "a number first"},
        {u"12   روز", kRuz + u"   \u0661\u0662", "more than one space"},
        {u"شب 10", u"\u0661\u0660 " + kShab, "a number last"},
        {u"جایزه: 10", u"\u0661\u0660 :" + kJayeze, "a colon after the word, then the number"},
        {u"شب 10!", u"!\u0661\u0660 " + kShab, "punctuation after the number ends the line"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Drawn(c.logical), c.drawn)
            << c.why << ": got " << engine::Utf::ToUtf8(Drawn(c.logical));
        // Plain faConvert gets these wrong: that is why the marks are there.
        EXPECT_NE(Fa::faConvert(c.logical), c.drawn) << c.why;
    }
}

TEST(RtlText, LeavesTextsThatAlreadyReadRightAsTheyAre) {
    const std::u16string cases[] = {
        u"با حل 32 مرحله باز می‌شود",  // a number between words, a ZWNJ
        u"ساعت 10:30 است",  // the separator inside a number stays with it
        u"بازگشت با 5 سکه",
        u"راهنمایی - 20 سکه",  // a dash between spaces reads the same both ways
        u"100",                // no Persian at all
        u"00:23:59",
        u"50%",
        u"",
        u"گیر کردی؟\nبا سکه راهنمایی بگیر",
    };
    for (const std::u16string& text : cases) {
        EXPECT_EQ(RtlText::Mark(text), text) << engine::Utf::ToUtf8(text);
        EXPECT_EQ(RtlText::Shape(text), Fa::faConvert(text)) << engine::Utf::ToUtf8(text);
    }
}

TEST(RtlText, MarksEachLineOnItsOwnAndKeepsTheLineBreaks) {
    const std::u16string text = u"4 روز\r\nشب 10\n100 ";
    const std::u16string marked = RtlText::Mark(text);
    EXPECT_EQ(marked, u"4\u061C روز\r\nشب \u061C10\n100 ");
    EXPECT_EQ(Drawn(text), kRuz + u" \u0664\n\u0661\u0660 " + kShab + u"\n\u0661\u0660\u0660 ");
}

TEST(RtlText, MarksNeverChangeHowLettersJoin) {
    // A mark only ever stands between two characters outside the Arabic block.
    const std::u16string text = u"سکه 5 تا، جایزه: 10 سکه!";
    std::u16string drawn = Drawn(text);
    std::u16string plain = Fa::faConvert(text);
    for (char16_t ch : plain) {
        if (Fa::isFarsi(ch) && ch >= 0xFB50) {
            EXPECT_NE(drawn.find(ch), std::u16string::npos) << "a letter form went missing";
        }
    }
    EXPECT_EQ(drawn.size(), plain.size());
}

}  // namespace
}  // namespace game
