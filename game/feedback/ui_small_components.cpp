/*
 * Small, independent components that each adjust or drive a UI part on their own object, either
 * once at creation, each frame or when called. Where the part is missing, they do nothing, except
 * that the canvas setup adds a canvas.
 */
#include "game/feedback/ui_small_components.h"

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

void AndroidBackButton::OnUpdate() {
    auto* input = engine().GetSystem<ng::InputSystem>();
    if (!input || !input->GetKeyDown("Escape")) return;
    if (auto* b = gameObject().GetComponent<ng::ui::Button>()) b->Press();
}

void CanvasOverrideSetup::OnCreate() {
    auto* canvas = gameObject().GetComponent<ng::ui::Canvas>();
    if (!canvas) canvas = gameObject().AddComponent<ng::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = layerName;
    canvas->sortingOrder = sortingOrder;
}

void ButtonImageController::CheckImage(bool isActive) {
    if (!image) image = gameObject().GetComponent<ng::ui::Image>();
    if (image) image->sprite = isActive ? normalSprite : graySprite;
}

void RotateImg::OnUpdate() {
    if (axis.z == 0) return;
    // Only the sign of axis.z counts, not its size: z = -2 with speed 90 turns the object by -45
    // degrees in half a second.
    const float dir = axis.z > 0 ? 1.0f : -1.0f;
    ng::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() + dir * speed * engine().time().deltaTime);
}

void ButtonClickableArea::OnCreate() {
    if (auto* img = gameObject().GetComponent<ng::ui::Image>()) img->alphaHitTestMinimumThreshold = kMinAlpha;
}
