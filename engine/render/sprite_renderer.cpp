/*
 * Draws a named piece of art either as one picture that can be rotated and mirrored, or as an
 * upright area filled with repeated tiles. The size, given or derived from the art, feeds the
 * bounds, the fingerprint and the drawing alike. Draw turns world size into pixels, asks the
 * texture cache for a frame of that size and places it by its pivot; tiled sprites branch off to
 * DrawTiled. Silhouettes for lighting and cover triangles exist only for simple sprites and repeat
 * the same mirroring and pivot rules or reuse the bounds.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"

namespace ng::render {

void SpriteRenderer::SetArt(std::string artName) {
    if (artName == art_) return;
    art_ = std::move(artName);
    // The derived size belongs to the old art, so the next size() call must look it up again.
    autoResolved_ = false;
}

Vec2 SpriteRenderer::size() const {
    // Both sides must be positive for an explicit size to count; {2, 0} falls through to the size
    // of the art.
    if (size_.x > 0 && size_.y > 0) return size_;
    if (!autoResolved_) {
        autoResolved_ = true;
        autoSize_ = {1, 1};
        auto* rs = engine().GetSystem<RenderSystem>();
        if (rs && rs->ok() && !art_.empty()) {
            Vec2 px = rs->textures().ArtSize(art_);
            // Art of 128 x 64 pixels at the fallback of 64 pixels per unit becomes 2 x 1 world
            // units. Without usable art the size stays 1 x 1.
            float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 64.0f;
            if (px.x > 0 && px.y > 0) autoSize_ = px / ppu;
        }
    }
    return autoSize_;
}

bool SpriteRenderer::GetWorldBounds(Bounds2& out) const {
    if (art_.empty() || color.a <= 0) return false;
    Vec2 s = size();
    // The rectangle in local units, mirrored about the pivot by flipX / flipY.
    float px = flipX ? 1 - pivot.x : pivot.x, py = flipY ? 1 - pivot.y : pivot.y;
    // With width 2 and pivot.x 0.25 the box runs from -0.5 to 1.5; flipX makes px 0.75 and the box
    // -1.5 to 0.5.
    Vec2 lo{-px * s.x, -py * s.y}, hi{(1 - px) * s.x, (1 - py) * s.y};
    Affine2 xf = transform().LocalToWorld();
    out = Bounds2::Empty();
    if (drawMode == SpriteDrawMode::Tiled) {
        // Tiles are drawn without rotation, so only position and the size of the scale count here,
        // not the full transform.
        Vec3 sc = transform().lossyScale();
        Vec2 p = transform().position().xy();
        Vec2 a{p.x + lo.x * std::fabs(sc.x), p.y + lo.y * std::fabs(sc.y)};
        Vec2 b{p.x + hi.x * std::fabs(sc.x), p.y + hi.y * std::fabs(sc.y)};
        out.Encapsulate(a);
        out.Encapsulate(b);
        return true;
    }
    // All four corners are needed: under rotation, any of them can be the outermost.
    for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) out.Encapsulate(xf.Apply(c));
    return true;
}

bool SpriteRenderer::GetOpaqueBox(Bounds2& out) const {
    // Only an upright tiled area fills its whole box; a rotated picture leaves the corners of its
    // bounds uncovered. Blending or a tint alpha below 1 would let earlier renderers show through.
    if (drawMode != SpriteDrawMode::Tiled || blend != BlendMode::None || color.a < 1) return false;
    return GetWorldBounds(out);
}

bool SpriteRenderer::StaticSignature(uint64_t& out) const {
    uint64_t h = BaseSignature();
    h = Mix(h, art_.data(), art_.size());
    Vec2 s = size();
    // Anything new that alters what Draw paints must be mixed in here too, or the static cache may
    // go on showing the old look. The resolved size is used, so a change in the derived size
    // counts as well.
    float look[] = {s.x,     s.y,     pivot.x,    pivot.y,    color.r,      color.g,
                    color.b, color.a, tileSize.x, tileSize.y, pixelsPerUnit};
    h = Mix(h, look, sizeof(look));
    int modes[] = {flipX, flipY, static_cast<int>(blend), static_cast<int>(drawMode)};
    out = Mix(h, modes, sizeof(modes));
    return true;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    Vec3 sc = transform().lossyScale();
    Vec2 s = size();
    Vec2 worldSize{s.x * std::fabs(sc.x), s.y * std::fabs(sc.y)};
    if (worldSize.x <= 0 || worldSize.y <= 0) return;
    if (drawMode == SpriteDrawMode::Tiled) {
        DrawTiled(ctx, worldSize);
        return;
    }
    float w = worldSize.x * ctx.pixelsPerUnit, h = worldSize.y * ctx.pixelsPerUnit;
    // World y points up and screen y down, which reverses the sense of rotation.
    float angle = -transform().rotation();
    // remainder folds full turns away, so 360 degrees counts as unrotated, while 180 does not.
    bool exact = ctx.settled && std::fabs(std::remainder(angle, 360.0f)) < 0.01f;
    SpriteFrame frame =
        ctx.textures.GetFrame(art_, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)),
                              exact ? FrameFit::Exact : FrameFit::Smooth);
    ScopedBlend blending(ctx.graphics, blend);
    // A negative scale mirrors too, so flipX together with a negative x scale cancels out.
    bool fx = flipX != (sc.x < 0), fy = flipY != (sc.y < 0);
    Vec2 p = ctx.camera.WorldToScreen(transform().position());
    // Pivot in destination pixels (y down), in the mirrored picture's frame.
    float pvx = (fx ? 1 - pivot.x : pivot.x) * w;
    // pivot.y is measured from the bottom, pixels from the top. With pivot.y 0 and h 100, pvy is
    // 100, so the picture's lower edge sits on the object's position. The same point is the centre
    // of rotation.
    float pvy = (fy ? pivot.y : 1 - pivot.y) * h;
    ctx.graphics.DrawTexture(*frame.texture, frame.rect, {p.x - pvx, p.y - pvy, w, h}, angle, Vec2{pvx, pvy},
                             color, fx, fy);
}

bool SpriteRenderer::DrawSilhouette(Graphics& g, TextureCache& textures, const Camera& camera, float mapScale,
                                    Color colour) {
    Vec3 sc = transform().lossyScale();
    Vec2 s = size();
    Vec2 worldSize{s.x * std::fabs(sc.x), s.y * std::fabs(sc.y)};
    if (drawMode != SpriteDrawMode::Simple || worldSize.x <= 0 || worldSize.y <= 0) return false;
    float ppu = camera.pixelsPerUnit();
    float w = worldSize.x * ppu, h = worldSize.y * ppu;
    // Fetched at full output size, before mapScale is applied: at mapScale 0.25 a silhouette 80
    // pixels wide is drawn 20 wide, and the cache request does not depend on the map's resolution.
    const Texture& tex =
        textures.GetSilhouette(art_, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    bool fx = flipX != (sc.x < 0), fy = flipY != (sc.y < 0);
    Vec2 p = camera.WorldToScreen(transform().position()) * mapScale;
    w *= mapScale;
    h *= mapScale;
    float pvx = (fx ? 1 - pivot.x : pivot.x) * w;
    float pvy = (fy ? pivot.y : 1 - pivot.y) * h;
    // Of the sprite's own tint only the alpha matters here, so a half-faded sprite gives a
    // half-strength silhouette.
    g.DrawTexture(tex, std::nullopt, {p.x - pvx, p.y - pvy, w, h}, -transform().rotation(), Vec2{pvx, pvy},
                  Color{colour.r, colour.g, colour.b, colour.a * color.a}, fx, fy);
    return true;
}

bool SpriteRenderer::CoverTriangles(const Camera& camera, std::vector<Vec2>& out) const {
    Bounds2 b;
    if (drawMode != SpriteDrawMode::Simple || !GetWorldBounds(b)) return false;
    // Top-left and bottom-right corners of the world box, hence max.y with min.x. A rotated sprite
    // is covered by its whole bounding box, which is larger than the picture. Points are appended,
    // and what out already holds is kept.
    Vec2 a = camera.WorldToScreen({b.min.x, b.max.y, 0}), c = camera.WorldToScreen({b.max.x, b.min.y, 0});
    out.insert(out.end(), {a, {c.x, a.y}, c, a, c, {a.x, c.y}});
    return true;
}

void SpriteRenderer::DrawTiled(RenderContext& ctx, Vec2 worldSize) {
    // The lower limit keeps the divisions below away from zero.
    Vec2 tile{std::max(tileSize.x, 0.01f), std::max(tileSize.y, 0.01f)};
    Vec2 p = transform().position().xy();
    Vec2 origin{p.x - pivot.x * worldSize.x, p.y - pivot.y * worldSize.y};  // bottom-left
    Bounds2 view = ctx.camera.ViewBounds();
    // Only tiles that meet the view are visited. For an area 10 wide with tiles of 3 there are 4
    // columns; a view from 4 to 7 past the origin gives x0 = 1 and x1 = 3, so columns 1 and 2 are
    // drawn. An area outside the view gives an empty range.
    int x0 = std::max(0, static_cast<int>(std::floor((view.min.x - origin.x) / tile.x)));
    int y0 = std::max(0, static_cast<int>(std::floor((view.min.y - origin.y) / tile.y)));
    int nx = static_cast<int>(std::ceil(worldSize.x / tile.x)),
        ny = static_cast<int>(std::ceil(worldSize.y / tile.y));
    int x1 = std::min(nx, static_cast<int>(std::ceil((view.max.x - origin.x) / tile.x)));
    int y1 = std::min(ny, static_cast<int>(std::ceil((view.max.y - origin.y) / tile.y)));
    int tw = static_cast<int>(std::lround(tile.x * ctx.pixelsPerUnit)),
        th = static_cast<int>(std::lround(tile.y * ctx.pixelsPerUnit));
    SpriteFrame frame = ctx.textures.GetFrame(art_, tw, th, ctx.settled ? FrameFit::Exact : FrameFit::Smooth);
    ScopedBlend blending(ctx.graphics, blend);
    const RectI& fr = frame.rect;
    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) {
            // The last row and column are cut to the area.
            float wx0 = origin.x + i * tile.x, wy0 = origin.y + j * tile.y;
            float wx1 = std::min(wx0 + tile.x, origin.x + worldSize.x),
                  wy1 = std::min(wy0 + tile.y, origin.y + worldSize.y);
            // A tile is skipped only when a single later box contains all of it; two boxes that
            // cover it between them do not count.
            if (!ctx.occluders.empty() && ctx.Hidden({{wx0, wy0}, {wx1, wy1}})) continue;
            Vec2 a = ctx.camera.WorldToScreen({wx0, wy1, 0}), b = ctx.camera.WorldToScreen({wx1, wy0, 0});
            // Whole pixels at the edges, or seams show between tiles.
            float sx0 = std::round(a.x), sy0 = std::round(a.y), sx1 = std::round(b.x), sy1 = std::round(b.y);
            RectI src = fr;
            float fu = (wx1 - wx0) / tile.x, fv = (wy1 - wy0) / tile.y;
            // A cut tile keeps its left and bottom part, since the area is filled from the
            // bottom-left. With a frame 64 pixels high and fv 0.25, the source starts 48 rows down
            // and is 16 high. The tolerance stops float error from cutting whole tiles, and the
            // minimum of 1 keeps slivers from having an empty source.
            if (fu < 0.999f || fv < 0.999f)
                src =
                    RectI{fr.x, fr.y + static_cast<int>(fr.h * (1 - fv)),
                          std::max(1, static_cast<int>(fr.w * fu)), std::max(1, static_cast<int>(fr.h * fv))};
            ctx.graphics.DrawTexture(*frame.texture, src, {sx0, sy0, sx1 - sx0, sy1 - sy0}, 0, std::nullopt,
                                     color, flipX, flipY);
        }
    }
}

}  // namespace ng::render
