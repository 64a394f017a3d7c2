/*
 * Deals a random light pattern, shows it, flashes it and then checks the keys the player presses
 * from memory. RandomButton starts a chain of routines that hands the board to the player when the
 * flashing ends, and a wrong press leads through AnimAndActive back to RandomButton. Two flag
 * lists share the key index: listButtonOpen holds the keys still to be found and shrinks with each
 * hit, while dealt_ keeps the whole pattern. Whether the start control is visible also serves as
 * state, since OnLeft uses it to tell if a pattern is still being shown.
 */
#include "game/tasks/memo_button_manager.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animator.h"
#include "game/tasks/memory_keys.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

void MemoButtonManager::OnFirstStart() {
    // Both flag lists get one entry per key before the keys are wired, so a press finds lists of
    // the right size.
    listButtonOpen.assign(listButton.size(), false);
    dealt_.assign(listButton.size(), false);
    memorykeys::WireKeys(this, listButton, randomButtonObject);
}

// Touches only keys still flagged as open. While the pattern flashes nothing has been pressed yet,
// so that is the whole pattern.
void MemoButtonManager::LitKeysSprite(const std::string& sprite) {
    for (size_t i = 0; i < listImageButton.size() && i < listButtonOpen.size(); ++i)
        if (listButtonOpen[i] && listImageButton[i]) listImageButton[i]->sprite = sprite;
}

void MemoButtonManager::RandomButton() {
    ShowTut(false);
    if (panelButton) panelButton->SetActive(false);
    listButtonOpen.assign(listButton.size(), false);
    dealt_.assign(listButton.size(), false);
    int lit = 0;
    for (size_t i = 0; i < listImageButton.size(); ++i) {
        ng::ui::Image* img = listImageButton[i];
        // Keys are dealt in index order and the deal stops at the limit. With a limit of 3 and
        // keys 0, 4 and 7 lit, keys from 8 on are not rolled at all. Their colour is still reset,
        // which removes the red of an earlier wrong press.
        if (lit >= maxLightOpen) {
            // Every later key stays unlit; its picture is left as it was.
            for (size_t j = i; j < listImageButton.size(); ++j)
                if (listImageButton[j]) listImageButton[j]->color = ng::Color::White();
            break;
        }
        const bool on = engine().random().Range(1, 6) == 1;
        listButtonOpen[i] = on;
        dealt_[i] = on;
        if (img) {
            img->sprite = on ? buttonOpenSprite : buttonCloseSprite;
            img->color = ng::Color::White();
        }
        if (on) ++lit;
    }
    PlaySound("ShowRemember");
    available = lit;
    // FlashingLights only counts up, so without this reset the next pattern would stop after a
    // single round.
    flashingLightNumber = 0;
    // Hiding the start control prevents a second deal during the show and marks the pattern as
    // running for OnLeft.
    if (randomButtonObject) randomButtonObject->SetActive(false);
    StartRoutine(OpenFlashLights(), "OpenFlashLights");
}

ng::Routine MemoButtonManager::OpenFlashLights() {
    if (panelButton) panelButton->SetActive(true);
    co_await ng::WaitRealSeconds{kShowSeconds};
    StartRoutine(FlashingLights(), "FlashingLights");
}

ng::Routine MemoButtonManager::FlashingLights() {
    // One round is 0.1 s lit, then 0.1 s dark. Rounds one and two relight the keys and start the
    // next round; round three relights them too, but goes straight on to the final dark state in
    // the same step. The player therefore sees the keys go dark three times and light up again
    // twice.
    co_await ng::WaitRealSeconds{kFlashSeconds};
    LitKeysSprite(buttonCloseSprite);
    ++flashingLightNumber;
    co_await ng::WaitRealSeconds{kFlashSeconds};
    LitKeysSprite(buttonOpenSprite);
    if (flashingLightNumber < kFlashes) {
        StartRoutine(FlashingLights(), "FlashingLights");
        // Leaves the steps below to the last round alone; otherwise the keys would be unblocked
        // after the first one.
        co_return;
    }
    LitKeysSprite(buttonCloseSprite);
    if (panelButton) panelButton->SetActive(false);
    if (randomButtonObject) randomButtonObject->SetActive(true);
}

void MemoButtonManager::OnClickButton(int key) {
    // A negative key turns into a huge unsigned value, so the single test below rejects it along
    // with keys that are too large.
    const auto k = static_cast<size_t>(key);
    if (k >= listButton.size()) return;
    if (k < listImageButton.size() && listImageButton[k]) listImageButton[k]->sprite = buttonOpenSprite;
    if (k < listButtonOpen.size() && listButtonOpen[k]) {
        // Clearing the flag means a key counts once: pressing it again takes the wrong-key branch.
        listButtonOpen[k] = false;
        ++progress;
        PlaySound("ClickRemember");
    } else {
        // A miss throws away the hits so far, as the new deal brings another pattern.
        progress = 0;
        red_ = key;
        memorykeys::ShowFail(failPanel, animator);
        if (lampImage) lampImage->color = kWrongRed;
        if (k < listImageButton.size() && listImageButton[k]) listImageButton[k]->color = kWrongRed;
        PlaySound("SliderCardFail");
        StartRoutine(AnimAndActive(), "AnimAndActive");
    }
    // With three keys lit, the third correct press brings progress to 3 and closes the popup.
    if (progress == available) {
        progress = 0;
        if (lampImage) lampImage->color = kLitGreen;
        Close();
    }
}

ng::Routine MemoButtonManager::AnimAndActive() {
    co_await ng::WaitRealSeconds{kFailSeconds};
    if (failPanel) failPanel->SetActive(false);
    if (animator) animator->SetEnabled(false);
    // All pictures go dark here because RandomButton leaves those past its limit untouched; a key
    // lit by the last attempt could otherwise look like part of the new pattern.
    for (ng::ui::Image* img : listImageButton)
        if (img) img->sprite = buttonCloseSprite;
    if (lampImage) lampImage->color = ng::Color::White();
    red_ = -1;
    RandomButton();
}

// A pattern cut off while it flashed, or the new deal after a wrong key, cannot go on unseen: back to
// the start control with nothing lit. A pattern being pressed keeps what was found.
void MemoButtonManager::OnLeft() {
    // The start control is hidden from the deal to the last flash, and the fail panel covers the
    // wait after a miss. AnimAndActive hides the panel and deals again without a pause, so one of
    // the two tests holds throughout.
    const bool flashing = randomButtonObject && !randomButtonObject->activeSelf();
    const bool failing = failPanel && failPanel->activeSelf();
    if (!flashing && !failing) return;
    listButtonOpen.assign(listButton.size(), false);
    dealt_.assign(listButton.size(), false);
    available = 0;
    progress = 0;
    red_ = -1;
    for (ng::ui::Image* img : listImageButton)
        if (img) {
            img->sprite = buttonCloseSprite;
            img->color = ng::Color::White();
        }
    if (failPanel) failPanel->SetActive(false);
    if (animator) animator->SetEnabled(false);
    if (lampImage) lampImage->color = ng::Color::White();
    // The blocker has to return with the start control, since no pattern is left to press.
    if (panelButton) panelButton->SetActive(true);
    if (randomButtonObject) randomButtonObject->SetActive(true);
}

void MemoButtonManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["listButtonOpen"] = listButtonOpen;
    // Lists key numbers instead of flags: a deal that lit keys 2 and 5 gives [2, 5].
    std::vector<int> shown;
    for (size_t i = 0; i < dealt_.size(); ++i)
        if (dealt_[i]) shown.push_back(static_cast<int>(i));
    out["shown"] = shown;  // the keys the last deal lit
    out["maxLightOpen"] = maxLightOpen;
    out["available"] = available;
    out["progress"] = progress;
    out["flashingLightNumber"] = flashingLightNumber;
    out["keyCount"] = listButton.size();
    out["keysBlocked"] = (panelButton && panelButton->activeSelf()) || (failPanel && failPanel->activeSelf());
    out["startShown"] = randomButtonObject && randomButtonObject->activeSelf();
    out["failShown"] = failPanel && failPanel->activeSelf();
    out["wrongKey"] = red_;
}

ng::GameObject* MemoButtonManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "MemoButtonPopup", "REMEMBER THE LIGHTS");
    using memorykeys::kCell, memorykeys::kCols, memorykeys::kRows;
    ng::GameObject* grid = memorykeys::KeyGrid(e, f.body);
    std::vector<ng::ui::Button*> buttons;
    std::vector<ng::ui::Image*> images;
    // Buttons and images are added in the same pass, so index i means the same key in both lists,
    // as OnClickButton expects.
    for (int i = 0; i < kCols * kRows; ++i) {
        ng::ui::Button* b = KeyButton(e, grid, "key" + std::to_string(i), "tasks/ui/memo_key",
                                      {kCentre, kCentre, memorykeys::CellPos(i), {112, 112}});
        buttons.push_back(b);
        images.push_back(b->gameObject().GetComponent<ng::ui::Image>());
    }
    // Blocks the keys before the first deal and while a pattern shows.
    ng::GameObject* blocker =
        hud::Node(e, grid, "panelButton", {kCentre, kCentre, {0, 0}, {kCols * kCell, kRows * kCell}});
    // The clear image draws nothing but still catches the touches meant for the keys.
    blocker->AddComponent<ng::ui::Image>()->color = ng::Color::Clear();
    const memorykeys::FailPanel fail = memorykeys::BuildFailPanel(e, grid, "WRONG!");
    ng::GameObject* side = hud::Node(e, f.body, "side", {kCentre, kCentre, {290, -30}, {280, 380}});
    ng::ui::Image* lamp =
        hud::Picture(e, side, "lampImage", "tasks/ui/lamp", {{0.5f, 1}, {0.5f, 1}, {0, 0}, {120, 120}});
    DeviceText(e, side, "infoText", "WATCH, THEN PRESS\nEVERY LIT KEY", 26,
               {kCentre, kCentre, {0, 10}, {280, 90}});
    ng::ui::Button* start = hud::PillButton(e, side, "randomButtonObject", "green", "START",
                                            {{0.5f, 0}, {0.5f, 0}, {0, 10}, {240, kMinTouch}});
    TaskHand* hand = TapHand(e, f, side, {40, -150});
    auto* p = f.root->AddComponent<MemoButtonManager>();
    Attach(p, f, hand);
    p->listButton = buttons;
    p->listImageButton = images;
    p->panelButton = blocker;
    p->failPanel = fail.panel;
    p->animator = fail.animator;
    p->lampImage = lamp;
    p->randomButtonObject = &start->gameObject();
    return f.root;
}
