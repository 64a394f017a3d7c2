#pragma once
// Renderer: base of everything drawn in the world pass (sprites, lines, particles, polygons).
// While enabled on an active object it is registered with the engine's RenderSystem (if there is
// one), which sorts renderers by sorting layer, then sortingOrder, then (for ySort renderers)
// by y from top to bottom, then by registration; it draws those whose bounds meet the camera
// view, and sends OnBecameVisible/OnBecameInvisible to the components of the object when the
// first of its renderers enters the view or the last one leaves it.
//
// Subclasses that override OnEnable/OnDisable must call the base.
#include <span>
#include <string>

#include "engine/core/component.h"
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

    // True while the renderer's bounds meet the camera view (updated each frame).
    bool isVisible() const { return visible_; }

    // World-space box of what Draw paints. False when there is nothing to draw.
    virtual bool GetWorldBounds(Bounds2& out) const = 0;
    // A box this renderer covers with fully opaque pixels (lets earlier ones skip what it hides).
    virtual bool GetOpaqueBox(Bounds2& /*out*/) const { return false; }
    virtual void Draw(RenderContext& ctx) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Used by the RenderSystem.
    float SortY() const;
    uint64_t registrationSeq() const { return seq_; }

private:
    friend class RenderSystem;
    std::string sortingLayerName_ = "Default";
    int sortingLayerValue_;
    bool visible_ = false;
    bool registered_ = false;
    uint64_t seq_ = 0;
};

}  // namespace ng::render
