#pragma once
// Selectable: the base of the widgets a player works (Button, Toggle, Slider, InputField). It has
// the interactable switch (also off when a canvas group above says so) and the pressed and
// disabled looks on its target graphic: a colour tint, or a swap to another picture.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace ng::ui {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Graphic* targetGraphic = nullptr;  // defaults to a graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor = Color::Hex(0xC8C8C8);
    Color disabledColor = Color::Hex(0xC8C8C8, 0.5f);
    std::string pressedSprite, disabledSprite;  // SpriteSwap pictures (empty keeps the normal one)

    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override { ApplyLook(); }

    void SetInteractable(bool v) {
        interactable = v;
        ApplyLook();
    }
    // The widget's rectangle (added if the object has none).
    RectTransform& rectTransform() const { return EnsureRect(gameObject()); }
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void ApplyLook();

  protected:
    bool pressed_ = false;
    bool inside_ = false;
    std::string normalSprite_;
    bool haveNormalSprite_ = false;
};

}  // namespace ng::ui
