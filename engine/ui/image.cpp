/*
 * Turns an image component's settings into textured quads or fans, and hit tests touches against
 * the picture. Draw picks one path: a PNG path wins over the sprite, an empty sprite gives a
 * colour block, and otherwise the art is requested at the pixel size it will cover. Partial fills
 * are built as polygons in unit coordinates, then mapped onto the drawn rectangle and its texture
 * coordinates. Hit tests and native sizes use a separate per-name cache that keeps the art's size
 * and a small alpha mask, so they need no texture.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/art_file.h"
#include "engine/render/texture_cache.h"

namespace ng::ui {

namespace {

// Natural size and a coarse alpha mask of a picture, for hit tests and native sizes (drawing goes
// through the renderer's texture cache).
struct ArtInfo {
    // Stays at its initial value when the art cannot be read; SetNativeSize takes a width above
    // zero as the sign of success.
    Vec2 size;
    int maskW = 0, maskH = 0;
    // One byte per sample, row after row from the top of the picture. Empty means there is no
    // mask, and Raycast then accepts the whole rectangle.
    std::vector<uint8_t> alpha;
};

constexpr float kMaskSide = 128;

// The result is cached by name, failures included, so a bad name is read and warned about once.
// References into an unordered_map survive later insertions, so callers may hold the returned one
// while other art is loaded. The static map has no lock.
const ArtInfo& LoadArtInfo(const std::string& name) {
    static std::unordered_map<std::string, ArtInfo> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    ArtInfo info;
    const std::string path = content::Path("art/" + name + ".svg");
    // The mask comes from a small raster, never the art's own size (which a file may declare huge).
    render::SvgArt art;
    std::string error;
    // A name containing ".." is refused before any file is read, which keeps names from climbing
    // out of the art folder.
    const bool readable = name.find("..") == std::string::npos && render::ReadSvgArt(path, art, error);
    SDL_Surface* raw = nullptr;
    if (readable) {
        const float longest = std::max(art.size.x, art.size.y);
        // Scales down but never up: art of 512 by 256 gets k = 0.25 and a raster of 128 by 64,
        // while art of 40 by 40 keeps k = 1.
        const float k = std::min(1.0f, kMaskSide / longest);
        raw = render::RasteriseSvg(art, std::max(1, static_cast<int>(std::lround(art.size.x * k))),
                                   std::max(1, static_cast<int>(std::lround(art.size.y * k))), error);
    }
    if (raw) {
        // Taken from the art, not from the reduced raster, so the native size does not depend on
        // kMaskSide. It is set before the conversion, so it holds even if no mask can be made.
        info.size = {std::ceil(art.size.x), std::ceil(art.size.y)};
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0)) {
            // At most kMaskSide samples a side: enough to tell a round button from its corners.
            const int step = std::max(1, std::max(s->w, s->h) / static_cast<int>(kMaskSide));
            // Rounds up so that a partial last step still gets a sample: a side of 5 with step 2
            // gives 3 samples, at 0, 2 and 4.
            info.maskW = (s->w + step - 1) / step;
            info.maskH = (s->h + step - 1) / step;
            info.alpha.resize(static_cast<size_t>(info.maskW) * info.maskH);
            SDL_LockSurface(s);
            for (int y = 0; y < info.maskH; ++y)
                for (int x = 0; x < info.maskW; ++x) {
                    // Rows are found through pitch because SDL may pad them beyond width * 4
                    // bytes.
                    const auto* row =
                        static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y * step) * s->pitch;
                    // RGBA32 fixes the byte order in memory on either endianness, so alpha is byte
                    // 3 of each pixel.
                    info.alpha[static_cast<size_t>(y) * info.maskW + x] =
                        row[static_cast<size_t>(x * step) * 4 + 3];
                }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
        SDL_FreeSurface(raw);
    } else {
        log::Warning("Image: cannot read picture \"" + name + "\" (" + (error.empty() ? path : error) + ")");
    }
    return cache.emplace(name, std::move(info)).first->second;
}

// Finds where a ray from the centre at this angle meets the edge of the unit square, with y up.
// Dividing by the larger of the two components puts that one exactly 0.5 from the centre: 0
// degrees gives (1, 0.5) and 45 gives (1, 1). The larger one is at least about 0.7, so the
// division is never by zero.
Vec2 OnSquare(float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

// Points have y up, so callers flip y for texture coordinates. An amount of zero or less gives no
// points; amounts above 1 count as 1. Horizontal from the right with 0.25 covers x from 0.75 to 1.
std::vector<Vec2> Image::FillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
    const float a = math::Clamp01(amount);
    if (a <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1) return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
            return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
        case FillMethod::Vertical:
            if (origin == 1) return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
            return {{0, 0}, {1, 0}, {1, a}, {0, a}};
        case FillMethod::Radial360: {
            static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            const float start = kStart[std::clamp(origin, 0, 3)];
            // Angles grow counterclockwise with y up, hence the negative sweep for clockwise.
            const float sweep = (clockwise ? -360.0f : 360.0f) * a;
            std::vector<Vec2> fan{{0.5f, 0.5f}, OnSquare(start)};
            // Corners of the square lie at 45 + 90k degrees; add those passed on the way.
            const float dir = sweep < 0 ? -1.0f : 1.0f;
            // The range of k covers corners from -675 to 765 degrees, more than any start plus or
            // minus a full turn can reach. From the top, clockwise by half, start is 90 and sweep
            // is -180: corners 45 and -45 lie on the way, and the fan ends at -90, outlining the
            // right half.
            for (int k = -8; k <= 8; ++k) {
                const float corner = 45.0f + 90.0f * static_cast<float>(k);
                const float along = (corner - start) * dir;
                if (along > 0 && along < std::fabs(sweep)) fan.push_back(OnSquare(corner));
            }
            // The loop finds corners by rising angle, which is backwards for a clockwise sweep, so
            // they are sorted by distance travelled from the start. The first two points, centre
            // and start, stay in place.
            std::sort(fan.begin() + 2, fan.end(), [&](Vec2 p, Vec2 q) {
                auto ang = [&](Vec2 v) {
                    float d = (math::AngleDeg(v - Vec2{0.5f, 0.5f}) - start) * dir;
                    while (d <= 0) d += 360;
                    while (d > 360) d -= 360;
                    return d;
                };
                return ang(p) < ang(q);
            });
            // Added after the sort because at a full turn it coincides with the start, and its
            // wrapped angle could not tell the two apart.
            fan.push_back(OnSquare(start + sweep));
            return fan;
        }
    }
    return {};
}

// Art of 100 by 50 in a 200 by 200 rectangle gets k = 2 and is drawn 200 by 100, with 50 left free
// above and below. Without a usable art size the whole rectangle is returned, which also avoids
// dividing by zero.
Rect Image::DrawRect(Vec2 art) const {
    Rect r = rectTransform().rect();
    if (!preserveAspect || art.x <= 0 || art.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float k = std::min(r.width / art.x, r.height / art.y);
    const Vec2 size{art.x * k, art.y * k};
    return {r.x + (r.width - size.x) * 0.5f, r.y + (r.height - size.y) * 0.5f, size.x, size.y};
}

void Image::SetNativeSize() {
    if (sprite.empty()) return;
    const ArtInfo& info = LoadArtInfo(sprite);
    if (info.size.x > 0) rectTransform().SetSize(info.size);
}

bool Image::Raycast(Vec2 world) const {
    Vec2 local;
    if (!rectTransform().WorldToLocal(world, local)) return false;
    const Rect r = rectTransform().rect();
    if (!r.Contains(local)) return false;
    // With no threshold the rectangle alone decides, and the art is not loaded.
    if (alphaHitTestMinimumThreshold <= 0 || sprite.empty()) return true;
    const ArtInfo& info = LoadArtInfo(sprite);
    if (info.alpha.empty() || r.width <= 0 || r.height <= 0) return true;
    // Mask rows run downwards while local y runs up, so v is flipped.
    const float u = (local.x - r.x) / r.width, v = 1 - (local.y - r.y) / r.height;
    // A point on the far edge has u = 1, which would index one past the last sample; the clamp
    // brings it back.
    const int x = std::clamp(static_cast<int>(u * info.maskW), 0, info.maskW - 1);
    const int y = std::clamp(static_cast<int>(v * info.maskH), 0, info.maskH - 1);
    // The threshold is a 0..1 fraction of full alpha: 0.5 becomes 127.5, so alpha 128 is hit and
    // 127 lets the touch through.
    return info.alpha[static_cast<size_t>(y) * info.maskW + x] >= alphaHitTestMinimumThreshold * 255.0f;
}

void Image::Draw(const DrawContext& ctx) {
    const RectTransform& rt = rectTransform();
    const Vec3 scale = rt.transform().lossyScale();
    // The larger axis scale is used for both sides, so an unevenly scaled image still gets enough
    // pixels on its larger axis.
    const float px = std::max(std::fabs(scale.x), std::fabs(scale.y));
    if (!picturePath.empty()) {
        const render::Texture& tex = ctx.textures.LoadPng(picturePath);
        const Rect r = DrawRect({static_cast<float>(tex.width()), static_cast<float>(tex.height())});
        ctx.Quad(rt, r, &tex, drawColor());
        return;
    }
    if (sprite.empty()) {
        Rect r = rt.rect();
        if (type == Type::Filled) {
            auto poly = FillPolygon(fillMethod, fillOrigin, fillClockwise, fillAmount);
            std::vector<Vec2> local, uv;
            for (Vec2 p : poly) {
                local.push_back({r.x + p.x * r.width, r.y + p.y * r.height});
                uv.push_back({p.x, 1 - p.y});
            }
            ctx.Fan(rt, local, uv, nullptr, drawColor());
            return;
        }
        ctx.Quad(rt, r, nullptr, drawColor());
        return;
    }
    const Vec2 art = ctx.textures.ArtSize(sprite);
    if (type == Type::Sliced) {
        DrawSliced(ctx, rt.rect(), art, drawColor());
        return;
    }
    const Rect r = DrawRect(art);
    // Converts canvas units to pixels: 100 units at scale 2 ask for a 200 pixel texture. Tiny or
    // empty rectangles still ask for at least one pixel.
    const int pw = std::max(1, static_cast<int>(std::ceil(r.width * px)));
    const int ph = std::max(1, static_cast<int>(std::ceil(r.height * px)));
    const render::Texture& tex = ctx.textures.Get(sprite, pw, ph);
    if (type == Type::Filled) {
        auto poly = FillPolygon(fillMethod, fillOrigin, fillClockwise, fillAmount);
        std::vector<Vec2> local, uv;
        // Each unit point gives both a position in r and a texture coordinate, so the picture is
        // uncovered in place and not squeezed. The texture is sized for the whole picture, so
        // animating fillAmount does not change the requested size.
        for (Vec2 p : poly) {
            local.push_back({r.x + p.x * r.width, r.y + p.y * r.height});
            uv.push_back({p.x, 1 - p.y});
        }
        ctx.Fan(rt, local, uv, &tex, drawColor());
        return;
    }
    ctx.Quad(rt, r, &tex, drawColor());
}

void Image::DrawSliced(const DrawContext& ctx, Rect r, Vec2 art, Color c) {
    const RectTransform& rt = rectTransform();
    // The texture coordinates below divide by the art size, so art without one is drawn as a plain
    // block.
    if (art.x <= 0 || art.y <= 0) {
        ctx.Quad(rt, r, nullptr, c);
        return;
    }
    const Vec3 scale = rt.transform().lossyScale();
    const float px = std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Sized from the art, not the rectangle, because the corners are drawn at art size; a bigger
    // rectangle only stretches the middle pieces.
    const render::Texture& tex = ctx.textures.Get(sprite, std::max(1, static_cast<int>(art.x * px)),
                                                  std::max(1, static_cast<int>(art.y * px)));
    // Borders shrink together when the rectangle is smaller than both of them.
    float l = border.left, rr = border.right, b = border.bottom, t = border.top;
    // Borders of 12 and 12 in a width of 18 give kx = 0.75, so each takes 9 and the middle column
    // has no width. The test for a positive sum keeps zero borders out of the division.
    const float kx = (l + rr) > r.width && (l + rr) > 0 ? r.width / (l + rr) : 1;
    const float ky = (b + t) > r.height && (b + t) > 0 ? r.height / (b + t) : 1;
    const float xs[4] = {r.x, r.x + l * kx, r.x + r.width - rr * kx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b * ky, r.y + r.height - t * ky, r.y + r.height};
    // Uses the full borders, not the shrunk ones, so a squeezed corner shows all of its art at a
    // smaller size and is not cropped.
    const float us[4] = {0, l / art.x, 1 - rr / art.x, 1};
    const float vs[4] = {1, 1 - b / art.y, t / art.y, 0};  // texture v runs downwards
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // vs falls as j rises, so vs[j + 1] is the upper edge of the piece; the two corners
            // passed run from smaller to larger v.
            ctx.Quad(rt, piece, &tex, c, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
        }
}

}  // namespace ng::ui
