#include "game/core/PersianKeyLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Utf.h"

namespace game {
namespace {

TEST(PersianKeyLayout, EveryLetterSitsOnExactlyOneKey) {
    const std::u16string letters(PersianKeyLayout::kLetters);
    ASSERT_EQ(letters.size(), 33u);
    EXPECT_EQ(std::set<char16_t>(letters.begin(), letters.end()).size(), 33u);

    std::map<char16_t, int> keysOf;
    for (int code = 1; code < 128; ++code) {
        for (bool shift : {false, true}) {
            const char16_t letter = PersianKeyLayout::FromLatin(static_cast<char>(code), shift);
            if (letter != 0) {
                EXPECT_TRUE(PersianKeyLayout::IsLetter(letter)) << code;
                ++keysOf[letter];
            }
        }
    }
    for (char16_t letter : letters) {
        EXPECT_EQ(keysOf[letter], 1) << engine::Utf::ToUtf8(std::u16string(1, letter));
    }
}

TEST(PersianKeyLayout, FollowsTheStandardPersianLayout) {
    struct Case {
        char key;
        bool shift;
        char16_t letter;
    };
    const Case cases[] = {
        {'q', false, u'ض'},  {'p', false, u'ح'}, {'[', false, u'ج'}, {']', false, u'چ'},
        {'a', false, u'ش'},  {'d', false, u'ی'}, {'h', false, u'ا'}, {';', false, u'ک'},
        {'\'', false, u'گ'}, {'z', false, u'ظ'}, {'c', false, u'ز'}, {'m', false, u'پ'},
        {',', false, u'و'},  {'h', true, u'آ'},  {'c', true, u'ژ'},  {'q', true, 0},
        {'1', false, 0},     {' ', false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PersianKeyLayout::FromLatin(c.key, c.shift), c.letter)
            << c.key << (c.shift ? " with shift" : "");
    }
}

TEST(PersianKeyLayout, TakesArabicKafAndYehAsTheirPersianForms) {
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u0643'), u'\u06A9');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u064A'), u'\u06CC');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u0649'), u'\u06CC');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'ژ'), u'ژ');
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u060C'), 0);  // Arabic comma
    EXPECT_EQ(PersianKeyLayout::FromTyped(U'\u06F1'), 0);  // a digit
}

}  // namespace
}  // namespace game
