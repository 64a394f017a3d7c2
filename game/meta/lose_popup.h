#pragma once
// The defeat popup ("Popup/LosePopup"): shows who lost and how (the survivor in the player's skin,
// or the played monster's "lose"), plays the fear sequence of the monster that caught the survivor,
// counts the loss in the night's statistics, and goes home after an interstitial when continued.
// A popup of the match scene; the figures animate on real time.
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class CanvasGroup;
class Image;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}
enum class BossType : int32_t;
class PopupAnimatorController;

class LosePopup : public BaseUIMenu {
  public:
    static constexpr const char* kIdentifier = "Popup/LosePopup";
    static constexpr const char* losePipkin = "results/ribbon_red";
    static constexpr const char* loseBoss = "results/ribbon_blue";
    static constexpr float kFearDelay = 0.3f;

    ng::ui::Button* continueButton = nullptr;
    ng::ui::Image* loseTitle = nullptr;
    ng::ui::Image* bgImage = nullptr;
    ng::GameObject* contentObj = nullptr;
    ng::GameObject* currencyObj = nullptr;
    hud::SkeletonPicture* characterSkeleton = nullptr;
    hud::SkeletonPicture* bossSkeleton = nullptr;
    hud::SkeletonPicture* fearBossSkeleton = nullptr;
    PopupAnimatorController* animator = nullptr;

    static ng::GameObject* BuildTemplate(ng::Engine& engine);
    // The skeleton of a monster (the played one, or the one that caught the survivor).
    static const char* MonsterSkeletonPath(BossType type);

    void OnCreate() override;
    void OnEnable() override;
    void HandleSafeChoice() override;

    void CloseButtonClick();
    void ShowBossFear();
    void EventEndAnimClosePopup();
    bool fearPlaying() const { return fearPlaying_; }

  private:
    ng::Routine FearSequence(BossType type);
    void EndFear();
    bool closing_ = false;
    bool fearPlaying_ = false;
};
