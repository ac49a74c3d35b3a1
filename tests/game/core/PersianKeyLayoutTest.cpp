/*
 * Checks the table that turns Latin keys and typed code points into the letters of the Persian
 * on-screen keyboard. FromLatin is tested as a map from a key and its shift state to a letter,
 * FromTyped as a fold from a Unicode code point to one of the same letters. Both return 0 for
 * input that gives no letter, and the tests use IsLetter to confirm that nonzero results belong to
 * kLetters. The functions are called statically, so the tests share no state and can run in any
 * order.
 */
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
    // A set drops repeats, so a size of 33 here proves that no letter is listed twice. The size
    // check before it would miss that.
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
    // The lookup creates a count of 0 for a letter that no key produced. A missing letter
    // therefore fails as 0 and one reachable from two keys fails as 2.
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
    // The shifted q expects 0, not the unshifted letter: shift on a key without a second letter
    // must not fall back to the plain one.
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

TEST(PersianKeyLayout, FoldsWhatOtherLayoutsTypeIntoTheKeyboardsLetters) {
    struct Case {
        char32_t typed;
        char16_t letter;
        const char* what;
    };
    const Case cases[] = {
        {U'\u064A', u'ی', "Arabic yeh"},
        {U'\u0649', u'ی', "alef maksura"},
        {U'\u0626', u'ی', "yeh with hamza"},
        {U'\u0643', u'ک', "Arabic kaf"},
        {U'\u0623', u'ا', "alef with hamza above"},
        {U'\u0625', u'ا', "alef with hamza below"},
        {U'\u0671', u'ا', "alef wasla"},
        {U'\u0624', u'و', "waw with hamza"},
        {U'\u0629', u'ه', "teh marbuta"},
        {U'\u06C0', u'ه', "heh with yeh above"},
        {U'\u06BE', u'ه', "heh doachashmee"},
        // Alef-madda is a key of its own, not an alef with a mark.
        {U'\u0622', u'آ', "alef madda"},
        // Marks and signs that are no letter of the game stay out.
        {U'\u0621', 0, "lone hamza"},
        {U'\u064B', 0, "fathatan"},
        {U'\u0640', 0, "tatweel"},
        {U'\u200C', 0, "zero-width non-joiner"},
        {U'\u061F', 0, "Arabic question mark"},
        {U'\u0664', 0, "Arabic-Indic four"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PersianKeyLayout::FromTyped(c.typed), c.letter) << c.what;
        // A result of 0 means the character is refused, so there is no letter to look up in that
        // case.
        if (c.letter != 0) {
            EXPECT_TRUE(PersianKeyLayout::IsLetter(c.letter)) << c.what;
        }
    }
    // Every one of the 33 letters is taken as itself.
    for (char16_t letter : PersianKeyLayout::kLetters) {
        EXPECT_EQ(PersianKeyLayout::FromTyped(letter), letter);
    }
}

}  // namespace
}  // namespace game
