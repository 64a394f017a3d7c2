#pragma once
// Button: raises onClick when tapped (pressed and released over it) while interactable.
// Every click of every button also goes to the global click hooks (the click sound, analytics).
#include <functional>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace ng::ui {

class Button : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (the back key's AndroidBackButton): same as a tap, if interactable.
    void Press();

    static std::vector<std::function<void(Button&)>>& globalClickHooks();
};

// A two-state switch; `graphic` (the tick) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Graphic* graphic = nullptr;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void OnLateUpdate() override;

  private:
    bool isOn_ = false;
};

}  // namespace ng::ui
