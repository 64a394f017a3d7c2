/*
 * Draws renderers that hold still into square textures, called chunks, and copies those to the
 * output in place of the renderers. Track runs first each frame: it sets the scale, counts how
 * long each signature has held, and drops chunks touched by a change. Draw then builds the chunks
 * the view lacks, copies them, and works out what must still be drawn on top. The cached flag,
 * bounds, signature and counter live on the Renderer itself, so Track, Forget, Build and Draw all
 * share them.
 */
#include "engine/render/static_layer_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace ng::render {

namespace {
// Bounds leave out outlines and rounding at the edges: reach a little further.
float Margin(float ppu) {
    // In world units: a fixed 0.1 plus two pixels, so 64 pixels per unit gives about 0.131. The
    // max keeps a zero scale from dividing by zero.
    return 0.1f + 2.0f / std::max(ppu, 1e-3f);
}
}  // namespace

// Chunk (0, 0) starts at the world origin and indices may be negative. With 512 pixels at 64 per
// unit a chunk is 8 units wide, so (-1, 0) spans x -8..0 and y 0..8. Needs ppu_ above zero.
Bounds2 StaticLayerCache::ChunkBounds(int i, int j) const {
    float cw = static_cast<float>(settings_.chunkPixels) / ppu_;
    return {{i * cw, j * cw}, {(i + 1) * cw, (j + 1) * cw}};
}

void StaticLayerCache::Clear() {
    chunks_.clear();
}

void StaticLayerCache::DropChunksOver(const Bounds2& box) {
    if (chunks_.empty() || ppu_ <= 0) return;
    Bounds2 reach = box.Expanded(Margin(ppu_));
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // Undoes Key: the high half is i, and the low half goes through int32_t so that a stored
        // 0xffffffff comes back as j = -1.
        int i = static_cast<int>(it->first >> 32),
            j = static_cast<int>(static_cast<int32_t>(it->first & 0xffffffff));
        if (ChunkBounds(i, j).Overlaps(reach))
            it = chunks_.erase(it);
        else
            ++it;
    }
}

void StaticLayerCache::Forget(Renderer* r) {
    // The bounds stored at caching time are used because the chunks show the renderer where it was
    // then.
    if (r->cached_) DropChunksOver(r->cachedBounds_);
    r->cached_ = false;
    r->stableFrames_ = 0;
    r->staticSig_ = 0;
}

void StaticLayerCache::Track(std::span<Renderer* const> sorted, float pixelsPerUnit, Color background) {
    // Chunk size in world units depends on the scale, and the background is painted into each
    // chunk, so neither can change under existing chunks. Renderers stay cached and only the
    // textures are built again.
    if (pixelsPerUnit != ppu_ || !(background == background_)) {
        Clear();
        ppu_ = pixelsPerUnit;
        background_ = background;
    }
    cachedCount_ = 0;
    for (Renderer* r : sorted) {
        uint64_t sig = 0;
        bool steady = r->StaticSignature(sig) && sig == r->staticSig_;
        if (!steady) {
            // Must come before cached_ is cleared: the old picture is still in the chunks under
            // the old bounds.
            if (r->cached_) DropChunksOver(r->cachedBounds_);
            r->cached_ = false;
            r->stableFrames_ = 0;
            // The new signature becomes the one to hold. With stableFrames at 30, the renderer is
            // cached on the 30th steady frame after this one.
            r->staticSig_ = sig;
            continue;
        }
        if (!r->cached_ && ++r->stableFrames_ >= settings_.stableFrames) {
            Bounds2 b;
            // A renderer without bounds stays uncached and is asked again next frame, since its
            // chunks could not be found.
            if (r->GetWorldBounds(b)) {
                r->cached_ = true;
                r->cachedBounds_ = b;
                // Chunks already built here lack this renderer, so they go and are rebuilt with
                // it.
                DropChunksOver(b);
            }
        }
        if (r->cached_) ++cachedCount_;
    }
}

// Borrows the frame's camera, points it at one chunk and puts its settings back at the end. The
// only early return comes before the camera or the render target is touched.
bool StaticLayerCache::Build(Graphics& g, Camera& camera, TextureCache& textures, double time,
                             std::span<Renderer* const> sorted, std::span<const Occluder> occluders, int i,
                             int j, Chunk& out) {
    int px = settings_.chunkPixels;
    out.texture = Texture::CreateTarget(g, px, px);
    if (!out.texture.valid()) return false;
    out.texture.SetLinearFilter(false);  // copied pixel for pixel
    Bounds2 cb = ChunkBounds(i, j);

    // Look through the camera from the chunk's centre, at the same zoom.
    int savedW = camera.screenW_, savedH = camera.screenH_;
    RectF savedViewport = camera.viewportRect;
    float savedSize = camera.orthographicSize;
    camera.SetScreenSize(px, px);
    camera.viewportRect = {0, 0, 1, 1};
    // Half the chunk's height in world units: 512 / (2 * 64) = 4, a view 8 units high that matches
    // ChunkBounds.
    camera.orthographicSize = static_cast<float>(px) / (2.0f * ppu_);
    camera.positionOverride_ = cb.center();

    chunkOccluders_.clear();
    // Only cached renderers may hide tiles here. A moving one is not in the chunk, and tiles left
    // out because of it would be missing once it moves away.
    for (const Occluder& o : occluders)
        if (o.drawIndex < sorted.size() && sorted[o.drawIndex]->cached_ && o.box.Overlaps(cb))
            chunkOccluders_.push_back(o);

    g.SetTarget(&out.texture);
    {
        ScopedBlend none(g, BlendMode::None);
        g.Clear(background_);
    }
    RenderContext ctx{g, camera, textures, ppu_, time, true};
    ctx.occluders = chunkOccluders_;
    Bounds2 reach = cb.Expanded(Margin(ppu_));
    for (size_t k = 0; k < sorted.size(); ++k) {
        Renderer* r = sorted[k];
        if (!r->cached_ || !reach.Overlaps(r->cachedBounds_)) continue;
        g.SetBlendMode(BlendMode::Blend);
        // The index in the full draw order, not among the cached ones, because the occluders'
        // drawIndex counts the same way.
        ctx.drawIndex = k;
        r->Draw(ctx);
    }
    g.SetBlendMode(BlendMode::Blend);
    g.SetTarget(nullptr);

    camera.positionOverride_.reset();
    camera.orthographicSize = savedSize;
    camera.viewportRect = savedViewport;
    camera.SetScreenSize(savedW, savedH);
    return true;
}

// Removes the least recently shown chunk, one per pass, until the limit holds. Chunks used in the
// current frame are exempt, even if that leaves more than maxChunks.
void StaticLayerCache::Evict() {
    while (chunks_.size() > settings_.maxChunks) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it)
            if (it->second.lastUsed != frame_ &&
                (oldest == chunks_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == chunks_.end()) return;  // all on screen
        chunks_.erase(oldest);
    }
}

bool StaticLayerCache::Draw(Graphics& g, Camera& camera, TextureCache& textures, double time,
                            std::span<Renderer* const> sorted, std::span<const Occluder> occluders,
                            std::vector<char>& redraw) {
    ++frame_;
    builtLastFrame_ = 0;
    // All flags start at 1, so each early return below already tells the caller to draw
    // everything.
    redraw.assign(sorted.size(), 1);
    if (cachedCount_ == 0 || ppu_ <= 0 || settings_.chunkPixels <= 0) return false;
    // A pixel more on every side: the chunks are placed on whole pixels and must cover the whole
    // output (nothing is cleared under them).
    Bounds2 view = camera.ViewBounds().Expanded(1.0f / ppu_);
    float cw = static_cast<float>(settings_.chunkPixels) / ppu_;
    // floor rather than a plain cast, which would round -0.5 to 0 and miss chunk -1.
    int i0 = static_cast<int>(std::floor(view.min.x / cw)),
        i1 = static_cast<int>(std::floor(view.max.x / cw));
    int j0 = static_cast<int>(std::floor(view.min.y / cw)),
        j1 = static_cast<int>(std::floor(view.max.y / cw));
    // Such a view needs more chunks than may be kept: 11 by 6 is 66, above a limit of 64.
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > static_cast<int>(settings_.maxChunks))
        return false;  // zoomed far out

    // All chunks are built before the first is copied, so a failed Build can still return false
    // with nothing drawn on the output.
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            auto it = chunks_.find(Key(i, j));
            if (it == chunks_.end()) {
                Chunk c;
                if (!Build(g, camera, textures, time, sorted, occluders, i, j, c)) return false;
                ++builtLastFrame_;
                it = chunks_.emplace(Key(i, j), std::move(c)).first;
            }
            it->second.lastUsed = frame_;
        }
    }
    {
        ScopedBlend none(g, BlendMode::None);
        // One rounded origin and whole-chunk steps from it: no seams between chunks.
        float px = static_cast<float>(settings_.chunkPixels);
        Bounds2 first = ChunkBounds(i0, j1);
        Vec2 tl = camera.WorldToScreen({first.min.x, first.max.y, 0});
        tl = {std::round(tl.x), std::round(tl.y)};
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                // World y goes up and screen y down, so the highest row j1 lands at the top and j1
                // - 1 one chunk below it.
                RectF dst{tl.x + (i - i0) * px, tl.y + (j1 - j) * px, px, px};
                g.DrawTexture(chunks_.at(Key(i, j)).texture, std::nullopt, dst);
            }
        }
    }
    Evict();

    // What the chunks cannot show: everything not cached in full, and each cached renderer in
    // front of a moving one again, clipped to where they meet (no clip: no chain of redraws).
    dirty_.clear();
    redrawClips_.clear();
    float margin = Margin(ppu_);
    for (size_t k = 0; k < sorted.size(); ++k) {
        Renderer* r = sorted[k];
        Bounds2 b;
        // Without bounds or outside the view, the flag stays 1.
        if (!r->GetWorldBounds(b) || !view.Overlaps(b)) continue;
        b = b.Expanded(margin);
        if (!r->cached_) {
            dirty_.push_back(b);
            continue;
        }
        redraw[k] = 0;
        // dirty_ holds only renderers earlier in the draw order, so this one is in front of each
        // of them.
        for (const Bounds2& d : dirty_) {
            if (!d.Overlaps(b)) continue;
            Bounds2 meet{{std::max(d.min.x, b.min.x), std::max(d.min.y, b.min.y)},
                         {std::min(d.max.x, b.max.x), std::min(d.max.y, b.max.y)}};
            Vec2 tl = camera.WorldToScreen({meet.min.x, meet.max.y, 0});
            Vec2 br = camera.WorldToScreen({meet.max.x, meet.min.y, 0});
            // Rounded outwards to whole pixels: 10.3 to 20.2 becomes 10 to 21, a width of 11.
            int x0 = static_cast<int>(std::floor(tl.x)), y0 = static_cast<int>(std::floor(tl.y));
            int x1 = static_cast<int>(std::ceil(br.x)), y1 = static_cast<int>(std::ceil(br.y));
            if (x1 > x0 && y1 > y0) redrawClips_.push_back({k, {x0, y0, x1 - x0, y1 - y0}});
        }
    }
    return true;
}

}  // namespace ng::render
