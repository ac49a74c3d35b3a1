#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/PanelPictures.h"
#include "engine/platform/TextPreload.h"
#include "engine/ui/Sprite.h"

namespace engine {

class GameObject;
class Image;
class PictureCache;
class RectTransform;
class Text;
class World;

// Draws a World's tree into an SDL renderer, in the renderer's output pixels (sharp on dense
// screens), with the canvas (RectTransform::CanvasSize) filling them. Objects are drawn depth-first
// in sibling order, later ones on top; inactive subtrees are skipped; canvas-group alphas
// multiply down the tree; a button that cannot be pressed is drawn dimmed with everything
// below it. Pictures (SVG) are rasterised at the size they are drawn and kept while in use; with
// a PictureCache, a picture rasterised once is read from disk on later starts. A root panel
// fading in or out over a lower root with the same backdrop (one cropped picture, opaque as a
// background is, in one place) is drawn without its backdrop while everything between the two
// backdrops fades the other way, element by element as a canvas group fades: the same picture
// but where those elements overlap, for a screen of blended pixels less. An opaque picture drawn
// opaque hides what is below it without blending with it, and anything else blends. Before a
// frame makes a picture or a line of text, once every `kSendEvery` draws (a panel's recorded
// draws included), and after a panel drawn from its picture, what it has queued so far is sent
// to be drawn (`SetSendQueued`), so that a software rasteriser's threads draw it while this one
// goes on.
class UiRenderer {
public:
    // What a button that cannot be pressed is multiplied by.
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    // A button held down: a little smaller about its centre and a shade darker, with everything
    // on it.
    static constexpr float kPressedScale = 0.94f;
    static constexpr Color kPressedTint{0.86f, 0.86f, 0.86f, 1};

    // How labels draw digits: as the text has them, or all (ASCII and Arabic-Indic) with the
    // Persian shapes of U+06F0..U+06F9. The texts themselves are left as they are.
    enum class DigitShapes { AsGiven, Persian };

    // `cache` may be null; when set it must outlive the renderer. With `text`, the lines it
    // preloads and the fonts it opened for them are taken over when a font is first needed.
    explicit UiRenderer(SDL_Renderer* renderer, PictureCache* cache = nullptr,
                        std::unique_ptr<TextPreload> text = nullptr);
    // What rasterises the pictures, for PictureCache: entries of another version are not used.
    static std::string Rasteriser();
    // Has the disk cache know entries by the rasteriser as it is now (once SDL_image is loaded);
    // true when that changed it.
    bool FollowRasteriser();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The colour of the bars around the canvas, and of the canvas under everything; for every
    // renderer, so that screenshots look like the window.
    static void SetColors(Color letterbox, Color canvas);
    // For every renderer, like the colours.
    static void SetDigitShapes(DigitShapes shapes);
    static DigitShapes digitShapes() { return digitShapes_; }
    // The characters a label draws for `text`: digits in the given shapes, and without the
    // invisible format characters (ZWNJ, directional marks), which have done their work in the
    // shaping and must neither show a glyph nor take room.
    static std::u16string Glyphs(std::u16string_view text, DigitShapes shapes);
    // Clears the output and draws every object; the caller presents.
    void Draw(const World& world);
    // Makes one picture that PicturePrefetch asks for, at the size its image would draw it, or
    // one texture of a scene asked for, as that scene drew it the last time (a note in the
    // PictureCache; a line of text with its measured width), so that the frame that shows it
    // finds it made. False when nothing was left to make (or nothing has been drawn yet, so
    // sizes are unknown).
    bool PrefetchOne();
    bool PrefetchPending() const;
    // The time before the next tick that PrefetchOne's next piece of work needs: the picture of
    // a panel a fade has missed kPanelPictureRoomSeconds, as it spares more than it costs on the
    // fade's next frames even when it makes the next tick late; anything else, a still screen's
    // picture included, `otherwise`.
    static constexpr double kPanelPictureRoomSeconds = 0.002;
    double PrefetchRoomSeconds(double otherwise) const;

    // How many frames of a scene are watched for the textures it makes (less when the scene
    // goes first, or the renderer); how long a texture or a line's measured width is kept
    // undrawn at least, and how long when it was made ahead (a picture or label asked for, or a
    // scene's note), so that the screen it was made for still finds it after a while on another
    // one. What has been kept long enough goes once every kEvictEvery draws (a walk over
    // thousands of measured lines costs every frame a little), or at once when too much is kept.
    static constexpr std::uint64_t kWatchedFrames = 60;
    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::uint64_t kAheadKeepFrames = 600;
    static constexpr std::uint64_t kEvictEvery = 16;
    // The note a scene's textures are kept in.
    static std::string SceneNoteName(int buildIndex);
    // The disk cache's entries of the pictures a scene's note names, to preload at start-up.
    static std::vector<std::string> NotedEntries(const PictureCache& cache, int buildIndex);
    // The lines of text a scene's note names, to preload at start-up (TextPreload).
    static std::vector<TextPreload::Request> NotedLines(const PictureCache& cache, int buildIndex);
    static constexpr const char* kSceneNoteHeader = "tirvandel scene textures 1";

    // What hands the queued draws on to be drawn without waiting for them (glFlush); on a GL
    // renderer it is set from the start, elsewhere nothing is sent. Null turns it off.
    void SetSendQueued(std::function<void()> send) { sendQueued_ = std::move(send); }
    // Fewer, and the rasteriser waits for the frame's end; more, and each send's own cost shows.
    static constexpr std::size_t kSendEvery = 32;

    std::size_t CachedTextureCount() const { return pictures_.size() + texts_.size(); }
    // The geometry calls the last Draw sent to SDL; what lies wholly outside the visible
    // rectangle (or a mask's) is not sent.
    std::size_t LastDrawCalls() const { return drawCalls_; }
    // The lines of text the last Draw shaped to measure them; a line measured at a size in one
    // of the last kKeepFrames drawn frames (kAheadKeepFrames when measured ahead) is not shaped
    // again.
    std::size_t LastShapedLines() const { return shapedLines_; }
    // The lines of text the last Draw rendered (not found made, ahead or preloaded).
    std::size_t LastRenderedLines() const { return renderedLines_; }
    // The full-screen panels the last Draw drew from their pictures, and the pictures kept.
    std::size_t LastPanelPictures() const { return panelPictures_; }
    std::size_t PanelPictureCount() const { return panels_ ? panels_->PictureCount() : 0; }
    // Off, every panel is drawn piece by piece (and pictures kept are dropped).
    void UsePanelPictures(bool use);
    // The screen stands still after the last Draw: the topmost full-screen panel is recorded,
    // for PrefetchOne to make its picture if it has none alike, so that a panel fading in over
    // it later draws two pictures from its first frame.
    void NoteStill(const World& world);

    // A texture of the surface in RGBA32, widened where a side is a power of two: software GL
    // (Mesa's llvmpipe) makes a shader variant for each kind of texture, a pixel format or such
    // a side is a kind of its own, and the first frame that draws one waits for it. The extra
    // column or row is a copy of the edge; `uvScale` is the picture's share of the texture, so
    // what is drawn is unchanged.
    struct MadeTexture {
        SDL_Texture* texture;  // null if it could not be made
        Vec2 uvScale;
        bool opaque = false;  // every pixel of the surface has full alpha
    };
    static MadeTexture MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface);

private:
    struct Cached {
        SDL_Texture* texture = nullptr;  // null: could not be made (logged once)
        int width = 0;
        int height = 0;
        std::uint64_t lastDraw = 0;
        std::uint64_t keepUntil = 0;  // made ahead: kept undrawn until this draw
        std::string entry;            // the picture's file in the disk cache, if any
        Vec2 uvScale{1, 1};           // the share of the texture that is the picture
        bool nearest = false;         // the texture's filter: nearest texel, or blended four
        bool opaque = false;          // no pixel of the picture lets what is below show
        bool replaces = false;        // the texture's blend mode: replace, or blend
    };
    // Sets the entry's filter for a draw that copies it one texel to one pixel (nearest: the
    // same pixels as blending four, at a third less of a software rasteriser's time) or not
    // (blended). Queued draws are sent first, so they keep the filter they were queued with.
    // SDL binds the texture to change its filter without noting it, so the entry must be the
    // next texture drawn.
    void Filter(Cached& entry, bool oneToOne);
    // Sets the entry's blend mode for a draw: an opaque picture drawn opaque as a rectangle
    // replaces what is below, which spares a software rasteriser reading it back (a backdrop is a
    // screen of pixels on every frame); anything else blends.
    void Blend(Cached& entry, bool replace);
    // A white texture that shapes of one colour are drawn with, so that every draw samples a
    // texture the same way (one shader variant, see MakeTexture); null if it cannot be made. It
    // is sampled nearest, as pictures and lines drawn one to one are: every texel is white.
    SDL_Texture* White();
    struct Node {
        Affine toPixels;  // the object's local space to output pixels (y down)
        float alpha;      // canvas groups multiplied
        bool dimmed;      // inside a button that cannot be pressed
        bool pressed;     // inside a button held down
        bool scaled;      // some transform on the way down is scaled
    };

    // A root object that hides everything drawn before it: an opaque plain rectangle over the
    // whole canvas.
    bool CoversCanvas(const GameObject& root, const Affine& canvasToPixels) const;
    // The first root drawn: the last that covers the canvas, or the first of all.
    std::size_t FirstDrawnRoot(const std::vector<GameObject*>& roots,
                               const Affine& canvasToPixels) const;
    // Given a scale of its own (a hair left by a tween counts as none).
    static bool IsScaled(const RectTransform& transform);
    // The backdrop of a root: its first enabled image when that is a cropped picture in an
    // opaque colour; null otherwise.
    static const Image* Backdrop(const GameObject& root);
    // The root (index `upper`, its group's alpha `alpha`) fading over the nearest root below
    // with the same backdrop, drawn in the same place (`lower`).
    struct SharedBackdrop {
        std::size_t lower;
        std::size_t upper;
        float alpha;
    };
    std::optional<SharedBackdrop> FindSharedBackdrop(const std::vector<GameObject*>& roots,
                                                     std::size_t first,
                                                     const Affine& canvasToPixels) const;
    void Visit(const GameObject& object, const Affine& parentToPixels, float parentAlpha,
               bool dimmed, bool pressed, bool scaled);
    // The full-screen panels with an opaque backdrop that this frame could draw from pictures
    // (PanelPictures), found before it draws: the topmost one fading in or out, and those that
    // stand still under it. What no panel fades over draws piece by piece, as it must be
    // recorded to be matched with a picture.
    struct PanelScan {
        const GameObject* fading = nullptr;
        std::size_t fadingOrder = 0;  // of the objects walked, in the order they are drawn
        struct Still {
            const GameObject* panel;
            Affine parentToPixels;
            std::size_t endOrder;  // after its last descendant
        };
        std::vector<Still> still;
        std::size_t order = 0;
    };
    void ScanPanels(const GameObject& object, const Affine& parentToPixels, float parentAlpha,
                    bool dimmed, bool insideStill, PanelScan& scan) const;
    bool CoversOutput(const Affine& toPixels, const Rect& r) const;
    // The panel drawn from its picture when that shows what it would draw now: a fading one
    // (`alpha` its own and its parents' groups) at its place in its growth, a still one as it
    // stands. Otherwise its recorded draws are sent, placed likewise, and kept for a picture to
    // be made. False when it is not a panel with a backdrop over the whole output, or a fading
    // one that shows what lies below it somewhere (it is then walked as any object is).
    bool DrawnFromPicture(const GameObject& object, const Affine& parentToPixels, float alpha,
                          bool dimmed, bool pressed, bool still);
    // The panel's draws, as it is at `at` and at full alpha, kept rather than sent.
    PanelPictures::Draws Record(const GameObject& panel, const Affine& parentToPixels,
                                const Affine& at, bool dimmed, bool pressed);
    // Sends recorded draws as Visit sends what it draws: once every kSendEvery.
    void Replay(const PanelPictures::Draws& draws);
    // Takes the filters and blend modes of the textures as they are after a picture's draws.
    void FollowTextureModes();
    void DrawImage(const Image& image, const GameObject& object, const Node& node);
    void DrawText(const Text& text, const GameObject& object, const Node& node);
    // A label's lines and the font size that fits the widest into `r`, measured at `sizeScale`
    // output pixels a unit (`slackScale` across, for the half-pixel of slack).
    struct TextLayout {
        std::vector<std::string> lines;
        std::vector<int> widths;  // in pixels; 0 for an empty line
        Fonts::Weight weight = Fonts::Weight::Regular;
        int pixelSize = 0;
        TTF_Font* font = nullptr;
    };
    std::optional<TextLayout> LayOut(const Text& text, const Rect& r, float sizeScale,
                                     float slackScale);
    // LayOut of a label drawn, kept while its text, size and room stay as they were (splitting
    // and measuring every label again was about a quarter of the walk that records a fading
    // panel); null when it cannot be laid out. The font's line skip and height come with it.
    struct DrawnLayout {
        std::u16string text;
        float fontSize = 0;
        bool bold = false;
        DigitShapes shapes = DigitShapes::AsGiven;
        float width = 0;
        float sizeScale = 0;
        float slackScale = 0;
        TextLayout layout;
        int lineSkip = 0;
        int height = 0;
        std::uint64_t lastDraw = 0;
    };
    const DrawnLayout* LayOutDrawn(const Text& text, const Rect& r, float sizeScale,
                                   float slackScale);
    // The picture drawn at width x height pixels; with a window (in its own units, from its
    // top-left corner, y down), only that part of it. A texture is made with the filter its
    // first draw takes (see Filter), so that it needs no change then.
    Cached* Picture(const std::string& assetPath, int width, int height,
                    const Rect* window = nullptr, bool oneToOne = true);
    // A picture's own size, when it gives one in plain units (read once).
    std::optional<Vec2> PictureSize(const std::string& assetPath);
    // The part of a cropped image's picture that its rectangle `r` shows.
    std::optional<Rect> CropWindow(const Image& image, const std::string& assetPath, const Rect& r);
    Cached* TextLine(const std::string& utf8, Fonts::Weight weight, int pixelSize,
                     bool oneToOne = true);
    // The entry of a rendered line (white glyphs); its texture is null if none could be made.
    Cached LineEntry(SDL_Surface* surface, bool oneToOne);
    // The fonts, once the preloaded lines (if any) have been taken over.
    Fonts& fonts();
    void TakePreloadedText();
    // The width of a line in pixels as shaped in `font` (of `weight` at `pixelSize`); 0 when it
    // cannot be measured.
    int LineWidth(TTF_Font* font, const std::string& utf8, Fonts::Weight weight, int pixelSize);
    void Evict();

    static Affine AtRestAround(const Affine& canvasToPixels, const Affine& P, const Rect& r);
    // The picture of `image` at the size it is drawn with `toPixels`, from the memory or disk
    // cache or rasterised; null when it is not drawn as a picture or cannot be made.
    Cached* PictureFor(const Image& image, const SpritePtr& sprite, const Rect& r,
                       const Affine& toPixels, bool scaled);

    // A scene's note after its header; none when it is missing or not one of ours.
    static std::vector<std::string> NoteLines(const PictureCache& cache, int buildIndex);
    // What the scene being watched draws, as lines of its note; the note is written when the
    // watch ends.
    void Watched(std::string line);
    bool Watching() const { return watchedScene_ >= 0 && !makingAhead_; }
    // PrefetchOne's work.
    bool MakeOneAhead();
    void WatchScene(int scene);
    void EndWatch();
    // Makes the texture one line of a scene's note names.
    bool MakeAhead(const std::string& line);
    // Makes the lines of a label as it will be drawn at rest; false when there is nothing to make.
    bool MakeTextAhead(const Text& text);
    // Sends the draws queued since the last send: before slow work on this thread, and once
    // every kSendEvery draws.
    void SendQueued();

    SDL_Renderer* renderer_;
    std::optional<Affine> canvasToPixels_;  // of the last Draw
    int drawnScene_ = -1;
    int watchedScene_ = -1;
    std::uint64_t watchUntil_ = 0;
    std::vector<std::string> watchedLines_;  // in the order first seen
    std::unordered_set<std::string> watchedSeen_;
    bool makingAhead_ = false;            // in PrefetchOne
    std::set<int> notedScenes_;           // written this run
    std::deque<std::string> aheadLines_;  // of scenes asked for
    PictureCache* cache_;
    SDL_Texture* white_ = nullptr;
    bool whiteFailed_ = false;
    std::unique_ptr<Fonts> fonts_;              // made when first needed
    std::unique_ptr<TextPreload> textPreload_;  // until taken over
    static inline Color letterbox_{0.1f, 0.1f, 0.12f, 1};
    static inline Color canvas_{1, 1, 1, 1};
    static inline DigitShapes digitShapes_ = DigitShapes::AsGiven;
    std::uint64_t drawCount_ = 0;
    std::size_t drawCalls_ = 0;      // of the Draw in progress or the last one
    std::size_t sentDrawCalls_ = 0;  // of drawCalls_, when the queue was last sent
    std::function<void()> sendQueued_;
    SDL_Rect output_{};  // where the canvas is drawn, in output pixels
    std::map<std::tuple<std::string, int, int>, Cached> pictures_;
    std::map<std::tuple<std::string, int, int>, Cached> texts_;
    // Shaping every text of a screen again on every frame cost more than drawing it.
    struct Measured {
        int width = 0;
        std::uint64_t lastDraw = 0;
        std::uint64_t keepUntil = 0;  // measured ahead: kept unused until this draw
    };
    std::map<std::tuple<std::string, int, int>, Measured> widths_;
    // By label; never dereferenced: another label made where a destroyed one was is only
    // matched when it would lay out the same.
    std::unordered_map<const Text*, DrawnLayout> layouts_;
    std::size_t shapedLines_ = 0;                // of the Draw in progress or the last one
    std::size_t renderedLines_ = 0;              // likewise
    std::size_t panelPictures_ = 0;              // likewise
    std::unique_ptr<PanelPictures> panels_;      // null when not used
    PanelPictures::Draws* recording_ = nullptr;  // while a panel's draws are recorded
    const GameObject* recordedPanel_ = nullptr;  // that panel, drawn at `recordedAt_`
    Affine recordedAt_{};
    std::vector<const GameObject*> stillPanels_;  // of this frame (ScanPanels)
    bool replayed_ = false;  // recorded draws were sent: textures' modes may have changed
    std::set<std::string> badPictures_;
    std::map<std::string, std::optional<Vec2>> pictureSizes_;
    const GameObject* held_ = nullptr;  // the button held down in this drawing
    // Of the shared backdrop in this drawing: the upper one, not drawn, the lower one, drawn as
    // it is, and its root, whose other images, texts and children are drawn at `childrenFade_`
    // of their alpha.
    const Image* skippedBackdrop_ = nullptr;
    const Image* keptBackdrop_ = nullptr;
    const GameObject* fadedChildrenOf_ = nullptr;
    float childrenFade_ = 1;
};

}  // namespace engine
