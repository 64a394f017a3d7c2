/*
 * Moves and turns layout objects for decoration: a fixed turn each frame, a one-time shuffle of
 * the children's places, and a turn whose direction follows the object's own movement.
 */
#include "game/tasks/task_decorations.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

void rotate::OnUpdate() {
    // Degrees per frame, as the layouts give them; only z shows on a flat screen.
    transform().SetLocalRotation(transform().localRotation() + ZSpeed);
}

void RandomChild::OnCreate() {
    std::vector<ng::GameObject*> kids = gameObject().children();
    const int count = static_cast<int>(kids.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine().random().Range(0, count);
        auto* a = kids[static_cast<size_t>(i)]->GetComponent<ng::ui::RectTransform>();
        auto* b = kids[static_cast<size_t>(j)]->GetComponent<ng::ui::RectTransform>();
        // Places change hands but child order does not. If either child lacks a RectTransform,
        // both swap local positions instead.
        if (a && b) {
            const ng::Vec2 pa = a->anchoredPosition();
            a->SetAnchoredPosition(b->anchoredPosition());
            b->SetAnchoredPosition(pa);
        } else {
            const ng::Vec3 pa = kids[static_cast<size_t>(i)]->transform().localPosition();
            kids[static_cast<size_t>(i)]->transform().SetLocalPosition(
                kids[static_cast<size_t>(j)]->transform().localPosition());
            kids[static_cast<size_t>(j)]->transform().SetLocalPosition(pa);
        }
    }
}

void RotateObjectController::OnStart() {
    // Without this the first update would compare against the origin and could pick a false
    // direction.
    last_ = transform().position();
}

void RotateObjectController::OnUpdate() {
    const ng::Vec3 now = transform().position();
    if (canCheckDirectionRotate) clockwise_ = now.x > last_.x || (now.x == last_.x && now.y > last_.y);
    // Updated even while the direction check is off, so switching it on again compares with the
    // previous frame only.
    last_ = now;
    // At rotateSpeed 90 and a 0.02 s frame the step is 1.8 degrees, subtracted for clockwise.
    const float step = rotateSpeed * engine().time().deltaTime;
    transform().SetLocalRotation(transform().localRotation() + (clockwise_ ? -step : step));
}
