/*
 * Turns visibility callbacks into enabling or disabling the caster behind `shadow`; with an empty
 * handle, as for an object without a parent, both do nothing.
 */
#include "game/match/occlusion_shadow_caster.h"

#include "engine/render/shadow_caster2d.h"

void OcclusionShadowCaster::LoadShadowComponent() {
    ng::GameObject* parent = gameObject().parent();
    shadow = parent ? parent->GetComponent<ng::render::ShadowCaster2D>() : nullptr;
}

void OcclusionShadowCaster::OnBecameVisible() {
    if (auto* s = shadow.Get()) s->SetEnabled(true);
}

void OcclusionShadowCaster::OnBecameInvisible() {
    if (auto* s = shadow.Get()) s->SetEnabled(false);
}
