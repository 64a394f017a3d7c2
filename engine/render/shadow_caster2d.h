#pragma once
// ShadowCaster2D: a closed polygon (local space of its object, any winding) whose edges stop the
// rays of point lights. Only casters whose box meets the camera view (and the light's reach)
// take part in a frame. Registered with the RenderSystem while enabled on an active object.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/bounds.h"

namespace ng::render {

class ShadowCaster2D : public Component {
  public:
    void SetShape(std::vector<Vec2> localPoints);
    // A box of the given size centred on the object.
    void SetBox(Vec2 size, Vec2 offset = {});
    const std::vector<Vec2>& shape() const { return shape_; }

    // The polygon in world space (recomputed when the object's transform changed).
    const std::vector<Vec2>& WorldShape() const;
    Bounds2 WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Refresh() const;
    std::vector<Vec2> shape_;
    mutable std::vector<Vec2> world_;
    mutable Bounds2 bounds_ = Bounds2::Empty();
    mutable Affine2 cachedXf_{};
    mutable bool dirty_ = true;
};

}  // namespace ng::render
