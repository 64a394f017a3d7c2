#pragma once
// TutorialLineEffect: the guide line on the ground of the machine night's tutorial. Its picture
// crawls endlessly along the line: every frame the texture's offset along the line is the game
// time times scrollSpeed, wrapped into [0, 1), the offset across it kept as it was at start.
// Sits on the line's object; does nothing without a LineRenderer there.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ng::render {
class LineRenderer;
}

class TutorialLineEffect : public ng::Component {
  public:
    float scrollSpeed = -1.5f;  // repeats a second; negative moves the chevrons along the line
    ng::Vec2 savedOffset{};

    void OnStart() override;
    void OnUpdate() override;

  private:
    ng::render::LineRenderer* _renderer = nullptr;
};
