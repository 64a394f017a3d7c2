#pragma once
// Drawing skeletons: every shown attachment becomes one textured quad (two triangles), so any
// turn, scale or mirror of the bones and of the drawing transform shows exactly. Pictures are
// rasterised at the size they cover on screen (TextureCache), so they stay sharp at any zoom.
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/core/transform.h"

namespace ng::render {
class Camera;
class Graphics;
class TextureCache;
}  // namespace ng::render

namespace ng::anim {

// One attachment placed somewhere: its art, four corners (bottom-left, bottom-right, top-right,
// top-left of the picture) and colour.
struct SkeletonQuad {
    std::string art;
    Vec2 corners[4];
    Color color;
};

// Output pixels from world units for the camera (top-left origin, y down).
Affine2 WorldToScreenOf(const render::Camera& camera);

// Appends the shown attachments of skeleton, in draw order, through xf, tinted.
void CollectQuads(const Skeleton& skeleton, const Affine2& xf, Color tint, std::vector<SkeletonQuad>& out);
// Draws quads whose corners are in the space that toScreen maps to output pixels.
void DrawQuads(render::Graphics& g, render::TextureCache& textures, const std::vector<SkeletonQuad>& quads,
               const Affine2& toScreen, Color tint = Color::White());
// Paints the quads' shapes in one colour (each quad's alpha kept) at mapScale times toScreen.
void DrawSilhouetteQuads(render::Graphics& g, render::TextureCache& textures,
                         const std::vector<SkeletonQuad>& quads, const Affine2& toScreen, float mapScale,
                         Color colour);
// Draws the skeleton (in skeleton space) through toScreen, tinted.
void DrawSkeleton(render::Graphics& g, render::TextureCache& textures, const Skeleton& skeleton,
                  const Affine2& toScreen, Color tint = Color::White());

}  // namespace ng::anim
