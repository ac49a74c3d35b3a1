#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Fonts.h"

namespace engine {

class GameObject;
class Image;
class Text;
class World;

// Draws a World's tree into an SDL renderer, in the renderer's output pixels (sharp on dense
// screens), with the canvas (RectTransform::CanvasSize) filling them. Objects are drawn depth-first
// in sibling order, later ones on top; inactive subtrees are skipped; canvas-group alphas
// multiply down the tree; a button that cannot be pressed is drawn dimmed with everything
// below it. Pictures (SVG) are rasterised at the size they are drawn and kept while in use.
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

    explicit UiRenderer(SDL_Renderer* renderer);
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

    std::size_t CachedTextureCount() const { return pictures_.size() + texts_.size(); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;  // null: could not be made (logged once)
        int width = 0;
        int height = 0;
        std::uint64_t lastDraw = 0;
    };
    struct Node {
        Affine toPixels;  // the object's local space to output pixels (y down)
        float alpha;      // canvas groups multiplied
        bool dimmed;      // inside a button that cannot be pressed
        bool pressed;     // inside a button held down
        bool scaled;      // some transform on the way down is scaled
    };

    void Visit(const GameObject& object, const Affine& parentToPixels, float parentAlpha,
               bool dimmed, bool pressed, bool scaled);
    void DrawImage(const Image& image, const GameObject& object, const Node& node);
    void DrawText(const Text& text, const GameObject& object, const Node& node);
    // The picture drawn at width x height pixels; with a window (in its own units, from its
    // top-left corner, y down), only that part of it.
    Cached* Picture(const std::string& assetPath, int width, int height,
                    const Rect* window = nullptr);
    // A picture's own size, when it gives one in plain units (read once).
    std::optional<Vec2> PictureSize(const std::string& assetPath);
    // The part of a cropped image's picture that its rectangle `r` shows.
    std::optional<Rect> CropWindow(const Image& image, const std::string& assetPath, const Rect& r);
    Cached* TextLine(const std::string& utf8, Fonts::Weight weight, int pixelSize);
    void Evict();

    SDL_Renderer* renderer_;
    Fonts fonts_;
    static inline Color letterbox_{0.1f, 0.1f, 0.12f, 1};
    static inline Color canvas_{1, 1, 1, 1};
    static inline DigitShapes digitShapes_ = DigitShapes::AsGiven;
    std::uint64_t drawCount_ = 0;
    SDL_Rect output_{};  // where the canvas is drawn, in output pixels
    std::map<std::tuple<std::string, int, int>, Cached> pictures_;
    std::map<std::tuple<std::string, int, int>, Cached> texts_;
    std::set<std::string> badPictures_;
    std::map<std::string, std::optional<Vec2>> pictureSizes_;
    const GameObject* held_ = nullptr;  // the button held down in this drawing
};

}  // namespace engine
