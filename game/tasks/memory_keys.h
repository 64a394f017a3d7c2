#pragma once
// What the three memory tasks (lit keys, quick hands, piano) share: keys wired to the popup by index,
// the start control, the key pictures, and for the two keypads the 3 x 3 grid on its board and the
// shaking fail panel over it.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"

namespace ng {
class Engine;
class GameObject;
namespace ui {
class Image;
class UIAnimator;
}  // namespace ui
}  // namespace ng

namespace memorykeys {

inline constexpr int kCols = 3, kRows = 3;
inline constexpr float kCell = 124;

// Key i's press calls popup->OnClickButton(i); the start control's press calls popup->RandomButton().
template <class P>
void WireKeys(P* popup, const std::vector<ng::ui::Button*>& keys, ng::GameObject* start) {
    for (size_t i = 0; i < keys.size(); ++i) {
        ng::Handle<P> self(popup);
        const int key = static_cast<int>(i);
        if (keys[i])
            keys[i]->onClick.AddListener([self, key] {
                if (P* p = self.Get()) p->OnClickButton(key);
            });
    }
    if (auto* b = start ? start->GetComponent<ng::ui::Button>() : nullptr) {
        ng::Handle<P> self(popup);
        b->onClick.AddListener([self] {
            if (P* p = self.Get()) p->RandomButton();
        });
    }
}

// The picture of key `key`, or null for a key that is not there.
ng::ui::Image* KeyImage(const std::vector<ng::ui::Button*>& keys, int key);

// The keypad's node ("keys") on the panel with its board behind the cells.
ng::GameObject* KeyGrid(ng::Engine& e, ng::GameObject* body);
// Where cell i of the grid stands (row by row from the top left).
ng::Vec2 CellPos(int i);

// The fail panel over the grid, hidden, with its shake clip "Fail".
struct FailPanel {
    ng::GameObject* panel = nullptr;
    ng::ui::UIAnimator* animator = nullptr;
};
FailPanel BuildFailPanel(ng::Engine& e, ng::GameObject* grid, const std::string& text);
// Shows the fail panel and plays its shake.
void ShowFail(ng::GameObject* panel, ng::ui::UIAnimator* animator);

}  // namespace memorykeys
