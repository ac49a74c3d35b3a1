#include "engine/platform/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Redraw.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/PanelPictures.h"
#include "engine/platform/PictureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PicturePrefetch.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A length of the root <svg> element that the SVG loader sizes for certain: a positive number,
// bare or in an absolute unit.
bool PositiveLength(std::string_view text) {
    const std::string value(text);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    const std::string_view unit(end, static_cast<std::size_t>(value.c_str() + value.size() - end));
    const bool absolute = unit.empty() || unit == "px" || unit == "pt" || unit == "pc" ||
                          unit == "mm" || unit == "cm" || unit == "in";
    return end != value.c_str() && absolute && std::isfinite(number) && number > 0;
}

// "min-x min-y width height" with a positive width and height.
bool PositiveViewBox(std::string_view text) {
    std::string value(text);
    std::replace(value.begin(), value.end(), ',', ' ');
    std::istringstream in(value);
    double numbers[4];
    for (double& number : numbers) {
        if (!(in >> number) || !std::isfinite(number)) {
            return false;
        }
    }
    return numbers[2] > 0 && numbers[3] > 0;
}

// The root <svg> element's tag: where its attributes lie, and the three that size it.
struct SvgRoot {
    std::size_t attributes = 0;  // just after "<svg"
    std::size_t end = 0;         // at the closing '>'
    std::optional<std::string_view> width;
    std::optional<std::string_view> height;
    std::optional<std::string_view> viewBox;
    // [begin, end) of each of width, height, viewBox and preserveAspectRatio, to drop when the
    // picture is cut.
    std::vector<std::pair<std::size_t, std::size_t>> sizing;
};

std::optional<SvgRoot> ParseSvgRoot(std::string_view text) {
    std::size_t at = 0;
    while ((at = text.find("<svg", at)) != std::string_view::npos) {
        at += 4;
        if (at < text.size() && (std::isspace(static_cast<unsigned char>(text[at])) ||
                                 text[at] == '>' || text[at] == '/')) {
            break;
        }
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    SvgRoot root;
    root.attributes = at;
    while (at < text.size() && text[at] != '>') {
        if (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == '/') {
            ++at;
            continue;
        }
        const std::size_t nameStart = at;
        const std::size_t nameEnd = text.find_first_of("= \t\r\n/>", at);
        if (nameEnd == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view name = text.substr(at, nameEnd - at);
        std::size_t equals = text.find_first_not_of(" \t\r\n", nameEnd);
        if (equals == std::string_view::npos || text[equals] != '=') {
            at = equals == std::string_view::npos ? text.size() : equals;
            continue;  // an attribute without a value
        }
        const std::size_t open = text.find_first_not_of(" \t\r\n", equals + 1);
        if (open == std::string_view::npos || (text[open] != '"' && text[open] != '\'')) {
            return std::nullopt;
        }
        const std::size_t close = text.find(text[open], open + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view value = text.substr(open + 1, close - open - 1);
        if (name == "width") {
            root.width = value;
        } else if (name == "height") {
            root.height = value;
        } else if (name == "viewBox") {
            root.viewBox = value;
        }
        if (name == "width" || name == "height" || name == "viewBox" ||
            name == "preserveAspectRatio") {
            root.sizing.emplace_back(nameStart, close + 1);
        }
        at = close + 1;
    }
    if (at >= text.size()) {
        return std::nullopt;  // the tag never ends
    }
    root.end = at;
    return root;
}

// True when the root <svg> element gives the picture a size. SDL_image 2.6 leaks what it parsed
// of a picture without one, so such a file is refused before it gets there.
bool SvgHasSize(const SvgRoot& root) {
    const bool box = root.viewBox && PositiveViewBox(*root.viewBox);
    return (root.width ? PositiveLength(*root.width) : box) &&
           (root.height ? PositiveLength(*root.height) : box);
}

// A plain number of user units ("1080" or "1080px"), else nothing.
std::optional<float> PlainLength(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string value(*text);
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    const std::string_view unit(end, static_cast<std::size_t>(value.c_str() + value.size() - end));
    if (end == value.c_str() || !(unit.empty() || unit == "px") || !std::isfinite(number) ||
        number <= 0) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::array<float, 4>> ViewBoxNumbers(std::optional<std::string_view> text) {
    if (!text || !PositiveViewBox(*text)) {
        return std::nullopt;
    }
    std::string value(*text);
    std::replace(value.begin(), value.end(), ',', ' ');
    std::istringstream in(value);
    std::array<float, 4> numbers{};
    for (float& number : numbers) {
        in >> number;
    }
    return numbers;
}

// A picture's own size, for pictures sized in plain user units with a matching or no viewBox.
std::optional<Vec2> NaturalSize(const SvgRoot& root) {
    const std::optional<float> width = PlainLength(root.width);
    const std::optional<float> height = PlainLength(root.height);
    if (width && height) {
        return Vec2{*width, *height};
    }
    if (const auto box = ViewBoxNumbers(root.viewBox); box && !root.width && !root.height) {
        return Vec2{(*box)[2], (*box)[3]};
    }
    return std::nullopt;
}

// The part `window` of the picture (in its own units, from its top-left corner, y down) over
// exactly width x height pixels: the root element sized so, with a viewBox onto that part and no
// kept aspect. SDL_image keeps a picture's own shape: asked for at another, it would make the
// picture smaller, to be stretched when drawn, blurred and never copied texel for texel.
std::string FitSvg(std::string_view text, const SvgRoot& root, Vec2 natural, const Rect& window,
                   int width, int height) {
    std::array<float, 4> box{0, 0, natural.x, natural.y};
    if (const auto numbers = ViewBoxNumbers(root.viewBox)) {
        box = *numbers;
    }
    const float sx = box[2] / natural.x;
    const float sy = box[3] / natural.y;
    std::ostringstream attributes;
    attributes.imbue(std::locale::classic());
    attributes << " width=\"" << width << "\" height=\"" << height << "\" viewBox=\""
               << box[0] + window.x * sx << ' ' << box[1] + window.y * sy << ' '
               << window.width * sx << ' ' << window.height * sy
               << "\" preserveAspectRatio=\"none\"";
    std::string out(text.substr(0, root.attributes));
    out += attributes.str();
    std::size_t at = root.attributes;
    for (const auto& [begin, end] : root.sizing) {
        out.append(text.substr(at, begin - at));
        at = end;
    }
    out.append(text.substr(at));
    return out;
}

// Whether SDL_image, keeping the shape of `natural`, would make other than width x height.
bool KeepsAnotherShape(Vec2 natural, int width, int height) {
    const float scale = std::min(width / natural.x, height / natural.y);
    return std::abs(natural.x * scale - width) > 0.5f ||
           std::abs(natural.y * scale - height) > 0.5f;
}

// Hands a freshly rasterised picture to the disk cache, as rows of RGBA bytes.
void StoreInCache(PictureCache& cache, std::string_view source, int width, int height,
                  SDL_Surface* surface) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return;
    }
    PictureCache::Pixels pixels{rgba->w, rgba->h, {}};
    pixels.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    if (rgba != surface) {
        SDL_FreeSurface(rgba);
    }
    cache.Store(source, width, height, std::move(pixels));
}

constexpr float kPi = 3.14159265358979f;
constexpr std::size_t kMaxTextures = 800;
constexpr std::size_t kMaxMeasuredLines = 4000;

using Ring = std::vector<Vec2>;

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The outline of a rectangle with rounded corners, from the middle of the top edge clockwise
// (y up), so that radial fills can sweep it in order.
Ring RoundedRect(const Rect& r, float radius, int segments) {
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
    const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
    Ring ring;
    ring.push_back({(left + right) / 2, top});
    struct Corner {
        Vec2 centre;
        float startDegrees;
    };
    const Corner corners[] = {{{right - radius, top - radius}, 90},
                              {{right - radius, bottom + radius}, 0},
                              {{left + radius, bottom + radius}, -90},
                              {{left + radius, top - radius}, 180}};
    if (radius <= 0) {
        segments = 0;
    }
    for (const Corner& corner : corners) {
        for (int i = 0; i <= segments; ++i) {
            const float angle =
                (corner.startDegrees - 90.f * i / std::max(segments, 1)) * kPi / 180;
            const Vec2 p{corner.centre.x + radius * std::cos(angle),
                         corner.centre.y + radius * std::sin(angle)};
            // Round ends (a radius of half the side) meet the neighbouring arcs: no doubles.
            if (Length(p - ring.back()) > 1e-3f && Length(p - ring.front()) > 1e-3f) {
                ring.push_back(p);
            }
        }
    }
    return ring;
}

// Keeps the part of a convex polygon where dot(normal, p) <= limit.
Ring ClipHalfPlane(const Ring& ring, Vec2 normal, float limit) {
    Ring out;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = ring[i], q = ring[(i + 1) % n];
        const float dp = normal.x * p.x + normal.y * p.y - limit;
        const float dq = normal.x * q.x + normal.y * q.y - limit;
        if (dp <= 0) {
            out.push_back(p);
        }
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
            out.push_back(p + (q - p) * (dp / (dp - dq)));
        }
    }
    return out;
}

// Clockwise angle from straight up around `centre`, in [0, 2 pi).
float SweepAngle(Vec2 centre, Vec2 p) {
    float angle = std::atan2(p.x - centre.x, p.y - centre.y);
    if (angle < 0) {
        angle += 2 * kPi;
    }
    // A hair left of straight up is the start, not the end, of the turn.
    return angle > 2 * kPi - 1e-4f ? 0 : angle;
}

// The part of an outline that starts straight above `centre` and runs clockwise, swept from up
// through `fraction` of a turn. The result is an open chain; with the centre it makes a fan.
Ring RadialSweep(const Ring& outline, Vec2 centre, float fraction) {
    const float end = fraction * 2 * kPi;
    Ring out;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[i];
        const Vec2 q = outline[(i + 1) % n];
        const float ap = i == 0 ? 0 : SweepAngle(centre, p);
        const float aq = i + 1 == n ? 2 * kPi : SweepAngle(centre, q);
        out.push_back(p);
        if (ap < end && aq >= end) {
            // Where the ray at `end` crosses the edge p-q.
            const Vec2 dir{std::sin(end), std::cos(end)};
            const Vec2 edge = q - p;
            const float denom = Cross(dir, edge);
            const float s = std::abs(denom) > 1e-6f ? Cross(p - centre, dir) / denom : 0;
            out.push_back(p + edge * std::clamp(s, 0.f, 1.f));
            break;
        }
    }
    return out;
}

Ring DropDuplicates(const Ring& ring, float epsilon) {
    Ring out;
    for (Vec2 p : ring) {
        if (out.empty() || Length(p - out.back()) > epsilon) {
            out.push_back(p);
        }
    }
    while (out.size() > 1 && Length(out.front() - out.back()) <= epsilon) {
        out.pop_back();
    }
    return out;
}

// Vertices and triangle indices for one SDL_RenderGeometry call.
struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    int Add(Vec2 p, SDL_Color color, Vec2 uv = {}) {
        vertices.push_back({{p.x, p.y}, color, {uv.x, uv.y}});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // A texture of w x h texels copied one texel to a pixel, its top-left corner at `corner`
    // rounded to a whole pixel.
    void AddTexelsOnPixels(Vec2 corner, int w, int h, SDL_Color color) {
        const float x = std::round(corner.x), y = std::round(corner.y);
        const int first = Add({x, y}, color, {0, 0});
        Add({x + w, y}, color, {1, 0});
        Add({x + w, y + h}, color, {1, 1});
        Add({x, y + h}, color, {0, 1});
        Triangle(first, first + 1, first + 2);
        Triangle(first, first + 2, first + 3);
    }
    // Whether any of it can land inside `clip` (an empty rectangle: no clip).
    bool Reaches(const SDL_Rect& clip) const {
        if (vertices.empty()) {
            return false;
        }
        if (SDL_RectEmpty(&clip)) {
            return true;
        }
        float left = vertices[0].position.x, right = left;
        float top = vertices[0].position.y, bottom = top;
        for (const SDL_Vertex& vertex : vertices) {
            left = std::min(left, vertex.position.x);
            right = std::max(right, vertex.position.x);
            top = std::min(top, vertex.position.y);
            bottom = std::max(bottom, vertex.position.y);
        }
        return right > clip.x && left < clip.x + clip.w && bottom > clip.y && top < clip.y + clip.h;
    }
    // Whatever lies wholly outside the clip is not sent: off-screen pages of a pager are most of
    // a frame's draws, and each costs the GL its setup even when it fills nothing.
    bool Sends(SDL_Renderer* renderer) const {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        return !indices.empty() && Reaches(clip);
    }
    // `uvScale`: the share of the texture that is the picture (see MadeTexture). True when sent.
    // With `record`, the draw is kept there instead of sent (and not counted).
    bool Draw(SDL_Renderer* renderer, SDL_Texture* texture, Vec2 uvScale = {1, 1},
              PanelPictures::Draws* record = nullptr) const {
        if (!Sends(renderer)) {
            return false;
        }
        const std::vector<SDL_Vertex>* drawn = &vertices;
        std::vector<SDL_Vertex> scaled;
        if (uvScale.x != 1 || uvScale.y != 1) {
            scaled = vertices;
            for (SDL_Vertex& vertex : scaled) {
                vertex.tex_coord.x *= uvScale.x;
                vertex.tex_coord.y *= uvScale.y;
            }
            drawn = &scaled;
        }
        // SDL's software renderer takes two triangles in a row that share an edge for a
        // rectangle when a few of their corners line up with the axes, and drops the rest of
        // them: fans and strips lose slivers. Even triangles first, then odd ones, so that
        // neighbours in a fan are never drawn one after the other. A lone pair (one quad) stays
        // as it is: it is the rectangle.
        std::vector<int> order;
        const std::size_t triangles = indices.size() / 3;
        if (triangles <= 2) {
            order = indices;
        } else {
            order.reserve(indices.size());
            for (std::size_t parity = 0; parity < 2; ++parity) {
                for (std::size_t t = parity; t < triangles; t += 2) {
                    order.insert(order.end(), indices.begin() + 3 * t, indices.begin() + 3 * t + 3);
                }
            }
        }
        if (record) {
            PanelPictures::Draw& kept = record->emplace_back();
            kept.texture = texture;
            if (texture) {
                SDL_GetTextureScaleMode(texture, &kept.scale);
                SDL_GetTextureBlendMode(texture, &kept.blend);
            }
            SDL_RenderGetClipRect(renderer, &kept.clip);
            kept.vertices = *drawn;
            kept.indices = std::move(order);
            return false;
        }
        SDL_RenderGeometry(renderer, texture, drawn->data(), static_cast<int>(drawn->size()),
                           order.data(), static_cast<int>(order.size()));
        return true;
    }
};

// A convex polygon in pixels, with a one-pixel soft edge so it is smooth at any angle.
void AddSmoothConvex(Mesh& mesh, const Ring& pixels, SDL_Color color) {
    const Ring ring = DropDuplicates(pixels, 0.01f);
    const std::size_t n = ring.size();
    if (n < 3) {
        return;
    }
    float area = 0;
    Vec2 centre{};
    for (std::size_t i = 0; i < n; ++i) {
        area += Cross(ring[i], ring[(i + 1) % n]);
        centre = centre + ring[i];
    }
    centre = centre * (1.f / n);
    if (std::abs(area) < 1e-3f) {
        return;
    }
    const float sign = area > 0 ? 1.f : -1.f;
    auto outward = [&](Vec2 a, Vec2 b) {
        const Vec2 d = b - a;
        const float len = std::max(Length(d), 1e-6f);
        return Vec2{d.y * sign / len, -d.x * sign / len};
    };
    SDL_Color clear = color;
    clear.a = 0;
    const int middle = mesh.Add(centre, color);
    std::vector<int> inner(n), outer(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = ring[i];
        const Vec2 n1 = outward(ring[(i + n - 1) % n], p);
        const Vec2 n2 = outward(p, ring[(i + 1) % n]);
        Vec2 m = n1 + n2;
        const float len = Length(m);
        m = len > 1e-6f ? m * (1 / len) : n1;
        const float miter = std::min(2.f, 1 / std::max(0.5f, m.x * n1.x + m.y * n1.y));
        const Vec2 offset = m * (0.5f * miter);
        inner[i] = mesh.Add(p - offset, color);
        outer[i] = mesh.Add(p + offset, clear);
    }
    // The fan, then the soft rim (Mesh::Draw relies on neighbours being next to each other).
    for (std::size_t i = 0; i < n; ++i) {
        mesh.Triangle(middle, inner[i], inner[(i + 1) % n]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        mesh.Triangle(inner[i], outer[i], outer[j]);
        mesh.Triangle(inner[i], outer[j], inner[j]);
    }
}

// A fan around `centre` through `chain` (closed back to its start when `closed`).
void AddFan(Mesh& mesh, const Affine& toPixels, Vec2 centre, const Ring& chain, bool closed,
            SDL_Color color, const Rect* uvRect) {
    auto uv = [&](Vec2 p) {
        if (!uvRect) {
            return Vec2{};
        }
        return Vec2{(p.x - uvRect->x) / uvRect->width,
                    (uvRect->y + uvRect->height - p.y) / uvRect->height};
    };
    const int middle = mesh.Add(toPixels.Apply(centre), color, uv(centre));
    const int first = static_cast<int>(mesh.vertices.size());
    for (Vec2 p : chain) {
        mesh.Add(toPixels.Apply(p), color, uv(p));
    }
    const int count = static_cast<int>(chain.size());
    for (int i = 0; i + 1 < count; ++i) {
        mesh.Triangle(middle, first + i, first + i + 1);
    }
    if (closed && count > 2) {
        mesh.Triangle(middle, first + count - 1, first);
    }
}

Vec2 Centroid(const Ring& ring) {
    Vec2 sum{};
    for (Vec2 p : ring) {
        sum = sum + p;
    }
    return ring.empty() ? sum : sum * (1.f / ring.size());
}

// The visible outline of an image in local space: its shape cut by its fill. `closed` is false
// for a radial part, which is a fan around the rectangle's centre.
Ring FilledOutline(const Image& image, const Rect& r, Ring outline, bool& closed) {
    closed = true;
    if (image.type() != Image::Type::Filled || image.fillAmount() >= 1) {
        return outline;
    }
    const float amount = image.fillAmount();
    if (amount <= 0) {
        return {};
    }
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal:
            return ClipHalfPlane(outline, {1, 0}, r.x + amount * r.width);
        case Image::FillMethod::Vertical:
            return ClipHalfPlane(outline, {0, 1}, r.y + amount * r.height);
        case Image::FillMethod::Radial360:
            closed = false;
            return RadialSweep(outline, {r.x + r.width / 2, r.y + r.height / 2}, amount);
    }
    return outline;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Upright and unmirrored, as the canvas is: a picture may be copied to it texel for pixel.
bool Upright(const Affine& P) {
    return std::abs(P.b) < 1e-4f && std::abs(P.c) < 1e-4f && P.a > 0 && P.d < 0;
}

// Drawn from a picture of w x h pixels: whether it lands within half a pixel of that size.
bool OneToOne(const Affine& P, float pixelsX, float pixelsY, int w, int h) {
    return Upright(P) && std::abs(pixelsX - w) <= 0.5f && std::abs(pixelsY - h) <= 0.5f;
}

bool PowerOfTwo(int side) {
    return side > 0 && (side & (side - 1)) == 0;
}

// A line of text as a scene's note gives it: weight, pixel size and the text in hexadecimal.
std::optional<TextPreload::Request> NotedText(int weight, int pixelSize, const std::string& hex) {
    if ((weight != 0 && weight != 1) || pixelSize <= 0 || pixelSize > 4096 || hex.size() % 2) {
        return std::nullopt;
    }
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    TextPreload::Request text{static_cast<Fonts::Weight>(weight), pixelSize, {}};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        text.utf8 += static_cast<char>(high * 16 + low);
    }
    return text;
}

// Every pixel of a locked RGBA32 surface has full alpha.
bool AllOpaque(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
        std::uint8_t alpha = 255;
        for (int x = 0; x < surface.w; ++x) {
            alpha &= row[4 * x + 3];
        }
        if (alpha != 255) {
            return false;
        }
    }
    return surface.w > 0 && surface.h > 0;
}

}  // namespace

UiRenderer::MadeTexture UiRenderer::MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        // Lines of text come in SDL_ttf's own order of channels.
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
            const MadeTexture made = MakeTexture(renderer, rgba);
            SDL_FreeSurface(rgba);
            return made;
        }
    }
    const int w = surface->w, h = surface->h;
    bool opaque = false;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && SDL_LockSurface(surface) == 0) {
        opaque = AllOpaque(*surface);
        SDL_UnlockSurface(surface);
    }
    const int paddedW = PowerOfTwo(w) ? w + 1 : w;
    const int paddedH = PowerOfTwo(h) ? h + 1 : h;
    SDL_Surface* padded = nullptr;
    if ((paddedW != w || paddedH != h) && surface->format->BytesPerPixel == 4) {
        padded = SDL_CreateRGBSurfaceWithFormat(0, paddedW, paddedH, 32, surface->format->format);
    }
    if (!padded || SDL_LockSurface(surface) != 0) {
        if (padded) {
            SDL_FreeSurface(padded);
        }
        return {SDL_CreateTextureFromSurface(renderer, surface), {1, 1}, opaque};
    }
    for (int y = 0; y < paddedH; ++y) {
        const auto* from =
            static_cast<const std::uint8_t*>(surface->pixels) + std::min(y, h - 1) * surface->pitch;
        auto* to = static_cast<std::uint8_t*>(padded->pixels) + y * padded->pitch;
        std::memcpy(to, from, static_cast<std::size_t>(w) * 4);
        if (paddedW > w) {
            std::memcpy(to + static_cast<std::size_t>(w) * 4, from + (w - 1) * 4, 4);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, padded);
    SDL_FreeSurface(padded);
    return {texture, {static_cast<float>(w) / paddedW, static_cast<float>(h) / paddedH}, opaque};
}

UiRenderer::UiRenderer(SDL_Renderer* renderer, PictureCache* cache,
                       std::unique_ptr<TextPreload> text)
    : renderer_(renderer), cache_(cache), textPreload_(std::move(text)) {
    UsePanelPictures(true);
#ifndef __EMSCRIPTEN__
    // Mesa's llvmpipe draws only what is flushed: without this, its threads would wait for the
    // frame's end while the main thread makes textures and queues the rest.
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
        std::strncmp(info.name, "opengl", 6) == 0) {
        using GlFlush = void (*)();
        if (auto flush = reinterpret_cast<GlFlush>(SDL_GL_GetProcAddress("glFlush"))) {
            sendQueued_ = flush;
        }
    }
#endif
}

std::string UiRenderer::Rasteriser() {
    return ImageLibrary::Rasteriser();
}

bool UiRenderer::FollowRasteriser() {
    return cache_ && cache_->SetRasteriser(Rasteriser());
}

UiRenderer::~UiRenderer() {
    EndWatch();  // a scene shown briefly, or idle, is noted all the same
    if (white_) {
        SDL_DestroyTexture(white_);
    }
    for (auto* cache : {&pictures_, &texts_}) {
        for (auto& [key, entry] : *cache) {
            if (entry.texture) {
                SDL_DestroyTexture(entry.texture);
            }
        }
    }
}

SDL_Texture* UiRenderer::White() {
    if (white_ || whiteFailed_) {
        return white_;
    }
    // 3 x 3: no side a power of two.
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(surface, nullptr, 0xffffffff);
        white_ = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (white_) {
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(white_, SDL_ScaleModeNearest);
    } else {
        whiteFailed_ = true;
        Log::Warning(std::string("UiRenderer: shapes are drawn without a texture: ") +
                     SDL_GetError());
    }
    return white_;
}

void UiRenderer::Filter(Cached& entry, bool oneToOne) {
    if (!entry.texture || entry.nearest == oneToOne) {
        return;
    }
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(entry.texture, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    entry.nearest = oneToOne;
}

void UiRenderer::Blend(Cached& entry, bool replace) {
    if (!entry.texture || entry.replaces == replace) {
        return;
    }
    // A draw takes the blend mode when it is queued, so the queue need not be sent first.
    SDL_SetTextureBlendMode(entry.texture, replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    entry.replaces = replace;
}

void UiRenderer::SetColors(Color letterbox, Color canvas) {
    letterbox_ = letterbox;
    canvas_ = canvas;
}

void UiRenderer::SetDigitShapes(DigitShapes shapes) {
    digitShapes_ = shapes;
}

std::u16string UiRenderer::Glyphs(std::u16string_view text, DigitShapes shapes) {
    std::u16string glyphs;
    glyphs.reserve(text.size());
    for (char16_t ch : text) {
        const bool invisible = ch == u'\u061C' || (ch >= u'\u200B' && ch <= u'\u200F') ||
                               (ch >= u'\u202A' && ch <= u'\u202E') ||
                               (ch >= u'\u2060' && ch <= u'\u2069') || ch == u'\uFEFF';
        if (invisible) {
            continue;
        }
        if (shapes == DigitShapes::Persian) {
            if (ch >= u'0' && ch <= u'9') {
                ch = static_cast<char16_t>(u'\u06F0' + (ch - u'0'));
            } else if (ch >= u'\u0660' && ch <= u'\u0669') {
                ch = static_cast<char16_t>(u'\u06F0' + (ch - u'\u0660'));
            }
        }
        glyphs += ch;
    }
    return glyphs;
}

void UiRenderer::Draw(const World& world) {
    ++drawCount_;
    drawCalls_ = 0;
    sentDrawCalls_ = 0;
    panelPictures_ = 0;
    if (panels_) {
        panels_->StartFrame(drawCount_);
    }
    shapedLines_ = 0;
    renderedLines_ = 0;
    if (const int scene = SceneManager::ActiveBuildIndex(); scene != drawnScene_) {
        EndWatch();
        drawnScene_ = scene;
        WatchScene(scene);
    }
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        return;
    }

    // The canvas fitted into the output, as CanvasScaler fits it into the screen: it fills the
    // output, unless the output is not the screen the layout was made for (a window being
    // resized), where bars show around it until the next layout.
    const Vec2 canvas = RectTransform::CanvasSize();
    const float scale = std::min(width / canvas.x, height / canvas.y);
    const float offsetX = (width - canvas.x * scale) / 2;
    const float offsetY = (height - canvas.y * scale) / 2;
    const Affine canvasToPixels{scale, 0, 0, -scale, offsetX, height - offsetY};
    canvasToPixels_ = canvasToPixels;

    SDL_Rect canvasRect;
    canvasRect.x = static_cast<int>(std::lround(offsetX));
    canvasRect.y = static_cast<int>(std::lround(offsetY));
    canvasRect.w = static_cast<int>(std::lround(canvas.x * scale));
    canvasRect.h = static_cast<int>(std::lround(canvas.y * scale));
    output_ = canvasRect;
    // The ground is cleared to where the canvas fills the output; bars around it otherwise,
    // with the canvas drawn as every shape is (one kind of draw, see MakeTexture).
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color ground = ToSdl(canvas_);
    const bool filled = canvasRect.x <= 0 && canvasRect.y <= 0 &&
                        canvasRect.x + canvasRect.w >= width &&
                        canvasRect.y + canvasRect.h >= height;
    const SDL_Color cleared = filled ? ground : ToSdl(letterbox_);
    SDL_SetRenderDrawColor(renderer_, cleared.r, cleared.g, cleared.b, cleared.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!filled) {
        const SDL_FRect c{static_cast<float>(canvasRect.x), static_cast<float>(canvasRect.y),
                          static_cast<float>(canvasRect.w), static_cast<float>(canvasRect.h)};
        Mesh mesh;
        mesh.Add({c.x, c.y}, ground);
        mesh.Add({c.x + c.w, c.y}, ground);
        mesh.Add({c.x + c.w, c.y + c.h}, ground);
        mesh.Add({c.x, c.y + c.h}, ground);
        mesh.Triangle(0, 1, 2);
        mesh.Triangle(0, 2, 3);
        drawCalls_ += mesh.Draw(renderer_, White());
    }
    SDL_RenderSetClipRect(renderer_, &canvasRect);

    held_ = EventSystem::HeldObject();
    const std::vector<GameObject*>& roots = world.RootObjects();
    const std::size_t first = FirstDrawnRoot(roots, canvasToPixels);
    const std::optional<SharedBackdrop> shared = FindSharedBackdrop(roots, first, canvasToPixels);
    if (shared) {
        skippedBackdrop_ = Backdrop(*roots[shared->upper]);
        keptBackdrop_ = Backdrop(*roots[shared->lower]);
        fadedChildrenOf_ = roots[shared->lower];
        childrenFade_ = 1 - shared->alpha;
    }
    stillPanels_.clear();
    if (panels_ && !shared) {
        PanelScan scan;
        for (std::size_t i = first; i < roots.size(); ++i) {
            ScanPanels(*roots[i], canvasToPixels, 1, false, false, scan);
        }
        for (const PanelScan::Still& still : scan.still) {
            if (scan.fading && still.endOrder <= scan.fadingOrder) {
                stillPanels_.push_back(still.panel);
            }
        }
    }
    for (std::size_t i = first; i < roots.size(); ++i) {
        const bool between = shared && shared->lower < i && i < shared->upper;
        Visit(*roots[i], canvasToPixels, between ? childrenFade_ : 1, false, false, false);
    }
    skippedBackdrop_ = nullptr;
    keptBackdrop_ = nullptr;
    fadedChildrenOf_ = nullptr;
    stillPanels_.clear();
    if (replayed_) {
        FollowTextureModes();
        replayed_ = false;
    }
    sentDrawCalls_ = drawCalls_;  // the caller presents them; made ahead later, nothing is sent
    childrenFade_ = 1;
    held_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    Evict();
    if (watchedScene_ >= 0 && drawCount_ >= watchUntil_) {
        EndWatch();
    }
}

std::string UiRenderer::SceneNoteName(int buildIndex) {
    return "scene-" + std::to_string(buildIndex) + ".textures";
}

std::vector<std::string> UiRenderer::NoteLines(const PictureCache& cache, int buildIndex) {
    std::istringstream note(cache.ReadNote(SceneNoteName(buildIndex)));
    std::vector<std::string> lines;
    std::string line;
    if (!std::getline(note, line) || line != kSceneNoteHeader) {
        return lines;
    }
    while (std::getline(note, line)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> UiRenderer::NotedEntries(const PictureCache& cache, int buildIndex) {
    std::vector<std::string> entries;
    for (const std::string& line : NoteLines(cache, buildIndex)) {
        std::istringstream words(line);
        std::string kind, width, height, window, asset, entry;
        if (words >> kind >> width >> height >> window >> asset >> entry && kind == "P" &&
            entry != "-") {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<TextPreload::Request> UiRenderer::NotedLines(const PictureCache& cache,
                                                         int buildIndex) {
    std::vector<TextPreload::Request> lines;
    for (const std::string& line : NoteLines(cache, buildIndex)) {
        std::istringstream words(line);
        std::string kind, hex;
        int weight = 0, pixelSize = 0;
        if (words >> kind >> weight >> pixelSize >> hex && kind == "T") {
            if (std::optional<TextPreload::Request> text = NotedText(weight, pixelSize, hex)) {
                lines.push_back(std::move(*text));
            }
        }
    }
    return lines;
}

void UiRenderer::WatchScene(int scene) {
    if (!cache_ || scene < 0 || notedScenes_.count(scene)) {
        return;
    }
    watchedScene_ = scene;
    watchUntil_ = drawCount_ + kWatchedFrames;
    watchedLines_.clear();
    watchedSeen_.clear();
}

void UiRenderer::Watched(std::string line) {
    // Every draw of a watched scene names what it drew: hundreds a frame, mostly seen before.
    if (watchedSeen_.insert(line).second) {
        watchedLines_.push_back(std::move(line));
    }
}

void UiRenderer::EndWatch() {
    if (watchedScene_ < 0) {
        return;
    }
    std::string note = std::string(kSceneNoteHeader) + "\n";
    for (const std::string& line : watchedLines_) {
        note += line + "\n";
    }
    cache_->WriteNote(SceneNoteName(watchedScene_), std::move(note));
    notedScenes_.insert(watchedScene_);
    watchedScene_ = -1;
    watchedLines_.clear();
    watchedSeen_.clear();
}

bool UiRenderer::MakeAhead(const std::string& line) {
    std::istringstream words(line);
    std::string kind;
    int a = 0, b = 0;
    std::string third;
    if (!(words >> kind >> a >> b >> third) || a < 0 || b <= 0 || a > 4096 || b > 4096) {
        return false;
    }
    Cached* made = nullptr;
    if (kind == "P") {
        std::string assetPath;
        if (a == 0 || !(words >> assetPath)) {
            return false;
        }
        Rect window{};
        if (third != "-" && std::sscanf(third.c_str(), "%f,%f,%f,%f", &window.x, &window.y,
                                        &window.width, &window.height) != 4) {
            return false;
        }
        made = Picture(assetPath, a, b, third == "-" ? nullptr : &window);
    } else if (kind == "T") {
        const std::optional<TextPreload::Request> text = NotedText(a, b, third);
        if (!text) {
            return false;
        }
        const std::string& utf8 = text->utf8;
        const Fonts::Weight weight = text->weight;
        made = TextLine(utf8, weight, b);
        // Its width as well, so that the label's first frame lays it out without shaping it.
        if (TTF_Font* font = made ? fonts().Get(weight, b) : nullptr) {
            LineWidth(font, utf8, weight, b);
        }
    } else {
        return false;
    }
    if (made) {
        made->keepUntil = std::max(made->keepUntil, drawCount_ + kAheadKeepFrames);
    }
    return true;
}

bool UiRenderer::MakeTextAhead(const Text& text) {
    const Rect r = text.gameObject().transform().rect();
    if (text.shownText().empty() || r.width <= 0) {
        return false;
    }
    // At rest, as the canvas draws it.
    const float scale = std::abs(canvasToPixels_->d);
    const std::optional<TextLayout> layout = LayOut(text, r, scale, scale);
    if (!layout) {
        return false;
    }
    bool made = false;
    for (std::size_t i = 0; i < layout->lines.size(); ++i) {
        if (layout->lines[i].empty() || layout->widths[i] == 0) {
            continue;
        }
        if (Cached* line = TextLine(layout->lines[i], layout->weight, layout->pixelSize)) {
            line->keepUntil = std::max(line->keepUntil, drawCount_ + kAheadKeepFrames);
            made = true;
        }
    }
    return made;
}

bool UiRenderer::PrefetchPending() const {
    return PicturePrefetch::Pending() || !aheadLines_.empty() || (panels_ && panels_->Pending());
}

double UiRenderer::PrefetchRoomSeconds(double otherwise) const {
    if (panels_ && panels_->MissedPending()) {
        return std::min(otherwise, kPanelPictureRoomSeconds);
    }
    return otherwise;
}

bool UiRenderer::CoversCanvas(const GameObject& root, const Affine& canvasToPixels) const {
    if (!root.activeSelf() || root.IsDestroyPending() || &root == held_) {
        return false;
    }
    const Image* image = nullptr;
    for (const auto& component : root.components()) {
        if (auto* group = component->As<const CanvasGroup>()) {
            if (group->enabled() && group->alpha() < 1) {
                return false;
            }
        } else if (auto* button = component->As<const Button>()) {
            if (!button->IsInteractable()) {
                return false;  // dimmed
            }
        } else if (auto* found = component->As<const Image>();
                   found && found->enabled() && !image) {
            image = found;
        }
    }
    if (!image || image->sprite() || image->cornerRadius() > 0 || image->shownColor().a < 1 ||
        (image->type() == Image::Type::Filled && image->fillAmount() < 1)) {
        return false;
    }
    const RectTransform& transform = root.transform();
    const Affine P = canvasToPixels * transform.LocalToParent();
    if (std::abs(P.b) > 1e-4f || std::abs(P.c) > 1e-4f) {
        return false;
    }
    const Rect r = transform.rect();
    const Vec2 a = P.Apply({r.x, r.y});
    const Vec2 b = P.Apply({r.x + r.width, r.y + r.height});
    return std::min(a.x, b.x) <= output_.x && std::max(a.x, b.x) >= output_.x + output_.w &&
           std::min(a.y, b.y) <= output_.y && std::max(a.y, b.y) >= output_.y + output_.h;
}

bool UiRenderer::IsScaled(const RectTransform& transform) {
    const Vec3 scale = transform.localScale();
    return std::abs(scale.x - 1) > 1e-4f || std::abs(scale.y - 1) > 1e-4f;
}

const Image* UiRenderer::Backdrop(const GameObject& root) {
    for (const auto& component : root.components()) {
        if (auto* image = component->As<const Image>(); image && image->enabled()) {
            const bool backdrop = image->type() == Image::Type::Cropped && image->sprite() &&
                                  image->shownColor().a >= 1 && !image->IsHoldingLook();
            return backdrop ? image : nullptr;
        }
    }
    return nullptr;
}

std::optional<UiRenderer::SharedBackdrop> UiRenderer::FindSharedBackdrop(
    const std::vector<GameObject*>& roots, std::size_t first, const Affine& canvasToPixels) const {
    // The alpha a root is drawn at, or negative when it is not drawn plainly (hidden, dimmed or
    // held down, and so not the same picture as another).
    const auto rootAlpha = [this](const GameObject& root) {
        if (!root.activeSelf() || root.IsDestroyPending() || &root == held_) {
            return -1.f;
        }
        float alpha = 1;
        for (const auto& component : root.components()) {
            if (auto* group = component->As<const CanvasGroup>(); group && group->enabled()) {
                alpha *= group->alpha();
            } else if (component->As<const Button>()) {
                return -1.f;
            }
        }
        return alpha;
    };
    // Where a backdrop lands in output pixels, as DrawImage places it.
    const auto placed = [&canvasToPixels](const GameObject& root) {
        const RectTransform& transform = root.transform();
        const Affine P = canvasToPixels * transform.LocalToParent();
        return IsScaled(transform) ? AtRestAround(canvasToPixels, P, transform.rect()) : P;
    };
    const auto samePlace = [](const Affine& p, const Affine& q) {
        constexpr float kLinear = 1e-4f, kPixels = 0.25f;
        return std::abs(p.a - q.a) < kLinear && std::abs(p.b - q.b) < kLinear &&
               std::abs(p.c - q.c) < kLinear && std::abs(p.d - q.d) < kLinear &&
               std::abs(p.tx - q.tx) < kPixels && std::abs(p.ty - q.ty) < kPixels;
    };
    for (std::size_t upper = roots.size(); upper-- > first + 1;) {
        const GameObject& top = *roots[upper];
        const Image* backdrop = Backdrop(top);
        const float alpha = backdrop ? rootAlpha(top) : -1;
        if (!(alpha > 0 && alpha < 1)) {
            continue;
        }
        const Rect r = top.transform().rect();
        const Affine at = placed(top);
        for (std::size_t lower = upper; lower-- > first;) {
            const GameObject& below = *roots[lower];
            const Image* under = Backdrop(below);
            if (under && rootAlpha(below) == 1 &&
                under->sprite()->assetPath() == backdrop->sprite()->assetPath() &&
                under->cropAlignment() == backdrop->cropAlignment() &&
                under->shownColor() == backdrop->shownColor()) {
                const Rect q = below.transform().rect();
                if (q.width == r.width && q.height == r.height && samePlace(placed(below), at)) {
                    return SharedBackdrop{lower, upper, alpha};
                }
            }
        }
    }
    return std::nullopt;
}

std::size_t UiRenderer::FirstDrawnRoot(const std::vector<GameObject*>& roots,
                                       const Affine& canvasToPixels) const {
    // What lies under a screen that covers the whole canvas in one opaque colour (a transition
    // over the menu) is not drawn: it would not show, and it costs its pixels all the same.
    std::size_t first = roots.size();
    while (first > 0 && !CoversCanvas(*roots[first - 1], canvasToPixels)) {
        --first;
    }
    return first > 0 ? first - 1 : 0;
}

bool UiRenderer::CoversOutput(const Affine& toPixels, const Rect& r) const {
    if (std::abs(toPixels.b) > 1e-4f || std::abs(toPixels.c) > 1e-4f) {
        return false;
    }
    const Vec2 a = toPixels.Apply({r.x, r.y});
    const Vec2 b = toPixels.Apply({r.x + r.width, r.y + r.height});
    return std::min(a.x, b.x) <= output_.x && std::max(a.x, b.x) >= output_.x + output_.w &&
           std::min(a.y, b.y) <= output_.y && std::max(a.y, b.y) >= output_.y + output_.h;
}

void UiRenderer::ScanPanels(const GameObject& object, const Affine& parentToPixels,
                            float parentAlpha, bool dimmed, bool insideStill,
                            PanelScan& scan) const {
    // As Visit walks; a button held down is drawn shrunk, so nothing in it is a panel.
    if (!object.activeSelf() || object.IsDestroyPending() || &object == held_) {
        return;
    }
    const std::size_t order = scan.order++;
    const RectTransform& transform = object.transform();
    const Affine toPixels = parentToPixels * transform.LocalToParent();
    const Rect r = transform.rect();
    if (!CoversOutput(AtRestAround(*canvasToPixels_, toPixels, r), r)) {
        return;  // what is smaller than the screen holds no panel over all of it, as a rule
    }
    float alpha = parentAlpha;
    bool fading = false;
    for (const auto& component : object.components()) {
        if (auto* group = component->As<const CanvasGroup>(); group && group->enabled()) {
            alpha *= group->alpha();
            fading = fading || group->alpha() < 1;
        } else if (auto* button = component->As<const Button>()) {
            dimmed = dimmed || !button->IsInteractable();
        }
    }
    if (alpha <= 0) {
        return;
    }
    const bool backdrop = Backdrop(object) != nullptr;
    if (fading && backdrop) {
        scan.fading = &object;
        scan.fadingOrder = order;
        return;  // what is in it is not under it
    }
    const bool still = !fading && !insideStill && backdrop && alpha >= 1 && !dimmed &&
                       !IsScaled(transform) && CoversOutput(toPixels, r);
    for (const GameObject* child : object.children()) {
        ScanPanels(*child, toPixels, alpha, dimmed, insideStill || still, scan);
    }
    if (still) {
        scan.still.push_back({&object, parentToPixels, scan.order});
    }
}

PanelPictures::Draws UiRenderer::Record(const GameObject& panel, const Affine& parentToPixels,
                                        const Affine& at, bool dimmed, bool pressed) {
    PanelPictures::Draws draws;
    recording_ = &draws;
    recordedPanel_ = &panel;
    recordedAt_ = at;
    Visit(panel, parentToPixels, 1, dimmed, pressed, false);
    recording_ = nullptr;
    recordedPanel_ = nullptr;
    return draws;
}

bool UiRenderer::DrawnFromPicture(const GameObject& object, const Affine& parentToPixels,
                                  float alpha, bool dimmed, bool pressed, bool still) {
    if (!canvasToPixels_ || !Backdrop(object)) {
        return false;
    }
    const RectTransform& transform = object.transform();
    const Affine toPixels = parentToPixels * transform.LocalToParent();
    const Rect r = transform.rect();
    const Affine rest = still ? toPixels : AtRestAround(*canvasToPixels_, toPixels, r);
    int width = 0, height = 0;
    if (!CoversOutput(rest, r) || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        return false;
    }
    PanelPictures::Draws draws = Record(object, parentToPixels, rest, dimmed, pressed);
    // Only a picture without a see-through pixel is the same over whatever lies below.
    const bool opaque = PanelPictures::OpaqueOver(draws, output_);
    const PanelPictures::Picture* picture =
        opaque ? panels_->Find(&object, draws, width, height, drawCount_) : nullptr;
    // What is at rest in the output is placed where the panel is now; but its backdrop, like
    // any cropped picture in a growing panel, keeps its size at rest (the first draw recorded).
    const Affine M = toPixels * rest.Inverse();
    const Affine asRecorded{1, 0, 0, 1, 0, 0};
    if (!picture && !still && !opaque) {
        return false;  // its first draw may not be its backdrop: walked again, where it is now
    }
    if (!picture) {
        // Sent as recorded, placed and faded as the panel is: not walked again.
        if (still) {
            Replay(draws);
        } else {
            PanelPictures::Draws placed = PanelPictures::Placed(draws, M, alpha, output_);
            if (!placed.empty()) {
                placed.front() =
                    PanelPictures::Placed({draws.front()}, asRecorded, alpha, output_).front();
            }
            Replay(placed);
        }
        replayed_ = true;
        if (opaque) {
            panels_->Missed(&object, std::move(draws), width, height, drawCount_);
        }
        return true;
    }
    if (!still && (std::abs(M.a - 1) > 1e-4f || std::abs(M.d - 1) > 1e-4f)) {
        // Grown other than to its size at rest, the picture leaves a frame round it where the
        // backdrop alone shows: drawn cut to that frame, on whole pixels reaching under the
        // picture's edge.
        const Vec2 a = M.Apply({0, 0});
        const Vec2 b = M.Apply({static_cast<float>(width), static_cast<float>(height)});
        const int left = static_cast<int>(std::ceil(std::min(a.x, b.x)));
        const int right = static_cast<int>(std::floor(std::max(a.x, b.x)));
        const int top = static_cast<int>(std::ceil(std::min(a.y, b.y)));
        const int bottom = static_cast<int>(std::floor(std::max(a.y, b.y)));
        const SDL_Rect& o = output_;
        const SDL_Rect frame[] = {
            {o.x, o.y, o.w, top - o.y},
            {o.x, bottom, o.w, o.y + o.h - bottom},
            {o.x, top, left - o.x, bottom - top},
            {right, top, o.x + o.w - right, bottom - top},
        };
        PanelPictures::Draws sides;
        for (const SDL_Rect& side : frame) {
            if (side.w > 0 && side.h > 0) {
                sides.push_back(
                    PanelPictures::Placed({draws.front()}, asRecorded, alpha, side).front());
            }
        }
        PanelPictures::Replay(renderer_, sides);
        drawCalls_ += sides.size();
        replayed_ = true;
    }
    const SDL_Color color = ToSdl(Color{1, 1, 1, still ? 1 : alpha});
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Mesh mesh;
    mesh.Add(M.Apply({0, 0}), color, {0, 0});
    mesh.Add(M.Apply({w, 0}), color, {1, 0});
    mesh.Add(M.Apply({w, h}), color, {1, 1});
    mesh.Add(M.Apply({0, h}), color, {0, 1});
    mesh.Triangle(0, 1, 2);
    mesh.Triangle(0, 2, 3);
    const SDL_ScaleMode filter =
        PanelPictures::ByWholePixels(M) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode current{};
    if (SDL_GetTextureScaleMode(picture->texture, &current) == 0 && current != filter) {
        // As Filter: the queue is sent first, and the picture is the next texture drawn.
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(picture->texture, filter);
    }
    // A still panel replaces what is below, as an opaque backdrop does (see Blend).
    SDL_SetTextureBlendMode(picture->texture, still ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    drawCalls_ += mesh.Draw(renderer_, picture->texture, picture->uvScale);
    ++panelPictures_;
    // A screen of pixels: the rasteriser starts on it while what is above is walked.
    SendQueued();
    return true;
}

void UiRenderer::UsePanelPictures(bool use) {
    if (!use) {
        panels_.reset();
    } else if (!panels_ && renderer_) {
        panels_ = std::make_unique<PanelPictures>(renderer_);
    }
}

void UiRenderer::NoteStill(const World& world) {
    if (!panels_ || !canvasToPixels_) {
        return;
    }
    held_ = EventSystem::HeldObject();
    const std::vector<GameObject*>& roots = world.RootObjects();
    const std::size_t first = FirstDrawnRoot(roots, *canvasToPixels_);
    PanelScan scan;
    if (!FindSharedBackdrop(roots, first, *canvasToPixels_)) {
        for (std::size_t i = first; i < roots.size(); ++i) {
            ScanPanels(*roots[i], *canvasToPixels_, 1, false, false, scan);
        }
    }
    int width = 0, height = 0;
    if (scan.fading || scan.still.empty() ||
        SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        held_ = nullptr;
        return;
    }
    // The topmost: what a panel coming over it would fade in over.
    const PanelScan::Still& top = scan.still.back();
    SDL_RenderSetClipRect(renderer_, &output_);  // as Draw draws
    PanelPictures::Draws draws =
        Record(*top.panel, top.parentToPixels,
               top.parentToPixels * top.panel->transform().LocalToParent(), false, false);
    SDL_RenderSetClipRect(renderer_, nullptr);
    held_ = nullptr;
    if (PanelPictures::OpaqueOver(draws, output_) &&
        !panels_->Find(top.panel, draws, width, height, drawCount_)) {
        panels_->Missed(top.panel, std::move(draws), width, height, drawCount_, true);
    }
}

void UiRenderer::Replay(const PanelPictures::Draws& draws) {
    const std::span<const PanelPictures::Draw> all(draws);
    for (std::size_t i = 0; i < all.size(); i += kSendEvery) {
        const std::size_t count = std::min(kSendEvery, all.size() - i);
        PanelPictures::Replay(renderer_, all.subspan(i, count));
        drawCalls_ += count;
        SendQueued();
    }
}

void UiRenderer::FollowTextureModes() {
    for (auto* cache : {&pictures_, &texts_}) {
        for (auto& [key, entry] : *cache) {
            SDL_ScaleMode scale{};
            SDL_BlendMode blend{};
            if (entry.texture && SDL_GetTextureScaleMode(entry.texture, &scale) == 0 &&
                SDL_GetTextureBlendMode(entry.texture, &blend) == 0) {
                entry.nearest = scale == SDL_ScaleModeNearest;
                entry.replaces = blend == SDL_BLENDMODE_NONE;
            }
        }
    }
}

void UiRenderer::Visit(const GameObject& object, const Affine& parentToPixels, float parentAlpha,
                       bool dimmed, bool pressed, bool scaled) {
    if (!object.activeSelf() || object.IsDestroyPending()) {
        return;
    }
    if (drawCalls_ - sentDrawCalls_ >= kSendEvery) {
        SendQueued();
    }
    float alpha = parentAlpha;
    bool pressedHere = false;
    bool fading = false;
    const bool recordedRoot = &object == recordedPanel_;
    for (const auto& component : object.components()) {
        if (auto* group = component->As<const CanvasGroup>(); group && group->enabled()) {
            if (!recordedRoot) {
                alpha *= group->alpha();
                fading = fading || group->alpha() < 1;
            }
        } else if (auto* button = component->As<const Button>()) {
            if (!button->IsInteractable()) {
                dimmed = true;
            } else if (&object == held_) {
                pressed = true;
                pressedHere = true;
            }
        }
    }
    if (alpha <= 0) {
        return;
    }
    if (panels_ && !recording_ && !skippedBackdrop_) {
        const bool still = !fading && std::find(stillPanels_.begin(), stillPanels_.end(),
                                                &object) != stillPanels_.end();
        if ((fading || still) &&
            DrawnFromPicture(object, parentToPixels, alpha, dimmed, pressed, still)) {
            return;
        }
    }
    const RectTransform& transform = object.transform();
    scaled = !recordedRoot && (scaled || IsScaled(transform));
    Affine toPixels = recordedRoot ? recordedAt_ : parentToPixels * transform.LocalToParent();
    if (pressedHere) {
        // Shrunk about the centre of its rectangle: only drawn so, it is hit where it stands.
        const Rect r = transform.rect();
        const Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
        const float k = kPressedScale;
        toPixels = toPixels * Affine{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
        scaled = true;
    }
    const Node node{toPixels, alpha, dimmed, pressed, scaled};
    // On the lower of two shared backdrops all but the backdrop fades out.
    const bool fadesOut = &object == fadedChildrenOf_;
    const float childAlpha = fadesOut ? alpha * childrenFade_ : alpha;
    const Node fadedNode{toPixels, childAlpha, dimmed, pressed, scaled};
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        const Node& drawn = fadesOut && component.get() != keptBackdrop_ ? fadedNode : node;
        if (auto* image = component->As<const Image>()) {
            if (image != skippedBackdrop_) {
                DrawImage(*image, object, drawn);
            }
        } else if (auto* text = component->As<const Text>()) {
            DrawText(*text, object, drawn);
        }
    }
    const RectMask* mask = object.GetComponent<RectMask>();
    SDL_Rect outerClip{};
    bool clipped = false;
    if (mask && mask->enabled()) {
        // The children are cut to the rectangle, within whatever cut is already in force.
        SDL_RenderGetClipRect(renderer_, &outerClip);
        const Rect r = transform.rect();
        const Affine& P = node.toPixels;
        const Vec2 a = P.Apply({r.x, r.y});
        const Vec2 b = P.Apply({r.x + r.width, r.y + r.height});
        SDL_Rect cut;
        cut.x = static_cast<int>(std::lround(std::min(a.x, b.x)));
        cut.y = static_cast<int>(std::lround(std::min(a.y, b.y)));
        cut.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - cut.x;
        cut.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - cut.y;
        SDL_Rect inside;
        if (!SDL_RectEmpty(&outerClip) && !SDL_IntersectRect(&cut, &outerClip, &inside)) {
            return;  // nothing of it is visible
        }
        SDL_RenderSetClipRect(renderer_, SDL_RectEmpty(&outerClip) ? &cut : &inside);
        clipped = true;
    }
    for (const GameObject* child : object.children()) {
        Visit(*child, node.toPixels, childAlpha, dimmed, pressed, scaled);
    }
    if (clipped) {
        SDL_RenderSetClipRect(renderer_, SDL_RectEmpty(&outerClip) ? nullptr : &outerClip);
    }
}

void UiRenderer::DrawImage(const Image& image, const GameObject& object, const Node& node) {
    Color color = image.shownColor();
    if (node.dimmed) {
        color = Multiply(color, kDisabledTint);
    } else if (node.pressed) {
        color = Multiply(color, kPressedTint);
    }
    if (image.IsHoldingLook()) {
        Redraw::Request();  // the held look ends without a new value being set
    }
    color.a *= node.alpha;
    const Rect r = object.transform().rect();
    const Affine P = image.type() == Image::Type::Cropped && node.scaled && canvasToPixels_
                         ? AtRestAround(*canvasToPixels_, node.toPixels, r)
                         : node.toPixels;
    const float pixelsX = Length({P.a, P.b}) * r.width;
    const float pixelsY = Length({P.c, P.d}) * r.height;
    if (color.a <= 0 || pixelsX < 0.5f || pixelsY < 0.5f) {
        return;
    }
    const SDL_Color sdlColor = ToSdl(color);

    if (const SpritePtr& sprite = image.sprite()) {
        if (Cached* picture = PictureFor(image, sprite, r, P, node.scaled)) {
            if (image.type() != Image::Type::Filled || image.fillAmount() >= 1) {
                // Two triangles: upright, SDL copies the picture as a rectangle. Upright and
                // within half a pixel of the picture's own size, it is placed on whole pixels at
                // that size, so that each texel lands on one pixel (as lines of text are).
                Mesh mesh;
                const bool oneToOne =
                    OneToOne(P, pixelsX, pixelsY, picture->width, picture->height);
                if (oneToOne) {
                    mesh.AddTexelsOnPixels(P.Apply({r.x, r.y + r.height}), picture->width,
                                           picture->height, sdlColor);
                } else {
                    mesh.Add(P.Apply({r.x, r.y + r.height}), sdlColor, {0, 0});
                    mesh.Add(P.Apply({r.x + r.width, r.y + r.height}), sdlColor, {1, 0});
                    mesh.Add(P.Apply({r.x + r.width, r.y}), sdlColor, {1, 1});
                    mesh.Add(P.Apply({r.x, r.y}), sdlColor, {0, 1});
                    mesh.Triangle(0, 1, 2);
                    mesh.Triangle(0, 2, 3);
                }
                if (mesh.Sends(renderer_)) {
                    Filter(*picture, oneToOne);
                    Blend(*picture, picture->opaque && sdlColor.a == 255);
                    drawCalls_ +=
                        mesh.Draw(renderer_, picture->texture, picture->uvScale, recording_);
                }
                return;
            }
            bool closed = true;
            const Ring outline = FilledOutline(image, r, RoundedRect(r, 0, 0), closed);
            if (outline.size() >= 2) {
                Mesh mesh;
                AddFan(mesh, P,
                       closed ? Centroid(outline) : Vec2{r.x + r.width / 2, r.y + r.height / 2},
                       outline, closed, sdlColor, &r);
                if (mesh.Sends(renderer_)) {
                    Filter(*picture, false);
                    Blend(*picture, false);
                    drawCalls_ +=
                        mesh.Draw(renderer_, picture->texture, picture->uvScale, recording_);
                }
            }
            return;
        }
        // A picture that cannot be loaded shows as its shape, so the layout stays visible.
    }

    const float radiusPixels =
        image.cornerRadius() * std::min(Length({P.a, P.b}), Length({P.c, P.d}));
    const int segments =
        std::clamp(static_cast<int>(std::sqrt(std::max(radiusPixels, 0.f)) * 2), 2, 32);
    bool closed = true;
    const Ring outline =
        FilledOutline(image, r, RoundedRect(r, image.cornerRadius(), segments), closed);
    if (outline.size() < 2) {
        return;
    }
    Mesh mesh;
    if (closed) {
        Ring pixels;
        pixels.reserve(outline.size());
        const float left = static_cast<float>(output_.x), top = static_cast<float>(output_.y);
        const float right = left + static_cast<float>(output_.w);
        const float bottom = top + static_cast<float>(output_.h);
        for (Vec2 p : outline) {
            p = P.Apply(p);
            // A shape that reaches an edge of the output keeps its soft rim beyond it: the edge
            // pixels are its own, not half the ground's.
            p.x = p.x <= left + 0.5f ? std::min(p.x, left - 1) : p.x;
            p.x = p.x >= right - 0.5f ? std::max(p.x, right + 1) : p.x;
            p.y = p.y <= top + 0.5f ? std::min(p.y, top - 1) : p.y;
            p.y = p.y >= bottom - 0.5f ? std::max(p.y, bottom + 1) : p.y;
            pixels.push_back(p);
        }
        AddSmoothConvex(mesh, pixels, sdlColor);
    } else {
        AddFan(mesh, P, {r.x + r.width / 2, r.y + r.height / 2}, outline, false, sdlColor, nullptr);
    }
    drawCalls_ += mesh.Draw(renderer_, White(), {1, 1}, recording_);
}

// `P` with the canvas's own scale in place of its own, about the rectangle's centre: the
// rectangle at its size at rest, where it is scaled to for a moment.
Affine UiRenderer::AtRestAround(const Affine& canvasToPixels, const Affine& P, const Rect& r) {
    const float x = Length({P.a, P.b});
    const float y = Length({P.c, P.d});
    if (x <= 0 || y <= 0) {
        return P;
    }
    const float sx = Length({canvasToPixels.a, canvasToPixels.b}) / x;
    const float sy = Length({canvasToPixels.c, canvasToPixels.d}) / y;
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const Vec2 at = P.Apply(centre);
    Affine rest{P.a * sx, P.b * sx, P.c * sy, P.d * sy, 0, 0};
    rest.tx = at.x - (rest.a * centre.x + rest.c * centre.y);
    rest.ty = at.y - (rest.b * centre.x + rest.d * centre.y);
    return rest;
}

UiRenderer::Cached* UiRenderer::PictureFor(const Image& image, const SpritePtr& sprite,
                                           const Rect& r, const Affine& P, bool scaled) {
    const float pixelsX = Length({P.a, P.b}) * r.width;
    const float pixelsY = Length({P.c, P.d}) * r.height;
    if (pixelsX < 0.5f || pixelsY < 0.5f) {
        return nullptr;
    }
    // The nearest whole size, within half a pixel of the drawn one: copied texel for texel.
    int w = static_cast<int>(std::lround(pixelsX));
    int h = static_cast<int>(std::lround(pixelsY));
    const float restX = canvasToPixels_ ? r.width * std::abs(canvasToPixels_->a) : pixelsX;
    const float restY = canvasToPixels_ ? r.height * std::abs(canvasToPixels_->d) : pixelsY;
    // The end of a scale tween leaves a hair of scale, too little to count as scaled but
    // enough to round up a pixel: that is still the size at rest.
    const bool atRest = std::abs(pixelsX - restX) < 0.25f && std::abs(pixelsY - restY) < 0.25f;
    if ((scaled || atRest) && canvasToPixels_) {
        // Being scaled (by a tween, mostly: a panel popping in, coins pulsing): the picture at
        // its size at rest, drawn scaled. A rasterisation a size took up to 20 ms, too long for
        // a frame of the animation.
        w = static_cast<int>(std::lround(restX));
        h = static_cast<int>(std::lround(restY));
    }
    if (w < 1 || h < 1) {
        return nullptr;
    }
    std::optional<Rect> window;
    if (image.type() == Image::Type::Cropped) {
        window = CropWindow(image, sprite->assetPath(), r);
    }
    return Picture(sprite->assetPath(), w, h, window ? &*window : nullptr,
                   OneToOne(P, pixelsX, pixelsY, w, h));
}

bool UiRenderer::PrefetchOne() {
    if (panels_ && panels_->Pending()) {
        const bool made = panels_->MakeOne();
        FollowTextureModes();
        SDL_RenderFlush(renderer_);
        if (sendQueued_) {
            sendQueued_();  // the texture's upload is under way while this thread goes on
        }
        if (made) {
            return true;
        }
    }
    // What is made ahead is not drawn by the scene on screen, so its note does not name it.
    makingAhead_ = true;
    const bool made = MakeOneAhead();
    makingAhead_ = false;
    return made;
}

bool UiRenderer::MakeOneAhead() {
    if (!canvasToPixels_) {
        return false;
    }
    while (std::optional<PicturePrefetch::Request> request = PicturePrefetch::Take()) {
        if (request->text) {
            if (MakeTextAhead(*request->text)) {
                return true;
            }
            continue;
        }
        const Image& image = *request->image;
        const RectTransform& transform = image.gameObject().transform();
        // At its size at rest, as the page or panel it belongs to will stand (a panel waiting to
        // come may be scaled for its entrance).
        if (Cached* made = PictureFor(image, request->sprite, transform.rect(),
                                      *canvasToPixels_ * transform.LocalToCanvas(), true)) {
            made->keepUntil = std::max(made->keepUntil, drawCount_ + kAheadKeepFrames);
            return true;
        }
    }
    while (aheadLines_.empty()) {
        const std::optional<int> scene = PicturePrefetch::TakeScene();
        if (!scene) {
            return false;
        }
        if (!cache_ || *scene == drawnScene_) {
            continue;
        }
        const std::string name = SceneNoteName(*scene);
        std::istringstream note(cache_->ReadNote(name));
        std::string line;
        if (!std::getline(note, line)) {
            continue;  // not shown before
        }
        if (line != kSceneNoteHeader) {
            Log::Warning("UiRenderer: the note " + name + " is not one of ours; ignored");
            continue;
        }
        while (std::getline(note, line)) {
            aheadLines_.push_back(line);
        }
    }
    const std::string line = std::move(aheadLines_.front());
    aheadLines_.pop_front();
    if (!MakeAhead(line)) {
        Log::Warning("UiRenderer: a damaged line in a scene's note, skipped: " +
                     line.substr(0, 80));
    }
    return true;
}

std::optional<UiRenderer::TextLayout> UiRenderer::LayOut(const Text& text, const Rect& r,
                                                         float sizeScale, float slackScale) {
    TextLayout layout;
    layout.weight = text.bold() ? Fonts::Weight::Bold : Fonts::Weight::Regular;
    std::vector<std::string>& lines = layout.lines;
    {
        const std::string all = Utf::ToUtf8(Glyphs(text.shownText(), digitShapes_));
        std::size_t start = 0;
        while (true) {
            const std::size_t end = all.find('\n', start);
            std::string line = all.substr(start, end == std::string::npos ? end : end - start);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(std::move(line));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }

    // Shrink until the widest line fits the rectangle's width.
    int& pixelSize = layout.pixelSize;
    pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize() * sizeScale)));
    TTF_Font*& font = layout.font;
    std::vector<int>& widths = layout.widths;
    widths.assign(lines.size(), 0);
    for (int attempt = 0; attempt < 8; ++attempt) {
        font = fonts().Get(layout.weight, pixelSize);
        if (!font) {
            return std::nullopt;
        }
        int widest = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            widths[i] = lines[i].empty() ? 0 : LineWidth(font, lines[i], layout.weight, pixelSize);
            widest = std::max(widest, widths[i]);
        }
        // Measured at the vertical scale; the horizontal scale stretches what is drawn.
        const float widthInLocal = widest / sizeScale;
        if (widthInLocal <= r.width + 0.5f / slackScale || pixelSize <= 4) {
            break;
        }
        const int fitted = static_cast<int>(pixelSize * r.width / widthInLocal);
        pixelSize = std::max(4, std::min(pixelSize - 1, fitted));
    }
    return layout;
}

const UiRenderer::DrawnLayout* UiRenderer::LayOutDrawn(const Text& text, const Rect& r,
                                                       float sizeScale, float slackScale) {
    auto found = layouts_.find(&text);
    if (found != layouts_.end()) {
        DrawnLayout& kept = found->second;
        if (kept.text == text.shownText() && kept.fontSize == text.fontSize() &&
            kept.bold == text.bold() && kept.shapes == digitShapes_ && kept.width == r.width &&
            kept.sizeScale == sizeScale && kept.slackScale == slackScale) {
            kept.lastDraw = drawCount_;
            return &kept;
        }
    }
    std::optional<TextLayout> layout = LayOut(text, r, sizeScale, slackScale);
    if (!layout) {
        if (found != layouts_.end()) {
            layouts_.erase(found);
        }
        return nullptr;
    }
    DrawnLayout& made = layouts_[&text];
    made.text = text.shownText();
    made.fontSize = text.fontSize();
    made.bold = text.bold();
    made.shapes = digitShapes_;
    made.width = r.width;
    made.sizeScale = sizeScale;
    made.slackScale = slackScale;
    made.lineSkip = TTF_FontLineSkip(layout->font);
    made.height = TTF_FontHeight(layout->font);
    made.layout = std::move(*layout);
    made.layout.font = nullptr;  // fonts may close; the lines are what is kept
    made.lastDraw = drawCount_;
    return &made;
}

int UiRenderer::LineWidth(TTF_Font* font, const std::string& utf8, Fonts::Weight weight,
                          int pixelSize) {
    auto [it, added] =
        widths_.try_emplace(std::make_tuple(utf8, static_cast<int>(weight), pixelSize));
    it->second.lastDraw = drawCount_;
    if (makingAhead_) {
        it->second.keepUntil = std::max(it->second.keepUntil, drawCount_ + kAheadKeepFrames);
    }
    if (added) {
        ++shapedLines_;
        int w = 0, h = 0;
        it->second.width = TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0 ? w : 0;
    }
    return it->second.width;
}

void UiRenderer::DrawText(const Text& text, const GameObject& object, const Node& node) {
    if (text.IsHoldingLook()) {
        Redraw::Request();  // the held look ends without a new value being set
    }
    const std::u16string& shown = text.shownText();
    if (shown.empty()) {
        return;
    }
    Color color = text.shownColor();
    if (node.dimmed) {
        color = Multiply(color, kDisabledTint);
    } else if (node.pressed) {
        color = Multiply(color, kPressedTint);
    }
    color.a *= node.alpha;
    const Affine& P = node.toPixels;
    const float scaleX = Length({P.a, P.b});
    const float scaleY = Length({P.c, P.d});
    const Rect r = object.transform().rect();
    if (color.a <= 0 || scaleX <= 0 || scaleY <= 0 || r.width <= 0) {
        return;
    }
    // Being scaled (a panel growing in, a tile turning, a button held down): the lines as they
    // are at rest, drawn scaled, rather than new textures at every size the motion passes.
    // A hair of scale left at the end of a tween counts as none.
    const float restScale = canvasToPixels_ ? std::abs(canvasToPixels_->d) : scaleY;
    const bool atRest = std::abs(scaleY - restScale) < 1e-3f * restScale &&
                        std::abs(scaleX - restScale) < 1e-3f * restScale;
    const bool rest = node.scaled || atRest;
    const float sizeScale = rest ? restScale : scaleY;
    const DrawnLayout* drawn = LayOutDrawn(text, r, sizeScale, rest ? restScale : scaleX);
    if (!drawn) {
        return;
    }
    const std::vector<std::string>& lines = drawn->layout.lines;
    const std::vector<int>& widths = drawn->layout.widths;
    const Fonts::Weight weight = drawn->layout.weight;
    const int pixelSize = drawn->layout.pixelSize;

    const float lineSkip = drawn->lineSkip / sizeScale;
    const float lineHeight = drawn->height / sizeScale;
    const float blockHeight = lineHeight + lineSkip * (lines.size() - 1);
    float top = r.y + r.height / 2 + blockHeight / 2;
    // Upright and unstretched: whole pixels, so glyphs are copied one to one and stay crisp.
    const bool snap = Upright(P) && std::abs(scaleX - scaleY) < 1e-3f * scaleY &&
                      std::abs(sizeScale - scaleY) < 1e-3f * scaleY;
    const SDL_Color sdlColor = ToSdl(color);
    for (std::size_t i = 0; i < lines.size(); ++i, top -= lineSkip) {
        if (lines[i].empty() || widths[i] == 0) {
            continue;
        }
        Cached* line = TextLine(lines[i], weight, pixelSize, snap);
        if (!line || !line->texture) {
            continue;
        }
        const float w = line->width / sizeScale;
        const float h = line->height / sizeScale;
        float left = r.x;
        if (text.alignment() == Text::Alignment::Center) {
            left = r.x + (r.width - w) / 2;
        } else if (text.alignment() == Text::Alignment::Right) {
            left = r.x + r.width - w;
        }
        Mesh mesh;
        if (snap) {
            mesh.AddTexelsOnPixels(P.Apply({left, top}), line->width, line->height, sdlColor);
        } else {
            mesh.Add(P.Apply({left, top}), sdlColor, {0, 0});
            mesh.Add(P.Apply({left + w, top}), sdlColor, {1, 0});
            mesh.Add(P.Apply({left + w, top - h}), sdlColor, {1, 1});
            mesh.Add(P.Apply({left, top - h}), sdlColor, {0, 1});
            mesh.Triangle(0, 1, 2);
            mesh.Triangle(0, 2, 3);
        }
        if (mesh.Sends(renderer_)) {
            Filter(*line, snap);
            drawCalls_ += mesh.Draw(renderer_, line->texture, line->uvScale, recording_);
        }
    }
}

std::optional<Vec2> UiRenderer::PictureSize(const std::string& assetPath) {
    if (auto found = pictureSizes_.find(assetPath); found != pictureSizes_.end()) {
        return found->second;
    }
    std::optional<Vec2> size;
    const std::string path = Assets::Path(assetPath);
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const std::optional<SvgRoot> root = ParseSvgRoot(text)) {
        size = NaturalSize(*root);
    }
    if (!size) {
        Log::Warning("UiRenderer: " + path + " has no size in plain units to be cut to; drawn " +
                     "stretched");
    }
    return pictureSizes_[assetPath] = size;
}

std::optional<Rect> UiRenderer::CropWindow(const Image& image, const std::string& assetPath,
                                           const Rect& r) {
    const std::optional<Vec2> natural = PictureSize(assetPath);
    if (!natural) {
        return std::nullopt;
    }
    // Scaled up only when the rectangle is larger than the picture.
    const float k = std::max({1.f, r.width / natural->x, r.height / natural->y});
    const Vec2 drawn = *natural * k;
    const Vec2 a = image.cropAlignment();
    const Vec2 corner{r.x + a.x * (r.width - drawn.x), r.y + a.y * (r.height - drawn.y)};
    return Rect{(r.x - corner.x) / k, (corner.y + drawn.y - (r.y + r.height)) / k, r.width / k,
                r.height / k};
}

UiRenderer::Cached* UiRenderer::Picture(const std::string& assetPath, int width, int height,
                                        const Rect* window, bool oneToOne) {
    std::string name = assetPath;
    if (window) {
        char cut[96];
        std::snprintf(cut, sizeof cut, "#%.1f,%.1f,%.1f,%.1f", window->x, window->y, window->width,
                      window->height);
        name += cut;
    }
    const auto key = std::make_tuple(name, width, height);
    // The line of a scene's note: size, cut, picture and the disk cache's entry (or "-").
    auto watch = [&](const std::string& entry) {
        if (!Watching()) {
            return;
        }
        char line[160];
        if (window) {
            std::snprintf(line, sizeof line, "P %d %d %.1f,%.1f,%.1f,%.1f ", width, height,
                          window->x, window->y, window->width, window->height);
        } else {
            std::snprintf(line, sizeof line, "P %d %d - ", width, height);
        }
        Watched(line + assetPath + " " + (entry.empty() ? "-" : entry));
    };
    if (auto found = pictures_.find(key); found != pictures_.end()) {
        found->second.lastDraw = drawCount_;
        watch(found->second.entry);
        return found->second.texture ? &found->second : nullptr;
    }
    std::string cacheEntry;
    if (badPictures_.count(assetPath)) {
        return nullptr;
    }
    SendQueued();
    const std::string path = Assets::Path(assetPath);
    SDL_Surface* surface = nullptr;
    const bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
    std::string refused;
    std::optional<PictureCache::Pixels> cached;  // the surface's pixels, when read from disk
    if (svg) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const std::optional<SvgRoot> root = ParseSvgRoot(text);
        if (!in && !in.eof()) {
            refused = "cannot read the file";
        } else if (!root || !SvgHasSize(*root)) {
            refused = "no <svg> element with a positive width and height or viewBox";
        } else {
            // Cut to its window, or stretched to a rectangle of another shape: made at the
            // size it is drawn.
            std::string cut;
            const std::optional<Vec2> natural = NaturalSize(*root);
            if (natural && (window || KeepsAnotherShape(*natural, width, height))) {
                cut = FitSvg(text, *root, *natural,
                             window ? *window : Rect{0, 0, natural->x, natural->y}, width, height);
            }
            // The cache knows the picture by the text rasterised, the cut included.
            const std::string& svgText = cut.empty() ? text : cut;
            if (cache_) {
                cacheEntry = cache_->EntryPath(svgText, width, height).filename().string();
            }
            cached = cache_ ? cache_->Find(svgText, width, height) : std::nullopt;
            // A miss loads the rasteriser; once loaded, the cache knows entries by its own
            // version, which may find one the built version did not.
            const ImageLibrary* image = cached ? nullptr : ImageLibrary::Get();
            if (image && FollowRasteriser()) {
                cacheEntry = cache_->EntryPath(svgText, width, height).filename().string();
                cached = cache_->Find(svgText, width, height);
            }
            if (cached) {
                surface = SDL_CreateRGBSurfaceWithFormatFrom(cached->rgba.data(), cached->width,
                                                             cached->height, 32, cached->width * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
            } else if (!image) {
                refused = "SDL_image cannot be loaded";
            } else if (SDL_RWops* rw =
                           SDL_RWFromConstMem(svgText.data(), static_cast<int>(svgText.size()))) {
                surface = image->LoadSizedSVG_RW(rw, width, height);
                SDL_RWclose(rw);
                if (surface && cache_) {
                    StoreInCache(*cache_, svgText, width, height, surface);
                }
            }
        }
    } else if (const ImageLibrary* image = ImageLibrary::Get(); !image) {
        refused = "SDL_image cannot be loaded";
    } else if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        surface = image->Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!surface) {
        badPictures_.insert(assetPath);
        Log::Warning("UiRenderer: cannot load the picture " + path + ": " +
                     (refused.empty() ? IMG_GetError() : refused));
        return nullptr;
    }
    const MadeTexture made = MakeTexture(renderer_, surface);
    SDL_Texture* texture = made.texture;
    Cached entry{texture, surface->w, surface->h, drawCount_, 0, {}};
    entry.uvScale = made.uvScale;
    entry.opaque = made.opaque;
    entry.entry = cacheEntry;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Warning("UiRenderer: cannot make a texture of " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    entry.nearest = oneToOne;
    watch(cacheEntry);
    return &(pictures_[key] = entry);
}

UiRenderer::Cached* UiRenderer::TextLine(const std::string& utf8, Fonts::Weight weight,
                                         int pixelSize, bool oneToOne) {
    const auto key = std::make_tuple(utf8, static_cast<int>(weight), pixelSize);
    if (Watching()) {
        // The text in hexadecimal, so that no byte of it can end or split the line.
        std::string line =
            "T " + std::to_string(static_cast<int>(weight)) + " " + std::to_string(pixelSize) + " ";
        static constexpr char kHex[] = "0123456789abcdef";
        for (unsigned char c : utf8) {
            line += kHex[c >> 4];
            line += kHex[c & 15];
        }
        Watched(std::move(line));
    }
    if (auto found = texts_.find(key); found != texts_.end()) {
        found->second.lastDraw = drawCount_;
        return &found->second;
    }
    TTF_Font* font = fonts().Get(weight, pixelSize);
    if (!font) {
        return nullptr;
    }
    SendQueued();
    ++renderedLines_;
    // White glyphs, coloured when drawn, so a colour change needs no new texture.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), {255, 255, 255, 255});
    const Cached entry = LineEntry(surface, oneToOne);
    if (surface) {
        SDL_FreeSurface(surface);
    }
    if (!entry.texture) {
        Log::Warning("UiRenderer: cannot draw the text \"" + utf8 + "\": " + TTF_GetError());
    }
    return &(texts_[key] = entry);
}

UiRenderer::Cached UiRenderer::LineEntry(SDL_Surface* surface, bool oneToOne) {
    Cached entry{nullptr, 0, 0, drawCount_, 0, {}};
    if (!surface) {
        return entry;
    }
    const MadeTexture made = MakeTexture(renderer_, surface);
    entry.texture = made.texture;
    entry.uvScale = made.uvScale;
    entry.width = surface->w;
    entry.height = surface->h;
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture,
                                oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        entry.nearest = oneToOne;
    }
    return entry;
}

Fonts& UiRenderer::fonts() {
    if (!fonts_) {
        TakePreloadedText();
    }
    if (!fonts_) {
        fonts_ = std::make_unique<Fonts>();
    }
    return *fonts_;
}

void UiRenderer::TakePreloadedText() {
    if (!textPreload_) {
        return;
    }
    TextPreload::Made made = textPreload_->Take();
    textPreload_.reset();
    fonts_ = std::move(made.fonts);
    if (!made.lines.empty()) {
        SendQueued();
    }
    for (TextPreload::Line& line : made.lines) {
        const TextPreload::Request& request = line.request;
        const auto key =
            std::make_tuple(request.utf8, static_cast<int>(request.weight), request.pixelSize);
        widths_[key] = Measured{line.width, drawCount_, 0};
        if (!texts_.count(key)) {
            if (const Cached entry = LineEntry(line.surface.get(), true); entry.texture) {
                texts_[key] = entry;
            }
        }
    }
}

void UiRenderer::SendQueued() {
    if (!sendQueued_ || drawCalls_ == sentDrawCalls_) {
        return;
    }
    SDL_RenderFlush(renderer_);
    sendQueued_();
    sentDrawCalls_ = drawCalls_;
}

void UiRenderer::Evict() {
    const bool tooMany = widths_.size() > kMaxMeasuredLines;
    const bool full = pictures_.size() + texts_.size() > kMaxTextures;
    if (drawCount_ % kEvictEvery != 0 && !tooMany && !full) {
        return;
    }
    std::erase_if(layouts_, [&](const auto& entry) {
        return drawCount_ - entry.second.lastDraw > kKeepFrames;
    });
    for (auto it = widths_.begin(); it != widths_.end();) {
        const std::uint64_t age = drawCount_ - it->second.lastDraw;
        const bool kept = drawCount_ <= it->second.keepUntil;
        it = (age > kKeepFrames && !kept) || (tooMany && age > 0) ? widths_.erase(it)
                                                                  : std::next(it);
    }
    for (auto* cache : {&pictures_, &texts_}) {
        for (auto it = cache->begin(); it != cache->end();) {
            const std::uint64_t age = drawCount_ - it->second.lastDraw;
            const bool kept = drawCount_ <= it->second.keepUntil;  // made ahead, not yet shown
            if ((age > kKeepFrames && !kept) || (full && age > 0)) {
                if (it->second.texture) {
                    if (panels_) {
                        panels_->Forget(it->second.texture);
                    }
                    SDL_DestroyTexture(it->second.texture);
                }
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
