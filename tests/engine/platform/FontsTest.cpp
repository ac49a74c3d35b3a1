#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/platform/Fonts.h"

namespace engine {
namespace {

// The letter forms the shaper produces for Persian text: every Arabic letter form and lam-alef
// ligature of U+FE80..U+FEFC, and the forms of the Persian letters outside the Arabic set.
std::vector<char16_t> ShapedForms() {
    std::vector<char16_t> forms;
    for (char16_t c = 0xFE80; c <= 0xFEFC; ++c) {
        forms.push_back(c);
    }
    const std::pair<char16_t, char16_t> persian[] = {
        {0xFB56, 0xFB59},  // peh
        {0xFB7A, 0xFB7D},  // tcheh
        {0xFB8A, 0xFB8B},  // jeh
        {0xFB8E, 0xFB91},  // keheh
        {0xFB92, 0xFB95},  // gaf
        {0xFBFC, 0xFBFF},  // Farsi yeh
    };
    for (auto [first, last] : persian) {
        for (char16_t c = first; c <= last; ++c) {
            forms.push_back(c);
        }
    }
    return forms;
}

std::string Utf8(char16_t c) {
    return Utf::ToUtf8(std::u16string(1, c));
}

// The pixels of `text` drawn alone, as bytes, with its size in front.
std::vector<std::uint8_t> Rendered(TTF_Font* font, const std::string& text) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), {0, 0, 0, 255});
    if (!surface) {
        ADD_FAILURE() << TTF_GetError();
        return {};
    }
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(surface->w),
                                    static_cast<std::uint8_t>(surface->h)};
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        bytes.insert(bytes.end(), row, row + surface->w * 4);
    }
    SDL_FreeSurface(surface);
    return bytes;
}

class PlatformFonts : public ::testing::TestWithParam<Fonts::Weight> {
protected:
    Fonts fonts_;
};

TEST_P(PlatformFonts, HoldsEveryShapedLetterFormAndBothDigitSets) {
    TTF_Font* font = fonts_.Get(GetParam(), 40);
    ASSERT_NE(font, nullptr);
    std::u16string missing;
    for (char16_t c : ShapedForms()) {
        if (!TTF_GlyphIsProvided(font, c)) {
            missing += c;
        }
    }
    for (char16_t c = 0x0660; c <= 0x0669; ++c) {  // Arabic-Indic digits
        if (!TTF_GlyphIsProvided(font, c)) {
            missing += c;
        }
    }
    for (char16_t c = 0x06F0; c <= 0x06F9; ++c) {  // their Persian forms
        if (!TTF_GlyphIsProvided(font, c)) {
            missing += c;
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing: " << Utf::ToUtf8(missing);
}

TEST_P(PlatformFonts, DigitsDrawRealGlyphsNotTheMissingGlyphBox) {
    TTF_Font* font = fonts_.Get(GetParam(), 40);
    ASSERT_NE(font, nullptr);
    const char16_t unassigned = 0x0378;
    ASSERT_FALSE(TTF_GlyphIsProvided(font, unassigned));
    const auto box = Rendered(font, Utf8(unassigned));
    for (char16_t digit = 0x0660; digit <= 0x0669; ++digit) {
        EXPECT_NE(Rendered(font, Utf8(digit)), box) << "digit U+" << std::hex << int(digit);
    }
    // And they are not all one glyph either.
    EXPECT_NE(Rendered(font, Utf8(0x0661)), Rendered(font, Utf8(0x0662)));
}

TEST_P(PlatformFonts, DrawsShapedFormsAsGivenWithoutTheFontsLigatures) {
    TTF_Font* font = fonts_.Get(GetParam(), 40);
    ASSERT_NE(font, nullptr);
    // Lam initial + alef final must stay two glyphs; the font's own tables would join them
    // into the lam-alef ligature if the script were Arabic.
    const std::string pair = Utf::ToUtf8(u"\uFEDF\uFE8E");
    const std::string ligature = Utf::ToUtf8(u"\uFEFB");
    EXPECT_NE(Rendered(font, pair), Rendered(font, ligature));
}

INSTANTIATE_TEST_SUITE_P(Weights, PlatformFonts,
                         ::testing::Values(Fonts::Weight::Regular, Fonts::Weight::Bold),
                         [](const ::testing::TestParamInfo<Fonts::Weight>& info) {
                             return info.param == Fonts::Weight::Bold ? "Bold" : "Regular";
                         });

TEST(PlatformFontCache, OpensEachSizeOnceAndClampsSizes) {
    Fonts fonts;
    TTF_Font* a = fonts.Get(Fonts::Weight::Regular, 30);
    EXPECT_EQ(fonts.Get(Fonts::Weight::Regular, 30), a);
    EXPECT_NE(fonts.Get(Fonts::Weight::Bold, 30), a);
    EXPECT_NE(fonts.Get(Fonts::Weight::Regular, 0), nullptr);
    EXPECT_EQ(TTF_FontHeight(fonts.Get(Fonts::Weight::Regular, 0)),
              TTF_FontHeight(fonts.Get(Fonts::Weight::Regular, 1)));
}

}  // namespace
}  // namespace engine
