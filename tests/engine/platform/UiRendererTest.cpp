/*
 * Builds small worlds of boxes, pictures and labels, draws them with UiRenderer and checks the
 * pixels, or the counts of draws, textures and shaped lines. Shoot serves where one finished
 * picture is enough; a UiRenderer kept over several frames serves where caches and counters
 * matter, and GlScreen where filtering and blending do. Positions are canvas units from the
 * centre, turned into pixels by X and Y, with picture rows counted from the bottom. The world, the
 * asset folder and the digit shapes outlive a single drawing, so cases reset the engine and tests
 * put back what they changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/PictureCache.h"
#include "engine/platform/TextPreload.h"
#include "engine/platform/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PicturePrefetch.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/platform/ScreenFixture.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/KeepLibrariesLoaded.h"

namespace engine::testing {
namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Color kRedColor{1, 0, 0, 1};
constexpr Color kGreenColor{0, 1, 0, 1};
constexpr Color kBlueColor{0, 0, 1, 1};

// A 400 x 400 picture: a green frame 100 wide round a blue middle.
constexpr const char* kFramed =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>"
    "<rect width='400' height='400' fill='#00ff00'/>"
    "<rect x='100' y='100' width='200' height='200' fill='#0000ff'/></svg>";

// Ten stripes a pixel wide, red and blue, on a 10 x 10 picture: any blending of neighbours shows
// as purple.
std::string Stripes() {
    // Even columns are red and odd ones blue, so column 0 is red, column 9 is blue, and no two
    // neighbours share a colour. Tests that count stripes depend on that: a lost or doubled column
    // changes the sequence.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    for (int x = 0; x < 10; ++x) {
        svg += "<rect x='" + std::to_string(x) + "' y='0' width='1' height='10' fill='" +
               (x % 2 ? "#0000ff" : "#ff0000") + "'/>";
    }
    return svg + "</svg>";
}

// Colour c at opacity a over white, as 8-bit channels.
Rgba OverWhite(Color c, float a) {
    // Source-over blending on a white background: v * a + (1 - a). Blue at 0.5 gives 0.5 for red
    // and green, which rounds from 127.5 to 128, and 1 for blue, so the result is {128, 128, 255}.
    auto channel = [a](float v) { return static_cast<int>(std::lround((v * a + (1 - a)) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

using PlatformUiRenderer = ScreenFixture;

TEST_F(PlatformUiRenderer, DrawsEachImageInItsColourOverTheCanvas) {
    struct Case {
        Vec2 centre;
        Color color;
        Rgba expected;
    };
    const Case cases[] = {
        {{-300, 600}, kRedColor, kRed},
        {{300, -600}, kGreenColor, kGreen},
        {{0, 0}, Color::Rgb8(10, 120, 200), {10, 120, 200, 255}},
        {{-400, -800}, {0, 0, 1, 0.5f}, OverWhite(kBlueColor, 0.5f)},
    };
    for (const Case& c : cases) {
        // A box reaches 80 from its centre, so the probe 90 to the right lies 10 beyond its edge.
        // The centres are far enough apart that this probe never lands on another box.
        Box(c.centre, {160, 160}, c.color);
    }
    auto picture = Shoot();
    ASSERT_TRUE(picture->ok());
    EXPECT_EQ(picture->width(), 1080);
    EXPECT_EQ(picture->height(), 1920);
    for (const Case& c : cases) {
        const Rgba got = picture->At(X(c.centre.x), Y(c.centre.y));
        EXPECT_TRUE(Near(got, c.expected))
            << "at " << c.centre.x << "," << c.centre.y << " " << got;
        // Just outside the box is the canvas.
        EXPECT_TRUE(Near(picture->At(X(c.centre.x + 90), Y(c.centre.y)), kWhite));
    }
}

// The first box spans x -150 to 150 and the second 0 to 300. At x 100 both are present and the
// order decides; at -100 there is only the first, at 250 only the second. The blue child spans x
// -110 to -50, clear of the overlap.
TEST_F(PlatformUiRenderer, LaterSiblingsAndChildrenDrawOnTop) {
    GameObject* first = Box({0, 0}, {300, 300}, kRedColor);
    GameObject* second = Box({150, 0}, {300, 300}, kGreenColor);
    Box({-80, 100}, {60, 60}, kBlueColor, first);  // a child of the first, drawn right after it
    {
        auto picture = Shoot();
        EXPECT_TRUE(Near(picture->At(X(100), Y(0)), kGreen)) << "the later sibling covers";
        EXPECT_TRUE(Near(picture->At(X(-100), Y(0)), kRed));
        EXPECT_TRUE(Near(picture->At(X(-80), Y(100)), kBlue)) << "a child covers its parent";
    }
    // Nothing but the sibling order changes here, so the second shot shows that the order is taken
    // from the hierarchy as it stands when drawing, not from the order of creation.
    first->SetAsLastSibling();
    {
        auto picture = Shoot();
        EXPECT_TRUE(Near(picture->At(X(100), Y(0)), kRed)) << "moved last, drawn last";
        EXPECT_TRUE(Near(picture->At(X(250), Y(0)), kGreen));
    }
    (void)second;
}

// A box's alpha is the product of the groups above it. For 0.5 and 0.5 that is 0.25, so blue over
// white gives 255 * 0.75, about 191, for red and green. A zero in either group leaves the canvas
// white.
TEST_F(PlatformUiRenderer, CanvasGroupsMultiplyAlphaAndHideAtZero) {
    struct Case {
        float outer;
        float inner;
    };
    const Case cases[] = {{1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 1}, {1, 0}};
    for (int i = 0; i < 5; ++i) {
        GameObject* outer = World::Current().CreateObject("outer");
        // The five cases stand at y 700, 350, 0, -350 and -700. With boxes 200 high there is a gap
        // of 150 between them, so one picture serves for the whole table.
        outer->transform().Place({0.5f, 0.5f}, {0, 700.f - 350 * i}, {300, 300});
        outer->AddComponent<CanvasGroup>()->SetAlpha(cases[i].outer);
        GameObject* inner = World::Current().CreateObject("inner", outer);
        inner->transform().Stretch();
        inner->AddComponent<CanvasGroup>()->SetAlpha(cases[i].inner);
        Box({0, 0}, {200, 200}, kBlueColor, inner);
    }
    auto picture = Shoot();
    for (int i = 0; i < 5; ++i) {
        const float alpha = cases[i].outer * cases[i].inner;
        const Rgba got = picture->At(X(0), Y(700.f - 350 * i));
        EXPECT_TRUE(Near(got, OverWhite(kBlueColor, alpha)))
            << "alphas " << cases[i].outer << " x " << cases[i].inner << ": " << got;
    }
}

// The two halves switch off different levels. First the child alone is off, and the parent's red
// shows where the child would cover it; then the child is on but its parent off, and neither is
// drawn.
TEST_F(PlatformUiRenderer, SkipsInactiveSubtrees) {
    GameObject* parent = Box({0, 0}, {300, 300}, kRedColor);
    GameObject* child = Box({0, 0}, {100, 100}, kBlueColor, parent);
    child->SetActive(false);
    {
        auto picture = Shoot();
        EXPECT_TRUE(Near(picture->At(X(0), Y(0)), kRed));
    }
    child->SetActive(true);
    parent->SetActive(false);
    auto picture = Shoot();
    EXPECT_TRUE(Near(picture->At(X(0), Y(0)), kWhite)) << "the child goes with its parent";
}

TEST_F(PlatformUiRenderer, ButtonsThatCannotBePressedLookDimmed) {
    // The expected colours are worked out from the renderer's own tint constant, so changing the
    // tint does not break this test. The tint's r, g and b multiply the colour; its a is used as
    // opacity.
    const Color tint = UiRenderer::kDisabledTint;
    const Color dimmed{kBlueColor.r * tint.r, kBlueColor.g * tint.g, kBlueColor.b * tint.b, 1};

    GameObject* enabled = Box({-300, 0}, {200, 200}, kBlueColor);
    enabled->AddComponent<Button>();
    GameObject* disabled = Box({0, 0}, {200, 200}, kBlueColor);
    disabled->AddComponent<Button>()->SetInteractable(false);
    GameObject* label = Box({0, 0}, {50, 50}, kBlueColor, disabled);  // drawn inside the button
    GameObject* panel = World::Current().CreateObject("panel");
    panel->transform().Stretch();
    // The button below this group stays interactable itself; what locks it is the group. It must
    // look the same as the button that was switched off directly.
    panel->AddComponent<CanvasGroup>()->SetInteractable(false);
    Box({300, 0}, {200, 200}, kBlueColor, panel)->AddComponent<Button>();

    auto picture = Shoot();
    EXPECT_TRUE(Near(picture->At(X(-300), Y(0)), kBlue));
    // The probe at x -80 lies on the disabled button, which reaches to -100, but outside its
    // label, which reaches only to -25. So one dimmed layer over white is expected there.
    const Rgba expected = OverWhite(dimmed, tint.a);
    EXPECT_TRUE(Near(picture->At(X(-80), Y(0)), expected)) << picture->At(X(-80), Y(0));
    EXPECT_TRUE(Near(picture->At(X(300), Y(0)), expected)) << "a locked canvas group disables too";
    // The button's own child is dimmed over the dimmed button.
    EXPECT_TRUE(Near(picture->At(X(0), Y(0)), OverWhite(dimmed, tint.a * (2 - tint.a)), 4))
        << picture->At(X(0), Y(0));
    (void)label;
}

TEST_F(PlatformUiRenderer, AButtonHeldDownIsDrawnSmallerAndDarkerWithWhatIsOnIt) {
    const Color tint = UiRenderer::kPressedTint;
    // Only the red channel needs the tint, since green and blue are 0 in the box and stay 0
    // whatever they are multiplied by.
    const Rgba pressed{static_cast<int>(std::lround(255 * tint.r)), 0, 0, 255};
    GameObject* button = Box({0, 0}, {400, 400}, kRedColor);
    button->AddComponent<Button>();
    Box({0, 0}, {100, 100}, kGreenColor, button);  // its label, say
    GameObject* other = Box({0, -600}, {200, 200}, kBlueColor);
    other->AddComponent<Button>();
    // Half the button's width while it is pressed. The last check expects red at edge + 4 once the
    // button is back to its full half width of 200, so the test needs a pressed scale below 0.98.
    const float edge = 200 * UiRenderer::kPressedScale;

    // Down on the button: a press that could still click.
    EventSystem::PointerDown({540, 960});
    auto down = Shoot();
    // The label covers 50 either way from the centre, so y 150 shows the button itself, still
    // inside it as long as the pressed scale stays above 0.75.
    EXPECT_TRUE(Near(down->At(X(0), Y(150)), pressed)) << down->At(X(0), Y(150));
    EXPECT_TRUE(
        Near(down->At(X(0), Y(0)), {0, static_cast<int>(std::lround(255 * tint.g)), 0, 255}))
        << "its label is pressed with it";
    EXPECT_TRUE(Near(down->At(X(edge + 4), Y(0)), kWhite)) << "shrunk about its centre";
    EXPECT_TRUE(Near(down->At(X(-edge - 4), Y(0)), kWhite));
    EXPECT_TRUE(Near(down->At(X(0), Y(-600)), kBlue)) << "other buttons are untouched";

    // Moved off it, the press would not click: drawn as it rests; back over it, pressed again.
    EventSystem::PointerMove({540, 960 + 300});
    EXPECT_TRUE(Near(Shoot()->At(X(0), Y(150)), kRed));
    EventSystem::PointerUp({540, 960 + 300});
    EXPECT_TRUE(Near(Shoot()->At(X(edge + 4), Y(0)), kRed)) << "released: its full size";
}

TEST_F(PlatformUiRenderer, AHeldLookIsDrawnUntilItsHoldEnds) {
    GameObject* tile = Box({0, 0}, {200, 200}, kRedColor);
    auto* image = tile->GetComponent<Image>();
    // The hold has to come before the colour change: it keeps the look the image has at this
    // moment. The colour set next is stored at once but shows only when the hold is over.
    image->HoldLook(0.5f);
    image->SetColor(kGreenColor);
    EXPECT_TRUE(Near(Shoot()->At(X(0), Y(0)), kRed));
    // 36 ticks of 1/60 s make 0.6 s, a little more than the hold of 0.5 s, which is 30 ticks. The
    // surplus keeps the result clear of rounding at the very end of the hold.
    for (int i = 0; i < 36; ++i) {
        Engine::Tick(1.0 / 60);
    }
    EXPECT_TRUE(Near(Shoot()->At(X(0), Y(0)), kGreen));
}

// Four boxes of 400 are filled by different methods, then probed well inside the filled and the
// empty parts, never on a boundary. An unfilled part must show the canvas, not a paler blue.
TEST_F(PlatformUiRenderer, FilledImagesShowOnlyTheirAmount) {
    auto filled = [&](Vec2 centre, Image::FillMethod method, float amount) {
        Image* image = Box(centre, {400, 400}, kBlueColor)->GetComponent<Image>();
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(method);
        image->SetFillAmount(amount);
    };
    filled({-270, 500}, Image::FillMethod::Horizontal, 0.5f);
    filled({270, 500}, Image::FillMethod::Vertical, 0.25f);
    filled({-270, -300}, Image::FillMethod::Radial360, 0.25f);
    filled({270, -300}, Image::FillMethod::Radial360, 0.75f);
    auto picture = Shoot();
    struct Probe {
        Vec2 at;
        bool blue;
    };
    // For a box reaching 200 from its centre, a vertical quarter fills offsets -200 to -100, so
    // -150 is blue and 50 is not. A radial quarter sweeps 90 degrees from the top and fills the
    // top right; three quarters leave just the top left empty.
    const Probe probes[] = {
        // Horizontal, half: from the left.
        {{-270 - 100, 500}, true},
        {{-270 + 100, 500}, false},
        // Vertical, a quarter: from the bottom.
        {{270, 500 - 150}, true},
        {{270, 500 + 50}, false},
        // Radial, a quarter: clockwise from straight up.
        {{-270 + 100, -300 + 100}, true},
        {{-270 - 100, -300 + 100}, false},
        {{-270 + 100, -300 - 100}, false},
        // Radial, three quarters: all but the top left.
        {{270 - 100, -300 - 100}, true},
        {{270 + 100, -300 - 100}, true},
        {{270 - 100, -300 + 100}, false},
    };
    for (const Probe& probe : probes) {
        const Rgba got = picture->At(X(probe.at.x), Y(probe.at.y));
        EXPECT_TRUE(Near(got, probe.blue ? kBlue : kWhite))
            << "at " << probe.at.x << "," << probe.at.y << ": " << got;
    }
}

TEST_F(PlatformUiRenderer, RoundsCornersAndFollowsRotationAndScale) {
    // The box reaches 150 from its centre and the radius is 100, so the corner's circle is centred
    // 50 out on both axes. The probe at 145, 145 is 95 away from that on each axis, about 134 in
    // all, and so outside the arc.
    Box({-300, 500}, {300, 300}, kRedColor)->GetComponent<Image>()->SetCornerRadius(100);
    GameObject* bar = Box({300, 500}, {400, 60}, kGreenColor);
    // Turned by 90 degrees, the 400 x 60 bar spans 200 up and down but only 30 to either side.
    // Hence 150 above the centre is green and 150 beside it is canvas.
    bar->transform().SetLocalRotation(90);
    GameObject* scaled = Box({0, -400}, {100, 100}, kBlueColor);
    // A scale of 3 on x alone makes the half width 150 and leaves the half height 50: the probe at
    // 140 is inside, the one 60 above the centre is outside.
    scaled->transform().SetLocalScale({3, 1, 1});
    auto picture = Shoot();
    EXPECT_TRUE(Near(picture->At(X(-300 - 145), Y(500 + 145)), kWhite)) << "the corner is cut";
    EXPECT_TRUE(Near(picture->At(X(-300 - 145), Y(500)), kRed)) << "the edge is not";
    EXPECT_TRUE(Near(picture->At(X(300), Y(500 + 150)), kGreen)) << "the bar stands upright";
    EXPECT_TRUE(Near(picture->At(X(300 + 150), Y(500)), kWhite));
    EXPECT_TRUE(Near(picture->At(X(140), Y(-400)), kBlue)) << "three times as wide";
    EXPECT_TRUE(Near(picture->At(X(0), Y(-400 + 60)), kWhite)) << "but no taller";
}

TEST_F(PlatformUiRenderer, TheCanvasFillsScreensOfAnyShapeEdgeToEdge) {
    // What stretches over the canvas reaches every edge; what keeps to a corner is in it.
    struct Case {
        int width, height;
    };
    // The shapes are a screen taller than the 1080 x 1920 canvas in proportion, one of the same
    // proportion, and a wide one. A canvas that kept its own proportion would leave bars on the
    // first and the last.
    for (const Case c : {Case{540, 1200}, Case{540, 960}, Case{1200, 540}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine::Reset();
        Application::SetScreen(c.width, c.height, 300);
        GameObject* ground = World::Current().CreateObject("ground");
        ground->transform().Stretch();
        ground->AddComponent<Image>()->SetColor(kGreenColor);
        GameObject* corner = World::Current().CreateObject("corner");
        corner->transform().Place({0, 1}, {0, 0}, {100, 100});  // the top-left corner
        // With the pivot on its own top-left corner and its anchor in the canvas's, the red box
        // hangs inwards from the corner and lies wholly on the screen.
        corner->transform().SetPivot({0, 1});
        corner->AddComponent<Image>()->SetColor(kRedColor);
        auto picture = Shoot();
        ASSERT_EQ(picture->width(), c.width);
        ASSERT_EQ(picture->height(), c.height);
        const int w = c.width - 1, h = c.height - 1;
        // The outermost pixels are probed, so a gap of one pixel would show. The top-left corner,
        // x 0 and y h, is left out of the list because the red box covers it; it is checked on its
        // own below.
        for (const auto& [x, y] : {std::pair{w, 0}, std::pair{w, h}, std::pair{0, 0},
                                   std::pair{w / 2, 0}, std::pair{w / 2, h}}) {
            EXPECT_TRUE(Near(picture->At(x, y), kGreen)) << x << "," << y << picture->At(x, y);
        }
        EXPECT_TRUE(Near(picture->At(2, h - 2), kRed)) << "the corner is the screen's";
    }
}

// A cropped picture keeps its proportion, is enlarged only when it does not cover its rectangle,
// and is then cut. The alignment chooses which part stays: 0.5, 0.5 the middle, 1, 1 the top
// right.
TEST_F(PlatformUiRenderer, CroppedPicturesKeepTheirOwnSizeCutToTheirRectangle) {
    UseOwnAssets();
    WritePicture("framed.svg", kFramed);
    struct Probe {
        Vec2 at;  // from the rectangle's centre
        bool blue;
    };
    struct Case {
        const char* what;
        Vec2 centre;
        Vec2 size;
        Vec2 alignment;
        std::vector<Probe> probes;
    };
    // The blue part covers 100 to 300 of 400 on both axes. The middle 200 x 200 is therefore all
    // blue. The top-right 200 x 200 holds blue only in its lower left quarter. For 800 x 400 the
    // scale is 2, so blue reaches 200 to either side and fills the height; plain stretching would
    // leave 190 above the centre green.
    const Case cases[] = {
        {"the middle of it, unscaled",
         {-270, 500},
         {200, 200},
         {0.5f, 0.5f},
         {{{0, 0}, true}, {{-90, -90}, true}, {{90, 90}, true}, {{-90, 90}, true}}},
        {"its top-right corner",
         {270, 500},
         {200, 200},
         {1, 1},
         {{{-50, -50}, true}, {{50, 50}, false}, {{-50, 50}, false}, {{50, -50}, false}}},
        {"wider than it: scaled up just to cover, not stretched",
         {0, -400},
         {800, 400},
         {0.5f, 0.5f},
         {{{-300, 0}, false},
          {{-210, 0}, false},
          {{-190, 0}, true},
          {{190, 0}, true},
          {{300, 0}, false},
          {{0, 190}, true}}},
    };
    for (const Case& c : cases) {
        Image* image = Box(c.centre, c.size, Color::White())->GetComponent<Image>();
        image->SetSprite(Sprite::Get("pictures/framed.svg"));
        image->SetType(Image::Type::Cropped);
        image->SetCropAlignment(c.alignment);
    }
    auto picture = Shoot();
    ::unsetenv("TIRVANDEL_ASSETS");
    for (const Case& c : cases) {
        for (const Probe& probe : c.probes) {
            const Rgba got = picture->At(X(c.centre.x + probe.at.x), Y(c.centre.y + probe.at.y));
            EXPECT_TRUE(Near(got, probe.blue ? kBlue : kGreen))
                << c.what << ", at " << probe.at.x << "," << probe.at.y << ": " << got;
        }
    }
}

// Two parents grown half as large again, as a panel growing into place is: in one a cropped
// picture (a blue middle 200 wide in a green frame), in the other a plain blue box, each 200
// wide and 30 to the right of its parent's centre.
TEST_F(PlatformUiRenderer, WhileAParentIsScaledACroppedImageKeepsItsSizeAtRestAboutItsCentre) {
    // Both parents are small white boxes on a white canvas, so they carry the scale without
    // showing. The plain box is there for contrast: it must grow in the same picture in which the
    // cropped one does not.
    UseOwnAssets();
    WritePicture("framed.svg", kFramed);
    GameObject* croppedParent = Box({-270, 0}, {10, 10}, Color::White());
    croppedParent->transform().SetLocalScale({1.5f, 1.5f, 1});
    Image* cropped = Box({30, 0}, {200, 200}, Color::White(), croppedParent)->GetComponent<Image>();
    cropped->SetSprite(Sprite::Get("pictures/framed.svg"));
    cropped->SetType(Image::Type::Cropped);
    GameObject* plainParent = Box({270, 0}, {10, 10}, Color::White());
    plainParent->transform().SetLocalScale({1.5f, 1.5f, 1});
    Box({30, 0}, {200, 200}, kBlueColor, plainParent);
    auto picture = Shoot();
    ::unsetenv("TIRVANDEL_ASSETS");

    // Its centre goes where the parent's scale takes it (45 to the right), its size stays 200.
    const float croppedCentre = -270 + 45;
    // The cropped picture's half width stays 100, so 95 is inside and 110 outside; had it grown
    // with its parent, the half width would be 150 and 110 would be blue. A blue pixel at -95, 95
    // shows that the crop still takes the unscaled middle and no green frame.
    EXPECT_TRUE(Near(picture->At(X(croppedCentre), Y(0)), kBlue));
    EXPECT_TRUE(Near(picture->At(X(croppedCentre + 95), Y(0)), kBlue)) << "moved with the parent";
    EXPECT_TRUE(Near(picture->At(X(croppedCentre + 110), Y(0)), kWhite)) << "not grown";
    EXPECT_TRUE(Near(picture->At(X(croppedCentre), Y(110)), kWhite)) << "not grown";
    EXPECT_TRUE(Near(picture->At(X(croppedCentre - 95), Y(95)), kBlue)) << "nor framed";
    // The plain box grows with its parent, to 300.
    const float plainCentre = 270 + 45;
    // 200 grown by 1.5 is 300, a half width of 150, so 140 is inside and 160 outside.
    EXPECT_TRUE(Near(picture->At(X(plainCentre + 140), Y(0)), kBlue));
    EXPECT_TRUE(Near(picture->At(X(plainCentre + 160), Y(0)), kWhite));
}

// A game screen (a grey backdrop, a red box on it) and a green box under a panel fading in at
// half its alpha and growing into place (a backdrop, a blue box on it), each case changing one
// thing about the panel's backdrop or the screen. Where the two backdrops are one picture in one
// place, the panel's is not drawn and the screen's box fades out instead: the pixels are the same,
// one draw fewer.
TEST_F(PlatformUiRenderer,
       APanelFadingInOverTheSameBackdropIsDrawnWithoutItsOwnWhileWhatIsBetweenFadesOut) {
    UseOwnAssets();
    const std::string grey =
        "<svg xmlns='http://www.w3.org/2000/svg' width='1080' height='1920'>"
        "<rect width='1080' height='1920' fill='#808080'/></svg>";
    WritePicture("grey.svg", grey);
    // The same text under a second name: the two pictures look alike, but they count as different
    // ones, since what is compared is which picture it is and not its pixels.
    WritePicture("grey-too.svg", grey);
    struct Case {
        const char* what;
        const char* panelBackdrop;
        Vec2 panelOffset;
        float screenAlpha;
        bool shared;
    };
    const Case cases[] = {
        {"the same picture in the same place", "pictures/grey.svg", {0, 0}, 1, true},
        {"another picture", "pictures/grey-too.svg", {0, 0}, 1, false},
        {"moved", "pictures/grey.svg", {0, 40}, 1, false},
        {"over a screen that is itself fading", "pictures/grey.svg", {0, 0}, 0.9f, false},
    };
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    // Reads the surface directly, whose rows run downwards while canvas y runs upwards: canvas 0,
    // 500 is column 540 of row 459, at four bytes a pixel.
    const auto at = [&output](float canvasX, float canvasY) {
        const auto* p = static_cast<const std::uint8_t*>(output.surface->pixels) +
                        (959 - static_cast<int>(canvasY)) * output.surface->pitch +
                        (540 + static_cast<int>(canvasX)) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    const auto backdrop = [this](const char* picture, Vec2 centre) {
        GameObject* root = Box(centre, {1080, 1920}, Color::White());
        Image* image = root->GetComponent<Image>();
        image->SetSprite(Sprite::Get(picture));
        // Cropped images keep their size at rest under a scaled parent. That is why a panel's
        // backdrop centred on 0, 0 still coincides with the screen's while the panel stands at
        // 1.04.
        image->SetType(Image::Type::Cropped);
        return root;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        GameObject* screen = backdrop("pictures/grey.svg", {0, 0});
        if (c.screenAlpha < 1) {
            screen->AddComponent<CanvasGroup>()->SetAlpha(c.screenAlpha);
        }
        Box({-300, 0}, {100, 100}, kRedColor, screen);
        Box({0, -400}, {100, 100}, kGreenColor);  // a root of its own between the two
        GameObject* panel = backdrop(c.panelBackdrop, c.panelOffset);
        panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
        panel->transform().SetLocalScale({1.04f, 1.04f, 1});
        Box({300, 0}, {100, 100}, kBlueColor, panel);
        UiRenderer ui(output.renderer);
        ui.Draw(World::Current());
        // Five things could be drawn: two backdrops and the red, green and blue boxes. Sharing the
        // backdrop drops the panel's and leaves four. In the other cases the count shows that
        // nothing was skipped.
        EXPECT_EQ(ui.LastDrawCalls(), c.shared ? 4u : 5u);
        if (c.shared) {
            const Color greyColor{128 / 255.f, 128 / 255.f, 128 / 255.f, 1};
            // A panel at alpha 0.5 mixes equal parts of grey and the colour beneath or above it.
            // For the green box that gives 64 for red and blue, half of 128, whether the panel is
            // laid over it or the box itself fades.
            const auto half = [&greyColor](Color top) {
                auto channel = [](float a, float b) {
                    return static_cast<int>(std::lround((a * 0.5f + b * 0.5f) * 255));
                };
                return Rgba{channel(top.r, greyColor.r), channel(top.g, greyColor.g),
                            channel(top.b, greyColor.b), 255};
            };
            EXPECT_TRUE(Near(at(0, 500), {128, 128, 128, 255})) << at(0, 500);
            EXPECT_TRUE(Near(at(-300, 0), half(kRedColor))) << "faded out: " << at(-300, 0);
            EXPECT_TRUE(Near(at(0, -400), half(kGreenColor))) << "faded out: " << at(0, -400);
            // The box sits at 300 in a panel scaled by 1.04, so its centre is drawn at 312.
            EXPECT_TRUE(Near(at(312, 0), half(kBlueColor))) << "faded in: " << at(312, 0);
        }
    }
}

// The mask reaches 150 from the middle, while the strip runs from -150 to 750. The point at 400 is
// therefore on the strip but beyond the mask, and must be missing both from the picture and from
// hit testing.
TEST_F(PlatformUiRenderer, AMaskCutsWhatLiesBelowItForTheEyeAndForTouches) {
    GameObject* window = World::Current().CreateObject("window");
    window->transform().Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    window->AddComponent<RectMask>();
    GameObject* strip = Box({300, 0}, {900, 100}, kRedColor, window);
    auto picture = Shoot();
    EXPECT_TRUE(Near(picture->At(X(100), Y(0)), kRed)) << "inside the window";
    EXPECT_TRUE(Near(picture->At(X(400), Y(0)), kWhite)) << "beyond it";
    const Vec2 middle{540, 960};
    EXPECT_EQ(EventSystem::HitTest(World::Current(), middle + Vec2{100, 0}), strip);
    EXPECT_EQ(EventSystem::HitTest(World::Current(), middle + Vec2{400, 0}), nullptr);
}

TEST_F(PlatformUiRenderer, WhatLiesWhollyOutsideTheVisibleRectangleIsNotSent) {
    struct Case {
        const char* what;
        Vec2 centre;
        bool inMask;
        bool sent;
    };
    // The mask is 300 x 300 about the middle; each box is 100 x 100.
    const Case cases[] = {
        {"inside the mask", {0, 0}, true, true},
        {"across the mask's edge", {150, 0}, true, true},
        {"beyond the mask, on the canvas", {400, 0}, true, false},
        {"beyond the canvas", {0, 1100}, false, false},
        {"across the canvas's edge", {0, 950}, false, true},
    };
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        GameObject* window = World::Current().CreateObject("window");
        window->transform().Place({0.5f, 0.5f}, {0, 0}, {300, 300});
        window->AddComponent<RectMask>();
        // The mask object has no image, so the count of draws is the box's alone: one if it was
        // sent, none if it was left out.
        Box(c.centre, {100, 100}, kRedColor, c.inMask ? window : nullptr);
        UiRenderer ui(output.renderer);
        ui.Draw(World::Current());
        EXPECT_EQ(ui.LastDrawCalls(), c.sent ? 1u : 0u);
    }
}

TEST_F(PlatformUiRenderer, TintsSpritePicturesAndShowsAMissingOneAsItsShape) {
    // Set up before anything is drawn, because the warning comes while the missing picture is
    // being looked for.
    testing_support::ExpectLog expected(engine::LogLevel::Warning,
                                        "UiRenderer: cannot load the picture");
    UseOwnAssets();
    WritePicture("half.svg", kWhiteHalf);

    // The image's colour multiplies the picture's pixels: white times blue is blue, and
    // transparent stays transparent. The picture that cannot be loaded has no pixels to tint, so
    // its rectangle is drawn in the plain colour.
    Image* picture = Box({-300, 0}, {200, 200}, kBlueColor)->GetComponent<Image>();
    picture->SetSprite(Sprite::Get("pictures/half.svg"));
    Image* missing = Box({300, 0}, {200, 200}, kRedColor)->GetComponent<Image>();
    missing->SetSprite(Sprite::Get("pictures/not-there.svg"));
    auto shot = Shoot();
    ::unsetenv("TIRVANDEL_ASSETS");

    EXPECT_TRUE(Near(shot->At(X(-350), Y(0)), kBlue)) << "white picture tinted blue";
    EXPECT_TRUE(Near(shot->At(X(-250), Y(0)), kWhite)) << "its transparent half";
    EXPECT_TRUE(Near(shot->At(X(300), Y(0)), kRed));
    bool warned = false;
    for (const LogEntry& entry : Log::TakeCaptured()) {
        warned |= entry.level == LogLevel::Warning &&
                  entry.text.find("not-there.svg") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

// Software GL makes a shader variant for each kind of texture, and a pixel format or a side that
// is a power of two is a kind of its own: every texture is RGBA32, such a side gets one more
// column or row, a copy of its edge, and the texture coordinates keep to the picture's share, so
// what is drawn does not change.
TEST(PlatformUiRendererTextures, ASideThatIsAPowerOfTwoGetsACopyOfItsEdgeAndEveryTextureIsRgba) {
    struct Case {
        int width, height;
        int madeWidth, madeHeight;
        Uint32 format;  // of the surface; SDL_ttf's lines are ARGB8888
    };
    // Sides of 4, 2 and 1 are powers of two and grow by one; 3 and 5 stay. So 4 x 2 becomes 5 x 3,
    // 3 x 2 grows in height alone, and 1 x 1 becomes 2 x 2. The ARGB8888 rows check that the
    // conversion and the extra edge work together.
    const Case cases[] = {
        {4, 2, 5, 3, SDL_PIXELFORMAT_RGBA32},  {3, 2, 3, 3, SDL_PIXELFORMAT_RGBA32},
        {4, 3, 5, 3, SDL_PIXELFORMAT_RGBA32},  {3, 5, 3, 5, SDL_PIXELFORMAT_RGBA32},
        {1, 1, 2, 2, SDL_PIXELFORMAT_RGBA32},  {3, 2, 3, 3, SDL_PIXELFORMAT_ARGB8888},
        {4, 3, 5, 3, SDL_PIXELFORMAT_ARGB8888}};
    for (const Case& c : cases) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
        ASSERT_NE(picture, nullptr);
        // The colours as RGBA32 words, what the target below holds.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Green tells the column and red the row, so a swapped channel, row or column
                // changes the value. At x 3, y 1 green is 121 and red 41, which gives the word
                // 0xff007929. The largest value, 161 in row 4, still fits a byte.
                const Uint8 g = static_cast<Uint8>(x * 40 + 1), r = static_cast<Uint8>(y * 40 + 1);
                pixels[y * c.width + x] = 0xff000000u | g << 8 | r;
                // The pitch is in bytes and the pixels are words of four, hence the division
                // before x is added.
                static_cast<std::uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x] =
                    SDL_MapRGBA(picture->format, r, g, 0, 255);
            }
        }
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, c.madeWidth, c.madeHeight, 32,
                                                             SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();

        // The caller keeps the surface and gets a texture to destroy: both are released separately
        // at the end of the case.
        const UiRenderer::MadeTexture made = UiRenderer::MakeTexture(renderer, picture);
        ASSERT_NE(made.texture, nullptr) << SDL_GetError();
        int w = 0, h = 0;
        Uint32 format = 0;
        SDL_QueryTexture(made.texture, &format, nullptr, &w, &h);
        EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32))
            << SDL_GetPixelFormatName(c.format) << " " << c.width << "x" << c.height;
        EXPECT_EQ(w, c.madeWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.madeHeight) << c.width << "x" << c.height;
        // The share of the texture that holds the picture: 4 of 5 columns is 0.8, 2 of 3 rows
        // about 0.667, and 1 where no edge was added. Texture coordinates going up to 1 would draw
        // the copied edge as part of the picture.
        EXPECT_FLOAT_EQ(made.uvScale.x, static_cast<float>(c.width) / c.madeWidth);
        EXPECT_FLOAT_EQ(made.uvScale.y, static_cast<float>(c.height) / c.madeHeight);

        // The whole texture, one texel a pixel: the picture, then copies of its last column/row.
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, made.texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const auto* drawn = static_cast<const std::uint32_t*>(target->pixels);
        for (int y = 0; y < c.madeHeight; ++y) {
            for (int x = 0; x < c.madeWidth; ++x) {
                // Clamping gives the expected source of the added edge: in a 4 x 2 picture, x 4
                // takes column 3 and y 2 takes row 1, and the new corner at 4, 2 takes the pixel
                // at 3, 1.
                const int fromX = std::min(x, c.width - 1), fromY = std::min(y, c.height - 1);
                EXPECT_EQ(drawn[y * target->pitch / 4 + x], pixels[fromY * c.width + fromX])
                    << SDL_GetPixelFormatName(c.format) << " " << c.width << "x" << c.height
                    << " at " << x << "," << y;
            }
        }
        SDL_DestroyTexture(made.texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        SDL_FreeSurface(picture);
    }
}

// The world drawn by a renderer of its own, as the window's is, with `cache` (may be null).
std::unique_ptr<Picture> DrawWith(PictureCache* cache) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, Application::ScreenWidth(), Application::ScreenHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    if (renderer) {
        {
            // The UiRenderer lives in a block of its own so that it is gone before the SDL
            // renderer its textures belong to is destroyed. The present after the block completes
            // the drawing on the surface before it is read.
            UiRenderer ui(renderer, cache);
            ui.Draw(World::Current());
        }
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    return std::make_unique<Picture>(surface);
}

// Three starts share one cache folder, each with its own PictureCache. The first fills the cache,
// the second must use the entry, and the third must pass it over because the SVG's text is part of
// what an entry is found by.
TEST_F(PlatformUiRenderer, ALaterStartDrawsAPictureFromTheDiskCacheUntilItsSvgChanges) {
    UseOwnAssets();
    const std::filesystem::path svg = dir_ / "pictures" / "half.svg";
    const std::string text =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<rect x='0' y='0' width='5' height='10' fill='#ffffff'/></svg>";
    std::ofstream(svg) << text;
    Image* picture = Box({-300, 0}, {200, 200}, kBlueColor)->GetComponent<Image>();
    picture->SetSprite(Sprite::Get("pictures/half.svg"));
    const std::filesystem::path folder = dir_ / "cache";
    {
        PictureCache cache(folder, UiRenderer::Rasteriser());
        auto first = DrawWith(&cache);
        EXPECT_TRUE(Near(first->At(X(-250), Y(0)), kWhite)) << "the picture's transparent half";
        // Entries may still be on their way to the disk after the frame, so the flush has to come
        // before looking for the file. The entry is made for 200 x 200, the drawn size, not for
        // the 10 x 10 the SVG states.
        cache.Flush();
        ASSERT_TRUE(std::filesystem::exists(cache.EntryPath(text, 200, 200)));
        // The entry now says "all white": a start that draws from it shows the whole box blue.
        PictureCache::Pixels white{200, 200, std::vector<std::uint8_t>(200 * 200 * 4, 255)};
        // Replaces the true entry with one that cannot come from the SVG, whose right half is
        // transparent. Blue on the right in the next start can therefore have come only from the
        // cache.
        cache.Store(text, 200, 200, white);
    }
    {
        PictureCache cache(folder, UiRenderer::Rasteriser());
        auto second = DrawWith(&cache);
        EXPECT_TRUE(Near(second->At(X(-250), Y(0)), kBlue)) << "drawn from the cache";
        EXPECT_TRUE(Near(second->At(X(-350), Y(0)), kBlue));
    }
    // The added comment changes the text but not the picture. The third start must show the
    // transparent half again, so it has not used the altered entry.
    std::ofstream(svg) << text << "<!-- changed -->";
    {
        PictureCache cache(folder, UiRenderer::Rasteriser());
        auto third = DrawWith(&cache);
        EXPECT_TRUE(Near(third->At(X(-250), Y(0)), kWhite)) << "rasterised anew";
        EXPECT_TRUE(Near(third->At(X(-350), Y(0)), kBlue));
        cache.Flush();
        EXPECT_TRUE(std::filesystem::exists(cache.EntryPath(text + "<!-- changed -->", 200, 200)));
    }
    ::unsetenv("TIRVANDEL_ASSETS");
    EXPECT_TRUE(Log::TakeCaptured().empty());
}

// Not loading SDL_image at all is what keeps a start that finds its pictures in the cache
// quick; whether it is loaded shows only in a process of its own, as ctest runs each test.
TEST_F(PlatformUiRenderer, PicturesFromTheDiskCacheNeedNoSdlImageAndAMissLoadsIt) {
    if (ImageLibrary::Loaded()) {
        GTEST_SKIP() << "an earlier test of this process loaded SDL_image";
    }
    UseOwnAssets();
    WritePicture("cached.svg", kWhiteSquare);
    WritePicture("new.svg", kWhiteHalf);
    const std::filesystem::path folder = dir_ / "cache";
    // Naming the rasteriser must not load SDL_image by itself, since the library has to be still
    // unloaded after the first drawing below.
    const std::string built = UiRenderer::Rasteriser();
    {
        // As an earlier start left it: the entry says "red" where SDL_image would make white.
        PictureCache cache(folder, built);
        // Red is chosen because the SVG is a white square and the image's colour is white: a red
        // pixel can come only from this entry. It holds 200 * 200 pixels of four bytes.
        PictureCache::Pixels red{200, 200, {}};
        for (int i = 0; i < 200 * 200; ++i) {
            red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
        }
        cache.Store(kWhiteSquare, 200, 200, red);
    }
    PictureCache cache(folder, built);
    Image* cached = Box({-300, 0}, {200, 200}, Color::White())->GetComponent<Image>();
    cached->SetSprite(Sprite::Get("pictures/cached.svg"));
    auto first = DrawWith(&cache);
    EXPECT_TRUE(Near(first->At(X(-300), Y(0)), kRed)) << "drawn from the cache";
    EXPECT_FALSE(ImageLibrary::Loaded());

    // This picture has no entry, so it has to be rasterised, which is what loads the library. The
    // cached picture stays in the world and is drawn again beside it.
    Image* missing = Box({300, 0}, {200, 200}, kBlueColor)->GetComponent<Image>();
    missing->SetSprite(Sprite::Get("pictures/new.svg"));
    auto second = DrawWith(&cache);
    EXPECT_TRUE(ImageLibrary::Loaded());
    EXPECT_TRUE(Near(second->At(X(250), Y(0)), kBlue)) << "rasterised: its left half";
    EXPECT_TRUE(Near(second->At(X(350), Y(0)), kWhite)) << "and its transparent half";
    // Until the library is loaded the cache works with the name given at its creation; after the
    // miss it must carry the one the library itself reports.
    EXPECT_EQ(cache.rasteriser(), ImageLibrary::Rasteriser()) << "the loaded library's version";
    ::unsetenv("TIRVANDEL_ASSETS");
    EXPECT_TRUE(Log::TakeCaptured().empty());
}

// Requests are queued through PicturePrefetch and worked off by PrefetchOne, one texture a call.
// It returns true when it made something and false when there was nothing it could make.
TEST_F(PlatformUiRenderer, APictureAskedForAheadIsMadeBeforeTheFrameThatShowsIt) {
    UseOwnAssets();
    for (const char* name : {"a.svg", "b.svg", "c.svg"}) {
        WritePicture(name, kWhiteHalf);
    }
    Image* shown = Box({-300, 0}, {200, 200}, kBlueColor)->GetComponent<Image>();
    shown->SetSprite(Sprite::Get("pictures/a.svg"));
    GameObject* hidden = Box({300, 0}, {100, 100}, kRedColor);
    hidden->GetComponent<Image>()->SetSprite(Sprite::Get("pictures/c.svg"));
    hidden->SetActive(false);
    GameObject* gone = Box({0, 300}, {100, 100}, kRedColor);

    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    {
        UiRenderer ui(output.renderer);
        EXPECT_FALSE(ui.PrefetchOne()) << "nothing asked";
        // This request stays queued although the next call cannot serve it. It is one of the two
        // pictures made after the first frame.
        PicturePrefetch::Ask(*shown, Sprite::Get("pictures/b.svg"));
        EXPECT_FALSE(ui.PrefetchOne()) << "no frame drawn yet: sizes unknown";
        ui.Draw(World::Current());
        const std::size_t drawn = ui.CachedTextureCount();  // the shown picture
        PicturePrefetch::Ask(*gone->GetComponent<Image>(), Sprite::Get("pictures/c.svg"));
        World::Current().Destroy(gone);
        // Destroying takes effect with the flush, so the image is really gone by the time its
        // request is reached. The request must then neither be served nor end the work on those
        // behind it.
        World::Current().FlushDestroyed();
        PicturePrefetch::AskTree(*hidden);  // inactive: made all the same
        EXPECT_TRUE(ui.PrefetchOne());
        EXPECT_TRUE(ui.PrefetchOne()) << "the destroyed image's request is passed over";
        EXPECT_FALSE(ui.PrefetchOne());
        EXPECT_FALSE(PicturePrefetch::Pending());
        // Two textures are new: the shown image's next picture at 200 x 200 and the hidden image's
        // at 100 x 100. The frame below draws them at these same sizes, which is why it finds them
        // ready.
        EXPECT_EQ(ui.CachedTextureCount(), drawn + 2);

        // The frame that shows them makes nothing new.
        shown->SetSprite(Sprite::Get("pictures/b.svg"));
        hidden->SetActive(true);
        ui.Draw(World::Current());
        EXPECT_EQ(ui.CachedTextureCount(), drawn + 2);
    }
    ::unsetenv("TIRVANDEL_ASSETS");
}

TEST_F(PlatformUiRenderer, BeforeAFrameMakesAPictureOrALineWhatItHasQueuedIsSent) {
    UseOwnAssets();
    WritePicture("a.svg", kWhiteHalf);
    WritePicture("b.svg", kFramed);
    // The order of creation is the order of drawing and decides the expected numbers: a shape, two
    // pictures, a label, and last another shape, which makes nothing.
    Box({0, 600}, {200, 200}, kRedColor);  // a shape: queued, nothing made
    Box({0, 300}, {200, 200}, kBlueColor)
        ->GetComponent<Image>()
        ->SetSprite(Sprite::Get("pictures/a.svg"));
    Box({0, 0}, {200, 200}, kGreenColor)
        ->GetComponent<Image>()
        ->SetSprite(Sprite::Get("pictures/b.svg"));
    GameObject* label = World::Current().CreateObject("label");
    label->transform().Place({0.5f, 0.5f}, {0, -300}, {600, 200});
    label->AddComponent<Text>()->SetText(u"Tirvandel");
    Image* later = Box({0, -600}, {100, 100}, kRedColor)->GetComponent<Image>();

    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    UiRenderer ui(output.renderer);
    int sends = 0;
    std::size_t queuedAtSend = 0;
    // During a frame LastDrawCalls gives the draws queued so far, so the callback records how much
    // was waiting at the last send.
    ui.SetSendQueued([&] {
        ++sends;
        queuedAtSend = ui.LastDrawCalls();
    });

    // The shape before the first picture, each picture before the next, the second picture
    // before the line.
    ui.Draw(World::Current());
    // Sends come with 1, 2 and 3 draws queued: before the first picture, before the second and
    // before the label's line. The last shape needs nothing made and so brings no fourth send.
    EXPECT_EQ(sends, 3);
    EXPECT_EQ(queuedAtSend, 3u) << "the shape and both pictures";
    // All made: nothing to send until the caller presents.
    ui.Draw(World::Current());
    EXPECT_EQ(sends, 3);
    // Made ahead, between frames, after everything was presented.
    PicturePrefetch::Ask(*later, Sprite::Get("pictures/a.svg"));
    EXPECT_TRUE(ui.PrefetchOne());
    EXPECT_EQ(sends, 3);

    // Turned off: a new picture is made without sending.
    ui.SetSendQueued(nullptr);
    later->SetSprite(Sprite::Get("pictures/b.svg"));
    // The second picture exists already at 200 x 200. The new size of 150 forces another texture
    // to be made, without which the unchanged count would prove nothing.
    later->gameObject().transform().Place({0.5f, 0.5f}, {0, -600}, {150, 150});
    ui.Draw(World::Current());
    EXPECT_EQ(sends, 3);
    ::unsetenv("TIRVANDEL_ASSETS");
}

TEST_F(PlatformUiRenderer, OnceEveryFewDrawsWhatAFrameHasQueuedIsSent) {
    // One draw each, so a send can only come between them.
    constexpr std::size_t kBoxes = 3 * UiRenderer::kSendEvery + 4;
    // The four boxes beyond three full groups must not bring a fourth send, which holds as long as
    // kSendEvery is larger than 4. Plain shapes make no texture, so the sends come from the count
    // of draws alone.
    for (std::size_t i = 0; i < kBoxes; ++i) {
        Box({0, static_cast<float>(i)}, {20, 20}, kRedColor);
    }
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    UiRenderer ui(output.renderer);
    std::vector<std::size_t> queuedAtSends;
    ui.SetSendQueued([&] { queuedAtSends.push_back(ui.LastDrawCalls()); });

    const std::vector<std::size_t> everyFew = {UiRenderer::kSendEvery, 2 * UiRenderer::kSendEvery,
                                               3 * UiRenderer::kSendEvery};
    ui.Draw(World::Current());
    EXPECT_EQ(ui.LastDrawCalls(), kBoxes);
    EXPECT_EQ(queuedAtSends, everyFew);
    // A frame that makes nothing sends all the same: that is most frames of a motion.
    queuedAtSends.clear();
    ui.Draw(World::Current());
    EXPECT_EQ(queuedAtSends, everyFew);
}

// What is undrawn goes in two stages: it must first be older than kKeepFrames, and then a sweep,
// which runs once every kEvictEvery draws, has to come by. The test waits for the one and then the
// other.
TEST_F(PlatformUiRenderer, WhatIsKeptUndrawnLongEnoughGoesOnceEveryFewDraws) {
    GameObject* label = World::Current().CreateObject("label");
    label->transform().Place({0.5f, 0.5f}, {0, 0}, {300, 200});
    label->AddComponent<Text>()->SetText(u"\u0633\u0644\u0627\u0645");
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    UiRenderer ui(output.renderer);
    ui.Draw(World::Current());
    ASSERT_EQ(ui.CachedTextureCount(), 1u);
    label->SetActive(false);
    // Draws without the label, just as many as it is kept for. The texture must survive this
    // stage, even if a sweep falls within it.
    for (std::uint64_t i = 0; i < UiRenderer::kKeepFrames; ++i) {
        ui.Draw(World::Current());
    }
    EXPECT_EQ(ui.CachedTextureCount(), 1u) << "kept for its frames";
    for (std::uint64_t i = 0; i < UiRenderer::kEvictEvery; ++i) {
        ui.Draw(World::Current());
    }
    EXPECT_EQ(ui.CachedTextureCount(), 0u) << "gone with the next sweep";
    label->SetActive(true);
    ui.Draw(World::Current());
    // The width of a line is kept beside its texture and dropped with it, so showing the label
    // again has to shape its line anew.
    EXPECT_EQ(ui.LastShapedLines(), 1u) << "its measure went with it";
}

TEST_F(PlatformUiRenderer, AScaledPictureIsMadeOnceAtItsSizeAtRestAndDrawnScaled) {
    UseOwnAssets();
    WritePicture("full.svg", kWhiteSquare);
    GameObject* panel = World::Current().CreateObject("panel");
    panel->transform().Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    Image* picture = Box({0, 0}, {200, 200}, kBlueColor, panel)->GetComponent<Image>();
    picture->SetSprite(Sprite::Get("pictures/full.svg"));

    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    {
        UiRenderer ui(output.renderer);
        // A pop-in: the panel grows past its size and settles, a frame at each scale.
        for (float scale : {0.3f, 0.55f, 0.8f, 1.05f, 1.1f, 1.02f, 1.f}) {
            panel->transform().SetLocalScale({scale, scale, 1});
            ui.Draw(World::Current());
            SDL_RenderPresent(output.renderer);
            if (scale == 1.1f) {
                Picture shot(SDL_DuplicateSurface(output.surface));
                // At a scale of 1.1 the half width is 110, so 105 is still blue and 115 is canvas,
                // although the texture was made for 200.
                EXPECT_TRUE(Near(shot.At(X(105), Y(0)), kBlue)) << "drawn at the scaled size";
                EXPECT_TRUE(Near(shot.At(X(115), Y(0)), kWhite));
            }
        }
        EXPECT_EQ(ui.CachedTextureCount(), 1u) << "one rasterisation for the whole animation";
    }
    ::unsetenv("TIRVANDEL_ASSETS");
}

// A real GL renderer without a display (SDL's offscreen driver over Mesa's EGL): SDL's
// software renderer copies every upright picture to whole pixels and keeps the filter each copy
// was queued with, so it cannot show how a filter is set.
struct GlScreen {
    // Chooses the offscreen driver before the video subsystem starts, because SDL reads the
    // variable then. If any step fails the renderer stays null, and the tests assert on that.
    GlScreen() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        oldDriver = driver ? driver : "";
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        window = SDL_CreateWindow("gl", 0, 0, 1080, 1920, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        testing_support::KeepLibrariesLoaded();
    }
    ~GlScreen() {
        // The renderer goes before its window and both before the subsystem. The checks cover a
        // constructor that stopped halfway.
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ::setenv("SDL_VIDEODRIVER", oldDriver.c_str(), 1);
    }
    // Has to be called between Draw and SDL_RenderPresent, since the contents of the back buffer
    // are not defined after a present. A failed read is reported as a test failure and the picture
    // is returned all the same.
    std::unique_ptr<Picture> Read() const {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            surface->pixels, surface->pitch) != 0) {
            ADD_FAILURE() << SDL_GetError();
        }
        return std::make_unique<Picture>(surface);
    }
    std::string oldDriver;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(PlatformUiRenderer, APictureAtItsOwnSizeIsCopiedTexelForTexelWhileAScaledOneIsBlended) {
    UseOwnAssets();
    WritePicture("stripes.svg", Stripes());
    const SpritePtr sprite = Sprite::Get("pictures/stripes.svg");
    // The scaled one is drawn first, from the same texture, so the unscaled one's filter must
    // not reach back to it.
    GameObject* scaled = Box({200, 0}, {10, 10}, Color::White());
    // Scaled by 3, the picture covers 185 to 215, while its texture is still made for 10 x 10.
    // That is the size of the unscaled one too, so the two share a single texture, as the count at
    // the end confirms.
    scaled->transform().SetLocalScale({3, 3, 1});
    scaled->GetComponent<Image>()->SetSprite(sprite);
    // Its left edge half a pixel off the pixel grid.
    Box({-199.5f, 0}, {10, 10}, Color::White())->GetComponent<Image>()->SetSprite(sprite);

    GlScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    UiRenderer ui(output.renderer);
    // Purple means that red and blue both lie between the extremes. White has both at 255, and a
    // pure stripe has one at 255 and the other at 0, so none of these count.
    auto purple = [](Rgba c) { return c.r > 40 && c.r < 215 && c.b > 40 && c.b < 215; };
    // The second frame starts from whatever filter the first left on the shared texture, which a
    // single frame would not test.
    for (int frame = 0; frame < 2; ++frame) {
        ui.Draw(World::Current());
        const std::unique_ptr<Picture> shot = output.Read();
        ASSERT_TRUE(shot->ok());
        SDL_RenderPresent(output.renderer);
        // Placed on whole pixels: ten pure stripes, none lost, no purple.
        int stripesSeen = 0;
        bool lastRed = false;
        // The unscaled picture spans -204.5 to -194.5, so these 13 columns hold it and a little
        // canvas on the left, whichever way its edge is rounded.
        for (int x = X(-206); x <= X(-194); ++x) {
            const Rgba c = shot->At(x, Y(0));
            EXPECT_FALSE(purple(c)) << "frame " << frame << ", x " << x << ": " << c;
            const bool red = Near(c, kRed), blue = Near(c, kBlue);
            // Counts changes of colour, not pixels: the first stripe always counts, later ones
            // only when they differ from the last. A doubled column adds nothing and a missing one
            // joins two of the same colour, so only ten intact stripes give 10.
            if ((red || blue) && (stripesSeen == 0 || red != lastRed)) {
                ++stripesSeen;
                lastRed = red;
            }
        }
        EXPECT_EQ(stripesSeen, 10) << "frame " << frame;
        int purpleSeen = 0;
        // These 29 columns lie inside the enlarged copy. At three times the size a linear filter
        // mixes neighbouring stripes over much of the width, so asking for 10 blended pixels
        // leaves a wide margin.
        for (int x = X(186); x <= X(214); ++x) {
            purpleSeen += purple(shot->At(x, Y(0)));
        }
        EXPECT_GE(purpleSeen, 10) << "frame " << frame << ": the scaled copy is blended";
    }
    EXPECT_EQ(ui.CachedTextureCount(), 1u);
}

// A picture is made at the size it is drawn, whatever its own shape: stretched, it was made at
// its own shape and blurred by being drawn larger; a hair off a whole size, it was made a pixel
// too large and blended down.
TEST_F(PlatformUiRenderer, APictureIsMadeAtTheShapeItIsDrawnAndCopiedTexelForTexel) {
    UseOwnAssets();
    WritePicture("stripes.svg", Stripes());
    struct Case {
        const char* what;
        Vec2 centre;
        Vec2 size;
        int stripeWidth;
    };
    // The middle row of each picture tells the size it was made at. At 20 wide every stripe takes
    // 2 pixels; at 10 x 5 the width is unchanged, so a stripe takes 1; 10.4 has to count as 10,
    // where 11 would blend or double a stripe.
    const Case cases[] = {
        {"stretched to twice its width", {-200, 300}, {20, 10}, 2},
        {"squeezed to half its height", {0, 0}, {10, 5}, 1},
        {"two fifths of a pixel larger than its own size", {200, -300}, {10.4f, 10.4f}, 1},
    };
    const SpritePtr sprite = Sprite::Get("pictures/stripes.svg");
    for (const Case& c : cases) {
        Box(c.centre, c.size, Color::White())->GetComponent<Image>()->SetSprite(sprite);
    }
    GlScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    UiRenderer ui(output.renderer);
    ui.Draw(World::Current());
    const std::unique_ptr<Picture> shot = output.Read();
    ASSERT_TRUE(shot->ok());
    ::unsetenv("TIRVANDEL_ASSETS");
    for (const Case& c : cases) {
        // Runs of pure red or blue along the middle row; anything else inside the picture is a
        // blend of neighbouring stripes.
        std::vector<int> runs;
        bool lastRed = false;
        // Scans twice the picture's width, so there is canvas on both sides and an outer stripe of
        // the wrong width is noticed too.
        for (int x = X(c.centre.x - c.size.x); x <= X(c.centre.x + c.size.x); ++x) {
            const Rgba got = shot->At(x, Y(c.centre.y));
            const bool red = Near(got, kRed, 8), blue = Near(got, kBlue, 8);
            if (!red && !blue) {
                EXPECT_TRUE(Near(got, kWhite, 8)) << c.what << ", x " << x << ": " << got;
                lastRed = false;
                // A zero marks a gap, so that a stripe after it starts a run of its own. The gaps
                // are erased before the comparison.
                runs.push_back(0);
                continue;
            }
            // A run starts at the first stripe pixel, after a gap or where the colour changes;
            // other pixels lengthen the current one. For the picture twice as wide this yields ten
            // runs of 2.
            if (runs.empty() || runs.back() == 0 || red != lastRed) {
                runs.push_back(0);
            }
            ++runs.back();
            lastRed = red;
        }
        std::erase(runs, 0);
        EXPECT_EQ(runs, std::vector<int>(10, c.stripeWidth)) << c.what;
    }
}

// An opaque picture drawn opaque replaces what is below it instead of blending with it, which
// must not change a pixel: not when the same texture is drawn translucent in the same frame,
// nor for a picture with a transparent hole, nor in a button that cannot be pressed.
TEST_F(PlatformUiRenderer, AnOpaquePictureDrawnOpaqueHidesWhatIsBelowAndAnythingElseBlends) {
    UseOwnAssets();
    WritePicture("framed.svg", kFramed);
    WritePicture("ring.svg",
                 "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>"
                 "<path fill-rule='evenodd' fill='#00ff00' "
                 "d='M0 0H400V400H0Z M100 100V300H300V100Z'/></svg>");
    // Over red, blue at alpha 0.5 leaves half of each, 128 after rounding. The disabled button
    // first dims blue to 0.78, and 255 * 0.78 * 0.5 is about 99.
    const Rgba halfBlueOnRed{128, 0, 128, 255};
    const Rgba dimmedBlueOnRed{128, 0, 99, 255};  // kDisabledTint: blue x 0.78 at half
    struct Case {
        const char* what;
        const char* picture;
        Vec2 centre;
        float alpha;
        bool disabled;
        Rgba middle;  // what the picture's middle shows over red
    };
    // The framed one at full alpha, translucent, and full again: one texture, three draws.
    const Case cases[] = {
        {"opaque", "framed", {-270, 500}, 1, false, kBlue},
        {"the same, translucent", "framed", {270, 500}, 0.5f, false, halfBlueOnRed},
        {"the same, opaque after it", "framed", {-270, 0}, 1, false, kBlue},
        {"the same, in a button that cannot be pressed",
         "framed",
         {270, 0},
         1,
         true,
         dimmedBlueOnRed},
        {"with a hole", "ring", {0, -500}, 1, false, kRed},
    };
    // The whole canvas is red, so that anything blended with what lies below shows it in the red
    // channel, which neither the blue middle nor the green frame has of its own.
    Box({0, 0}, {1080, 1920}, kRedColor);
    for (const Case& c : cases) {
        GameObject* box = Box(c.centre, {400, 400}, {1, 1, 1, c.alpha});
        box->GetComponent<Image>()->SetSprite(
            Sprite::Get(std::string("pictures/") + c.picture + ".svg"));
        if (c.disabled) {
            box->AddComponent<Button>()->SetInteractable(false);
        }
    }
    GlScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    UiRenderer ui(output.renderer);
    // Two frames, because the texture shared by the first four cases carries its blend mode from
    // the last draw of one frame into the first draw of the next.
    for (int frame = 0; frame < 2; ++frame) {
        ui.Draw(World::Current());
        const std::unique_ptr<Picture> shot = output.Read();
        ASSERT_TRUE(shot->ok());
        SDL_RenderPresent(output.renderer);
        for (const Case& c : cases) {
            const Rgba middle = shot->At(X(c.centre.x), Y(c.centre.y));
            EXPECT_TRUE(Near(middle, c.middle, 4))
                << "frame " << frame << ", " << c.what << ": " << middle;
            // 150 left of the centre is in the green frame, which runs from 200 to 100 out. The
            // bound is low enough for the translucent copies, which show about half the green of
            // the opaque ones.
            const Rgba frameSide = shot->At(X(c.centre.x - 150), Y(c.centre.y));
            EXPECT_GT(frameSide.g, 90) << "frame " << frame << ", " << c.what << ": " << frameSide;
            // Outside it, the red it is drawn over.
            const Rgba beside = shot->At(X(c.centre.x - 210), Y(c.centre.y));
            EXPECT_TRUE(Near(beside, kRed))
                << "frame " << frame << ", " << c.what << ": " << beside;
        }
    }
}

// Two scenes of a test's own: 70 shows a picture and a label, 71 nothing.
class SceneNotes : public ScreenFixture {
protected:
    static constexpr int kShown = 70;
    static constexpr int kOther = 71;

    // The base fixture is set up first, as the assets and scenes belong to the engine state it
    // prepares. The renderer is shared by the starts a test plays through, while each start has
    // its own UiRenderer.
    void SetUp() override {
        ScreenFixture::SetUp();
        UseOwnAssets();
        WritePicture("a.svg", kWhiteHalf);
        SceneManager::Register(kShown, "shown", [](World& world) {
            GameObject* object = world.CreateObject("picture");
            object->transform().Place({0.5f, 0.5f}, {0, 0}, {200, 200});
            object->AddComponent<Image>()->SetSprite(Sprite::Get("pictures/a.svg"));
            GameObject* label = world.CreateObject("label");
            label->transform().Place({0.5f, 0.5f}, {0, 400}, {600, 120});
            label->AddComponent<Text>()->SetText(u"\u0633\u0644\u0627\u0645 ab");
        });
        SceneManager::Register(kOther, "other", [](World&) {});
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer draws on the surface, so it has to go first.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        ::unsetenv("TIRVANDEL_ASSETS");
        ScreenFixture::TearDown();
    }
    // A start of the game that shows scene `kShown` long enough for its note to be written.
    void ShowOnce(const std::filesystem::path& folder) {
        PictureCache cache(folder, UiRenderer::Rasteriser());
        // Declared after the cache it points to, and so destroyed before it.
        UiRenderer ui(renderer_, &cache);
        SceneManager::LoadSceneNow(kShown);
        // One frame more than kWatchedFrames, so the watching is over and the note is due. The
        // scene must stay loaded throughout, or the note would not be complete.
        for (std::uint64_t i = 0; i <= UiRenderer::kWatchedFrames; ++i) {
            ui.Draw(World::Current());
        }
        SceneManager::LoadSceneNow(kOther);
    }
    // A later start, on the other scene, its first frame drawn.
    std::unique_ptr<UiRenderer> StartOnOther(PictureCache& cache) {
        // The renderer keeps a pointer to the cache, so the caller's cache has to outlive what is
        // returned; the tests declare it first for that reason.
        auto ui = std::make_unique<UiRenderer>(renderer_, &cache);
        SceneManager::LoadSceneNow(kOther);
        // Prefetching needs a drawn frame before it knows the sizes, so a start without this one
        // would make nothing ahead.
        ui->Draw(World::Current());
        return ui;
    }
    // Makes what was asked for; returns how many textures that made.
    static std::size_t MakeAhead(UiRenderer& ui) {
        const std::size_t before = ui.CachedTextureCount();
        // The limit of 100 keeps a request that is never used up from hanging the test; the check
        // after the loop reports it instead. No frame is drawn here, so nothing is evicted and the
        // difference counts what was made.
        for (int i = 0; i < 100 && ui.PrefetchOne(); ++i) {
        }
        EXPECT_FALSE(ui.PrefetchPending());
        return ui.CachedTextureCount() - before;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SceneNotes, AScenesTexturesAreNotedAndMadeAheadOnALaterStart) {
    const std::filesystem::path folder = dir_ / "cache";
    ShowOnce(folder);
    PictureCache cache(folder, UiRenderer::Rasteriser());
    const std::unique_ptr<UiRenderer> later = StartOnOther(cache);
    UiRenderer& ui = *later;
    // The other scene is empty, so its first frame leaves no textures. Whatever is counted later
    // was made ahead.
    ASSERT_EQ(ui.CachedTextureCount(), 0u);
    PicturePrefetch::AskScene(kShown);
    PicturePrefetch::AskScene(kOther);  // the scene on screen: nothing to make
    PicturePrefetch::AskScene(72);      // never shown: nothing noted
    EXPECT_EQ(MakeAhead(ui), 2u) << "its picture and its label";
    for (int i = 0; i < 300; ++i) {
        ui.Draw(World::Current());  // a long wait in the scene before
    }
    // Neither texture has been drawn yet, so staying through the wait is due to their having been
    // made ahead for a scene to come.
    EXPECT_EQ(ui.CachedTextureCount(), 2u) << "made ahead, kept undrawn";
    SceneManager::LoadSceneNow(kShown);
    ui.Draw(World::Current());
    EXPECT_EQ(ui.CachedTextureCount(), 2u) << "its first frame made nothing";
    EXPECT_EQ(ui.LastShapedLines(), 0u) << "nor shaped its label's line: measured ahead too";
}

TEST_F(SceneNotes, AScenesLinesPreloadedAtStartAreDrawnByItsFirstFrameWithoutShapingThem) {
    const std::filesystem::path folder = dir_ / "cache";
    ShowOnce(folder);
    PictureCache cache(folder, UiRenderer::Rasteriser());
    const std::vector<TextPreload::Request> noted = UiRenderer::NotedLines(cache, kShown);
    ASSERT_EQ(noted.size(), 1u);
    // The note holds the label's text as it was set, with its letters unshaped and in UTF-8, so a
    // preload can be started from it before any scene is loaded.
    EXPECT_EQ(noted[0].utf8, Utf::ToUtf8(u"\u0633\u0644\u0627\u0645 ab"));
    EXPECT_TRUE(UiRenderer::NotedLines(cache, kOther).empty());
    // Lines shaped and rendered by the first frame, and its pixels.
    struct Frame {
        std::size_t shaped;
        std::size_t rendered;
        std::vector<std::uint8_t> pixels;
    };
    auto firstFrame = [&](std::unique_ptr<TextPreload> preload) {
        // All the frames compared here use one surface. Clearing it stops the pixels of the
        // previous frame from hiding something the new one failed to draw.
        SDL_FillRect(surface_, nullptr, 0);
        UiRenderer ui(renderer_, &cache, std::move(preload));
        SceneManager::LoadSceneNow(kShown);
        ui.Draw(World::Current());
        SDL_RenderPresent(renderer_);
        const auto* bytes = static_cast<const std::uint8_t*>(surface_->pixels);
        return Frame{ui.LastShapedLines(), ui.LastRenderedLines(),
                     std::vector<std::uint8_t>(bytes, bytes + surface_->pitch * surface_->h)};
    };
    // The measure for the cases below: without a preload the first frame shapes and renders the
    // label's one line itself.
    const Frame drawnHere = firstFrame(nullptr);
    EXPECT_EQ(drawnHere.shaped, 1u);
    EXPECT_EQ(drawnHere.rendered, 1u);
    struct Case {
        const char* what;
        std::vector<TextPreload::Request> lines;
        std::size_t madeHere;  // lines shaped and rendered by the frame itself
    };
    const Case cases[] = {
        {"the noted line", noted, 0},
        {"a line the label no longer shows", {{Fonts::Weight::Regular, 30, "ab"}}, 1},
    };
    // A preload may hold what the scene no longer shows. The frame must then make its own line, 1
    // shaped and 1 rendered, and still look the same; with the right line both counts are 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Frame frame = firstFrame(std::make_unique<TextPreload>(c.lines));
        EXPECT_TRUE(frame.pixels == drawnHere.pixels) << "the same pixels as without a preload";
        EXPECT_EQ(frame.shaped, c.madeHere);
        EXPECT_EQ(frame.rendered, c.madeHere);
    }
}

TEST_F(SceneNotes, ANoteNamesWhatItsSceneDrewNotWhatWasMadeAheadMeanwhile) {
    const std::filesystem::path folder = dir_ / "cache";
    ShowOnce(folder);
    {
        PictureCache cache(folder, UiRenderer::Rasteriser());
        const std::unique_ptr<UiRenderer> later = StartOnOther(cache);
        UiRenderer& ui = *later;
        // While the other scene is watched, the shown one's textures are made ahead, and a
        // picture is asked for by its image.
        PicturePrefetch::AskScene(kShown);
        EXPECT_EQ(MakeAhead(ui), 2u);
        GameObject* waiting = World::Current().CreateObject("waiting");
        waiting->SetActive(false);
        waiting->transform().Place({0.5f, 0.5f}, {0, 0}, {300, 300});
        PicturePrefetch::Ask(*waiting->AddComponent<Image>(), Sprite::Get("pictures/a.svg"));
        // The same picture is already there at 200 x 200; at 300 x 300 it is another texture,
        // hence one more.
        EXPECT_EQ(MakeAhead(ui), 1u);
        for (std::uint64_t i = 0; i <= UiRenderer::kWatchedFrames; ++i) {
            ui.Draw(World::Current());
        }
    }
    PictureCache cache(folder, UiRenderer::Rasteriser());
    // A scene that drew nothing still gets a note, consisting of the header line alone. That tells
    // it apart from a scene that was never shown.
    EXPECT_EQ(cache.ReadNote(UiRenderer::SceneNoteName(kOther)),
              std::string(UiRenderer::kSceneNoteHeader) + "\n")
        << "the other scene drew nothing";
    // One entry, as this list holds the pictures; the label's line is read through NotedLines.
    EXPECT_EQ(UiRenderer::NotedEntries(cache, kShown).size(), 1u) << "its own note is kept";
}

TEST_F(SceneNotes, ADamagedNoteIsLoggedAndWhatCanBeReadIsStillMade) {
    const std::filesystem::path folder = dir_ / "cache";
    ShowOnce(folder);
    const std::filesystem::path note = folder / UiRenderer::SceneNoteName(kShown);
    std::string text;
    {
        std::ifstream in(note);
        // The note is read whole and closed first, because opening it for writing below empties
        // it.
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    PictureCache cache(folder, UiRenderer::Rasteriser());
    const std::unique_ptr<UiRenderer> later = StartOnOther(cache);
    UiRenderer& ui = *later;
    {
        const testing_support::ExpectLog damaged(LogLevel::Warning, "a damaged line");
        // Damaged lines follow the sound ones. They are passed over with a warning while the rest
        // of the note still counts: one line of text, and two textures when the scene is asked
        // for.
        std::ofstream(note) << text << "P 0 9 - pictures/a.svg\nT 0 30 zz\nT 2 30 61\nQ 1 2 3\n";
        EXPECT_EQ(UiRenderer::NotedLines(cache, kShown).size(), 1u) << "the sound line only";
        PicturePrefetch::AskScene(kShown);
        EXPECT_EQ(MakeAhead(ui), 2u);
    }
    {
        const testing_support::ExpectLog foreign(LogLevel::Warning, "is not one of ours");
        // Here the first line is not the header. That refuses the file as a whole, even though the
        // sound note follows it.
        std::ofstream(note) << "some other file\n" << text;
        PicturePrefetch::AskScene(kShown);
        EXPECT_EQ(MakeAhead(ui), 0u);
    }
}

TEST_F(PlatformUiRenderer, AnSvgWithoutASizeIsRefusedAndShownAsItsShape) {
    UseOwnAssets();
    struct Case {
        const char* name;
        const char* text;
        bool drawn;
    };
    // A size can come from width and height, with or without px and in either kind of quotes, or
    // from a viewBox alone. Zero, a percentage without a viewBox, and no size at all are refused,
    // as is text that is not an SVG.
    const Case cases[] = {
        {"garbage.svg", "this is not a picture", false},
        {"empty.svg", "", false},
        {"nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg'></svg>", false},
        {"zero.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='10'/>", false},
        {"percent.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'/>",
         false},
        {"viewbox.svg",
         "<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
         "<rect width='5' height='10' fill='#ffffff'/></svg>",
         true},
        {"sized.svg",
         "<svg\nwidth=\"10px\" height=\"10\" xmlns='http://www.w3.org/2000/svg'>"
         "<rect width='5' height='10' fill='#ffffff'/></svg>",
         true},
    };
    // The warning each refused picture gives.
    std::vector<std::unique_ptr<testing_support::ExpectLog>> refusals;
    // The expectations are set up before the shot, in which the pictures are loaded, and are kept
    // in a vector so that they last until the end of the test.
    for (const Case& c : cases) {
        if (!c.drawn) {
            refusals.push_back(std::make_unique<testing_support::ExpectLog>(
                engine::LogLevel::Warning,
                std::string("pictures/") + c.name +
                    ": no <svg> element with a positive width and height or viewBox"));
        }
    }
    // Seven boxes of 100, placed 140 apart from -440 to 400, do not touch, so one shot shows them
    // all. The second loop walks the same positions again.
    float x = -440;
    for (const Case& c : cases) {
        std::ofstream(dir_ / "pictures" / c.name) << c.text;
        Image* picture = Box({x, 0}, {100, 100}, kRedColor)->GetComponent<Image>();
        picture->SetSprite(Sprite::Get(std::string("pictures/") + c.name));
        x += 140;
    }
    auto shot = Shoot();
    ::unsetenv("TIRVANDEL_ASSETS");

    const std::vector<LogEntry> lines = Log::TakeCaptured();
    x = -440;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A picture leaves its transparent right half white; a refused one shows the shape.
        const Rgba right = shot->At(X(x + 25), Y(0));
        EXPECT_TRUE(Near(right, c.drawn ? kWhite : kRed)) << right;
        // The left half is red for both kinds, as a white picture tinted red or as the plain
        // shape. It proves that a picture counted as drawn did not simply come out empty.
        EXPECT_TRUE(Near(shot->At(X(x - 25), Y(0)), kRed));
        const bool warned = std::any_of(lines.begin(), lines.end(), [&](const LogEntry& line) {
            return line.level == LogLevel::Warning && line.text.find(c.name) != std::string::npos;
        });
        EXPECT_EQ(warned, !c.drawn);
        x += 140;
    }
}

// Ink: pixels clearly darker than the white canvas.
struct Ink {
    int inside = 0;
    int outside = 0;
    // The limits start beyond any pixel, so the first inked one replaces both. With no ink they
    // keep these values, and callers check for ink before relying on them.
    int minX = 1 << 30;
    int maxX = -1;
};

Ink FindInk(const Picture& picture, int left, int bottom, int right, int top) {
    Ink ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba c = picture.At(x, y);
            // Looking at the red channel alone is enough for dark text and leaves out the palest
            // edge pixels. Red text would pass for canvas here.
            if (c.r > 160) {
                continue;
            }
            // The rectangle is half open: its left and bottom edges count as inside, its right and
            // top edges as outside.
            if (x >= left && x < right && y >= bottom && y < top) {
                ++ink.inside;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
            } else {
                ++ink.outside;
            }
        }
    }
    return ink;
}

TEST_F(PlatformUiRenderer, TextInksOnlyItsRectangleWhereverItIsAligned) {
    // "salaam" already shaped: meem, alef final, lam medial, seen initial, in visual order.
    const std::u16string salaam = u"\u0645\uFE8E\uFEE0\uFEB3";
    struct Case {
        std::u16string text;
        Vec2 size;
        float fontSize;
        Text::Alignment alignment;
    };
    // The first three cases differ only in alignment, in a box much wider than the word, so there
    // is spare room to measure. The last two check that shrinking and several lines keep to the
    // box as well.
    const Case cases[] = {
        {salaam, {600, 200}, 100, Text::Alignment::Center},
        {salaam, {600, 200}, 100, Text::Alignment::Left},
        {salaam, {600, 200}, 100, Text::Alignment::Right},
        // Far too wide for its box: shrunk to fit.
        {salaam + u" " + salaam + u" " + salaam + u" " + salaam,
         {300, 200},
         100,
         Text::Alignment::Center},
        // Two lines, centred as a block.
        {salaam + u"\n" + salaam, {600, 400}, 80, Text::Alignment::Center},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        GameObject* label = World::Current().CreateObject("label");
        label->transform().Place({0.5f, 0.5f}, {0, 0}, c.size);
        Text* text = label->AddComponent<Text>();
        text->SetText(c.text);
        text->SetFontSize(c.fontSize);
        text->SetAlignment(c.alignment);
        auto picture = Shoot();
        const int left = X(-c.size.x / 2), right = X(c.size.x / 2);
        const Ink ink = FindInk(*picture, left, Y(-c.size.y / 2), right, Y(c.size.y / 2));
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        EXPECT_GT(ink.inside, 500);
        EXPECT_EQ(ink.outside, 0);
        if (c.alignment == Text::Alignment::Left) {
            // A Left label starts within 20 pixels of its edge and leaves more than 100 free on
            // the other side; without the second check a word filling the box would pass too.
            // Right is the mirror image.
            EXPECT_LT(ink.minX - left, 20);
            EXPECT_GT(right - ink.maxX, 100);
        } else if (c.alignment == Text::Alignment::Right) {
            EXPECT_LT(right - ink.maxX, 20);
            EXPECT_GT(ink.minX - left, 100);
        } else {
            // The middle of the ink, not of the box, is compared with the canvas centre at 540.
            // Glyphs have uneven side bearings, hence the tolerance of 15.
            EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 540, 15);
        }
    }
}

TEST_F(PlatformUiRenderer, ALineIsShapedOnceWhileItIsShownAndDrawsTheSameFromItsKeptWidth) {
    const std::u16string salaam = u"\u0645\uFE8E\uFEE0\uFEB3";
    const std::u16string tooWide = salaam + u" " + salaam + u" " + salaam + u" " + salaam;
    struct Step {
        const char* what;
        std::u16string text;
        bool shaped;
        bool sameInkAsFirst;
    };
    // The width of a line is kept per text, so going to another text and back must not shape the
    // first again. The comparison of the pixels makes sure that a kept width leads to the same
    // shrunk size.
    const Step steps[] = {
        {"first shown, too wide for its box: shaped at each size tried", tooWide, true, true},
        {"shown again", tooWide, false, true},
        {"another text", salaam, true, false},
        {"the first again while its width is kept", tooWide, false, true},
    };
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    GameObject* label = World::Current().CreateObject("label");
    label->transform().Place({0.5f, 0.5f}, {0, 0}, {300, 200});
    Text* text = label->AddComponent<Text>();
    text->SetFontSize(100);
    UiRenderer ui(output.renderer);
    auto ink = [&] {
        const auto* first = static_cast<const std::uint32_t*>(output.surface->pixels);
        return std::vector<std::uint32_t>(first, first + output.surface->w * output.surface->h);
    };
    std::vector<std::uint32_t> firstInk;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        text->SetText(step.text);
        ui.Draw(World::Current());
        if (step.shaped) {
            // The number is left open because a line too wide for its box may be shaped at several
            // sizes before one fits.
            EXPECT_GT(ui.LastShapedLines(), 0u);
        } else {
            EXPECT_EQ(ui.LastShapedLines(), 0u);
        }
        if (firstInk.empty()) {
            firstInk = ink();
        } else {
            EXPECT_EQ(ink() == firstInk, step.sameInkAsFirst);
        }
    }
}

TEST_F(PlatformUiRenderer, ALabelIsLaidOutAgainWhenAnythingItsLayoutHangsOnChanges) {
    GameObject* label = World::Current().CreateObject("label");
    label->transform().Place({0.5f, 0.5f}, {0, 0}, {700, 200});
    Text* text = label->AddComponent<Text>();
    text->SetText(u"\u0633\u0644\u0627\u0645 12");
    text->SetFontSize(80);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each case starts from the label as the previous one left it, so Persian
    // digits are tried on the text ending in 34. The order matters for the last two, where the
    // scale is raised and then put back.
    const Case cases[] = {
        {"another text", [&] { text->SetText(u"\u0628\u0627\u063a\u0647\u0627 34"); }},
        {"a smaller size", [&] { text->SetFontSize(60); }},
        {"bold", [&] { text->SetBold(true); }},
        {"too little room for its size",
         [&] {
             label->transform().Place({0.5f, 0.5f}, {0, 0}, {160, 200});
         }},
        {"Persian digits", [] { UiRenderer::SetDigitShapes(UiRenderer::DigitShapes::Persian); }},
        {"grown by half",
         [&] {
             label->transform().SetLocalScale({1.5f, 1.5f, 1});
         }},
        {"back at rest",
         [&] {
             label->transform().SetLocalScale({1, 1, 1});
         }},
    };
    auto pixels = [](const SoftwareScreen& screen) {
        const auto* first = static_cast<const std::uint32_t*>(screen.surface->pixels);
        return std::vector<std::uint32_t>(first, first + screen.surface->w * screen.surface->h);
    };
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    UiRenderer ui(output.renderer);
    ui.Draw(World::Current());
    for (const Case& c : cases) {
        c.change();
        ui.Draw(World::Current());
        // The yardstick is a renderer that has nothing kept and must lay the label out from
        // scratch. If the long-lived one misses a change, it draws the old layout and the pixels
        // differ.
        SoftwareScreen fresh;
        UiRenderer firstDraw(fresh.renderer);
        firstDraw.Draw(World::Current());
        EXPECT_TRUE(pixels(output) == pixels(fresh)) << c.what;
    }
    // The digit shapes are static and would otherwise carry over to other tests in the same
    // process.
    UiRenderer::SetDigitShapes(UiRenderer::DigitShapes::AsGiven);
}

TEST_F(PlatformUiRenderer, APanelThatComesLaterIsMadeWhileItWaitsAndItsEntranceMakesNothingNew) {
    UseOwnAssets();
    WritePicture("full.svg", kWhiteSquare);
    // Hidden and grown a little, as a panel waiting for its entrance stands.
    GameObject* panel = World::Current().CreateObject("panel");
    panel->transform().Place({0.5f, 0.5f}, {0, 0}, {800, 800});
    panel->transform().SetLocalScale({1.04f, 1.04f, 1});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    // At alpha 0 the panel is not drawn, so its textures can only have come from the request made
    // below.
    group->SetAlpha(0);
    Box({0, 300}, {300, 120}, kBlueColor, panel)
        ->GetComponent<Image>()
        ->SetSprite(Sprite::Get("pictures/full.svg"));
    GameObject* label = World::Current().CreateObject("label", panel);
    label->transform().Place({0.5f, 0.5f}, {0, 0}, {700, 200});
    Text* text = label->AddComponent<Text>();
    // "salaam" and a run of joined meems, already shaped: two lines, two textures.
    text->SetText(u"\u0645\uFE8E\uFEE0\uFEB3\n\uFEE1\uFEE3\uFEE4\uFEE2");
    text->SetFontSize(80);

    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    {
        UiRenderer ui(output.renderer);
        ui.Draw(World::Current());
        const std::size_t shown = ui.CachedTextureCount();
        PicturePrefetch::AskTree(*panel);
        for (int i = 0; i < 10 && ui.PrefetchOne(); ++i) {
        }
        EXPECT_FALSE(ui.PrefetchPending());
        const std::size_t made = ui.CachedTextureCount();
        EXPECT_EQ(made, shown + 3) << "its picture and its label's two lines";

        // It fades in as it shrinks to its size; the last frames are a hair off that.
        for (float step : {0.f, 0.25f, 0.5f, 0.75f, 0.998f, 1.f}) {
            // Goes from 1.04 to 1: a step of 0.5 gives 1.02, and 0.998 gives 1.00008. That last
            // value must not count as a size of its own, or one more texture would be made.
            const float scale = 1.04f - 0.04f * step;
            panel->transform().SetLocalScale({scale, scale, 1});
            group->SetAlpha(step);
            ui.Draw(World::Current());
        }
        EXPECT_EQ(ui.CachedTextureCount(), made) << "the entrance draws what was made";

        // Drawn at the scale it stands at: grown by half, the label inks half as wide again.
        auto inkWidth = [&](float scale) {
            panel->transform().SetLocalScale({scale, scale, 1});
            ui.Draw(World::Current());
            SDL_RenderPresent(output.renderer);
            Picture shot(SDL_DuplicateSurface(output.surface));
            // Looks only at rows up to 160 from the middle. The blue picture counts as ink by its
            // red channel, and it starts at 240, or at 360 when grown by half, so this band holds
            // the label alone.
            const Ink ink = FindInk(shot, 0, Y(-160), 1080, Y(160));
            return ink.maxX - ink.minX;
        };
        const int atRest = inkWidth(1);
        EXPECT_GT(atRest, 100);
        // Grown by half, the ink should be 1.5 times as wide; 8 percent is allowed for rounding
        // and blurred edges. The count that follows shows that the label's existing textures were
        // stretched.
        EXPECT_NEAR(inkWidth(1.5f), atRest * 1.5, atRest * 0.08);
        EXPECT_EQ(ui.CachedTextureCount(), made);
    }
    ::unsetenv("TIRVANDEL_ASSETS");
}

// A player who waits on one screen (swiping pages, say) before the one made ahead comes: its
// picture, its lines and their measured widths must still be there, and only for a while.
TEST_F(PlatformUiRenderer, WhatIsMadeAheadIsKeptUndrawnForTheAheadKeepNotTheShortOne) {
    UseOwnAssets();
    WritePicture("full.svg", kWhiteSquare);
    GameObject* panel = World::Current().CreateObject("panel");
    panel->transform().Place({0.5f, 0.5f}, {0, 0}, {800, 800});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    Box({0, 300}, {300, 120}, kBlueColor, panel)
        ->GetComponent<Image>()
        ->SetSprite(Sprite::Get("pictures/full.svg"));
    GameObject* label = World::Current().CreateObject("label", panel);
    label->transform().Place({0.5f, 0.5f}, {0, 0}, {700, 200});
    label->AddComponent<Text>()->SetText(u"\uFEE1\uFEE3\uFEE4\uFEE2");
    label->GetComponent<Text>()->SetFontSize(80);

    struct Wait {
        const char* what;
        std::uint64_t frames;
        bool kept;
    };
    // The first wait passes the keep of drawn things but not that of things made ahead; the second
    // passes both. The 10 extra frames leave time for a sweep to come by, as old textures go only
    // then.
    const Wait waits[] = {
        {"past the keep of what was drawn", UiRenderer::kKeepFrames + 10, true},
        {"past the keep of what was made ahead", UiRenderer::kAheadKeepFrames + 10, false},
    };
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    for (const Wait& wait : waits) {
        SCOPED_TRACE(wait.what);
        UiRenderer ui(output.renderer);
        // At alpha 0 the panel is not drawn during the wait, so its textures age as undrawn ones.
        // Each wait has a fresh renderer and starts with nothing kept.
        group->SetAlpha(0);
        ui.Draw(World::Current());
        const std::size_t shown = ui.CachedTextureCount();
        PicturePrefetch::AskTree(*panel);
        while (ui.PrefetchOne()) {
        }
        const std::size_t made = ui.CachedTextureCount();
        ASSERT_EQ(made, shown + 2) << "its picture and its label's line";
        for (std::uint64_t i = 0; i < wait.frames; ++i) {
            ui.Draw(World::Current());
        }
        EXPECT_EQ(ui.CachedTextureCount(), wait.kept ? made : shown);

        group->SetAlpha(1);
        ui.Draw(World::Current());
        EXPECT_EQ(ui.CachedTextureCount(), made);
        // The count of textures is the same either way after this frame, whether they were kept or
        // made again. The shaping tells the two apart: none if the measured width was kept, some
        // if it was lost.
        EXPECT_EQ(ui.LastShapedLines() == 0, wait.kept) << "the label's width measured ahead";
    }
    ::unsetenv("TIRVANDEL_ASSETS");
}

TEST_F(PlatformUiRenderer, WhatAnOpaqueScreenOverTheWholeCanvasHidesIsNotDrawn) {
    UseOwnAssets();
    WritePicture("full.svg", kWhiteSquare);
    struct Case {
        const char* what;
        Vec2 size;
        float alpha;
        float radius;
        bool hides;
    };
    // Hiding needs the screen to be opaque, square-cornered and as large as the canvas. The other
    // cases each miss one condition: alpha 0.9, a radius of 40, and a width of 1076, which leaves
    // 2 free on either side.
    const Case cases[] = {
        {"opaque over the whole canvas", {1080, 1920}, 1, 0, true},
        {"translucent", {1080, 1920}, 0.9f, 0, false},
        {"with rounded corners", {1080, 1920}, 1, 40, false},
        {"a little short of an edge", {1076, 1920}, 1, 0, false},
    };
    SoftwareScreen output;
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Box({0, 0}, {200, 200}, kBlueColor)
            ->GetComponent<Image>()
            ->SetSprite(Sprite::Get("pictures/full.svg"));
        GameObject* screen = Box({0, 0}, c.size, kGreenColor);
        screen->GetComponent<Image>()->SetCornerRadius(c.radius);
        screen->AddComponent<CanvasGroup>()->SetAlpha(c.alpha);
        UiRenderer ui(output.renderer);
        ui.Draw(World::Current());
        SDL_RenderPresent(output.renderer);
        // The picture below is the only thing that needs a texture, so the count says whether it
        // was drawn: 0 means it was skipped entirely.
        EXPECT_EQ(ui.CachedTextureCount(), c.hides ? 0u : 1u) << "the picture under it";
        {
            Picture shot(SDL_DuplicateSurface(output.surface));
            EXPECT_EQ(Near(shot.At(X(0), Y(0)), kGreen), c.alpha >= 1);
            // The corner pixel is pure green only where the screen hides everything. Translucent
            // green is paler there, and the rounded and the narrower screen do not reach it.
            EXPECT_EQ(Near(shot.At(X(-540), Y(959)), kGreen), c.hides) << "a corner";
        }
        // Gone, it shows what was under it.
        screen->SetActive(false);
        ui.Draw(World::Current());
        EXPECT_EQ(ui.CachedTextureCount(), 1u);
    }
    ::unsetenv("TIRVANDEL_ASSETS");
}

TEST_F(PlatformUiRenderer, TextTakesItsColourAndItsGroupsAlpha) {
    auto label = [&](Vec2 centre, Color color) {
        GameObject* object = World::Current().CreateObject("label");
        object->transform().Place({0.5f, 0.5f}, centre, {400, 200});
        Text* text = object->AddComponent<Text>();
        // Already shaped letters, and several of them, so that the label has enough solid strokes
        // for the count of more than 1000 pixels.
        text->SetText(u"\uFEE1\uFEE3\uFEE4\uFEE2");  // a run of joined meems: plenty of ink
        text->SetFontSize(120);
        text->SetColor(color);
        return object;
    };
    label({0, 400}, kRedColor);
    label({0, -400}, kRedColor)->AddComponent<CanvasGroup>()->SetAlpha(0);
    auto picture = Shoot();
    int red = 0, notRed = 0, hidden = 0;
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            const Rgba c = picture->At(x, y);
            if (Near(c, kWhite)) {
                continue;
            }
            // Rows count from the bottom, so anything inked below the middle belongs to the label
            // at y -400, the one whose group has alpha 0.
            if (y < Y(0)) {
                ++hidden;
            } else if (c.r < 245 || std::abs(c.g - c.b) > 3) {
                ++notRed;  // red over white keeps full red and equal green and blue
            } else {
                // Only nearly solid red is counted. A half-covered edge pixel, about 255, 128,
                // 128, passes as red over white but is left out of this number.
                red += c.g < 40;
            }
        }
    }
    EXPECT_GT(red, 1000);
    EXPECT_EQ(notRed, 0);
    EXPECT_EQ(hidden, 0) << "the label in the group at alpha 0";
}

TEST(PlatformUiRendererGlyphs, PersianDigitShapesAndNoInvisibleCharacters) {
    using Shapes = UiRenderer::DigitShapes;
    struct Case {
        std::u16string text;
        Shapes shapes;
        std::u16string drawn;
    };
    // Digits change only when Persian shapes are asked for; invisible marks are dropped in both
    // modes. The space between marks is kept, and a text of nothing but a ZWNJ becomes empty.
    const Case cases[] = {
        {u"\u0660\u0664\u0669", Shapes::Persian, u"\u06F0\u06F4\u06F9"},  // Arabic-Indic
        {u"209", Shapes::Persian, u"\u06F2\u06F0\u06F9"},                 // ASCII
        {u"\u06F4", Shapes::Persian, u"\u06F4"},                          // already Persian
        {u"\u0664 4", Shapes::AsGiven, u"\u0664 4"},
        // ZWNJ, the Arabic letter mark and the other marks have done their work in the shaping.
        {u"\uFEEA\u200C\uFEEB", Shapes::AsGiven, u"\uFEEA\uFEEB"},
        {u"\uFEEA\u061C \u200F\u200E\u2067\u2069\uFEFF", Shapes::Persian, u"\uFEEA "},
        {u"\u200C", Shapes::Persian, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiRenderer::Glyphs(c.text, c.shapes), c.drawn) << Utf::ToUtf8(c.text);
    }
}

// Labels of one size at different places: the same glyphs ink the same pixels around their
// centres.
class PlatformUiRendererLabels : public ScreenFixture {
protected:
    void TearDown() override {
        // Put back here and not at the end of a test, so it also happens when an assertion ends
        // the test early.
        UiRenderer::SetDigitShapes(UiRenderer::DigitShapes::AsGiven);
        ScreenFixture::TearDown();
    }

    static constexpr Vec2 kSize{300, 200};

    Vec2 Label(std::u16string text) {
        // Three labels to a row: numbers 0, 1 and 2 stand at x -360, 0 and 360 on y 600, and
        // number 3 starts the next row at y 300. At 300 x 200 they do not overlap.
        const Vec2 centre{-360.f + 360 * (labels_ % 3), 600.f - 300 * (labels_ / 3)};
        ++labels_;
        GameObject* object = World::Current().CreateObject("label");
        object->transform().Place({0.5f, 0.5f}, centre, kSize);
        Text* label = object->AddComponent<Text>();
        label->SetText(std::move(text));
        label->SetFontSize(120);
        return centre;
    }

    // How many pixels differ between the two labels' rectangles; fails when one has no ink.
    static int Differences(const Picture& picture, Vec2 a, Vec2 b) {
        int differ = 0, inkA = 0, inkB = 0;
        for (int dy = static_cast<int>(-kSize.y / 2); dy < kSize.y / 2; ++dy) {
            for (int dx = static_cast<int>(-kSize.x / 2); dx < kSize.x / 2; ++dx) {
                // Both labels are read at the same offset from their own centres. The centres are
                // whole units apart, so the same glyphs fall on the pixel grid in the same way.
                const Rgba pa = picture.At(X(a.x + dx), Y(a.y + dy));
                const Rgba pb = picture.At(X(b.x + dx), Y(b.y + dy));
                // The ink is counted because two blank labels would have no differences and pass.
                // Its tolerance of 40 ignores faint edges, while the 8 used for the comparison
                // lets only small rounding through.
                inkA += !Near(pa, kWhite, 40);
                inkB += !Near(pb, kWhite, 40);
                differ += !Near(pa, pb, 8);
            }
        }
        EXPECT_GT(inkA, 100) << "no ink at " << a.x << "," << a.y;
        EXPECT_GT(inkB, 100) << "no ink at " << b.x << "," << b.y;
        return differ;
    }

    int labels_ = 0;
};

TEST_F(PlatformUiRendererLabels, DrawPersianDigitShapesForEveryDigitWhenAsked) {
    UiRenderer::SetDigitShapes(UiRenderer::DigitShapes::Persian);
    // The first two labels have to be converted, while the third is Persian already and serves as
    // the model for both.
    const Vec2 arabicIndic = Label(u"\u0664\u0665\u0666");
    const Vec2 ascii = Label(u"456");
    const Vec2 persian = Label(u"\u06F4\u06F5\u06F6");
    auto picture = Shoot();
    EXPECT_EQ(Differences(*picture, arabicIndic, persian), 0);
    EXPECT_EQ(Differences(*picture, ascii, persian), 0);
}

TEST_F(PlatformUiRendererLabels, DrawDigitsAsGivenByDefault) {
    const Vec2 arabicIndic = Label(u"\u0664\u0665\u0666");
    const Vec2 persian = Label(u"\u06F4\u06F5\u06F6");
    auto picture = Shoot();
    // The counterpart of the test above: with the default the two kinds of digits must differ,
    // which also shows that the comparison can tell them apart.
    EXPECT_GT(Differences(*picture, arabicIndic, persian), 100) << "the two sets look alike";
}

TEST_F(PlatformUiRendererLabels, DrawNothingForZwnjAndDirectionalMarks) {
    // Heh final, then heh initial: the ZWNJ between them was what kept them apart in the shaping.
    const Vec2 marked = Label(u"\uFEEA\u200C\uFEEB\u061C\u200F");
    const Vec2 bare = Label(u"\uFEEA\uFEEB");
    // The spaced label is the control: a gap between the two letters does change the pixels, so a
    // mark that took up room would have been noticed in the check before it.
    const Vec2 spaced = Label(u"\uFEEA \uFEEB");
    auto picture = Shoot();
    EXPECT_EQ(Differences(*picture, marked, bare), 0) << "a mark took room or drew a glyph";
    EXPECT_GT(Differences(*picture, spaced, bare), 100);
}

TEST_F(PlatformUiRenderer, ScreenshotToAnUnwritablePlaceFailsWithALogLine) {
    testing_support::ExpectLog expected(engine::LogLevel::Error, "Screenshot: cannot write");
    Box({0, 0}, {100, 100}, kRedColor);
    // The folder does not exist, so the file cannot be written. The caller learns it from the
    // return value, and the log line has to name the file.
    EXPECT_FALSE(Screenshot::Capture((dir_ / "no-such-folder" / "shot.png").string()));
    bool logged = false;
    for (const LogEntry& entry : Log::TakeCaptured()) {
        logged |=
            entry.level == LogLevel::Error && entry.text.find("shot.png") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace engine::testing
