/*
 * Checks the shaper that turns Persian and Arabic text in reading order into joined glyphs in
 * drawing order. The first tests take single letters through convertChar, using a table of
 * expected forms written separately from the shaper's own storage. The later ones pass whole texts
 * to faConvert, which adds reordering, digits and line breaks. Both rest on the same rule: a
 * letter's form depends on whether the previous letter joins forward and whether the next one can
 * be joined.
 */
#include "game/core/Fa.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace game {
namespace {

// Failures read as code points, which is how the expected texts are written.
std::string CodePoints(std::u16string_view text) {
    // Codes are separated by single spaces, with none before the first, so empty text gives an
    // empty string. The buffer needs six bytes at most: a space, four hex digits and the
    // terminator.
    std::string out;
    for (char16_t ch : text) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(ch));
        out += buf;
    }
    return out;
}

struct LetterRow {
    const char* name;
    char16_t letter;
    // The result for the plain letter when neither neighbour joins. The letters down to alef madda
    // stay as they are, such as beh as 0x0628, while the rest, such as yeh, turn into their
    // isolated form, 0xFEF1.
    char16_t alone;
    // Used when the previous letter joins forward and no letter to join follows.
    char16_t final;
    // Used when only the next letter joins. For a letter that does not join forward this is its
    // isolated form: dal before beh gives 0xFEA9, not the plain 0x062F.
    char16_t initial;
    // Used when both neighbours join. For a letter that does not join forward it equals the final
    // form.
    char16_t medial;
    // Whether the letter reaches the one after it, which decides the form its successor takes.
    bool joinsNext;
    // Also accepted as input, where it joins just like the plain letter.
    char16_t isolated;
};

// Written out here on its own so a slip in the shaper's table shows up as a mismatch.
const std::vector<LetterRow> kLetterTable = {
    {"alef", 0x0627, 0x0627, 0xFE8E, 0xFE8D, 0xFE8E, false, 0xFE8D},
    {"beh", 0x0628, 0x0628, 0xFE90, 0xFE91, 0xFE92, true, 0xFE8F},
    {"peh", 0x067E, 0x067E, 0xFB57, 0xFB58, 0xFB59, true, 0xFB56},
    {"teh", 0x062A, 0x062A, 0xFE96, 0xFE97, 0xFE98, true, 0xFE95},
    {"theh", 0x062B, 0x062B, 0xFE9A, 0xFE9B, 0xFE9C, true, 0xFE99},
    {"jeem", 0x062C, 0x062C, 0xFE9E, 0xFE9F, 0xFEA0, true, 0xFE9D},
    {"tcheh", 0x0686, 0x0686, 0xFB7B, 0xFB7C, 0xFB7D, true, 0xFB7A},
    {"hah", 0x062D, 0x062D, 0xFEA2, 0xFEA3, 0xFEA4, true, 0xFEA1},
    {"khah", 0x062E, 0x062E, 0xFEA6, 0xFEA7, 0xFEA8, true, 0xFEA5},
    {"dal", 0x062F, 0x062F, 0xFEAA, 0xFEA9, 0xFEAA, false, 0xFEA9},
    {"thal", 0x0630, 0x0630, 0xFEAC, 0xFEAB, 0xFEAC, false, 0xFEAB},
    {"reh", 0x0631, 0x0631, 0xFEAE, 0xFEAD, 0xFEAE, false, 0xFEAD},
    {"zain", 0x0632, 0x0632, 0xFEB0, 0xFEAF, 0xFEB0, false, 0xFEAF},
    {"jeh", 0x0698, 0x0698, 0xFB8B, 0xFB8A, 0xFB8B, false, 0xFB8A},
    {"seen", 0x0633, 0x0633, 0xFEB2, 0xFEB3, 0xFEB4, true, 0xFEB1},
    {"sheen", 0x0634, 0x0634, 0xFEB6, 0xFEB7, 0xFEB8, true, 0xFEB5},
    {"sad", 0x0635, 0x0635, 0xFEBA, 0xFEBB, 0xFEBC, true, 0xFEB9},
    {"dad", 0x0636, 0x0636, 0xFEBE, 0xFEBF, 0xFEC0, true, 0xFEBD},
    {"tah", 0x0637, 0x0637, 0xFEC2, 0xFEC3, 0xFEC4, true, 0xFEC1},
    {"zah", 0x0638, 0x0638, 0xFEC6, 0xFEC7, 0xFEC8, true, 0xFEC5},
    {"ain", 0x0639, 0x0639, 0xFECA, 0xFECB, 0xFECC, true, 0xFEC9},
    {"ghain", 0x063A, 0x063A, 0xFECE, 0xFECF, 0xFED0, true, 0xFECD},
    {"feh", 0x0641, 0x0641, 0xFED2, 0xFED3, 0xFED4, true, 0xFED1},
    {"qaf", 0x0642, 0x0642, 0xFED6, 0xFED7, 0xFED8, true, 0xFED5},
    {"keheh", 0x06A9, 0x06A9, 0xFB8F, 0xFB90, 0xFB91, true, 0xFB8E},
    {"gaf", 0x06AF, 0x06AF, 0xFB93, 0xFB94, 0xFB95, true, 0xFB92},
    {"lam", 0x0644, 0x0644, 0xFEDE, 0xFEDF, 0xFEE0, true, 0xFEDD},
    {"meem", 0x0645, 0x0645, 0xFEE2, 0xFEE3, 0xFEE4, true, 0xFEE1},
    {"noon", 0x0646, 0x0646, 0xFEE6, 0xFEE7, 0xFEE8, true, 0xFEE5},
    {"waw", 0x0648, 0x0648, 0xFEEE, 0xFEED, 0xFEEE, false, 0xFEED},
    {"heh", 0x0647, 0x0647, 0xFEEA, 0xFEEB, 0xFEEC, true, 0xFEE9},
    {"farsi yeh", 0x06CC, 0x06CC, 0xFBFD, 0xFBFE, 0xFBFF, true, 0xFBFC},
    {"alef madda", 0x0622, 0x0622, 0xFE82, 0xFE81, 0xFE82, false, 0xFE81},
    {"yeh", 0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4, true, 0xFEF1},
    {"teh marbuta", 0x0629, 0xFE93, 0xFE94, 0xFE93, 0xFE94, false, 0xFE93},
    {"alef maksura", 0x0649, 0xFEEF, 0xFEF0, 0xFEEF, 0xFEF0, false, 0xFEEF},
    {"waw hamza", 0x0624, 0xFE85, 0xFE86, 0xFE85, 0xFE86, false, 0xFE85},
    {"alef hamza", 0x0623, 0xFE83, 0xFE84, 0xFE83, 0xFE84, false, 0xFE83},
    {"alef hamza below", 0x0625, 0xFE87, 0xFE88, 0xFE87, 0xFE88, false, 0xFE87},
    {"kaf", 0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC, true, 0xFED9},
    {"yeh hamza", 0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C, true, 0xFE89},
};

// Stands for a missing neighbour, as at the start or end of a text.
constexpr char16_t kNone = 0x0000;
constexpr char16_t kSpace = 0x0020;
constexpr char16_t kHamza = 0x0621;  // Persian, but not a key: never joins
constexpr char16_t kZwnj = 0x200C;
constexpr char16_t kBeh = 0x0628;  // joins both ways
constexpr char16_t kDal = 0x062F;  // joins only the letter before it
constexpr char16_t kAlef = 0x0627;

TEST(FaLetterTable, EveryLetterTakesItsFourFormsFromItsNeighbours) {
    // The loops check whatever rows are there, so a dropped row would go unnoticed without this
    // count.
    ASSERT_EQ(kLetterTable.size(), 41u);
    // Neighbours that reach towards the letter, and neighbours that do not.
    const std::array<char16_t, 2> joiningPrev = {kBeh, 0xFE8F};  // beh and its isolated form
    // Dal and alef are quiet here but joining in the next list: they accept a join from the letter
    // before them and give none to the letter after.
    const std::array<char16_t, 5> quietPrev = {kNone, kSpace, kHamza, kDal, kAlef};
    const std::array<char16_t, 3> joiningNext = {kAlef, kDal, kBeh};  // every key joins back
    const std::array<char16_t, 4> quietNext = {kNone, kSpace, kHamza, kZwnj};

    for (const LetterRow& row : kLetterTable) {
        // Each row runs twice, since the plain letter and its isolated form are separate keys in
        // the shaper's storage.
        for (char16_t curr : {row.letter, row.isolated}) {
            SCOPED_TRACE(std::string(row.name) + " as " + CodePoints(std::u16string(1, curr)));
            // Only index 0 differs between the letter and its isolated form.
            const char16_t alone = curr == row.letter ? row.alone : row.isolated;
            for (char16_t prev : quietPrev) {
                for (char16_t next : quietNext) {
                    // Neither side joins, so beh stays 0x0628 when given plain and 0xFE8F when
                    // given isolated.
                    EXPECT_EQ(Fa::convertChar(prev, curr, next), alone);
                }
                for (char16_t next : joiningNext) {
                    EXPECT_EQ(Fa::convertChar(prev, curr, next), row.initial);
                }
            }
            for (char16_t prev : joiningPrev) {
                for (char16_t next : quietNext) {
                    EXPECT_EQ(Fa::convertChar(prev, curr, next), row.final);
                }
                for (char16_t next : joiningNext) {
                    // For beh this gives 0xFE92; for dal it gives 0xFEAA, the same as its final
                    // form.
                    EXPECT_EQ(Fa::convertChar(prev, curr, next), row.medial);
                }
            }
        }
    }
}

TEST(FaLetterTable, EveryLetterJoinsForwardOnlyAsTheTableSays) {
    // The roles are swapped here: the table letter is the neighbour, and beh is the one being
    // shaped. After seen, beh becomes 0xFE90; after dal it stays 0x0628.
    for (const LetterRow& row : kLetterTable) {
        for (char16_t neighbour : {row.letter, row.isolated}) {
            SCOPED_TRACE(std::string(row.name) + " as " + CodePoints(std::u16string(1, neighbour)));
            // As the previous letter it joins beh only when it joins forward.
            EXPECT_EQ(Fa::convertChar(neighbour, kBeh, kNone), row.joinsNext ? 0xFE90 : 0x0628);
            // As the next letter it always reaches back.
            EXPECT_EQ(Fa::convertChar(kNone, kBeh, neighbour), 0xFE91);
        }
    }
}

TEST(FaLetterTable, HoldsTheLettersAndTheirIsolatedFormsAndNothingElse) {
    // 41 letters in two spellings make 82 keys. The sizes together with the lookups below leave no
    // room for an extra key.
    EXPECT_EQ(Fa::charStorage().size(), 82u);
    EXPECT_EQ(Fa::boolStorage().size(), 82u);
    for (const LetterRow& row : kLetterTable) {
        for (char16_t key : {row.letter, row.isolated}) {
            EXPECT_TRUE(Fa::charStorage().contains(key)) << CodePoints(std::u16string(1, key));
            EXPECT_TRUE(Fa::boolStorage().contains(key)) << CodePoints(std::u16string(1, key));
        }
    }
}

TEST(FaConvertChar, LeavesCharactersThatAreNotLettersAlone) {
    // Hamza, a vowel mark, the non-joiner, an already final form, Latin and a digit.
    for (char16_t ch : {kHamza, char16_t{0x064E}, kZwnj, char16_t{0xFE90}, char16_t{u'a'},
                        char16_t{u'7'}, kSpace}) {
        // Beh on both sides would pull any known letter into its medial form, so an unchanged
        // result shows that the character is not a key.
        EXPECT_EQ(Fa::convertChar(kBeh, ch, kBeh), ch) << CodePoints(std::u16string(1, ch));
    }
}

TEST(FaIsFarsi, CoversTheArabicBlockAndTheSecondPresentationBlockOnly) {
    struct Case {
        char16_t ch;
        bool farsi;
    };
    // The cases sit on both sides of each edge: 0x0600 to 0x06FF and 0xFE70 to 0xFEFF count, and
    // their direct neighbours do not. 0xFB57, a form of peh, falls outside although peh itself is
    // inside.
    const Case cases[] = {
        {0x05FF, false}, {0x0600, true},  {0x0621, true},  {0x06F1, true},  {0x06FF, true},
        {0x0700, false}, {0xFB50, false}, {0xFB57, false}, {0xFDFF, false}, {0xFE6F, false},
        {0xFE70, true},  {0xFE8E, true},  {0xFEFF, true},  {0xFF00, false}, {u'a', false},
        {u'1', false},   {kSpace, false}, {kZwnj, false},  {kNone, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fa::isFarsi(c.ch), c.farsi) << CodePoints(std::u16string(1, c.ch));
    }
}

// One text in reading order and the glyphs expected for it in drawing order.
struct ConvertCase {
    const char* what;
    std::u16string input;
    std::u16string expected;
};

// Both sides are compared as code points, so a mismatch can be read without a font or text
// direction getting in the way. A failing case does not stop the ones after it.
void ExpectConverts(const std::vector<ConvertCase>& cases) {
    for (const ConvertCase& c : cases) {
        EXPECT_EQ(CodePoints(Fa::faConvert(c.input)), CodePoints(c.expected)) << c.what;
    }
}

TEST(FaConvert, ShapesReordersAndConvertsDigits) {
    // Salam shows the steps: seen is initial, lam medial, alef final, and meem stays plain because
    // alef does not join forward; then the four are reversed. ASCII digits count as non-Persian
    // during reordering and so keep their order, becoming Arabic-Indic afterwards. Persian digits
    // are inside the Arabic block and are reversed like letters.
    ExpectConverts({
        {"empty text", u"", u""},
        {"ASCII digits keep their order", u"120", u"\u0661\u0662\u0660"},
        {"every digit", u"0123456789",
         u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"},
        {"salam: alef does not join forward", u"\u0633\u0644\u0627\u0645",
         u"\u0645\uFE8E\uFEE0\uFEB3"},
        {"digits and a space before a word", u"12 \u0633\u0644\u0627\u0645",
         u"\u0645\uFE8E\uFEE0\uFEB3\u0661\u0662\u0020"},
        {"Persian digits are reversed", u"\u06F1\u06F2", u"\u06F2\u06F1"},
        {"lone Persian letter stays plain", u"\u0628", u"\u0628"},
        {"Persian letter between spaces", u" \u0628 ", u" \u0628 "},
        {"lone Arabic letter takes its isolated form", u"\u064A", u"\uFEF1"},
        {"Arabic letter between spaces", u" \u0643 ", u" \uFED9 "},
        {"CR LF gives one LF", u"\u0628\u0628\r\n12", u"\uFE90\uFE91\n\u0661\u0662"},
    });
}

TEST(FaConvert, KeepsEachNonPersianRunInItsOwnOrder) {
    // The text is cut into Persian and other runs, the order of the runs is turned, and only the
    // Persian ones are reversed inside. So "ab ", salam and " cd" come out as " cd", reversed
    // salam and "ab ", each space staying with its Latin run. In the pair of dals, the first takes
    // 0xFEA9 because another letter follows, and the second stays plain.
    ExpectConverts({
        {"Latin on both sides", u"ab \u0633\u0644\u0627\u0645 cd",
         u" cd\u0645\uFE8E\uFEE0\uFEB3ab "},
        {"space and digits after a word", u"\u0628 25", u" \u0662\u0665\u0628"},
        {"two words", u"\u0628\u0628 \u062F\u062F", u"\u062F\uFEA9 \uFE90\uFE91"},
        {"colon between words", u"\u0628:\u0628", u"\u0628:\u0628"},
    });
}

TEST(FaConvert, LetsBreakersStopJoining) {
    // The non-joiner is outside the Persian ranges and forms a run of its own, while hamza and the
    // vowel mark are inside and get reversed with the letters. None of them is a key, so the behs
    // on either side see no letter to join.
    ExpectConverts({
        {"two behs join", u"\u0628\u0628", u"\uFE90\uFE91"},
        {"non-joiner keeps its place and splits them", u"\u0628\u200C\u0628",
         u"\u0628\u200C\u0628"},
        {"hamza splits them and is reversed with them", u"\u0628\u0621\u0628",
         u"\u0628\u0621\u0628"},
        {"a vowel mark splits them", u"\u0628\u064E\u0628", u"\u0628\u064E\u0628"},
        {"alef maksura does not join forward", u"\u0649\u0628", u"\u0628\uFEEF"},
    });
}

TEST(FaConvert, HasNoLamAlefLigature) {
    // Lam and alef come out as two glyphs, each shaped by the usual rule: lam is initial at the
    // start of a word and medial after seen.
    ExpectConverts({
        {"lam alef", u"\u0644\u0627", u"\uFE8E\uFEDF"},
        {"lam alef after seen", u"\u0633\u0644\u0627", u"\uFE8E\uFEE0\uFEB3"},
        {"lam alef madda", u"\u0644\u0622", u"\uFE82\uFEDF"},
        {"lam alef hamza", u"\u0644\u0623", u"\uFE84\uFEDF"},
    });
    const std::u16string out = Fa::faConvert(u"\u0633\u0644\u0627\u0645");
    // This range holds the lam-alef ligatures of Unicode, so none may appear even though the word
    // has lam followed by alef.
    for (char16_t ligature = 0xFEF5; ligature <= 0xFEFC; ++ligature) {
        EXPECT_EQ(out.find(ligature), std::u16string::npos);
    }
}

TEST(FaConvert, ShapesTextThatArrivesAlreadyShaped) {
    // In the last case convertChar alone would give 0xFB58 for peh before alef. faConvert leaves
    // 0xFB56 as it is, because it does not shape characters outside the Persian ranges.
    ExpectConverts({
        // Isolated presentation forms in reading order join like their plain letters.
        {"isolated forms", u"\uFEB1\uFEDD\uFE8D\uFEE1", u"\uFEE1\uFE8E\uFEE0\uFEB3"},
        // Joined forms are not keys: they stay, and only the order is turned.
        {"joined forms", u"\uFEB3\uFEE0\uFE8E\u0645", u"\u0645\uFE8E\uFEE0\uFEB3"},
        // Peh's forms lie outside the Persian ranges: kept in place as a run, yet the
        // isolated one still joins its Persian neighbour.
        {"peh isolated before alef", u"\uFB56\u0627", u"\uFE8E\uFB56"},
    });
}

TEST(FaConvert, SplitsLinesAtEveryKindOfBreak) {
    // Each line is converted by itself, and the results are joined with LF whatever break the
    // input used. CR LF counts as one break, LF CR as two. A break ends a line rather than
    // starting one, so a final break adds nothing: "\r\n\r\n" is two empty lines, joined by a
    // single LF.
    ExpectConverts({
        {"LF", u"ab\n\u0628\u0628", u"ab\n\uFE90\uFE91"},
        {"CR", u"ab\r\u0628\u0628", u"ab\n\uFE90\uFE91"},
        {"CR LF", u"ab\r\n\u0628\u0628", u"ab\n\uFE90\uFE91"},
        {"letters do not join across a break", u"\u0628\n\u0628", u"\u0628\n\u0628"},
        {"LF CR is two breaks", u"a\n\rb", u"a\n\nb"},
        {"empty line kept", u"a\n\nb", u"a\n\nb"},
        {"two CRs", u"a\r\rb", u"a\n\nb"},
        {"trailing LF starts no line", u"\u0628\u0628\n", u"\uFE90\uFE91"},
        {"trailing CR starts no line", u"ab\r", u"ab"},
        {"trailing CR LF starts no line", u"ab\r\n", u"ab"},
        {"lone break is one empty line", u"\n", u""},
        {"two breaks are two empty lines", u"\r\n\r\n", u"\n"},
        {"break first", u"\n1", u"\n\u0661"},
        {"digits on each line", u"1\r\n2\r3", u"\u0661\n\u0662\n\u0663"},
    });
}

TEST(FaConvertLine, ShapesAndReordersButLeavesDigits) {
    // The same word and digits as in the faConvert test, but "12" stays ASCII: turning digits is a
    // step faConvert adds on top of the single line.
    EXPECT_EQ(CodePoints(Fa::faConvertLine(u"12 \u0633\u0644\u0627\u0645")),
              CodePoints(u"\u0645\uFE8E\uFEE0\uFEB312 "));
    EXPECT_EQ(CodePoints(Fa::faConvertLine(u"")), "");
}

}  // namespace
}  // namespace game
