/*
 * Holds the text of an input field and keeps the visible label in step with it. Typed text and
 * Backspace go through SetText, which applies the character limit and reports a change only when
 * the stored text differs. While focused, the field reads the input system on each update; Return,
 * being disabled or an explicit call ends the edit and reports the final text.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/ui/ui_system.h"

namespace ng::ui {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points:
// a two-byte letter counts as 1.
size_t InputField::CountChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string InputField::Truncate(const std::string& s, size_t maxChars) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts just before the lead byte of the first surplus character, so no sequence is
            // split.
            if (n == maxChars) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

void InputField::PopChar(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Continuation bytes are dropped until the lead byte has gone too, removing one whole code
        // point.
        if ((c & 0xC0) != 0x80) break;
    }
}

void InputField::SetText(std::string t) {
    if (characterLimit > 0) t = Truncate(t, static_cast<size_t>(characterLimit));
    // Compared after truncation, so typing at the limit fires no event.
    if (t == text_) {
        Show();
        return;
    }
    text_ = std::move(t);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    focusTime_ = engine().time().unscaledTime;
    if (auto* input = engine().GetSystem<InputSystem>()) input->StartTextInput();
    if (auto* ui = engine().GetSystem<UISystem>()) ui->SetSelected(&gameObject());
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested call to this method returns at once and
    // onEndEdit fires once per edit.
    focused_ = false;
    if (auto* input = engine().GetSystem<InputSystem>()) input->StopTextInput();
    if (auto* ui = engine().GetSystem<UISystem>(); ui && ui->selected() == &gameObject())
        ui->SetSelected(nullptr);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnUpdate() {
    if (!focused_) return;
    auto* input = engine().GetSystem<InputSystem>();
    if (!input) return;
    if (!input->textInput().empty()) {
        std::string t = text_ + input->textInput();
        SetText(std::move(t));
    }
    if (input->GetKeyDown("Backspace") && !text_.empty()) {
        std::string t = text_;
        PopChar(t);
        SetText(std::move(t));
    }
    if (input->GetKeyDown("Return") || input->GetKeyDown("Keypad Enter")) {
        DeactivateInputField();
        return;
    }
    // Runs on each focused update, even without input, so the caret blinks and the composition
    // stays current.
    Show();
}

void InputField::Show() {
    if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !focused_);
    if (!textComponent) return;
    std::string shown = text_;
    if (focused_) {
        // The unfinished composition is only shown; it does not enter text_ or count towards the
        // limit.
        if (auto* input = engine().GetSystem<InputSystem>()) shown += input->composition();
        const double t = engine().time().unscaledTime - focusTime_;
        // Time runs from the moment of focus, so the caret starts visible: on until 0.5 s, off
        // until 1 s, then again.
        if (std::fmod(t, 1.0) < 0.5) shown += "|";
    }
    textComponent->text = shown;
}

}  // namespace ng::ui
