#pragma once
// BoosterItemShopController: one offer of the booster shop. It shows the skill's title and picture
// (a monster player's speed boost shows that monster), the extra seconds of the time booster, and a
// try button: a rewarded video takes the skill for this match (once per shop visit).
// Lives on its card under the shop popup.
#include <string>

#include "engine/core/component.h"
#include "game/data/enums.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui

class BoosterItemShopController : public ng::Component {
  public:
    ng::ui::Text* titleText = nullptr;
    ng::ui::Text* valueItemText = nullptr;
    ng::ui::Image* skillIconImage = nullptr;
    ng::ui::Button* tryButton = nullptr;
    ng::ui::Button* equipButton = nullptr;  // kept hidden: boosters are only tried here
    ng::ui::Button* buyButton = nullptr;    // kept hidden
    std::string grabboBoostSpeedSprite = "ui/icon_attack_grabbo";
    std::string stiltaBoostSpeedSprite = "ui/icon_attack_stilta";
    std::string clankoBoostSpeedSprite = "ui/icon_attack_clanko";
    SkillNameType itemInfo = SkillNameType::None;

    // The offer's card, under parent, with its try button wired.
    static BoosterItemShopController* Create(ng::Engine& engine, ng::GameObject* parent);

    void SetItemInfo(SkillNameType skill) { itemInfo = skill; }
    void UpdateItem();
    void TryButtonClick();

  private:
    void OnTryResult(bool earned);
};
