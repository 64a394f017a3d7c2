#pragma once
// LineRenderer: a polyline with width and colour from its start to its end, optionally textured
// with a picture that repeats every textureTileLength world units along the line and scrolls by
// textureOffset (the guide line's moving dashes). Points are in world space, or in the object's
// local space when useWorldSpace is false.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace ng::render {

class LineRenderer : public Renderer {
  public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Empty: a plain coloured line.
    std::string textureArt;
    float textureTileLength = 1.0f;
    // Added to the texture coordinate along (x, in repeats) and across (y, unused) the line.
    Vec2 textureOffset{};

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }
    void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    // The same points as `points`, into the storage this line already has (no allocation per frame).
    void AssignPositions(const std::vector<Vec3>& points) { points_.assign(points.begin(), points.end()); }
    const std::vector<Vec3>& positions() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Grows or shrinks the point list (new points repeat the last one).
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    // Length of the line in world units.
    float Length() const;

    bool GetWorldBounds(Bounds2& out) const override;
    void Draw(RenderContext& ctx) override;

  private:
    void WorldPoints(std::vector<Vec2>& out) const;
    std::vector<Vec3> points_;
};

}  // namespace ng::render
