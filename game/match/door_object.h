#pragma once
// DoorObject: a door across a gap in a wall and the wall switches that open it. Activated (by a
// survivor's left hand on an armed switch, or a monster that scanned a switch) it opens for
// DelayOpenDoor (5 s) and closes again; while it is open its switches are untagged and red, so no
// hand can activate it again. A sliding door moves its panel from point1 to point2 (the panel and
// its collider are out of the way while open); a folding door (isVertical) scales its panel's
// height to 0 about the hinge.
//
// Part of the level template; the switches are children of the door's object (monsters and hands
// find the door as the DoorObject of a switch's parent). Lives with the level.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng {
class Collider;
namespace render {
class SpriteRenderer;
}
}  // namespace ng

class CharacterAudioController;

class DoorObject : public ng::Component {
  public:
    static constexpr const char* kArmedTag = "ItemActivated";
    static constexpr const char* kOpenTag = "Untagged";
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr ng::Color kOpenTint{1, 0.4f, 0.4f, 1};  // red, the picture still readable

    std::vector<ng::Handle<ng::render::SpriteRenderer>> switchDoor;
    ng::Handle<ng::GameObject> door;  // the panel
    ng::Handle<ng::GameObject> point1, point2;
    ng::Handle<CharacterAudioController> audioSource;
    bool isVertical = false;  // folds instead of sliding
    ng::Handle<ng::Collider> myBox;

    // Opens now and closes after DelayOpenDoor; each call runs its own open-wait-close.
    void ActivatedDoor();
    // Activations still waiting to close the door.
    int openRoutines() const { return openRoutines_; }

  private:
    ng::Routine OpenThenClose();
    void Open();
    void Close();
    void TagSwitches(const char* tag, ng::Color tint);
    int openRoutines_ = 0;
};
