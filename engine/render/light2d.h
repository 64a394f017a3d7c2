#pragma once
// Light2D: a light of the night's light map (see LightPass), on its object's position.
//   Point   full colour * intensity up to innerRadius, fading smoothly to nothing at outerRadius;
//           shadow casters block it by shadowIntensity (0: passes through walls, 1: fully blocked).
//   Global  adds colour * intensity everywhere (raises the ambient).
// Registered with the RenderSystem while enabled on an active object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace ng::render {

enum class LightType { Point, Global };

class Light2D : public Component {
  public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float innerRadius = 0.5f;
    float outerRadius = 5.0f;
    float shadowIntensity = 1.0f;

    // Brightness 0..1 at a distance from the light (before colour and intensity).
    float Falloff(float distance) const;
    Vec2 position() const { return transform().position().xy(); }
    // The lit box of a point light.
    Bounds2 WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ng::render
