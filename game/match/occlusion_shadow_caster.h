#pragma once
// OcclusionShadowCaster: switches its parent's 2D shadow caster off while its own object (a wall's
// picture) is off screen, and on again when it comes back, so walls far from the camera cost no
// shadow work. `shadow` is set up with the level template or filled in by LoadShadowComponent.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng::render {
class ShadowCaster2D;
}

class OcclusionShadowCaster : public ng::Component {
  public:
    ng::Handle<ng::render::ShadowCaster2D> shadow;

    // Takes the shadow caster of the parent object (null when it has none).
    void LoadShadowComponent();

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};
