#pragma once
// SpriteRenderer: a picture from content/art drawn at its object's transform. The picture is
// rasterised at the size it covers on screen (see TextureCache), so it stays sharp at any zoom or
// density. A negative scale on the transform mirrors it (as flipX / flipY do).
//
//   size    world units at scale 1; {0, 0} takes the art's own size at pixelsPerUnit
//   pivot   0..1 across the picture from its bottom-left corner; the transform's position
//   Tiled   the picture repeats every tileSize across size (floors); rotation is ignored then
#include <string>

#include "engine/core/math.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace ng::render {

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public Renderer {
  public:
    void SetArt(std::string artName);
    const std::string& artName() const { return art_; }
    void SetSize(Vec2 size) { size_ = size; }
    // The size in world units at scale 1 (resolved from the art when set to {0, 0}).
    Vec2 size() const;

    float pixelsPerUnit = 64.0f;
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // None for opaque pictures (floors): skips blending, which is cheaper on software rasterisers.
    BlendMode blend = BlendMode::Blend;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 tileSize{1, 1};

    bool GetWorldBounds(Bounds2& out) const override;
    // Tiled and blend None (an opaque floor): its whole area. Tiled sprites skip the tiles that an
    // opaque sprite drawn after them hides.
    bool GetOpaqueBox(Bounds2& out) const override;
    void Draw(RenderContext& ctx) override;
    bool DrawSilhouette(Graphics& g, TextureCache& textures, const Camera& camera, float mapScale,
                        Color colour) override;
    bool CoverTriangles(const Camera& camera, std::vector<Vec2>& out) const override;
    bool StaticSignature(uint64_t& out) const override;

  private:
    void DrawTiled(RenderContext& ctx, Vec2 worldSize);
    std::string art_;
    Vec2 size_{1, 1};
    mutable Vec2 autoSize_{};
    mutable bool autoResolved_ = false;
};

}  // namespace ng::render
