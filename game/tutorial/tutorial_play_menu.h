#pragma once
// TutorialPlayMenu: the main screen of the tutorial scenes ("MainUI/TutorialPlayMenu"). It carries
// the survivor's stick, hand button and mission button, the title, a hint line, the goal strip,
// the machine counter and the completion banner, and stages the tutorial's attention effects: a
// dark overlay that swallows every touch but the one highlighted button (lifted above it on a
// canvas of its own), a pointing hand on that button, and pops and ticks on the slots.
//
// Made from its template by the UI stack when the tutorial scene starts; lives in that scene. The
// effects are tweens on game time. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/foundation/base_ui_menu.h"

namespace ng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ng::ui
class SingleJoystick;
class SlotItemsIngame;

class TutorialPlayMenu : public SingletonUI<TutorialPlayMenu> {
  public:
    static constexpr const char* kIdentifier = "MainUI/TutorialPlayMenu";
    static constexpr float kStripHeight = 80;
    static constexpr float kStripWidthCollect = 775;
    static constexpr float kStripWidthMission = 200;
    static constexpr float kOverlayAlpha = 0.5f;
    static constexpr float kCompleteOverlayAlpha = 0.6f;
    static constexpr const char* kCounterPrefix = "TOUCH:\n";

    // --- widgets (made by the template; each object is named after its field) ---
    ng::ui::RectTransform* itemCollectRect = nullptr;
    SlotItemsIngame* (*slotItemIngameTemplate)(ng::Engine&, ng::GameObject*) = nullptr;
    SingleJoystick* singleJoyStick = nullptr;
    ng::GameObject* stickZone = nullptr;  // where a floating stick's thumb lands
    ng::ui::Button* attackHandButton = nullptr;
    ng::ui::Button* missionButton = nullptr;
    ng::ui::Button* settingButton = nullptr;
    ng::ui::Text* titleText = nullptr;
    ng::ui::Text* hintText = nullptr;  // one line saying what to do now
    ng::ui::Text* tutorialCompleteText = nullptr;
    ng::GameObject* handTouchAttack = nullptr;
    ng::GameObject* handTouchMission = nullptr;
    ng::ui::Image* blockClickImage = nullptr;
    ng::GameObject* itemDisplayMissionObj = nullptr;
    ng::ui::Text* valueMachineDisplayText = nullptr;

    // --- state ---
    std::vector<SlotItemsIngame*> listSlotItemIngame;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // --- called by the tutorial script ---
    void ShowEffectItemCollectIngameTutorial1();
    void ShowEffectItemCollectIngameTutorial1_1();
    void ShowEffectItemCollectIngameTutorial2();
    void ShowEffectMissionTutorial3();
    void SetItemDisplayText(const std::string& currentValue, const std::string& totalValue);
    void EffectMachineDone();
    void EffectTutorialComplete(const std::function<void()>& completion);
    void ActiveJoyStick(bool shown);
    void ActiveAttackHandButton(bool shown);
    void ActiveMissionButton(bool shown);
    bool IsMissionButtonActive() const;
    void SetCanvasForHandButton();
    void SetCanvasForHandButton3();
    void SetCanvasForMissionButton();
    void SetTileText(const std::string& text);
    void SetHint(const std::string& text);

    // --- called by the level objects ---
    void EffectCollectItem(int32_t id);
    void UpdateStateMission(int32_t id);

    // --- read by the dump and tests ---
    // The object name of the highlighted button ("" when none is).
    const std::string& highlighted() const { return highlighted_; }
    bool completeShown() const;
    // Slots ticked off so far (collected pieces or solved missions).
    const std::vector<bool>& slotsDone() const { return slotsDone_; }

    // Builds the screen's template (registered as "Prefabs/UI/MainUI/TutorialPlayMenu").
    static ng::GameObject* BuildTemplate(ng::Engine& engine);

  private:
    void TitleEffect();
    void BuildStrip(float width, std::function<void()> fill);
    SlotItemsIngame* AddSlot(float delay);
    void TickSlot(size_t index, float delay, std::function<void()> then);
    void ShowOverlay(float alpha, float seconds);
    void HideOverlay();
    void Highlight(ng::ui::Button* button, ng::GameObject* hand, const std::function<void()>& extra);
    void Bob(ng::GameObject* hand);

    std::string highlighted_;
    std::vector<bool> slotsDone_;
    ng::Vec2 handAttackHome_{}, handMissionHome_{};
};
