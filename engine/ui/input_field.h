#pragma once
// InputField: one line of typed text. A tap focuses it and starts SDL text input (so the phone's
// keyboard and the IME come up); typed text, IME composition, Backspace and Return are read from
// the InputSystem. A tap elsewhere or Return ends the edit (onEndEdit). characterLimit counts
// characters, not bytes (0 = no limit). The caret blinks while focused.
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace ng::ui {

class InputField : public Selectable, public IPointerClickHandler {
  public:
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnUpdate() override;
    void OnDisable() override;

    static size_t CountChars(const std::string& utf8);
    static std::string Truncate(const std::string& utf8, size_t maxChars);
    static void PopChar(std::string& utf8);

  private:
    void Show();
    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace ng::ui
