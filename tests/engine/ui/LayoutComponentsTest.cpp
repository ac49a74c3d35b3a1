// The components that lay a screen out as it is: the canvas that grows with the screen, a block
// that scales to fit, a row that rides on a panel, a block that shares out the room it is left.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CentreBetween.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/StackAbove.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

class LayoutComponents : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Application::SetScreen(1080, 1920, 400);
    }
    void TearDown() override {
        Engine::Reset();
        Application::SetScreen(1080, 2400, 400);
    }
    // A box by its lower-left corner on the canvas.
    static GameObject* Box(const char* name, Vec2 corner, Vec2 size, GameObject* parent = nullptr) {
        GameObject* object = World::Current().CreateObject(name, parent);
        object->transform().Place({0, 0}, corner, size);
        object->transform().SetPivot({0, 0});
        return object;
    }
};

TEST_F(LayoutComponents, TheCanvasGrowsAlongOneSideToFillTheScreen) {
    struct Case {
        int width, height;
        Vec2 canvas;
    };
    const Case cases[] = {
        {1080, 2400, {1080, 2400}},                            // 20:9 phone: taller
        {540, 960, {1080, 1920}},                              // 9:16: the reference, half size
        {1536, 2048, {1440, 1920}},                            // 3:4 tablet: wider
        {1920, 1080, {3413.33f, 1920}}, {0, 0, {1080, 1920}},  // no screen yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Application::SetScreen(c.width, c.height, 200);
        const Vec2 canvas = RectTransform::CanvasSize();
        EXPECT_NEAR(canvas.x, c.canvas.x, 0.01);
        EXPECT_NEAR(canvas.y, c.canvas.y, 0.01);
        if (c.width == 0) {
            continue;
        }
        // Corner to corner: nothing of the screen lies outside the canvas.
        const Vec2 top = CanvasScaler::CanvasToScreen(canvas);
        EXPECT_NEAR(top.x, c.width, 0.01);
        EXPECT_NEAR(top.y, c.height, 0.01);
        const Vec2 origin = CanvasScaler::ScreenToCanvas({0, 0});
        EXPECT_NEAR(origin.x, 0, 0.01);
        EXPECT_NEAR(origin.y, 0, 0.01);
    }
}

TEST_F(LayoutComponents, ABlockScalesDownToFitItsParentAndNeverUp) {
    struct Case {
        Vec2 parent;
        float scale;
    };
    const Case cases[] = {
        {{1080, 556}, 1},             // its own size
        {{1080, 430.8781f}, 0.775f},  // made lower: as low as it may be, proportions kept
        {{540, 556}, 0.5f},           // made narrower
        {{2000, 2000}, 1},            // room to spare: never larger
    };
    GameObject* panel = Box("panel", {0, 0}, {1080, 556});
    GameObject* block = Box("block", {0, 0}, {1080, 556}, panel);
    block->AddComponent<ScaleToFit>();
    for (const Case& c : cases) {
        panel->transform().SetSizeDelta(c.parent);
        Engine::Tick(kFrame);
        EXPECT_NEAR(block->transform().localScale().x, c.scale, 1e-3) << c.parent.y;
        EXPECT_EQ(block->transform().localScale().x, block->transform().localScale().y);
    }
}

TEST_F(LayoutComponents, ARowRidesOnThePanelUnderItAsDrawnButNotOnItsOwnSquash) {
    GameObject* panel = Box("panel", {0, 80}, {1080, 556});
    GameObject* row = Box("row", {0, 1200}, {1000, 124});
    auto* stack = row->AddComponent<StackAbove>();
    stack->below = panel;
    stack->gap = 20;
    Engine::Tick(kFrame);
    EXPECT_NEAR(row->transform().CanvasBounds().y, 80 + 556 + 20, 1e-3);

    // The panel is made smaller about its foot and moved: the row follows its drawn top.
    panel->transform().SetLocalScale({0.8f, 0.8f, 1});
    panel->transform().SetAnchoredPosition({0, 100});
    Engine::Tick(kFrame);
    EXPECT_NEAR(row->transform().CanvasBounds().y, 100 + 556 * 0.8f + 20, 1e-3);
    const float x = row->transform().position().x;

    // A pressed look squashes the row about its middle: it stays where it is laid out.
    row->transform().SetPivot({0.5f, 0.5f});
    row->transform().SetAnchoredPosition(row->transform().anchoredPosition() + Vec2{500, 62});
    const Vec3 before = row->transform().position();
    row->transform().SetLocalScale({0.9f, 0.9f, 1});
    Engine::Tick(kFrame);
    EXPECT_EQ(row->transform().position(), before);
    EXPECT_NEAR(row->transform().position().x, x + 500, 1e-3) << "only the height is kept";
}

TEST_F(LayoutComponents, ABlockTakesItsShareOfTheRoomBetweenItsNeighbours) {
    GameObject* bar = Box("bar", {0, 1800}, {1080, 100});
    GameObject* keys = Box("keys", {0, 80}, {1080, 556});
    GameObject* board = Box("board", {100, 900}, {800, 600});
    auto* between = board->AddComponent<CentreBetween>();
    between->above = bar;
    between->below = keys;
    struct Case {
        float share;
        float keysScale;
        float centre;  // of the board, from the canvas foot
    };
    const Case cases[] = {
        {0.5f, 1, (1800 + 636) / 2.f},
        {0.25f, 1, 1800 - 0.25f * (1800 - 636)},
        {0.5f, 0.5f, (1800 + 80 + 278) / 2.f},  // the keyboard made smaller gives room
    };
    for (const Case& c : cases) {
        between->share = c.share;
        keys->transform().SetLocalScale({c.keysScale, c.keysScale, 1});
        Engine::Tick(kFrame);
        const Rect r = board->transform().CanvasBounds();
        EXPECT_NEAR(r.y + r.height / 2, c.centre, 1e-2) << c.share << " " << c.keysScale;
        EXPECT_NEAR(r.x, 100, 1e-3) << "across, it stays";
    }
    // Its own squash, about its middle, does not move it.
    board->transform().SetPivot({0.5f, 0.5f});
    board->transform().SetAnchoredPosition(board->transform().anchoredPosition() + Vec2{400, 300});
    const Vec3 before = board->transform().position();
    board->transform().SetLocalScale({1.1f, 0.9f, 1});
    Engine::Tick(kFrame);
    EXPECT_EQ(board->transform().position(), before);
}

}  // namespace
}  // namespace engine
