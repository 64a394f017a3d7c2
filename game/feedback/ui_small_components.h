#pragma once
// Small UI components shared by the meta screens.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ng::ui {
class Image;
}

// Clicks the button on its object when the back key (Escape) goes down.
class AndroidBackButton : public ng::Component {
  public:
    void OnUpdate() override;
};

// Gives its canvas its own place in the drawing order (above a blocking overlay, for instance).
class CanvasOverrideSetup : public ng::Component {
  public:
    std::string layerName = "Default";
    int sortingOrder = 0;
    void OnCreate() override;
};

// Shows normalSprite when active, graySprite otherwise.
class ButtonImageController : public ng::Component {
  public:
    ng::ui::Image* image = nullptr;  // defaults to the image on this object
    std::string normalSprite, graySprite;
    void CheckImage(bool isActive);
};

// Spins its object about `axis` at `speed` degrees per second of game time. A flat UI turns only
// about the screen's forward axis; an axis with no z part leaves it still.
class RotateImg : public ng::Component {
  public:
    ng::Vec3 axis{0, 0, 1};
    float speed = 1;
    void OnUpdate() override;
};

// Only the picture's visible pixels (opacity at least 0.1) take touches.
class ButtonClickableArea : public ng::Component {
  public:
    static constexpr float kMinAlpha = 0.1f;
    void OnCreate() override;
};
