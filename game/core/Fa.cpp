/*
 * Turns logical-order text into what a plain left-to-right label can draw. faConvert splits the
 * input into lines; faConvertLine gives each letter the form its neighbours call for, then
 * reverses the line while keeping runs of other characters readable. convertChar picks the form
 * using two lookup tables, both filled from kLetters. Digits are replaced last, over the joined
 * result, because faConvertLine has to see them as non-Persian for their order to survive.
 */
#include "game/core/Fa.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// One row of the shaping table. Where joinsNext is false, forms 2 and 3 repeat the isolated and
// final shapes, because convertChar may still pick them: it asks whether the next letter reaches
// back, not whether this one reaches forward. Dal before beh gets index 2, U+FEA9, which is its
// isolated shape.
struct Letter {
    char16_t letter;
    Fa::Forms forms;
    bool joinsNext;
    // Its isolated presentation form, which shaped input may already carry.
    char16_t isolated;
};

// The 33 Persian letters come first and stay plain when alone; the 8 further Arabic letters
// show their isolated presentation form. No lam-alef ligatures on purpose: lam and alef keep
// separate forms. Alef maksura does not join the next letter.
constexpr std::array<Letter, 41> kLetters{{
    {u'\u0627', {u'\u0627', u'\uFE8E', u'\uFE8D', u'\uFE8E'}, false, u'\uFE8D'},  // alef
    {u'\u0628', {u'\u0628', u'\uFE90', u'\uFE91', u'\uFE92'}, true, u'\uFE8F'},   // beh
    {u'\u067E', {u'\u067E', u'\uFB57', u'\uFB58', u'\uFB59'}, true, u'\uFB56'},   // peh
    {u'\u062A', {u'\u062A', u'\uFE96', u'\uFE97', u'\uFE98'}, true, u'\uFE95'},   // teh
    {u'\u062B', {u'\u062B', u'\uFE9A', u'\uFE9B', u'\uFE9C'}, true, u'\uFE99'},   // theh
    {u'\u062C', {u'\u062C', u'\uFE9E', u'\uFE9F', u'\uFEA0'}, true, u'\uFE9D'},   // jeem
    {u'\u0686', {u'\u0686', u'\uFB7B', u'\uFB7C', u'\uFB7D'}, true, u'\uFB7A'},   // tcheh
    {u'\u062D', {u'\u062D', u'\uFEA2', u'\uFEA3', u'\uFEA4'}, true, u'\uFEA1'},   // hah
    {u'\u062E', {u'\u062E', u'\uFEA6', u'\uFEA7', u'\uFEA8'}, true, u'\uFEA5'},   // khah
    {u'\u062F', {u'\u062F', u'\uFEAA', u'\uFEA9', u'\uFEAA'}, false, u'\uFEA9'},  // dal
    {u'\u0630', {u'\u0630', u'\uFEAC', u'\uFEAB', u'\uFEAC'}, false, u'\uFEAB'},  // thal
    {u'\u0631', {u'\u0631', u'\uFEAE', u'\uFEAD', u'\uFEAE'}, false, u'\uFEAD'},  // reh
    {u'\u0632', {u'\u0632', u'\uFEB0', u'\uFEAF', u'\uFEB0'}, false, u'\uFEAF'},  // zain
    {u'\u0698', {u'\u0698', u'\uFB8B', u'\uFB8A', u'\uFB8B'}, false, u'\uFB8A'},  // jeh
    {u'\u0633', {u'\u0633', u'\uFEB2', u'\uFEB3', u'\uFEB4'}, true, u'\uFEB1'},   // seen
    {u'\u0634', {u'\u0634', u'\uFEB6', u'\uFEB7', u'\uFEB8'}, true, u'\uFEB5'},   // sheen
    {u'\u0635', {u'\u0635', u'\uFEBA', u'\uFEBB', u'\uFEBC'}, true, u'\uFEB9'},   // sad
    {u'\u0636', {u'\u0636', u'\uFEBE', u'\uFEBF', u'\uFEC0'}, true, u'\uFEBD'},   // dad
    {u'\u0637', {u'\u0637', u'\uFEC2', u'\uFEC3', u'\uFEC4'}, true, u'\uFEC1'},   // tah
    {u'\u0638', {u'\u0638', u'\uFEC6', u'\uFEC7', u'\uFEC8'}, true, u'\uFEC5'},   // zah
    {u'\u0639', {u'\u0639', u'\uFECA', u'\uFECB', u'\uFECC'}, true, u'\uFEC9'},   // ain
    {u'\u063A', {u'\u063A', u'\uFECE', u'\uFECF', u'\uFED0'}, true, u'\uFECD'},   // ghain
    {u'\u0641', {u'\u0641', u'\uFED2', u'\uFED3', u'\uFED4'}, true, u'\uFED1'},   // feh
    {u'\u0642', {u'\u0642', u'\uFED6', u'\uFED7', u'\uFED8'}, true, u'\uFED5'},   // qaf
    {u'\u06A9', {u'\u06A9', u'\uFB8F', u'\uFB90', u'\uFB91'}, true, u'\uFB8E'},   // keheh
    {u'\u06AF', {u'\u06AF', u'\uFB93', u'\uFB94', u'\uFB95'}, true, u'\uFB92'},   // gaf
    {u'\u0644', {u'\u0644', u'\uFEDE', u'\uFEDF', u'\uFEE0'}, true, u'\uFEDD'},   // lam
    {u'\u0645', {u'\u0645', u'\uFEE2', u'\uFEE3', u'\uFEE4'}, true, u'\uFEE1'},   // meem
    {u'\u0646', {u'\u0646', u'\uFEE6', u'\uFEE7', u'\uFEE8'}, true, u'\uFEE5'},   // noon
    {u'\u0648', {u'\u0648', u'\uFEEE', u'\uFEED', u'\uFEEE'}, false, u'\uFEED'},  // waw
    {u'\u0647', {u'\u0647', u'\uFEEA', u'\uFEEB', u'\uFEEC'}, true, u'\uFEE9'},   // heh
    {u'\u06CC', {u'\u06CC', u'\uFBFD', u'\uFBFE', u'\uFBFF'}, true, u'\uFBFC'},   // Farsi yeh
    {u'\u0622', {u'\u0622', u'\uFE82', u'\uFE81', u'\uFE82'}, false, u'\uFE81'},  // alef madda
    {u'\u064A', {u'\uFEF1', u'\uFEF2', u'\uFEF3', u'\uFEF4'}, true, u'\uFEF1'},   // yeh
    {u'\u0629', {u'\uFE93', u'\uFE94', u'\uFE93', u'\uFE94'}, false, u'\uFE93'},  // teh marbuta
    {u'\u0649', {u'\uFEEF', u'\uFEF0', u'\uFEEF', u'\uFEF0'}, false, u'\uFEEF'},  // alef maksura
    {u'\u0624', {u'\uFE85', u'\uFE86', u'\uFE85', u'\uFE86'}, false, u'\uFE85'},  // waw hamza
    {u'\u0623', {u'\uFE83', u'\uFE84', u'\uFE83', u'\uFE84'}, false, u'\uFE83'},  // alef hamza
    {u'\u0625',
     {u'\uFE87', u'\uFE88', u'\uFE87', u'\uFE88'},
     false,
     u'\uFE87'},                                                                 // alef hamza below
    {u'\u0643', {u'\uFED9', u'\uFEDA', u'\uFEDB', u'\uFEDC'}, true, u'\uFED9'},  // kaf
    {u'\u0626', {u'\uFE89', u'\uFE8A', u'\uFE8B', u'\uFE8C'}, true, u'\uFE89'},  // yeh hamza
}};

// Lookup tables built from kLetters, with each letter entered twice: under its plain code and
// under its isolated presentation form. Input that already carries isolated forms is therefore
// joined like plain text.
struct Tables {
    std::unordered_map<char16_t, Fa::Forms> chars;
    std::unordered_map<char16_t, Fa::Joins> joins;

    Tables() {
        for (const Letter& row : kLetters) {
            // The second flag is 1 for every listed letter: each can join the one before it, and
            // whether it does depends on that letter's first flag.
            const Fa::Joins flags{static_cast<std::uint8_t>(row.joinsNext ? 1 : 0), 1};
            chars.emplace(row.letter, row.forms);
            joins.emplace(row.letter, flags);
            Fa::Forms isolatedForms = row.forms;
            // Alone, a letter given in presentation form stays in it: U+FE8F remains U+FE8F, while
            // a plain U+0628 remains U+0628.
            isolatedForms[0] = row.isolated;
            chars.emplace(row.isolated, isolatedForms);
            joins.emplace(row.isolated, flags);
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

std::uint8_t JoinFlag(char16_t ch, std::size_t index) {
    const auto& joins = GetTables().joins;
    const auto it = joins.find(ch);
    // Unlisted characters answer 0, and so does the U+0000 that stands for a missing neighbour, so
    // spaces, digits and line ends break the joining.
    return it == joins.end() ? 0 : it->second[index];
}

bool IsLineBreak(char16_t ch) {
    return ch == u'\n' || ch == u'\r';
}

}  // namespace

const std::unordered_map<char16_t, Fa::Forms>& Fa::charStorage() {
    return GetTables().chars;
}

const std::unordered_map<char16_t, Fa::Joins>& Fa::boolStorage() {
    return GetTables().joins;
}

bool Fa::isFarsi(char16_t ch) {
    // Wider than the tables: the Arabic comma U+060C passes and is ordered right to left with the
    // letters, though convertChar returns it unchanged.
    return (ch >= u'\u0600' && ch <= u'\u06FF') || (ch >= u'\uFE70' && ch <= u'\uFEFF');
}

char16_t Fa::convertChar(char16_t prev, char16_t curr, char16_t next) {
    const auto& chars = GetTables().chars;
    const auto it = chars.find(curr);
    if (it == chars.end()) {
        return curr;
    }
    const int p = JoinFlag(prev, 0);  // prev reaches forward to curr
    const int n = JoinFlag(next, 1);  // next reaches back to curr
    // The two flags form the index: 0 alone, 1 final, 2 initial, 3 medial. Beh between alef and
    // noon has p = 0, as alef does not reach forward, and n = 1, so index 2 gives U+FE91.
    return it->second[p + 2 * n];
}

std::u16string Fa::faConvertLine(std::u16string_view line) {
    std::u16string output;
    output.reserve(line.size());
    std::u16string pending;  // a run of non-Persian characters, kept in its own order
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        if (!isFarsi(c)) {
            pending.push_back(c);
            continue;
        }
        // Neighbours are read from the input line, not from the output, so the forms chosen so far
        // have no influence on the next one.
        const char16_t prev = i > 0 ? line[i - 1] : u'\0';
        const char16_t next = i + 1 < line.size() ? line[i + 1] : u'\0';
        // The run goes in backwards because the final reverse turns it round again. Beh followed
        // by 12 is collected as beh, 2, 1 and ends as 1, 2, beh. Surrogate pairs keep their order
        // the same way.
        output.append(pending.rbegin(), pending.rend());
        pending.clear();
        output.push_back(convertChar(prev, c, next));
    }
    // A run that reaches the end of the line has no Persian letter after it to flush it, so it is
    // added here.
    output.append(pending.rbegin(), pending.rend());
    std::reverse(output.begin(), output.end());
    return output;
}

std::u16string Fa::faConvert(std::u16string_view input) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    // A break at the very end adds no empty line: "a\n" gives one line, while "a\n\nb" gives
    // three, the middle one empty. Empty input gives no lines and an empty result.
    while (start < input.size()) {
        std::size_t end = start;
        while (end < input.size() && !IsLineBreak(input[end])) {
            ++end;
        }
        lines.push_back(input.substr(start, end - start));
        // CR LF counts as a single break; without this step it would produce an extra empty line.
        // A lone CR or LF also ends a line.
        if (end < input.size() && input[end] == u'\r' && end + 1 < input.size() &&
            input[end + 1] == u'\n') {
            ++end;
        }
        start = end + 1;
    }

    std::u16string result;
    result.reserve(input.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            result.push_back(u'\n');
        }
        result += faConvertLine(lines[i]);
    }
    // Has to follow the reordering: U+0660 to U+0669 fall within isFarsi, so digits replaced
    // earlier would be reversed with the letters and 12 would come out as 21.
    for (char16_t& ch : result) {
        if (ch >= u'0' && ch <= u'9') {
            ch = static_cast<char16_t>(u'\u0660' + (ch - u'0'));
        }
    }
    return result;
}

}  // namespace game
