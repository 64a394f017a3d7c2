#pragma once
// PolygonRenderer: a filled polygon (local space of its object), for walls and blockers.
// Drawn three-quarter style: the part of the polygon within faceHeight above a downward-facing
// edge shows faceColor (the wall's front), the rest topColor, with an outline around all.
// The polygon may be concave but must not cross itself.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace ng::render {

class PolygonRenderer : public Renderer {
  public:
    Color topColor = Color::Hex(0x5e5a7c);
    Color faceColor = Color::Hex(0xc9c3dd);
    float faceHeight = 0;  // world units; 0: no face
    Color outlineColor = Color::Hex(0x2b2340);
    float outlineWidth = 0;  // world units; 0: no outline

    void SetShape(std::vector<Vec2> localPoints);
    const std::vector<Vec2>& shape() const { return shape_; }

    bool GetWorldBounds(Bounds2& out) const override;
    void Draw(RenderContext& ctx) override;
    bool CoverTriangles(const Camera& camera, std::vector<Vec2>& out) const override;
    bool StaticSignature(uint64_t& out) const override;

    // Triangle indices of a simple polygon (ear clipping). Empty for fewer than 3 points.
    static std::vector<int> Triangulate(const std::vector<Vec2>& polygon);

  private:
    std::vector<Vec2> shape_;
    std::vector<int> triangles_;
    mutable Bounds2 bounds_;
    mutable Affine2 boundsFor_;  // the world matrix bounds_ was worked out for
    mutable bool boundsValid_ = false;
};

}  // namespace ng::render
