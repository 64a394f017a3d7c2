/*
 * Turns pointer events into the press, release and drag signals that puzzles listen to, and wraps
 * the tweens their pictures share. The button keeps onDown and onUp paired through one flag. The
 * drag item goes through begin, move and end, and only reports where it would go in its parent's
 * coordinates; its listener does the moving. Each tween is tagged with the rectangle or image it
 * changes.
 */
#include "game/tasks/task_controls.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

void HoldButton::OnPointerDown(ng::ui::PointerEventData& e) {
    ng::ui::Button::OnPointerDown(e);
    if (held_ || !IsInteractable()) return;
    held_ = true;
    onDown.Invoke();
}

void HoldButton::OnPointerUp(ng::ui::PointerEventData& e) {
    ng::ui::Button::OnPointerUp(e);
    // Interactability is not tested here: a button switched off in mid-hold must still report its
    // release.
    if (!held_) return;
    held_ = false;
    onUp.Invoke();
}

void HoldButton::OnDisable() {
    ng::ui::Button::OnDisable();
    if (!held_) return;
    // Cleared before onUp runs, so a pointer up that arrives afterwards raises no second release.
    held_ = false;
    onUp.Invoke();
}

ng::ui::RectTransform& TaskDragItem::rect() const {
    return ng::ui::EnsureRect(gameObject());
}

bool TaskDragItem::PointerInParent(ng::Vec2 world, ng::Vec2& out) const {
    ng::ui::RectTransform* parent = rect().parentRect();
    return parent && parent->WorldToLocal(world, out);
}

void TaskDragItem::OnBeginDrag(ng::ui::PointerEventData& e) {
    if (!canCheck) return;
    dragging = false;
    began_ = true;
    ng::Vec2 at;
    // With the piece at (100, 0) and the press at (110, 5), offset is (10, 5); a finger later at
    // (150, 25) gives (140, 20) in OnDrag, so the piece does not jump to the finger.
    if (PointerInParent(e.pressPosition, at)) offset = at - rect().anchoredPosition();
    onBegin.Invoke();
}

void TaskDragItem::OnDrag(ng::ui::PointerEventData& e) {
    if (!canCheck || !began_) return;
    if (!dragging) {
        dragging = true;  // the first movement arms the drag
        return;
    }
    ng::Vec2 at;
    if (!PointerInParent(e.position, at)) return;
    ng::Vec2 to = at - offset;
    if (lockX) to.x = rect().anchoredPosition().x;
    onMove.Invoke(to);
}

void TaskDragItem::OnEndDrag(ng::ui::PointerEventData&) {
    if (!canCheck || !began_) return;
    began_ = false;
    dragging = false;
    onEnd.Invoke();
}

namespace taskfx {

void Shake(ng::ui::RectTransform* rect, float seconds, ng::Vec2 strength, std::function<void()> done) {
    if (!rect) return;
    // Home is read at the call, so start a shake with the rectangle at rest. A null rectangle
    // returns earlier, without calling done.
    const ng::Vec2 home = rect->anchoredPosition();
    ng::tween::Value(rect->engine(), 0, 1, seconds,
                     [rect, home, strength](float t) {
                         // The reach shrinks with time: half of strength at t = 0.5, nothing at t
                         // = 1.
                         const float fade = 1 - t;
                         const float a = t * 62.8f;  // ten swings a second at the layouts' two-second shakes
                         rect->SetAnchoredPosition({home.x + strength.x * fade * std::sin(a),
                                                    home.y + strength.y * fade * std::cos(a * 1.3f)});
                     })
        .SetEase(ng::Ease::Linear)
        .SetTarget(rect, rect->Token())
        .OnComplete([rect, home, done = std::move(done)] {
            rect->SetAnchoredPosition(home);
            if (done) done();
        });
}

void MoveTo(ng::ui::RectTransform* rect, ng::Vec2 to, float seconds, ng::Ease ease,
            std::function<void()> done) {
    if (!rect) return;
    ng::tween::To(
        rect->engine(), [rect] { return rect->anchoredPosition(); },
        [rect](ng::Vec2 p) { rect->SetAnchoredPosition(p); }, to, seconds)
        .SetEase(ease)
        .SetTarget(rect, rect->Token())
        .OnComplete(std::move(done));
}

void TintTo(ng::ui::Image* image, ng::Color to, float seconds) {
    if (!image) return;
    ng::tween::To(
        image->engine(), [image] { return image->color; }, [image](ng::Color c) { image->color = c; }, to,
        seconds)
        .SetEase(ng::Ease::Linear)
        .SetTarget(image, image->Token());
}

void FillTo(ng::ui::Image* image, float to, float seconds, std::function<void()> done) {
    if (!image) return;
    ng::tween::To(
        image->engine(), [image] { return image->fillAmount; }, [image](float f) { image->SetFillAmount(f); },
        to, seconds)
        .SetEase(ng::Ease::Linear)
        .SetTarget(image, image->Token())
        .OnComplete(std::move(done));
}

// Stops tint and fill together, since both are tagged with the image; MoveTo and Shake are tagged
// with the rectangle and are not matched.
void Kill(ng::ui::Image* image) {
    if (image) image->engine().tweens().Kill(image);
}

}  // namespace taskfx
