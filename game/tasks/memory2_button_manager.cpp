/*
 * Flashes one random key at a time and counts the hits until enough have been made in a row.
 * RandomButton picks the target and CloseButton hides its light again; a hit leads through
 * DelayTimeRandom to the next draw, and a miss through AnimAndActive. The target is kept as a flag
 * apart from its light, so a press after the light has gone out still counts. The cover over the
 * keys shows whether a round is under way, which OnLeft relies on.
 */
#include "game/tasks/memory2_button_manager.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animator.h"
#include "game/tasks/memory_keys.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

namespace {
// Zero alpha hides the light while its key stays in place.
const ng::Color kInvisible{1, 1, 1, 0};
}

ng::ui::Image* Memory2ButtonManager::Light(int key) const {
    return memorykeys::KeyImage(listButton, key);
}

void Memory2ButtonManager::OnFirstStart() {
    listButtonOpen.assign(listButton.size(), false);
    for (size_t i = 0; i < listButton.size(); ++i)
        if (ng::ui::Image* img = Light(static_cast<int>(i))) img->color = kInvisible;
    memorykeys::WireKeys(this, listButton, randomButtonObject);
}

void Memory2ButtonManager::RandomButton() {
    ShowTut(false);
    // The start control is a child of this cover, so both disappear together.
    if (panelImage) panelImage->SetActive(false);
    // The upper bound is exclusive: 15 keys would give 0 to 14. The previous key is not ruled out,
    // so the same one can flash twice running.
    id = engine().random().Range(0, static_cast<int>(listButton.size()));
    ++draws_;
    if (ng::ui::Image* img = Light(id)) img->color = ng::Color::White();
    // All flags are cleared before one is set, so there is a single target at a time.
    listButtonOpen.assign(listButton.size(), false);
    if (static_cast<size_t>(id) < listButtonOpen.size()) listButtonOpen[static_cast<size_t>(id)] = true;
    // The key is passed along as an argument because id may already name a later target when the
    // wait ends.
    StartRoutine(CloseButton(id), "CloseButton");
}

ng::Routine Memory2ButtonManager::CloseButton(int key) {
    co_await ng::WaitRealSeconds{kLitSeconds};
    if (ng::ui::Image* img = Light(key)) img->color = kInvisible;
}

ng::Routine Memory2ButtonManager::DelayTimeRandom() {
    co_await ng::WaitRealSeconds{kNextSeconds};
    RandomButton();
}

void Memory2ButtonManager::OnClickButton(int key) {
    const auto k = static_cast<size_t>(key);
    if (k >= listButton.size()) return;
    if (k < listButtonOpen.size() && listButtonOpen[k]) {
        if (ng::ui::Image* img = Light(key)) img->color = ng::Color::White();
        StartRoutine(CloseButton(key));
        StartRoutine(DelayTimeRandom(), "DelayTimeRandom");
        ++progress;
        // The 4 is written out here, in the miss branch and in the template's texts, while the
        // closing test uses kHits; they have to change together.
        if (progressText) progressText->text = std::to_string(progress) + "/4";
        PlaySound("ClickRemember");
    } else {
        if (ng::ui::Image* img = Light(key)) img->color = kWrongRed;
        // Hits must come in a row: a miss after three of them sets the text back from 3/4 to 0/4.
        progress = 0;
        if (progressText) progressText->text = "0/4";
        memorykeys::ShowFail(failPanel, animator);
        PlaySound("SliderCardFail");
        StartRoutine(AnimAndActive(key), "AnimAndActive");
    }
    if (progress == kHits) Close();
}

ng::Routine Memory2ButtonManager::AnimAndActive(int key) {
    // Two waits follow each other: the panel and the red key stay for the first, then the board is
    // clear for the second before a new key flashes.
    co_await ng::WaitRealSeconds{kFailSeconds};
    if (failPanel) failPanel->SetActive(false);
    if (ng::ui::Image* img = Light(key)) img->color = kInvisible;
    co_await ng::WaitRealSeconds{kNextSeconds};
    RandomButton();
}

// A flash cannot be caught unseen, and the next draw died with the routines: the cover and its start
// control come back, and the hits so far still count.
void Memory2ButtonManager::OnLeft() {
    // A visible cover means that no round has started or that it was already reset, so there is
    // nothing to undo.
    if (!panelImage || panelImage->activeSelf()) return;
    // The CloseButton routine that would have hidden a lit key no longer runs, so each light is
    // hidden here.
    for (size_t i = 0; i < listButton.size(); ++i)
        if (ng::ui::Image* img = Light(static_cast<int>(i))) img->color = kInvisible;
    listButtonOpen.assign(listButton.size(), false);
    if (failPanel) failPanel->SetActive(false);
    if (animator) animator->SetEnabled(false);
    panelImage->SetActive(true);
}

void Memory2ButtonManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["id"] = id;
    out["listButtonOpen"] = listButtonOpen;
    out["progress"] = progress;
    out["progressText"] = progressText ? progressText->text : std::string();
    out["keyCount"] = listButton.size();
    out["draws"] = draws_;
    out["failShown"] = failPanel && failPanel->activeSelf();
    out["startShown"] = panelImage && panelImage->activeSelf();
}

ng::GameObject* Memory2ButtonManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "MemoButtonPopup2", "QUICK HANDS");
    using memorykeys::kCell, memorykeys::kCols, memorykeys::kRows;
    ng::GameObject* grid = memorykeys::KeyGrid(e, f.body);
    std::vector<ng::ui::Button*> buttons;
    for (int i = 0; i < kCols * kRows; ++i) {
        const ng::Vec2 at = memorykeys::CellPos(i);
        // The pad lies under the key and stays visible when the light is transparent, so the
        // player can see where to press.
        hud::Picture(e, grid, "pad" + std::to_string(i), "tasks/ui/reflex_pad",
                     {kCentre, kCentre, at, {112, 112}});
        buttons.push_back(KeyButton(e, grid, "key" + std::to_string(i), "tasks/ui/reflex_light",
                                    {kCentre, kCentre, at, {112, 112}}));
    }
    const memorykeys::FailPanel fail = memorykeys::BuildFailPanel(e, grid, "MISSED!");
    // Covers the keys until the start control draws the first target.
    ng::GameObject* cover = hud::Node(e, grid, "panelImage",
                                      {kCentre, kCentre, {0, 0}, {kCols * kCell + 40, kRows * kCell + 40}});
    // The cover is 40 larger than the grid, 20 beyond it on each side, and half transparent, so
    // the pads show through.
    cover->AddComponent<ng::ui::Image>()->color = ng::Color::Hex(0x2b2340, 0.55f);
    // Parented to the cover so that showing or hiding the cover in RandomButton and OnLeft takes
    // the button with it.
    ng::ui::Button* start = hud::PillButton(e, cover, "randomButtonObject", "green", "START",
                                            {kCentre, kCentre, {0, 0}, {240, kMinTouch}});
    ng::GameObject* side = hud::Node(e, f.body, "side", {kCentre, kCentre, {290, -30}, {280, 380}});
    DeviceText(e, side, "infoText", "HIT THE KEY THAT\nFLASHES, 4 IN A ROW", 26,
               {{0.5f, 1}, {0.5f, 1}, {0, -20}, {280, 90}});
    ng::ui::Text* count =
        DeviceText(e, side, "progressText", "0/4", 72, {kCentre, kCentre, {0, -40}, {240, 110}});
    TaskHand* hand = TapHand(e, f, grid, {40, -30});
    auto* p = f.root->AddComponent<Memory2ButtonManager>();
    Attach(p, f, hand);
    p->listButton = buttons;
    p->progressText = count;
    p->failPanel = fail.panel;
    p->animator = fail.animator;
    p->panelImage = cover;
    p->randomButtonObject = &start->gameObject();
    return f.root;
}
