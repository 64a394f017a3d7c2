/*
 * Builds and drives the parts that keypad popups have in common: a grid node with its board, the
 * cell positions in it, a lookup from key index to picture, and a fail panel. BuildFailPanel hands
 * back the hidden panel together with its animator, and the caller keeps both to pass to ShowFail
 * later. Nothing is remembered here between calls.
 */
#include "game/tasks/memory_keys.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animator.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

namespace memorykeys {

ng::ui::Image* KeyImage(const std::vector<ng::ui::Button*>& keys, int key) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. An unset key
    // of -1 thus gives null.
    if (key < 0 || key >= static_cast<int>(keys.size()) || !keys[static_cast<size_t>(key)]) return nullptr;
    return keys[static_cast<size_t>(key)]->gameObject().GetComponent<ng::ui::Image>();
}

ng::GameObject* KeyGrid(ng::Engine& e, ng::GameObject* body) {
    ng::GameObject* grid =
        hud::Node(e, body, "keys", {kCentre, kCentre, {-110, -30}, {kCols * kCell, kRows * kCell}});
    hud::Picture(e, grid, "board", "tasks/ui/memo_board",
                 {kCentre, kCentre, {0, 0}, {kCols * kCell + 40, kRows * kCell + 40}})
        ->preserveAspect = false;
    return grid;
}

ng::Vec2 CellPos(int i) {
    const int col = i % kCols, row = i / kCols;
    // Offsets are from the grid's centre, y upwards: cell 0 gives (-124, 124), cell 4 (0, 0) and
    // cell 5 (124, 0).
    return {(static_cast<float>(col) - 1) * kCell, (1 - static_cast<float>(row)) * kCell};
}

FailPanel BuildFailPanel(ng::Engine& e, ng::GameObject* grid, const std::string& text) {
    // A red tint in the board's own rounded shape, over the board; the word shakes, the tint stays
    // on the board.
    ng::GameObject* fail =
        hud::Node(e, grid, "failPanel", {kCentre, kCentre, {0, 0}, {kCols * kCell + 40, kRows * kCell + 40}});
    auto* tint = fail->AddComponent<ng::ui::Image>();
    tint->sprite = "tasks/ui/memo_fail";
    tint->preserveAspect = false;
    tint->color = ng::Color::Hex(0xff4d5e, 0.35f);
    ng::ui::Text* word = hud::Label(e, fail, "failText", text, 56, {kCentre, kCentre, {0, 0}, {400, 90}});
    word->color = kOffWhite;
    fail->SetActive(false);
    auto* anim = fail->AddComponent<ng::ui::UIAnimator>();
    auto* rect = word->gameObject().GetComponent<ng::ui::RectTransform>();
    anim->AddClip({"Fail", 0.5f, [rect](float t) {
                       // The swing shrinks from 14 units to 0 as t goes from 0 to 1, so the word
                       // ends back at its centre.
                       rect->SetAnchoredPosition({(1 - t) * 14 * std::sin(t * 40), 0});
                   }});
    return {fail, anim};
}

void ShowFail(ng::GameObject* panel, ng::ui::UIAnimator* animator) {
    if (panel) panel->SetActive(true);
    if (animator) {
        animator->SetEnabled(true);
        animator->Play("Fail");
    }
}

}  // namespace memorykeys
