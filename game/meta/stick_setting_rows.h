#pragma once
// StickSettingRows: the settings popup's two stick rows. The first chooses where the stick sits
// (fixed, follow, floating: the chosen one is green); the second steps its size and dead zone.
// Every press saves the record at once; the match's stick reads the settings whenever no thumb
// holds it, so a change made in the pause menu shows as soon as the popup closes.
#include <string>

#include "engine/core/component.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui
struct StickSettings;

class StickSettingRows : public ng::Component {
  public:
    static constexpr float kSizeStep = 0.25f;
    static constexpr float kDeadZoneStep = 0.05f;

    ng::ui::Button* fixedButton = nullptr;
    ng::ui::Button* followButton = nullptr;
    ng::ui::Button* floatingButton = nullptr;
    ng::ui::Button* sizeDownButton = nullptr;
    ng::ui::Button* sizeUpButton = nullptr;
    ng::ui::Button* deadZoneDownButton = nullptr;
    ng::ui::Button* deadZoneUpButton = nullptr;
    ng::ui::Text* sizeText = nullptr;
    ng::ui::Text* deadZoneText = nullptr;

    void OnCreate() override;
    void OnEnable() override;

    // Shows the saved settings.
    void Refresh();

    // Builds both rows into parent, the first centred at y and the second rowStep below it.
    static StickSettingRows* Build(ng::Engine& e, ng::GameObject* parent, float y, float rowStep,
                                   float rowHeight);

  private:
    void Change(void (*edit)(StickSettings&));
};
