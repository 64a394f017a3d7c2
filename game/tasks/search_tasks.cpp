/*
 * Holds two popups that are played by tapping items in a grid: switching on every screen, and
 * opening cupboards until a bear turns up. In both, WireIndexed ties each button to OnClickButton
 * with its index, and OnClickButton updates the pictures and closes the popup on success. The
 * screens keep no separate on/off list, as the sprite shown is the state. The cupboards keep two
 * lists parallel to the buttons, one for where the bears are and one for which doors are open,
 * filled by Deal when the popup is created.
 */
#include "game/tasks/search_tasks.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/event_dispatcher.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

namespace {

ng::ui::Image* ImageOf(ng::ui::Button* b) {
    // Null comes back both for a missing button and for one without an image, so callers need a
    // single test.
    return b ? b->gameObject().GetComponent<ng::ui::Image>() : nullptr;
}

template <class P>
void WireIndexed(P* popup, const std::vector<ng::ui::Button*>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A missing button is skipped but still uses up its index, so the other buttons keep their
        // places in the parallel lists.
        if (!buttons[i]) continue;
        ng::Handle<P> self(popup);
        const int index = static_cast<int>(i);
        // The listener holds a handle, not the bare pointer, and tests it on each press, so a
        // press after the popup is gone does nothing.
        buttons[i]->onClick.AddListener([self, index] {
            if (P* p = self.Get()) p->OnClickButton(index);
        });
    }
}

}  // namespace

// --- screens --------------------------------------------------------------------------------------

void CameraTiviManager::OnFirstStart() {
    WireIndexed(this, listTiviButton);
}

void CameraTiviManager::OnClickButton(int id) {
    // Taps that arrive once the popup is closing are dropped, so a win cannot be triggered twice.
    if (closing()) return;
    EventDispatcherExtension::PostEvent(this, EventID::DoneTutMiniTask);
    const auto k = static_cast<size_t>(id);
    if (ng::ui::Image* img = k < listTiviButton.size() ? ImageOf(listTiviButton[k]) : nullptr;
        img && k < listScreenTiviSprite.size())
        img->sprite = listScreenTiviSprite[k];
    // The lit screens are counted afresh on every tap, so tapping one that is already on does not
    // raise the count.
    progressButtonOpen = 0;
    for (size_t i = 0; i < listTiviButton.size() && i < listScreenTiviSprite.size(); ++i) {
        ng::ui::Image* img = ImageOf(listTiviButton[i]);
        // A screen is on when it shows its own entry of the sprite list. This works only while the
        // on sprites differ from the tv_off picture it starts with.
        if (!img || img->sprite != listScreenTiviSprite[i]) continue;
        ++progressButtonOpen;
        PlaySound("TurnOnCamera");  // once a switched-on screen; the sound bank plays one of a burst
    }
    if (progressButtonOpen == kScreens) Close();
}

void CameraTiviManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    std::vector<bool> on;
    for (size_t i = 0; i < listTiviButton.size(); ++i) {
        ng::ui::Image* img = ImageOf(listTiviButton[i]);
        // Uses the same test as OnClickButton, so the dump agrees with what the game counts.
        on.push_back(img && i < listScreenTiviSprite.size() && img->sprite == listScreenTiviSprite[i]);
    }
    out["screensOn"] = on;
    out["progressButtonOpen"] = progressButtonOpen;
    out["screenCount"] = listTiviButton.size();
}

ng::GameObject* CameraTiviManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "CameraTivi", "SWITCH ON EVERY SCREEN");
    hud::Picture(e, f.body, "wall", "tasks/ui/camera_board", {kCentre, kCentre, {0, -40}, {820, 420}})
        ->preserveAspect = false;
    ng::GameObject* grid = hud::Node(e, f.body, "screens", {kCentre, kCentre, {0, -40}, {760, 360}});
    std::vector<ng::ui::Button*> screens;
    for (int i = 0; i < kScreens; ++i) {
        // Four screens to a row, the first four above: screen 0 is at (-279, 85), where the hand
        // points, and screen 5 at (-93, -85).
        const float x = (static_cast<float>(i % 4) - 1.5f) * 186, y = (i < 4 ? 0.5f : -0.5f) * 170;
        screens.push_back(KeyButton(e, grid, "screen" + std::to_string(i), "tasks/ui/tv_off",
                                    {kCentre, kCentre, {x, y}, {172, 150}}));
    }
    DeviceText(e, f.body, "infoText", "TAP EACH SCREEN TO SWITCH IT ON", 28,
               {{0.5f, 0}, kCentre, {0, 60}, {800, 44}});
    TaskHand* hand = TapHand(e, f, grid, {-279, 85});
    auto* p = f.root->AddComponent<CameraTiviManager>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->listTiviButton = screens;
    p->listScreenTiviSprite.assign(kScreens, "tasks/ui/tv_on");
    for (int i = 0; i < kScreens; ++i)
        p->listScreenTiviSprite[static_cast<size_t>(i)] = "tasks/ui/tv_on" + std::to_string(i % 4);
    return f.root;
}

// --- bears ----------------------------------------------------------------------------------------

void FindBearManager::OnCreate() {
    TaskPopup::OnCreate();
    Deal();
}

void FindBearManager::Deal() {
    // Both lists get the buttons' length before anything else, so the index test in OnClickButton
    // covers them too.
    listButtonHaveBear.assign(listButton.size(), false);
    listButtonOnOrOff.assign(listButton.size(), false);
    const int n = static_cast<int>(listButton.size());
    if (n < kBears) return;  // a layout with fewer cabinets than bears is not playable
    for (int b = 0; b < kBears; ++b) {
        size_t k = 0;
        // A cabinet that already has a bear is drawn again, so the bears end up in different
        // cabinets. The early return above guarantees a free one, without which this loop would
        // not end.
        do k = static_cast<size_t>(engine().random().Range(0, n));
        while (listButtonHaveBear[k]);
        listButtonHaveBear[k] = true;
    }
    // Every door is drawn closed, whatever it showed before the deal.
    for (size_t i = 0; i < listButton.size(); ++i) Show(i, buttonOff, kClosed, false);
}

void FindBearManager::OnFirstStart() {
    WireIndexed(this, listButton);
}

// Changes picture, size and open flag together so that they cannot disagree. The index must be in
// range and its button present, as the size line uses it directly.
void FindBearManager::Show(size_t i, const std::string& sprite, ng::Vec2 size, bool open) {
    if (ng::ui::Image* img = ImageOf(listButton[i])) img->sprite = sprite;
    // The size constants are in unscaled units, so layoutScale has to be applied at each change of
    // picture.
    ng::ui::EnsureRect(listButton[i]->gameObject()).SetSizeDelta(size * layoutScale);
    listButtonOnOrOff[i] = open;
}

void FindBearManager::OnClickButton(int index) {
    const auto k = static_cast<size_t>(index);
    if (k >= listButton.size() || closing()) return;
    ShowTut(false);
    PlaySound("OpenMinitaskCabinet");
    // Tapping an open cabinet makes the sound but changes nothing else.
    if (listButtonOnOrOff[k]) return;
    const bool bear = listButtonHaveBear[k];
    Show(k, bear ? cabinetHaveBear : cabinetDontHaveBear, bear ? kOpenBear : kOpenEmpty, true);
    // Only one door stays open at a time: opening cabinet 4 after cabinet 2 shuts 2 again.
    for (size_t i = 0; i < listButton.size(); ++i)
        if (i != k && listButtonOnOrOff[i]) Show(i, buttonOff, kClosed, false);
    // The first bear found ends the game, however many were hidden.
    if (bear) Close();
}

void FindBearManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["listButtonHaveBear"] = listButtonHaveBear;
    out["listButtonOnOrOff"] = listButtonOnOrOff;
    // Stays -1 when no bear was dealt, as in a layout with too few cabinets.
    int first = -1;
    for (size_t i = 0; i < listButtonHaveBear.size() && first < 0; ++i)
        if (listButtonHaveBear[i]) first = static_cast<int>(i);
    out["bearCabinet"] = first;  // a cabinet holding a bear ("cabinet" + index)
}

ng::GameObject* FindBearManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "FindBear", "FIND THE TEDDY BEAR");
    ng::GameObject* wall = hud::Node(e, f.body, "cabinets", {kCentre, kCentre, {0, -50}, {840, 420}});
    std::vector<ng::ui::Button*> cabinets;
    constexpr int kCount = 9;
    for (int i = 0; i < kCount; ++i) {
        // Three to a row from the top left: cabinet 1 is at (0, 150), where the hand points, and
        // cabinet 5 at (260, 0).
        const float x = (static_cast<float>(i % 3) - 1) * 260, y = (1 - static_cast<float>(i / 3)) * 150;
        ng::ui::Button* b = KeyButton(e, wall, "cabinet" + std::to_string(i), "tasks/ui/cabinet_closed",
                                      {kCentre, {0.5f, 0.5f}, {x, y}, {212, 98.5f}});
        b->gameObject().GetComponent<ng::ui::Image>()->preserveAspect = true;
        cabinets.push_back(b);
    }
    DeviceText(e, f.body, "infoText", "OPEN THE CUPBOARDS TO FIND THE BEAR", 28,
               {{0.5f, 0}, kCentre, {0, 50}, {800, 44}});
    TaskHand* hand = TapHand(e, f, wall, {0, 150});
    auto* p = f.root->AddComponent<FindBearManager>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->listButton = cabinets;
    return f.root;
}
