#pragma once

#include <string>
#include <string_view>

namespace game {

// Lays out a display text as a right-to-left paragraph through Fa::faConvert. faConvert keeps
// every run of characters outside the Arabic block in its own left-to-right order, spaces and
// punctuation included, so a number at the start or end of a text takes its spaces with it to
// the wrong side ("٤   روز" reads as روز٤ with the gap at the far end). Mark splits such spaces
// and punctuation off the number with Arabic letter marks (U+061C, in the Arabic block, drawn as
// nothing), so that they follow the Persian words around them as a reader expects.
class RtlText {
public:
    // The Arabic letter mark the splits are made with.
    static constexpr char16_t kMark = u'\u061C';

    // The logical text with marks where a run needs them; lines without Persian, and runs
    // whose spaces read the same both ways, are left as they are.
    static std::u16string Mark(std::u16string_view logical);
    // faConvert of the marked text: what a label shows.
    static std::u16string Shape(std::u16string_view logical);
};

}  // namespace game
