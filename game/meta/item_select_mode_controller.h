#pragma once
// ItemSelectModeController: one night card of the home screen. It shows the night's picture,
// name, wins and losses and one of four lock states (open; coming soon; for sale once the night
// before is won, with the diamond progress; waiting for the night before), unlocks for diamonds
// and starts the night when tapped. The diamond progress follows UpdateData while enabled.
#include <any>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/data/enums.h"
#include "game/data/map_mode_resource_data.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui
struct NightGamePlayData;

class ItemSelectModeController : public ng::Component {
  public:
    // The card's lock states, for the dump and tests.
    enum class LockState { Unlocked, ComingSoon, ForSale, NeedsPrevious };
    static const char* ToString(LockState s);

    static constexpr const char* kComingSoonText = "马上就来!!!";
    static constexpr const char* kUnlockedToast = "NEW MODE UNLOCKED!!!";
    static constexpr float kProgressWidth = 160;

    ModeGameType modeGameType = ModeGameType::Night1;
    ng::ui::Button* itemButton = nullptr;
    ng::ui::Image* bgImage = nullptr;
    ng::ui::Text* titleText = nullptr;
    ng::GameObject* mostPlayerObj = nullptr;
    ng::GameObject* lockObject = nullptr;
    ng::ui::Text* infoLockText = nullptr;
    ng::GameObject* unlockedObject = nullptr;
    ng::ui::Text* winCountText = nullptr;
    ng::ui::Text* loseCountText = nullptr;
    ng::GameObject* progressObj = nullptr;
    ng::ui::Image* fillProgressImage = nullptr;
    ng::ui::Text* progressValueText = nullptr;

    InfoMap infoMap;
    InfoMap infoMapPrevious;  // empty for the first night
    int32_t diamondUnlockMode = 0;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetupData();
    void GetDiamondUnlockMode();
    void CheckUnlockMode();
    void UpdateProgress();
    void SelectModeButtonClick(ModeGameType night);

    LockState lockState() const { return lockState_; }

    // The night before `night` by the display rule (not coming soon, not skipped) or the tap rule
    // (also not free); for the first night an empty record with no name.
    enum class PreviousRule { Display, Tap };
    static InfoMap FindPreviousNight(ModeGameType night, PreviousRule rule);
    // The diamond price of a night: the live remote list, else the default one, else 0.
    static int32_t DiamondPriceOf(ModeGameType night);
    // Builds a card in `parent` (the layout of the home screen), named "card" + the night ("cardNight1").
    static ItemSelectModeController* Create(ng::Engine& engine, ng::GameObject* parent, ModeGameType night);

  private:
    void OnUpdateData(ng::Component* sender, const std::any& param);
    // The saved record of the night before (an empty one for the first night).
    static NightGamePlayData PreviousRecord(const InfoMap& previous, ModeGameType night);
    bool started_ = false;
    bool listening_ = false;
    LockState lockState_ = LockState::NeedsPrevious;
};
