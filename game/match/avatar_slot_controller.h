#pragma once
// AvatarSlotController: one character's avatar in the match screen's row: its portrait in a ring
// (bright while free, dark once caught) and, on the first night, how many target objects it carries.
// Lives on its object under the avatar row; tweens die with it.
#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace ng::ui {
class Image;
class Text;
}  // namespace ng::ui

class AvatarSlotController : public ng::Component {
  public:
    static constexpr float kTint = 0.5f;

    ng::ui::Image* avatar = nullptr;
    ng::ui::Image* border = nullptr;
    ng::ui::Text* txtItemCollectValue = nullptr;
    int32_t idChar = 0;      // 0 for the player
    int32_t totalValue = 0;  // objects the character carries
    std::string alive = "ui/avatar_border_alive";
    std::string unalive = "ui/avatar_border_unalive";

    // The avatar's template, under parent.
    static AvatarSlotController* Create(ng::Engine& engine, ng::GameObject* parent);

    void InitData(int32_t idChar, int32_t idSkin, bool bothasskin);
    // isAlive true: the character was caught. False: its carried count changes by value.
    void UpdateState(bool isAlive, int32_t value);
    // The caught animation (avatarTween).
    void PlayAvatarTween();

    bool caught() const { return caught_; }

  private:
    void TintAvatar(float grey);
    void ShowCount(bool visible);
    bool caught_ = false;
};
