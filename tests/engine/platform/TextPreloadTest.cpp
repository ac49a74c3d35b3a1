/*
 * Checks that the lines a TextPreload renders on its own thread match the same text rendered on
 * the spot, and that a preload can be destroyed without being taken. A preload starts from a list
 * of requests; Take waits for the thread, then hands over the fonts and the finished lines
 * together, once. The comparison renders again with those handed-over fonts, so both sides come
 * from one set.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/TextPreload.h"

namespace engine {
namespace {

using Weight = Fonts::Weight;

std::string Persian() {
    return Utf::ToUtf8(u"\u0633\u0644\u0627\u0645 \u062F\u0648\u0633\u062A");
}

// Rows of an RGBA32 surface without their padding.
std::vector<std::uint8_t> Pixels(const SDL_Surface& surface) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < surface.h; ++y) {
        // SDL may pad a row beyond its pixels, so rows are found by the pitch while only w * 4
        // bytes of each are copied: a row 3 pixels wide gives 12 bytes whatever its pitch.
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
        bytes.insert(bytes.end(), row, row + surface.w * 4);
    }
    return bytes;
}

TEST(TextPreload, TakeWaitsForTheThreadAndGivesTheLinesRenderedAsOnTheSpotOnce) {
    const std::vector<TextPreload::Request> requests = {
        {Weight::Regular, 30, Persian()},
        {Weight::Bold, 56, "ab 12"},
        {Weight::Regular, 30, ""},  // nothing to render: left out
    };
    TextPreload preload(requests);
    TextPreload::Made made = preload.Take();
    ASSERT_NE(made.fonts, nullptr);
    ASSERT_EQ(made.lines.size(), 2u);
    for (std::size_t i = 0; i < made.lines.size(); ++i) {
        const TextPreload::Line& line = made.lines[i];
        // Lines keep the order of the requests. One index serves both lists because the empty
        // request, which yields no line, stands last.
        const TextPreload::Request& asked = requests[i];
        SCOPED_TRACE(asked.utf8);
        EXPECT_EQ(line.request.utf8, asked.utf8);
        EXPECT_EQ(line.request.weight, asked.weight);
        EXPECT_EQ(line.request.pixelSize, asked.pixelSize);
        ASSERT_NE(line.surface, nullptr);
        EXPECT_EQ(line.surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));

        // The same line rendered here, with the fonts handed over.
        TTF_Font* font = made.fonts->Get(asked.weight, asked.pixelSize);
        ASSERT_NE(font, nullptr);
        int width = 0, height = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, asked.utf8.c_str(), &width, &height), 0);
        EXPECT_EQ(line.width, width);
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(font, asked.utf8.c_str(), {255, 255, 255, 255});
        ASSERT_NE(rendered, nullptr);
        // SDL_ttf's blended lines are ARGB8888, so the bytes can be compared only after this
        // conversion.
        SDL_Surface* here = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        ASSERT_NE(here, nullptr);
        EXPECT_EQ(line.surface->w, here->w);
        EXPECT_EQ(line.surface->h, here->h);
        EXPECT_TRUE(Pixels(*line.surface) == Pixels(*here)) << "the same pixels";
        SDL_FreeSurface(here);
    }
    const TextPreload::Made again = preload.Take();
    EXPECT_EQ(again.fonts, nullptr);
    EXPECT_TRUE(again.lines.empty());
}

TEST(TextPreload, ThePreloadIsDestroyedUntakenAfterItsThread) {
    // Many lines, so that the thread is still at work when the preload goes.
    std::vector<TextPreload::Request> requests;
    // Sizes 10 to 79 make 70 requests, odd sizes bold and even ones regular.
    for (int size = 10; size < 80; ++size) {
        requests.push_back({size % 2 ? Weight::Bold : Weight::Regular, size, Persian()});
    }
    for (int round = 0; round < 3; ++round) {
        TextPreload preload(requests);
    }
    TextPreload preload(requests);
    EXPECT_EQ(preload.Take().lines.size(), requests.size()) << "still renders after the others";
}

}  // namespace
}  // namespace engine
