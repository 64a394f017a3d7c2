#pragma once
// LightPass: the night's light map. Cleared to the ambient colour (plus any global lights), each
// point light on screen is added as a fan shaped by its visibility polygon (its rays stop at the
// edges of the shadow casters near it), and the map is then multiplied over the drawn world.
// The map is drawn at 1/resolutionDivisor of the output and scaled up smoothly. Owned by the
// RenderSystem; its texture belongs to the RenderSystem's Graphics.
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bounds.h"
#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"

namespace ng::render {

class Camera;
class Light2D;
class Renderer;
class ShadowCaster2D;
struct RenderStats;

struct LightSettings {
    // The night is drawn only while enabled (a level switches it on).
    bool enabled = false;
    // Colour of places no light reaches.
    Color ambient = Color::Hex(0x1c1a33);
    // 3: the map has a third of the output's width and height (accelerated renderers only: the
    // software renderer cannot scale it up smoothly and always draws it at full size). A third
    // looks like a half once scaled up smoothly and keeps a 1280x720 frame within 16 ms on two
    // llvmpipe cores (13.6 ms against 16.3 ms at a half).
    int resolutionDivisor = 3;
    // Scale a reduced map up smoothly (false: nearest, cheaper to fill but shows its pixels).
    bool smoothMap = true;
    // Rays around a light with no casters near it (more are added at caster corners).
    int baseRays = 64;
    // How deep light reaches into a wall past the edge it hits (world units, measured across the
    // edge): lights the wall's face and rim instead of leaving every wall black.
    float wallPenetration = 0.35f;
    // Soft edges, so the map has no hard steps for its pixels to show as stairs: the light fades
    // out across the depth it reaches into a wall instead of stopping there, and past the corner
    // of a wall the lit side fades into the shadow over this angle (radians, turned about the
    // corner, so the soft band widens with the distance behind the corner). 0: hard shadows.
    float penumbra = 0.12f;
    // The penumbra's width at the corner itself (world units).
    float penumbraBase = 0.12f;
};

// One wall edge in world space.
struct Segment {
    Vec2 a, b;
};

// Distances along rays from origin to the nearest segment, capped at maxDistance.
// Public for tests: the core of the visibility polygon.
// hitIndex (optional) gets the index of the segment hit, or -1.
float CastRay(Vec2 origin, Vec2 dir, float maxDistance, std::span<const Segment> segments,
              int* hitIndex = nullptr);
// Ray angles (radians, sorted) for a visibility polygon: baseRays evenly spaced plus two rays
// grazing each segment end within reach.
void VisibilityAngles(Vec2 origin, float radius, std::span<const Segment> segments, int baseRays,
                      std::vector<float>& out);

class LightPass {
  public:
    LightSettings& settings() { return settings_; }
    const LightSettings& settings() const { return settings_; }

    // Draws the light map for the camera's view (into its own texture; the output is untouched).
    // Done before the world is drawn, so a threaded rasteriser fills the map while the world's
    // draws are being recorded.
    void DrawMap(Graphics& g, const Camera& camera, std::span<Light2D* const> lights,
                 std::span<ShadowCaster2D* const> casters, RenderStats& stats);
    // Figures lit as one (Renderer::litAtFoot), in draw order: each one's shape is painted into
    // the map in the light at its feet, and surfaces drawn over a figure later put the map back
    // where they cover it. Call after DrawMap, with the frame's sorted renderers.
    void LightFigures(Graphics& g, const Camera& camera, TextureCache& textures,
                      std::span<Renderer* const> sorted);
    // The map's light at a world point (ambient and every light of the last DrawMap, walls
    // blocking as they do there), averaged over a small disc so that it changes smoothly across
    // a shadow's edge. Each channel 0..1.
    Color LightAt(Vec2 world) const;
    // Multiplies the map drawn last over the output.
    void Composite(Graphics& g);
    // Drops the map texture (call before the Graphics goes).
    void Release() {
        map_ = Texture();
        copy_ = Texture();
    }

  private:
    void DrawLight(Graphics& g, const Camera& camera, const Light2D& light, float scale,
                   std::span<const Segment> segments, bool shadowed, float weight);

    LightSettings settings_;
    Texture map_;
    Texture copy_;  // the map before figures were painted into it
    Color ambient_;
    std::vector<const Light2D*> frameLights_;
    std::vector<Vec2> cover_;
    std::vector<Vertex> coverVerts_;
    std::vector<int> coverIndices_;
    int mapDiv_ = 1;
    bool mapSmooth_ = true;
    bool mapReady_ = false;
    std::vector<Segment> nearby_;
    std::vector<Segment> segments_;
    std::vector<Bounds2> segmentOwners_;
    std::vector<float> angles_;
    std::vector<float> edges_;
    std::vector<int> walls_;
    std::vector<float> hits_;
    std::vector<Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace ng::render
