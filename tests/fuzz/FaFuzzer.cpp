// Shapes arbitrary text, plain and with its right-to-left marks: as UTF-8 (how labels arrive from
// files and the network) or as raw UTF-16 units (lone surrogates, presentation forms, line breaks
// of every kind).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"
#include "game/core/RtlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::u16string text;
    if (data[0] & 1) {
        for (std::size_t i = 1; i + 1 < size; i += 2) {
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
        }
    } else {
        text = engine::Utf::ToUtf16(
            std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
    const std::u16string shaped = game::Fa::faConvert(text);
    // Shaping maps letters one to one and only folds CR LF into LF.
    if (shaped.size() > text.size()) {
        std::abort();
    }
    const std::u16string line = game::Fa::faConvertLine(text);
    if (line.size() != text.size()) {
        std::abort();
    }
    // The right-to-left marks only ever add marks: without them the text is as it came.
    std::u16string marked = game::RtlText::Mark(text);
    std::u16string unmarked;
    for (char16_t ch : marked) {
        if (ch != game::RtlText::kMark) {
            unmarked += ch;
        }
    }
    std::u16string original = text;
    std::erase(original, game::RtlText::kMark);
    if (unmarked != original) {
        std::abort();
    }
    engine::Utf::ToUtf8(game::RtlText::Shape(text));
    engine::Utf::ToUtf8(shaped);
    engine::Log::TakeCaptured();
    return 0;
}
