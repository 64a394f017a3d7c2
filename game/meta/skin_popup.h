#pragma once
// SkinPopup ("Popup/SkinPopup"): the skin shop. Three pages of skins: one earned by watching
// several rewarded ads (tab 0), one won by a diamond roulette (tab 1) and one by a coin roulette
// (tab 2). Prices come from the remote SkinConfig and move up one step with every skin won on a
// page. A preview figure wears the selected skin (idle, then a dance now and then); a locked
// skin can be tried on the preview, an owned one is equipped by a tap.
#include <any>
#include <array>
#include <string>
#include <vector>

#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}
class ItemSkinShop;
class PopupAnimatorController;

class SkinPopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/SkinPopup";
    static constexpr float kTimeRandomDelay = 0.1f;

    hud::SkeletonPicture* character = nullptr;
    ng::GameObject* che = nullptr;  // blocks clicks during the roulette
    std::vector<ItemSkinShop*> itemSkinRamdomPage0, itemSkinRamdomPage1, itemSkinRamdomPage2;
    std::vector<ItemSkinShop*> itemSkinRamdom;  // the current roulette page
    std::vector<ItemSkinShop*> skinCanRandom;
    std::vector<int> listSkinUnlocked;
    ng::ui::Button* randomButton = nullptr;
    ng::ui::Button* randomDiamondButton = nullptr;
    ng::ui::Button* adsGetButton = nullptr;
    ng::ui::Button* unlockDiamondButton = nullptr;  // UnlockWithDiamond
    ng::ui::Button* closeButton = nullptr;
    std::array<ng::ui::Button*, 3> tabButtons{};
    ng::ui::Text* txtrandom = nullptr;
    ng::ui::Text* txtDiamondRandom = nullptr;
    ng::ui::Text* txtDiamondUnlock = nullptr;
    ng::GameObject* progressObject = nullptr;
    ng::ui::Text* progressText = nullptr;
    ng::ui::Image* progressValueFillImage = nullptr;
    std::array<ng::GameObject*, 3> scrollRects{};
    PopupAnimatorController* animator = nullptr;

    int tab = 0;
    int selectedSkin = 0;
    int coinRandom = 100;
    int diamondRandom = 3;
    std::string currentAnimationState;
    int timeanim = 0;
    float timeRandomDelay = kTimeRandomDelay;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    void HandleSafeChoice() override;

    void OpenTabClick(int tab);
    void OnSkinclick(int id);
    void RandomClick();
    void RandomDiamondClick();
    void UnlockWithAds();
    void UnlockWithDiamond();
    void CloseClick();
    void CheckBtn();
    // Whether a roulette is running.
    bool rolling() const { return rolling_; }

    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    void Roulette(bool coins);
    ng::Routine RunRoulette(bool coins, int target, bool single);
    ng::Routine PreviewCycle();
    void Dress(int skin);
    void PlayPreview(const std::string& name, int loops);
    void MarkPage(const std::vector<ItemSkinShop*>& page, int id);
    std::vector<ItemSkinShop*>& Page(int t);
    void Equip(int skin, const std::string& type);
    void OnSkinClickEvent(ng::Component*, const std::any& param);

    bool rolling_ = false;
    bool listening_ = false;
    int loopsLeft_ = 0;
};
