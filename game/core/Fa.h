#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

// Shapes texts built at run time for labels that neither join Arabic-script letters nor reorder
// right-to-left text: contextual letter forms, visual left-to-right order, Arabic-Indic digits.
// Stateless; the two lookup tables are built on first use and never change.
class Fa {
public:
    // Forms of a letter by how it joins: alone, final (joins the previous letter only), initial
    // (joins the next only), medial (joins both).
    using Forms = std::array<char16_t, 4>;
    // Index 0: the letter joins the one that follows it; index 1: it joins the one before it.
    using Joins = std::array<std::uint8_t, 2>;

    // A possibly multi-line text, lines joined with LF, ASCII digits made Arabic-Indic.
    static std::u16string faConvert(std::u16string_view input);
    // One line, digits left as they are.
    static std::u16string faConvertLine(std::u16string_view line);
    // The form of curr between prev and next; a missing neighbour is U+0000.
    static char16_t convertChar(char16_t prev, char16_t curr, char16_t next);
    static bool isFarsi(char16_t ch);

    static const std::unordered_map<char16_t, Forms>& charStorage();
    static const std::unordered_map<char16_t, Joins>& boolStorage();
};

}  // namespace game
