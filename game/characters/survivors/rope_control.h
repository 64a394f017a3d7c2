#pragma once
// RopeControl: one grab hand of a survivor. Fired at a point, the hand flies there in a straight
// line (0.3 s), acts on what it finds under it (takes a target object, presses a door switch, works
// a machine), then its RopeWrapController pulls it back along the bends of the rope and runs it
// home. The right hand takes objects and works machines, the left one presses door switches; the
// survivor decides which hand fires (CharacterControl, CharacterAI).
//
// Lives on the hand's object, beside its RopeWrapController and the rope's LineRenderer. At home
// the hand's object is a child of the home point (the wrap controller's startPos) on the hand
// bone; while it is out it is a child of the survivor. The owner, the grip and the wrap
// controller are held weakly; a missing one makes the step that needs it do nothing (logged).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng {
class Collider;
namespace render {
class ParticleEmitter;
}
}  // namespace ng

class CharacterManager;
class RopeWrapController;

class RopeControl : public ng::Component {
  public:
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kGrabRadius = 0.1f;

    ng::Handle<CharacterManager> player;  // the survivor that owns the hand
    ng::Handle<ng::GameObject> hand;      // the grip: a grabbed object rides on it
    ng::Handle<RopeWrapController> ropWrap;
    bool isRopeShot = false;  // out: fired and not yet home
    uint32_t layerShoot = 0;  // layers of things the hand can act on

    // Fires the hand at the point; nothing happens while it is out.
    void ShootTheRope(ng::Vec2 target);

    // Where the flight ended: acts on the thing under the hand, then starts the pull-back. Called
    // when the flight tween completes (public for tests).
    void OnArrived();

    // A puff played at the hand the moment it takes or works something; optional.
    ng::Handle<ng::render::ParticleEmitter> grabEffect;

    void OnCreate() override;

  private:
    void ActOn(ng::Collider& target, CharacterManager& owner);
};
