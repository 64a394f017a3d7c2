#pragma once
// PulseMarker: the looping pulse of a marker (the survivor's red and blue hand-target rings). A
// restart puts the marker back at its rest scale and plays the pulse from its start; hiding the
// marker's object stops it. Lives on the marker's object; its tween dies with the object.
#include "engine/core/component.h"
#include "engine/core/math.h"

class PulseMarker : public ng::Component {
  public:
    float restScale = 1.0f;
    float pulseScale = 1.25f;
    float halfPeriod = 0.3f;  // seconds out (and as many back)

    // Back to the rest scale and playing from the start.
    void DORestart();
    bool playing() const { return playing_; }

    void OnDisable() override;

  private:
    bool playing_ = false;
};
