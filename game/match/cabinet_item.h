#pragma once
// CabinetItem: a cabinet survivors hide in. Its trigger (mybox, tagged "Cabinet") is enabled only
// while it is free; hiding closes it (Init(false)) and leaving frees it (Init(true)), each with its
// picture and sound, and stateCabinet is true while someone is inside.
//
// Part of the level template: the component sits on the hiding trigger in front of the cabinet's
// solid box. Lives with the level.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng {
class Collider;
namespace render {
class SpriteRenderer;
}
}  // namespace ng

class CharacterAudioController;

class CabinetItem : public ng::Component {
  public:
    static constexpr const char* kTag = "Cabinet";

    ng::Handle<ng::render::SpriteRenderer> sprDisplay;
    std::string openCabinet = "objects/cabinet_closed";     // free: doors shut, nobody inside
    std::string closeCabinet = "objects/cabinet_occupied";  // someone hides inside
    bool stateCabinet = false;
    ng::Handle<ng::Collider> mybox;
    ng::Handle<CharacterAudioController> audioControl;

    // free: the cabinet is left (true) or taken (false).
    void Init(bool free);
};
