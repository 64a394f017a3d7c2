#pragma once
// SoundController: a sound button that shows its state by its picture; each click swaps the
// image between SoundOn and SoundOff. The button's onClick is wired to OnClickSound by the layout.
#include <string>

#include "engine/core/component.h"

namespace ng::ui {
class Image;
}

class SoundController : public ng::Component {
  public:
    std::string SoundOn;  // art names
    std::string SoundOff;
    ng::ui::Image* image = nullptr;  // the button's image; defaults to the Image on this object

    void OnClickSound();
};
