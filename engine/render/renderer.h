#pragma once
// Renderer: base of everything drawn in the world pass (sprites, lines, particles, polygons).
// While enabled on an active object it is registered with the engine's RenderSystem (if there is
// one), which sorts renderers by sorting layer, then sortingOrder, then (for ySort renderers)
// by y from top to bottom, then by registration; it draws those whose bounds meet the camera
// view, and sends OnBecameVisible/OnBecameInvisible to the components of the object when the
// first of its renderers enters the view or the last one leaves it.
//
// Subclasses that override OnEnable/OnDisable must call the base.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace ng::render {

class Camera;
class Graphics;
class TextureCache;

// An opaque box drawn at a position of the frame's draw order; what it covers need not be drawn
// by renderers before it.
struct Occluder {
    Bounds2 box;
    size_t drawIndex;
};

// What a renderer draws with during one pass.
struct RenderContext {
    Graphics& graphics;
    const Camera& camera;
    TextureCache& textures;
    float pixelsPerUnit;  // screen pixels per world unit
    double time;          // unscaled seconds, for scrolling and animated looks
    // The zoom is the same as in the previous drawn frame: unrotated pictures may use exact-size
    // frames (FrameFit::Exact), which draw much faster.
    bool settled = false;
    // Opaque boxes of this frame, and the draw index of the renderer being drawn.
    std::span<const Occluder> occluders;
    size_t drawIndex = 0;
    // True when a renderer drawn after the current one hides the whole box.
    bool Hidden(const Bounds2& box) const {
        for (const Occluder& o : occluders)
            if (o.drawIndex > drawIndex && o.box.min.x <= box.min.x && o.box.min.y <= box.min.y &&
                o.box.max.x >= box.max.x && o.box.max.y >= box.max.y)
                return true;
        return false;
    }
};

class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayer(const std::string& name);
    int sortingLayerValue() const { return sortingLayerValue_; }
    int sortingOrder = 0;
    // Within its layer and order, draw lower objects (smaller world y) in front of higher ones.
    bool ySort = false;
    // Added to the object's world y for y sorting (the "feet" of a picture drawn above its pivot).
    float ySortOffset = 0;

    // Lit as one at night: the light at the object's position (a figure's feet) lights the whole
    // picture instead of the light map under each of its pixels, so a tall figure that crosses the
    // edge of a wall's shadow is not cut in two. Works for renderers that draw silhouettes.
    bool litAtFoot = false;

    // True while the renderer's bounds meet the camera view: followed at each frame's visibility
    // pass for objects that listen for visibility, worked out when asked for the others.
    bool isVisible() const;

    // World-space box of what Draw paints. False when there is nothing to draw.
    virtual bool GetWorldBounds(Bounds2& out) const = 0;
    // A box this renderer covers with fully opaque pixels (lets earlier ones skip what it hides).
    virtual bool GetOpaqueBox(Bounds2& /*out*/) const { return false; }
    virtual void Draw(RenderContext& ctx) = 0;
    // A fingerprint of everything that shapes what Draw paints (world transform, look, sort keys).
    // A renderer whose fingerprint holds still for a while is drawn into the static layer cache
    // (floors, walls, props) instead of every frame. False (the default): the renderer changes on
    // its own (animation, particles, scrolling) and is always drawn. Overrides start from
    // BaseSignature().
    virtual bool StaticSignature(uint64_t& /*out*/) const { return false; }
    // Paints the picture's shape in one colour (its own alpha kept) into the current target, whose
    // pixels are the output's times mapScale. False: this renderer cannot (the default).
    virtual bool DrawSilhouette(Graphics& /*g*/, TextureCache& /*textures*/, const Camera& /*camera*/,
                                float /*mapScale*/, Color /*colour*/) {
        return false;
    }
    // Triangles (output pixels, three points each) covering what Draw paints, for surfaces drawn
    // over a figure. False when unknown (the default).
    virtual bool CoverTriangles(const Camera& /*camera*/, std::vector<Vec2>& /*out*/) const { return false; }

    void OnEnable() override;
    void OnDisable() override;

    // Used by the RenderSystem.
    float SortY() const;
    uint64_t registrationSeq() const { return seq_; }

  protected:
    // The sort keys and the world transform, mixed; add the subclass's look with Mix.
    uint64_t BaseSignature() const;
    static uint64_t Mix(uint64_t hash, const void* data, size_t size);
    template <class T>
    static uint64_t MixValue(uint64_t hash, const T& value) {
        return Mix(hash, &value, sizeof(T));
    }

  private:
    friend class RenderSystem;
    friend class StaticLayerCache;
    // Static layer cache bookkeeping.
    uint64_t staticSig_ = 0;
    int stableFrames_ = 0;
    bool cached_ = false;
    Bounds2 cachedBounds_;
    std::string sortingLayerName_ = "Default";
    int sortingLayerValue_;
    bool visible_ = false;
    bool registered_ = false;
    uint64_t seq_ = 0;
};

}  // namespace ng::render
