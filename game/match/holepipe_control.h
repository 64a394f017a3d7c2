#pragma once
// HolepipeControl: a vent. A monster carrying a caught survivor drops it in: the vent opens, and
// closes again after TimeCloseHolePipe (5 s); opening again cancels a pending close. Its marker
// guides a monster player that carries a survivor; the level builder shows the nearest vent's
// marker on a catch and hides every vent marker when the match is decided.
//
// Part of the level template (tag "Holepipe", a trigger); lives with the level.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng::render {
class SpriteRenderer;
}

class CharacterAudioController;

enum class STATE_HOLEPIPE : int32_t { CLOSE = 0, OPEN = 1 };
const char* ToString(STATE_HOLEPIPE state);

class HolepipeControl : public ng::Component {
  public:
    static constexpr const char* kTag = "Holepipe";

    ng::Handle<ng::GameObject> wayholepoint;
    ng::Handle<CharacterAudioController> audioController;
    ng::Handle<ng::render::SpriteRenderer> holepipe;
    std::string closeState = "objects/vent_closed";
    std::string openState = "objects/vent_open";
    STATE_HOLEPIPE state_holepipe = STATE_HOLEPIPE::CLOSE;

    void OpenHolepipe();

    void OnBecameInvisible() override;

  private:
    ng::Routine CloseLater();
    void Show(const std::string& picture);
};
