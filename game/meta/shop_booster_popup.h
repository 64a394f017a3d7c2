#pragma once
// ShopBoosterPopup ("Popup/ShopBoosterPopup"): the booster shop between the role choice and the
// match. Each opening forgets the boosters taken before (GameController::listSkillAdded) and sets
// up its offers; a booster is taken by watching a rewarded video. The play button closes the shop,
// and the end of its close animation starts the match countdown.
// A popup screen of the match scene, cached by the UI stack between openings.
#include <vector>

#include "game/data/enums.h"
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
}
class BoosterItemShopController;
class PopupAnimatorController;

class ShopBoosterPopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/ShopBoosterPopup";

    // The offered skills, in order (the layout's choice): only boosters a match acts on. A player's
    // character applies BoostSpeed and ShowMap at its start and the HUD MoreTime at once; nothing in
    // a match reads Shield, so it is not offered for a video it would not repay.
    static inline const std::vector<SkillNameType> kOfferedSkills{
        SkillNameType::BoostSpeed, SkillNameType::ShowMap, SkillNameType::MoreTime};
    std::vector<SkillNameType> listSkillInfo = kOfferedSkills;
    std::vector<BoosterItemShopController*> listItem;  // one per offered skill, same order
    ng::ui::Button* closeButton = nullptr;
    PopupAnimatorController* animator = nullptr;

    void OnCreate() override;
    void OnEnable() override;

    void CloseButtonClick();

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    void OnClosed();
};
