#pragma once
// StaticLayerCache: renderers that hold still (floors, walls, props) drawn once into chunk textures
// at screen density and copied to the screen each frame as a few large opaque quads, so the
// rasteriser fills each screen pixel once instead of once per layer of floor and prop.
//
// A renderer takes part once its StaticSignature has stayed the same for stableFrames drawn
// frames; when it changes (it moved, changed colour, art or sort keys) or goes away, the chunks
// under it are dropped and rebuilt without it. All chunks are dropped when the zoom (pixels per
// unit) or the background colour changes; while the zoom moves the frame is drawn without the cache.
//
// A chunk holds the camera's background and every cached renderer over it, in draw order. Moving
// renderers are drawn on top afterwards; a cached renderer that sorts in front of one of them (a
// desk before a character's legs) is drawn again over it, clipped to where the two meet, so the
// draw order holds.
//
// Owned by the RenderSystem; its textures belong to the RenderSystem's Graphics (Release before
// that goes). Main thread only.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bounds.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace ng::render {

class Camera;
class Graphics;

struct StaticCacheSettings {
    // On accelerated renderers. The software renderer (one-off screenshots, golden images) draws
    // everything every frame unless onSoftware is set.
    bool enabled = true;
    bool onSoftware = false;
    // Side of a chunk in pixels.
    int chunkPixels = 512;
    // Drawn frames a renderer's signature must hold before it is cached.
    int stableFrames = 30;
    // Chunks kept; the least recently shown ones beyond this are dropped.
    size_t maxChunks = 64;
};

class StaticLayerCache {
  public:
    StaticCacheSettings& settings() { return settings_; }

    // Once per drawn frame, before Draw: follows which renderers hold still and drops the chunks
    // that what changed touches. sorted is the frame's draw order.
    void Track(std::span<Renderer* const> sorted, float pixelsPerUnit, Color background);
    // A renderer going away (unregistered): drops the chunks it was drawn into.
    void Forget(Renderer* r);

    // Draws the chunks covering the camera's view onto the current output, building missing ones,
    // and marks in redraw (one flag per sorted renderer) what must still be drawn over them in
    // full: every renderer not cached. Cached renderers in front of those are listed in
    // redrawClips(), to be drawn again inside the screen rectangle where they meet one. False when
    // the cache cannot serve this frame (then nothing was drawn and everything must be).
    bool Draw(Graphics& g, Camera& camera, TextureCache& textures, double time,
              std::span<Renderer* const> sorted, std::span<const Occluder> occluders,
              std::vector<char>& redraw);

    struct ClipRedraw {
        size_t drawIndex;
        RectI clip;
    };
    // From the last Draw, by draw index.
    std::span<const ClipRedraw> redrawClips() const { return redrawClips_; }

    // Drops every chunk (references to them end); renderers keep their cached state.
    void Clear();
    void Release() { Clear(); }

    size_t chunkCount() const { return chunks_.size(); }
    int chunksBuiltLastFrame() const { return builtLastFrame_; }
    int cachedRenderers() const { return cachedCount_; }
    static bool IsCached(const Renderer& r) { return r.cached_; }

  private:
    struct Chunk {
        Texture texture;
        uint64_t lastUsed = 0;
    };
    static int64_t Key(int i, int j) { return (static_cast<int64_t>(i) << 32) ^ static_cast<uint32_t>(j); }
    Bounds2 ChunkBounds(int i, int j) const;
    void DropChunksOver(const Bounds2& box);
    bool Build(Graphics& g, Camera& camera, TextureCache& textures, double time,
               std::span<Renderer* const> sorted, std::span<const Occluder> occluders, int i, int j,
               Chunk& out);
    void Evict();

    StaticCacheSettings settings_;
    std::unordered_map<int64_t, Chunk> chunks_;
    float ppu_ = 0;
    Color background_{};
    uint64_t frame_ = 0;
    int builtLastFrame_ = 0;
    int cachedCount_ = 0;
    std::vector<Occluder> chunkOccluders_;
    std::vector<Bounds2> dirty_;
    std::vector<ClipRedraw> redrawClips_;
};

}  // namespace ng::render
