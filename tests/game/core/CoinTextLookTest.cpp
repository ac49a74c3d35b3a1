// A coin label as the game draws it: the shaper gives Arabic-Indic digits, the game's screens
// show them with the Persian shapes.

#include <gtest/gtest.h>

#include "engine/core/Utf.h"
#include "engine/platform/UiRenderer.h"
#include "game/core/CoinText.h"
#include "scenes/GameScenes.h"
#include "tests/engine/platform/ScreenFixture.h"

namespace engine::testing {
namespace {

constexpr Vec2 kSize{300, 160};

class CoinLabelLook : public ScreenFixture {
protected:
    void TearDown() override {
        UiRenderer::SetDigitShapes(UiRenderer::DigitShapes::AsGiven);
        ScreenFixture::TearDown();
    }

    static Text* Label(Vec2 centre) {
        GameObject* object = World::Current().CreateObject("coins");
        object->transform().Place({0.5f, 0.5f}, centre, kSize);
        Text* label = object->AddComponent<Text>();
        label->SetFontSize(100);
        return label;
    }

    // Pixels that differ between two label rectangles, and the ink of the first.
    static std::pair<int, int> Compare(const Picture& picture, Vec2 a, Vec2 b) {
        int differ = 0, ink = 0;
        for (int dy = static_cast<int>(-kSize.y / 2); dy < kSize.y / 2; ++dy) {
            for (int dx = static_cast<int>(-kSize.x / 2); dx < kSize.x / 2; ++dx) {
                const Rgba pa = picture.At(X(a.x + dx), Y(a.y + dy));
                ink += !Near(pa, {255, 255, 255, 255}, 40);
                differ += !Near(pa, picture.At(X(b.x + dx), Y(b.y + dy)), 8);
            }
        }
        return {differ, ink};
    }
};

TEST_F(CoinLabelLook, ShowsTheBalanceInPersianDigitShapes) {
    scenes::GameScenes::Register();  // what the game sets up for its screens
    Text* coins = Label({0, 400});
    game::CoinText::Show(Ref<Text>(coins), 456);
    // The text stays what the shaper returns; only its drawing changes.
    ASSERT_EQ(coins->text(), u"\u0664\u0665\u0666");
    Label({0, 0})->SetText(u"\u06F4\u06F5\u06F6");     // Persian four, five, six
    Label({0, -400})->SetText(u"\u0664\u0665\u0666");  // the Arabic-Indic ones
    {
        auto picture = Shoot();
        const auto [differ, ink] = Compare(*picture, {0, 400}, {0, 0});
        EXPECT_GT(ink, 200);
        EXPECT_EQ(differ, 0) << "the coin label does not draw ۴۵۶";
    }
    // Drawn as given, the same label shows other glyphs: the test tells the two sets apart.
    UiRenderer::SetDigitShapes(UiRenderer::DigitShapes::AsGiven);
    auto picture = Shoot();
    EXPECT_GT(Compare(*picture, {0, 400}, {0, 0}).first, 100);
    EXPECT_EQ(Compare(*picture, {0, 400}, {0, -400}).first, 0);
}

}  // namespace
}  // namespace engine::testing
