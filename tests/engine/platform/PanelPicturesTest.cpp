/*
 * Checks how a panel's recorded draws become one texture that stands in for them while the panel
 * fades or grows. The first three tests feed hand-made draw lists to the helpers that compare,
 * judge and move them. The next ones follow a picture's life: a miss puts a panel's draws in line,
 * MakeOne turns them into a texture, Find hands it out while the draws stay alike, and StartFrame
 * and Forget drop what is no longer wanted. The last ones draw the same world through two
 * UiRenderers, one picturing panels and one not, and compare the outputs pixel by pixel.
 */
#include "engine/platform/PanelPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/UiRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/platform/ScreenFixture.h"

namespace engine::testing {
namespace {

using Draws = PanelPictures::Draws;

constexpr Color kRedColor{1, 0, 0, 1};
constexpr Color kGreenColor{0, 1, 0, 1};
constexpr Color kBlueColor{0, 0, 1, 1};

// One rectangle, as the renderer records a shape or a picture.
PanelPictures::Draw Rect(SDL_Texture* texture, SDL_FRect r, SDL_Color color,
                         SDL_BlendMode blend = SDL_BLENDMODE_NONE) {
    PanelPictures::Draw draw;
    draw.texture = texture;
    draw.blend = blend;
    // The corners run clockwise from the top left, and tests rely on that order: vertices[0] is
    // the corner whose landing place is checked, vertices[2] the bottom right that is pulled out
    // of line.
    const SDL_FPoint corners[] = {
        {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const SDL_FPoint uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        draw.vertices.push_back({corners[i], color, uv[i]});
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    draw.indices = {0, 1, 2, 0, 2, 3};
    return draw;
}

constexpr SDL_Color kOpaqueGrey{90, 90, 90, 255};
constexpr SDL_Color kRedInk{255, 0, 0, 255};

// A grey backdrop over the whole 64 x 64 output and a red square on it.
Draws Screen(SDL_Texture* white, float squareX = 10) {
    // The backdrop comes first, so index 0 is the backdrop and index 1 the square wherever a test
    // alters one of them. squareX moves the square alone; its top stays at 10.
    return {Rect(white, {0, 0, 64, 64}, kOpaqueGrey),
            Rect(white, {squareX, 10, 20, 20}, kRedInk, SDL_BLENDMODE_BLEND)};
}

// Two white textures with the same content, so that draws naming one or the other differ in
// nothing but the pointer. They belong to the renderer they were made with and must be destroyed
// before it, which is why they are declared after the SoftwareScreen.
struct Textures {
    explicit Textures(SDL_Renderer* renderer) {
        for (SDL_Texture*& texture : white) {
            texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
            // Sixteen pixels of four bytes, every byte 0xff: opaque white in whatever order the
            // channels lie. The last argument below is the pitch of a row, 4 pixels * 4 bytes =
            // 16.
            const std::vector<std::uint32_t> pixels(16, 0xffffffff);
            SDL_UpdateTexture(texture, nullptr, pixels.data(), 16);
        }
    }
    ~Textures() {
        for (SDL_Texture* texture : white) {
            SDL_DestroyTexture(texture);
        }
    }
    SDL_Texture* white[2]{};
};

TEST(PanelPictures, AlikeDrawsDifferOnlyByPlacesAFractionOfAPixelApart) {
    SoftwareScreen output(64, 64);
    ASSERT_NE(output.renderer, nullptr) << SDL_GetError();
    Textures textures(output.renderer);
    SDL_Texture* white = textures.white[0];
    const Draws base = Screen(white);
    struct Case {
        const char* what;
        Draws other;
        bool alike;
    };
    // Each variant is a copy of the base with one thing changed, so a failing case names the very
    // field that the comparison misses.
    Draws recoloured = base;
    // From 0 to 1 is the smallest step a channel can take: places have a tolerance, colours have
    // none.
    recoloured[1].vertices[2].color.g = 1;
    Draws otherTexture = base;
    otherTexture[1].texture = textures.white[1];
    Draws blended = base;
    blended[0].blend = SDL_BLENDMODE_BLEND;
    Draws clipped = base;
    clipped[1].clip = {0, 0, 32, 32};
    Draws more = base;
    more.push_back(base[1]);
    Draws resampled = base;
    resampled[1].vertices[1].tex_coord.x = 0.9f;
    // The places tried lie on both sides of the tolerance: 0.6 px passes and 1.5 px does not.
    // Where between them it ends is not pinned down here.
    const Case cases[] = {
        {"the same", base, true},
        {"a square 0.6 px along", Screen(white, 10.6f), true},
        {"a square a pixel and a half along", Screen(white, 11.5f), false},
        {"one corner's colour", recoloured, false},
        {"another texture", otherTexture, false},
        {"another blend mode", blended, false},
        {"a clip", clipped, false},
        {"one draw more", more, false},
        {"another part of the texture", resampled, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelPictures::Alike(base, c.other), c.alike) << c.what;
        // Compared both ways round, because a comparison that walks one list alone could overlook
        // the extra draw at the end of the other.
        EXPECT_EQ(PanelPictures::Alike(c.other, base), c.alike) << c.what << ", turned round";
    }
}

TEST(PanelPictures, OnlyAFirstDrawThatReplacesEveryPixelOfTheAreaIsAnOpaqueBackdrop) {
    const SDL_Rect area{0, 0, 64, 64};
    struct Case {
        const char* what;
        Draws draws;
        bool opaque;
    };
    // The rectangle covers the area but its clip ends at row 60, leaving the lowest four rows as
    // they were.
    PanelPictures::Draw clippedShort = Rect(nullptr, {0, 0, 64, 64}, kOpaqueGrey);
    clippedShort.clip = {0, 0, 64, 60};
    PanelPictures::Draw seeThrough = Rect(nullptr, {0, 0, 64, 64}, kOpaqueGrey);
    // One translucent corner is enough: the colour is interpolated between corners, so the pixels
    // near this one let through what lies below.
    seeThrough.vertices[3].color.a = 200;
    PanelPictures::Draw slanted = Rect(nullptr, {0, 0, 64, 64}, kOpaqueGrey);
    // The bottom right corner goes from x = 64 to x = 80. The shape still covers the whole area,
    // yet it is refused, since just an upright rectangle is accepted as a backdrop.
    slanted.vertices[2].position.x = 80;
    const Case cases[] = {
        {"replacing the whole area", {Rect(nullptr, {0, 0, 64, 64}, kOpaqueGrey)}, true},
        {"reaching past its edges", {Rect(nullptr, {-8, -8, 80, 80}, kOpaqueGrey)}, true},
        {"blended", {Rect(nullptr, {0, 0, 64, 64}, kOpaqueGrey, SDL_BLENDMODE_BLEND)}, false},
        {"a pixel short of an edge", {Rect(nullptr, {0, 0, 64, 63}, kOpaqueGrey)}, false},
        {"cut short by its clip", {clippedShort}, false},
        {"with a translucent corner", {seeThrough}, false},
        {"not a rectangle", {slanted}, false},
        {"nothing drawn", {}, false},
        {"only after another draw",
         {Rect(nullptr, {10, 10, 5, 5}, kRedInk), Rect(nullptr, {0, 0, 64, 64}, kOpaqueGrey)},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelPictures::OpaqueOver(c.draws, area), c.opaque) << c.what;
    }
}

TEST(PanelPictures, PlacedDrawsAreMovedFadedAndCutAsTheGrowingPanelIs) {
    const SDL_Rect bounds{0, 0, 64, 64};
    const Draws atRest = {Rect(nullptr, {0, 0, 64, 64}, kOpaqueGrey),
                          Rect(nullptr, {10, 10, 20, 20}, kRedInk, SDL_BLENDMODE_BLEND)};
    struct Case {
        const char* what;
        Affine to;
        float alpha;
        SDL_FPoint squareCorner;  // where the square's first corner lands
        Uint8 squareAlpha;
        SDL_ScaleMode scale;
        SDL_BlendMode backdropBlend;
    };
    // The last case worked through: the square's corner at 10 lands at 10 * 0.5 + 16 = 21, the
    // middle at 32 * 0.5 + 16 = 32 stays put, and alpha 255 * 0.5 = 127.5 is rounded to 128. A
    // shift by whole pixels keeps nearest sampling, as texels still meet pixels; half a pixel or a
    // change of size needs linear.
    const Case cases[] = {
        {"as it is",
         {1, 0, 0, 1, 0, 0},
         1,
         {10, 10},
         255,
         SDL_ScaleModeNearest,
         SDL_BLENDMODE_NONE},
        {"by whole pixels",
         {1, 0, 0, 1, 3, -2},
         1,
         {13, 8},
         255,
         SDL_ScaleModeNearest,
         SDL_BLENDMODE_NONE},
        {"by half a pixel",
         {1, 0, 0, 1, 0.5f, 0},
         1,
         {10.5f, 10},
         255,
         SDL_ScaleModeLinear,
         SDL_BLENDMODE_NONE},
        {"grown to half about the middle, half faded",
         {0.5f, 0, 0, 0.5f, 16, 16},
         0.5f,
         {21, 21},
         128,
         SDL_ScaleModeLinear,
         SDL_BLENDMODE_BLEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Draws placed = PanelPictures::Placed(atRest, c.to, c.alpha, bounds);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_FLOAT_EQ(placed[1].vertices[0].position.x, c.squareCorner.x);
        EXPECT_FLOAT_EQ(placed[1].vertices[0].position.y, c.squareCorner.y);
        EXPECT_EQ(placed[1].vertices[0].color.a, c.squareAlpha);
        EXPECT_EQ(placed[1].vertices[0].color.r, 255) << "colour kept";
        EXPECT_EQ(placed[1].scale, c.scale);
        // A backdrop recorded with no blending would overwrite what lies below, alpha and all, so
        // a fade has to switch it to blending. At full alpha it stays as recorded.
        EXPECT_EQ(placed[0].blend, c.backdropBlend) << "faded, a backdrop no longer replaces";
    }
    // A clip moves with the panel and stays within the bounds.
    Draws clipped = atRest;
    clipped[1].clip = {40, 40, 20, 20};
    const Draws moved = PanelPictures::Placed(clipped, {1, 0, 0, 1, 10, 10}, 1, bounds);
    // The clip from 40 to 60 moves to 50 to 70 and is cut at the bounds' edge: 64 - 50 = 14 remain
    // on each axis.
    const SDL_Rect movedClip{50, 50, 14, 14};
    EXPECT_TRUE(SDL_RectEquals(&moved[1].clip, &movedClip));
    // Moved by 40 the clip starts at 80, past the edge at 64. The draw keeps its place in the list
    // and loses its indices, so positions in the list still match those of the source.
    const Draws gone = PanelPictures::Placed(clipped, {1, 0, 0, 1, 40, 40}, 1, bounds);
    EXPECT_TRUE(gone[1].indices.empty()) << "its clip wholly out of bounds: nothing drawn";
}

// The order of the members matters: the textures and the pictures are built from output_'s
// renderer, and being declared after it they are destroyed before it.
class PanelPicturesMade : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(output_.renderer, nullptr) << SDL_GetError(); }
    SoftwareScreen output_{64, 64};
    Textures textures_{output_.renderer};
    SDL_Texture* white_ = textures_.white[0];
    PanelPictures pictures_{output_.renderer};
    // The addresses of these two serve as the panels' keys. Their equal values play no part, so
    // two panels are told apart by identity alone.
    const int panel_ = 0;
    const int other_ = 0;
};

TEST_F(PanelPicturesMade,
       APictureIsMadeOfAFirstMissOrOfTheSameMissTwiceNotOfAPanelThatChangesEveryFrame) {
    std::uint64_t frame = 1;
    pictures_.Missed(&panel_, Screen(white_, 10), 64, 64, frame);
    EXPECT_TRUE(pictures_.Pending()) << "a first miss";
    pictures_.StartFrame(++frame);
    EXPECT_FALSE(pictures_.Pending()) << "what waits is dropped when the next frame starts";
    // Moving on every frame: nothing is made.
    for (float x = 20; x < 40; x += 5) {
        // x takes 20, 25, 30 and 35, each 5 px from the miss of the frame before and so beyond the
        // tolerance. A panel that changes like this would have its picture outdated as soon as it
        // was made.
        pictures_.Missed(&panel_, Screen(white_, x), 64, 64, frame);
        EXPECT_FALSE(pictures_.Pending()) << "at " << x;
        pictures_.StartFrame(++frame);
    }
    // Come to rest: the second frame alike makes it.
    pictures_.Missed(&panel_, Screen(white_, 35), 64, 64, frame);
    // The loop's last miss was also at 35, one frame earlier, so this one repeats it and the draws
    // are put in line.
    ASSERT_TRUE(pictures_.Pending());
    ASSERT_TRUE(pictures_.MakeOne());
    EXPECT_FALSE(pictures_.Pending());
    EXPECT_EQ(pictures_.PictureCount(), 1u);
    pictures_.StartFrame(++frame);
    EXPECT_NE(pictures_.Find(&panel_, Screen(white_, 35), 64, 64, frame), nullptr);
    // Half a pixel away still counts as alike, so a found picture may stand for draws that are not
    // exactly those it was made of.
    EXPECT_NE(pictures_.Find(&panel_, Screen(white_, 35.5f), 64, 64, frame), nullptr);
    EXPECT_EQ(pictures_.Find(&panel_, Screen(white_, 10), 64, 64, frame), nullptr) << "moved";
    // The output's size is part of the match: the same panel and the same draws miss once the
    // height is 48 instead of 64.
    EXPECT_EQ(pictures_.Find(&panel_, Screen(white_, 35), 64, 48, frame), nullptr)
        << "the output resized";
    EXPECT_EQ(pictures_.Find(&other_, Screen(white_, 35), 64, 64, frame), nullptr)
        << "another panel";
    // A panel seen standing still is made at its first sight, whatever it missed before.
    pictures_.Missed(&other_, Screen(white_, 10), 64, 64, frame);
    pictures_.StartFrame(++frame);
    // The square has jumped from 10 to 50 since the last frame, which without the final argument
    // would be a change to wait out. Passing true vouches that the panel stands still and skips
    // the wait for a second miss alike.
    pictures_.Missed(&other_, Screen(white_, 50), 64, 64, frame, true);
    EXPECT_TRUE(pictures_.Pending());
    EXPECT_FALSE(pictures_.MissedPending()) << "seen standing still, not missed by a frame";
    // No frame vouches for this panel, so it counts as missed. It waits at once although it moved
    // from 35 to 50: unlike in the loop above, the frame before had no miss of it.
    pictures_.Missed(&panel_, Screen(white_, 50), 64, 64, frame);
    EXPECT_TRUE(pictures_.MissedPending());
}

TEST_F(PanelPicturesMade, APictureShowsTheDrawsItWasMadeOf) {
    pictures_.Missed(&panel_, Screen(white_), 64, 64, 1);
    // Making needs no new frame: what was missed in frame 1 can be made and found within frame 1.
    ASSERT_TRUE(pictures_.MakeOne());
    const PanelPictures::Picture* picture = pictures_.Find(&panel_, Screen(white_), 64, 64, 1);
    ASSERT_NE(picture, nullptr);
    // Drawn alone over a cleared output, it shows the backdrop and the square.
    SDL_SetRenderDrawColor(output_.renderer, 0, 0, 255, 255);
    // Cleared to blue, a colour that the picture does not contain, so any part of it left
    // unpainted would show.
    SDL_RenderClear(output_.renderer);
    // Without blending the copy carries over the picture's own alpha, which the last check reads;
    // blending over the opaque blue would hide a translucent picture.
    SDL_SetTextureBlendMode(picture->texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(output_.renderer, picture->texture, nullptr, nullptr);
    SDL_RenderPresent(output_.renderer);
    Picture shot(SDL_DuplicateSurface(output_.surface));
    // 63 - 20 turns a row counted from the top into one counted from the bottom. The square spans
    // 10 to 30 on both axes, so (20, 20) lies in it and (50, 50) on the backdrop.
    EXPECT_TRUE(Near(shot.At(20, 63 - 20), {255, 0, 0, 255})) << shot.At(20, 63 - 20);
    EXPECT_TRUE(Near(shot.At(50, 63 - 50), {90, 90, 90, 255})) << shot.At(50, 63 - 50);
    EXPECT_EQ(shot.At(50, 63 - 50).a, 255) << "opaque, to be drawn over anything";
}

TEST_F(PanelPicturesMade, ATextureTheRendererDestroysTakesThePicturesNamingItWithIt) {
    SDL_Texture* other = textures_.white[1];
    pictures_.Missed(&panel_, Screen(white_), 64, 64, 1);
    ASSERT_TRUE(pictures_.MakeOne());
    // The second panel's draws name the other texture in both of their rectangles, so forgetting
    // the first texture must leave its picture alone.
    pictures_.Missed(&other_, Screen(other), 64, 64, 1);
    ASSERT_TRUE(pictures_.MakeOne());
    ASSERT_EQ(pictures_.PictureCount(), 2u);
    pictures_.Forget(white_);
    EXPECT_EQ(pictures_.PictureCount(), 1u);
    EXPECT_EQ(pictures_.Find(&panel_, Screen(white_), 64, 64, 1), nullptr)
        << "a new texture at the same address must not match it";
    EXPECT_NE(pictures_.Find(&other_, Screen(other), 64, 64, 1), nullptr);
    // Nor is one made of what waits naming it.
    pictures_.Missed(&panel_, Screen(white_), 64, 64, 2);
    // Draws in line hold the texture's pointer too. Making a picture of them after the texture is
    // destroyed would draw with a dangling one.
    pictures_.Forget(white_);
    EXPECT_FALSE(pictures_.Pending());
}

TEST_F(PanelPicturesMade, APictureUnusedForItsKeepIsDropped) {
    pictures_.Missed(&panel_, Screen(white_), 64, 64, 1);
    ASSERT_TRUE(pictures_.MakeOne());
    // The picture was last wanted in frame 1, so this is exactly kKeepFrames later, the last frame
    // at which it is still kept.
    pictures_.StartFrame(1 + PanelPictures::kKeepFrames);
    EXPECT_EQ(pictures_.PictureCount(), 1u);
    ASSERT_NE(pictures_.Find(&panel_, Screen(white_), 64, 64, 1 + PanelPictures::kKeepFrames),
              nullptr)
        << "used: kept for as long again";
    pictures_.StartFrame(1 + 2 * PanelPictures::kKeepFrames);
    EXPECT_EQ(pictures_.PictureCount(), 1u);
    // The Find above renewed the keep at frame 1 + kKeepFrames. Frame 1 + 2 * kKeepFrames was the
    // last within it, and this is one frame past; asking for the count in between does not renew
    // it.
    pictures_.StartFrame(2 + 2 * PanelPictures::kKeepFrames);
    EXPECT_EQ(pictures_.PictureCount(), 0u);
}

// Pixels of two outputs further apart than `tolerance` in any channel.
int Differing(const SDL_Surface* a, const SDL_Surface* b, int tolerance = 2) {
    // The loops run over the size of a, so b must be at least as large, and both must have four
    // bytes a pixel.
    int count = 0;
    for (int y = 0; y < a->h; ++y) {
        // Rows are found by the pitch, which may be larger than the width times four.
        const auto* p = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* q = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            // Three of a pixel's four bytes are compared; the fourth is left out of the count.
            for (int k = 0; k < 3; ++k) {
                if (std::abs(p[x + k] - q[x + k]) > tolerance) {
                    ++count;
                    // A pixel counts once, however many of its channels differ.
                    break;
                }
            }
        }
    }
    return count;
}

// A still screen (a picture for a backdrop, with a box and a label on it) and a panel that
// fades in over it, drawn by a renderer that pictures panels and by one that does not.
class PanelPicturesOnScreen : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        UseOwnAssets();
        // Backdrops half the screen's size, each pixel of them two of it: opaque throughout,
        // or with a hole.
        WritePicture("framed.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='540' height='960'>"
                     "<rect width='540' height='960' fill='#00ff00'/>"
                     "<rect x='100' y='100' width='340' height='760' fill='#0000ff'/></svg>");
        // The even-odd rule leaves the inner rectangle unpainted, so this backdrop has the size of
        // the others but shows what lies below its middle.
        WritePicture("ring.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='540' height='960'>"
                     "<path fill-rule='evenodd' fill='#00ff00' "
                     "d='M0 0H540V960H0Z M100 100V860H440V100Z'/></svg>");
        WritePicture("plain.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='540' height='960'>"
                     "<rect width='540' height='960' fill='#ffffff'/></svg>");
        ASSERT_NE(pictured_.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(pieces_.renderer, nullptr) << SDL_GetError();
        // This renderer is the reference: it draws every panel piece by piece, and the other must
        // match it.
        piecesUi_.UsePanelPictures(false);
    }
    GameObject* Panel(const char* picture, Color color = Color::White()) {
        GameObject* panel = Box({0, 0}, {1080, 1920}, color);
        Image* image = panel->GetComponent<Image>();
        image->SetSprite(Sprite::Get(std::string("pictures/") + picture));
        // The SVGs are 540 x 960 and the panel 1080 x 1920, the same proportions, so cropping cuts
        // nothing off and the whole backdrop shows.
        image->SetType(Image::Type::Cropped);
        return panel;
    }
    void BuildStill(const char* backdrop) {
        still_ = Panel(backdrop);
        // White under the coming panel's box, where its look as one picture and as pieces
        // are the same (see below); red elsewhere.
        Box({-200, 300}, {300, 200}, Color::White(), still_);
        // Kept so that a test can recolour it later and thereby make the still screen's picture
        // out of date.
        box_ = Box({300, -700}, {200, 200}, kRedColor, still_)->GetComponent<Image>();
        Box({0, -400}, {800, 160}, kBlueColor, still_)
            ->AddComponent<Text>()
            ->SetText(u"\u0633\u0644\u0627\u0645");
    }
    // Draws with both and compares; the pictured renderer then makes what it would make in
    // the time left (NoteStill after a frame that stood still).
    void DrawBoth() {
        ui_.Draw(World::Current());
        piecesUi_.Draw(World::Current());
        // SDL queues render commands, so the surfaces hold the finished frame only once both
        // renderers have presented; comparing earlier could read an incomplete one.
        SDL_RenderPresent(pictured_.renderer);
        SDL_RenderPresent(pieces_.renderer);
        EXPECT_EQ(Differing(pictured_.surface, pieces_.surface), 0)
            << ui_.LastPanelPictures() << " panels drawn from pictures";
    }
    void MakeAll() {
        // Stops also when PrefetchOne reports failure, so a picture that cannot be made does not
        // keep the loop going.
        while (ui_.PrefetchPending() && ui_.PrefetchOne()) {
        }
    }
    SoftwareScreen pictured_;
    SoftwareScreen pieces_;
    // Declared after the outputs whose renderers they use, so they are built later and destroyed
    // earlier.
    UiRenderer ui_{pictured_.renderer};
    UiRenderer piecesUi_{pieces_.renderer};
    GameObject* still_ = nullptr;
    Image* box_ = nullptr;
};

TEST_F(PanelPicturesOnScreen,
       AStillScreenAndAPanelFadingInOverItAreDrawnAsTwoPicturesThatShowWhatTheirPiecesWould) {
    BuildStill("framed.svg");
    // A white panel with a blue box on it: faded as one picture, the box shows over what lies
    // below it, and faded in pieces, over the panel's backdrop faded over that; over white the
    // two are the same.
    GameObject* coming = Panel("plain.svg");
    // The red channel at alpha 0.25 shows why white must lie below. Over white, both ways give
    // 0.75 * 255 = 191. Over green, one picture gives 0, while in pieces the white backdrop first
    // adds 64 and the box leaves 48 of it.
    Box({-200, 300}, {100, 100}, kBlueColor, coming);
    CanvasGroup* fade = coming->AddComponent<CanvasGroup>();
    coming->SetActive(false);

    DrawBoth();
    EXPECT_EQ(ui_.LastPanelPictures(), 0u) << "nothing fades: drawn as it is";
    EXPECT_FALSE(ui_.PrefetchPending());
    // A frame in which nothing fades puts nothing in line by itself; this call does it, for a
    // screen known to be standing still.
    ui_.NoteStill(World::Current());
    ASSERT_TRUE(ui_.PrefetchPending()) << "the still screen waits to be pictured";
    EXPECT_EQ(ui_.PrefetchRoomSeconds(0.008), 0.008) << "made when there is the usual room";
    MakeAll();
    EXPECT_EQ(ui_.PanelPictureCount(), 1u);
    ui_.NoteStill(World::Current());
    EXPECT_FALSE(ui_.PrefetchPending()) << "pictured as it stands: not made again";

    coming->SetActive(true);
    // The panel's first frame: nothing has been made of it yet, so it is drawn in pieces, and that
    // miss puts it in line.
    fade->SetAlpha(0.25f);
    DrawBoth();
    EXPECT_EQ(ui_.LastPanelPictures(), 1u) << "the still one; the new one in pieces";
    EXPECT_EQ(ui_.PrefetchRoomSeconds(0.008), UiRenderer::kPanelPictureRoomSeconds)
        << "the fading one's picture spares the fade's next frames: made in less";
    MakeAll();
    EXPECT_EQ(ui_.PanelPictureCount(), 2u) << "the one fading in, after its first frame";
    // The picture made at alpha 0.25 serves at 0.5 as well: it holds the panel unfaded and the
    // fade is applied when it is drawn. Otherwise each step of a fade would need a new picture.
    fade->SetAlpha(0.5f);
    DrawBoth();
    EXPECT_EQ(ui_.LastPanelPictures(), 2u);

    // Growing as it fades: its first frame's draws, then its picture, land where its pieces
    // would, its backdrop keeping its size at rest as any cropped picture in a growing panel.
    ui_.UsePanelPictures(false);
    // Switching off and on again starts the pictures afresh, so the loop's first pass draws pieces
    // and its second the pictures made in between.
    ui_.UsePanelPictures(true);
    fade->SetAlpha(0.3f);
    for (const float scale : {0.9f, 0.95f}) {
        coming->transform().SetLocalScale({scale, scale, 1});
        // DrawBoth is not used here, as it accepts no differing pixel. Scaled edges are allowed 6
        // steps a channel and fewer than 1080 * 1920 / 1000 = 2073 pixels.
        ui_.Draw(World::Current());
        piecesUi_.Draw(World::Current());
        SDL_RenderPresent(pictured_.renderer);
        SDL_RenderPresent(pieces_.renderer);
        // Edges sampled another way differ; a box or a backdrop out of place would differ by
        // its width along its sides.
        EXPECT_LT(Differing(pictured_.surface, pieces_.surface, 6), 1080 * 1920 / 1000)
            << "scaled " << scale;
        MakeAll();
    }
    // The pictures were made after the pass at 0.9 and used at 0.95, so a change of scale is no
    // miss either.
    EXPECT_EQ(ui_.LastPanelPictures(), 2u);
    coming->transform().SetLocalScale({1, 1, 1});

    // What the still screen shows changes under the fading one: drawn in pieces again.
    box_->SetColor(kGreenColor);
    // The fading panel's picture still holds while the still screen's does not, hence one picture
    // below. DrawBoth also proves that the old colour is not shown.
    fade->SetAlpha(0.75f);
    DrawBoth();
    EXPECT_EQ(ui_.LastPanelPictures(), 1u);
}

TEST_F(PanelPicturesOnScreen, APanelDrawnWholeIsSentAtOnceAndItsReplayedDrawsEveryFew) {
    BuildStill("framed.svg");
    GameObject* coming = Panel("plain.svg");
    // With its backdrop, a replay of its first frame sends twice on the way and once at its end.
    // The boxes lie over the still screen's white box, where picture and pieces look alike.
    constexpr std::size_t kBoxes = 2 * UiRenderer::kSendEvery + 5;
    for (std::size_t i = 0; i < kBoxes; ++i) {
        // Ten boxes to a row, 25 apart: x runs from -340 to -115, within the white box's -350 to
        // -50. Eight rows fit between 220 and its edge at 400, so kBoxes must not exceed 80 if
        // kSendEvery is ever raised.
        Box({-340.f + 25 * (i % 10), 220.f + 25 * (i / 10)}, {8, 8}, kBlueColor, coming);
    }
    CanvasGroup* fade = coming->AddComponent<CanvasGroup>();
    coming->SetActive(false);
    DrawBoth();
    ui_.NoteStill(World::Current());
    MakeAll();
    std::vector<std::size_t> queuedAtSends;
    // Set after the still screen has been pictured, so the list starts with the frames under test.
    // Each entry is the number of draw calls the frame had reached when it sent.
    ui_.SetSendQueued([&] { queuedAtSends.push_back(ui_.LastDrawCalls()); });

    coming->SetActive(true);
    fade->SetAlpha(0.25f);
    DrawBoth();
    ASSERT_EQ(ui_.LastPanelPictures(), 1u);
    constexpr std::size_t kEvery = UiRenderer::kSendEvery;
    // One call for the still screen's picture, then the panel's backdrop and boxes, 2 * kSendEvery
    // + 6 draws in all. They are sent after each full kSendEvery, and the last six at the end.
    EXPECT_EQ(queuedAtSends,
              (std::vector<std::size_t>{1, 1 + kEvery, 1 + 2 * kEvery, 1 + kBoxes + 1}))
        << "the still screen's picture before the fading panel is walked";
    MakeAll();
    // Emptied after MakeAll, so that nothing sent while making the picture is counted with the
    // next frame.
    queuedAtSends.clear();
    fade->SetAlpha(0.5f);
    DrawBoth();
    ASSERT_EQ(ui_.LastPanelPictures(), 2u);
    // Both panels are single pictures now, and each is sent as soon as it is drawn.
    EXPECT_EQ(queuedAtSends, (std::vector<std::size_t>{1, 2}));
}

TEST_F(PanelPicturesOnScreen, APanelThatShowsWhatLiesBelowItAnywhereIsNeverPictured) {
    struct Case {
        const char* what;
        const char* backdrop;
        bool pictured;
    };
    const Case cases[] = {
        {"an opaque backdrop", "framed.svg", true},
        {"a backdrop with a hole", "ring.svg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own world; otherwise the panels of the case before would still lie
        // under the new ones.
        Engine::Reset();
        Box({0, 0}, {1080, 1920}, kRedColor);  // what the hole shows
        BuildStill(c.backdrop);
        // It has no boxes on it, so fading it whole and fading it in pieces look the same over any
        // backdrop, with or without a hole.
        GameObject* coming = Panel("plain.svg", {1, 0.9f, 0.2f, 1});
        coming->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
        DrawBoth();
        ui_.NoteStill(World::Current());
        MakeAll();
        DrawBoth();
        // The fading panel is opaque at rest and is pictured in both cases, so the count tells
        // whether the still one was: 2 if so, 1 if not.
        EXPECT_EQ(ui_.LastPanelPictures(), c.pictured ? 2u : 1u);
    }
}

TEST_F(PanelPicturesOnScreen, AGrowingFadingPanelWithoutABackdropIsDrawnAsItsPiecesWould) {
    BuildStill("framed.svg");
    struct Case {
        const char* what;
        const char* picture;  // none: a translucent plain rectangle
    };
    const Case cases[] = {
        {"a translucent plain rectangle", nullptr},
        {"a backdrop with a hole", "ring.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* coming =
            c.picture ? Panel(c.picture) : Box({0, 0}, {1080, 1920}, {1, 1, 1, 0.2f});
        Box({-300, 600}, {200, 200}, kBlueColor, coming);
        coming->AddComponent<CanvasGroup>()->SetAlpha(0.6f);
        coming->transform().SetLocalScale({0.9f, 0.9f, 1});
        // The second pass is the one that would draw a picture if MakeAll had wrongly made one;
        // the first can only show the pieces.
        for (int frame = 0; frame < 2; ++frame) {
            DrawBoth();
            MakeAll();
        }
        // The world is kept between these cases, so the panel is hidden to leave the next one over
        // the still screen alone.
        coming->SetActive(false);
    }
}

}  // namespace
}  // namespace engine::testing
