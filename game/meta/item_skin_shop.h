#pragma once
// ItemSkinShop: one cell of the skin shop. It shows skin `idSkin` of its page (the element idItem
// of ListSkinRandompage1/2/3 for skinTab 1/2/3) drawn from the survivor skeleton, the lock of a
// skin not owned, the equipped marks and the preview mark. A tap equips an owned skin or only
// previews a locked one, and posts SkinClick with the skin.
#include <string>

#include "engine/core/component.h"

namespace ng::ui {
class Button;
class Image;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}

class ItemSkinShop : public ng::Component {
  public:
    int skinTab = 1;  // 1 ads page, 2 diamond page, 3 coin page
    int idItem = 0;
    int idSkin = 0;
    hud::SkeletonPicture* icon = nullptr;
    ng::ui::Image* bgIcon = nullptr;
    std::string unlockSkin = "meta/cell_owned";  // background of an owned skin
    std::string lockedSkin = "meta/cell_locked";
    ng::GameObject* iconLock = nullptr;
    ng::GameObject* iconSelected = nullptr;
    ng::GameObject* selected = nullptr;
    ng::GameObject* selet = nullptr;  // the preview mark
    ng::ui::Button* button = nullptr;

    void OnCreate() override;
    void OnEnable() override { Init(); }

    void Init();
    void SellectClick();
    void CheckSllectSkin(int id);
    // Resolves idSkin from the page list (the last element past the end, 0 for an empty list).
    void Resolve();
    // The roulette's pulse (1.1 and back, twice) and its stop.
    void Pulse();
    void StopPulse();

    static ItemSkinShop* Create(ng::Engine& engine, ng::GameObject* parent, int skinTab, int idItem);

  private:
    void ShowOwnership();
    int dressed_ = -1;
};
