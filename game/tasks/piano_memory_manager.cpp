/*
 * Plays a random run of piano keys and then checks the player's replay of it. RandomButton lights
 * one key and starts DelayRandom, which calls RandomButton again for the next key, while
 * CloseButton darkens the key and decides whether the tune goes on. The tune is stored in listID;
 * progress is the place being demonstrated and press the place being replayed. While the tune
 * plays, the panel lies over the keys, and it is lifted for the replay.
 */
#include "game/tasks/piano_memory_manager.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/tasks/memory_keys.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

ng::ui::Image* PianoMemoryManager::KeyImage(int key) const {
    return memorykeys::KeyImage(listButton, key);
}

void PianoMemoryManager::SetLit(int key, bool lit) {
    ng::ui::Image* img = KeyImage(key);
    // A negative key becomes a huge k here, but KeyImage has already returned null for it, so
    // nothing is touched.
    const auto k = static_cast<size_t>(key);
    const std::vector<std::string>& sprites = lit ? listPianoKeyOn : listPianoKeyOff;
    if (img && k < sprites.size()) img->sprite = sprites[k];
}

void PianoMemoryManager::OnFirstStart() {
    memorykeys::WireKeys(this, listButton, randomButtonObject);
}

void PianoMemoryManager::RandomButton() {
    ShowTut(false);
    if (randomButtonObject) randomButtonObject->SetActive(false);
    demonstrating_ = true;
    retrying_ = false;
    if (infoText) infoText->text = "LISTEN...";
    // Each draw is independent, so the same key may come twice running.
    id = engine().random().Range(0, static_cast<int>(listButton.size()));
    // The second bound protects listID, which BuildTemplate gives 8 slots. A maxPianoKeyOn above 7
    // would ask for notes that are not recorded.
    if (progress <= maxPianoKeyOn && progress < static_cast<int32_t>(listID.size()))
        listID[static_cast<size_t>(progress)] = id;
    PlaySound("piano" + std::to_string(id));
    SetLit(id, true);
    StartRoutine(DelayRandom(), "DelayRandom");
}

ng::Routine PianoMemoryManager::DelayRandom() {
    // Both waits start together: the key goes dark after 0.4 s and the next is drawn after 0.7 s.
    // With four keys, they light at 0, 0.7, 1.4 and 2.1 s, and the replay opens at 2.5 s.
    StartRoutine(CloseButton(), "CloseButton");
    co_await ng::WaitRealSeconds{kKeyStep};
    RandomButton();
}

ng::Routine PianoMemoryManager::CloseButton() {
    co_await ng::WaitRealSeconds{kKeyLit};
    // The field id still names the lit key only because kKeyLit is shorter than kKeyStep;
    // otherwise the next draw would have replaced it. The same order lets progress move on before
    // RandomButton stores the next note.
    SetLit(id, false);
    if (progress == maxPianoKeyOn) {
        StartRoutine(OpenButtonRandom(), "OpenButtonRandom");
        if (panel) panel->SetActive(false);
        // DelayRandom is still waiting at this point and would draw one key too many if left
        // running.
        StopRoutine("DelayRandom");
        progress = 0;
        demonstrating_ = false;
        if (infoText) infoText->text = "YOUR TURN: PLAY IT BACK";
    } else {
        if (panel) panel->SetActive(true);
        ++progress;
    }
}

ng::Routine PianoMemoryManager::OpenButtonRandom() {
    co_await ng::WaitRealSeconds{kKeyStep};
    if (randomButtonObject) randomButtonObject->SetActive(true);
}

ng::Routine PianoMemoryManager::CloseButtunInChoose(int key) {
    // The key comes as a parameter, not from a field, so that quick presses each darken their own
    // key.
    co_await ng::WaitRealSeconds{kKeyLit};
    SetLit(key, false);
}

void PianoMemoryManager::OnClickButton(int key) {
    const auto p = static_cast<size_t>(press);
    // The bound is tested before listID is read, so a press beyond the stored notes counts as a
    // wrong key.
    if (p < listID.size() && key == listID[p]) {
        ++press;
        SetLit(key, true);
        StartRoutine(CloseButtunInChoose(key));
        PlaySound("piano" + std::to_string(key));
    } else {
        if (ng::ui::Image* img = KeyImage(key)) img->color = kWrongRed;
        red_ = key;
        // This marks the whole wait until the next RandomButton, so that OnLeft can tell a pending
        // new tune from a replay in progress.
        retrying_ = true;
        if (panel) panel->SetActive(true);
        if (infoText) infoText->text = "WRONG KEY! WATCH AGAIN...";
        PlaySound("SliderCardFail");
        StartRoutine(RandomAfterFail(key), "RandomAfterFail");
    }
    // Notes are counted from 0, so with maxPianoKeyOn = 3 the fourth right key brings press to 4
    // and wins.
    if (press == maxPianoKeyOn + 1) {
        press = 0;
        if (infoText) infoText->text = "PERFECT!";
        Close();
    }
}

ng::Routine PianoMemoryManager::RandomAfterFail(int key) {
    co_await ng::WaitRealSeconds{kRetryPause};
    if (ng::ui::Image* img = KeyImage(key)) img->color = ng::Color::White();
    red_ = -1;
    progress = 0;
    // Both places go back to zero before the new tune, which overwrites listID from its first
    // slot.
    press = 0;
    co_await ng::WaitRealSeconds{kKeyStep};
    RandomButton();
}

// A tune cut off, or the new one after a wrong key, cannot go on unheard: the keys go dark and the
// start control waits. A replay under way keeps its count.
void PianoMemoryManager::OnLeft() {
    for (int k = 0; k < static_cast<int>(listButton.size()); ++k) {
        SetLit(k, false);
        if (ng::ui::Image* img = KeyImage(k)) img->color = ng::Color::White();
    }
    red_ = -1;
    if (demonstrating_ || retrying_) {
        // Both flags are dropped with the counts, so the next start press records from slot 0.
        demonstrating_ = retrying_ = false;
        progress = 0;
        press = 0;
        if (panel) panel->SetActive(true);
        if (infoText) infoText->text = "PRESS START AND LISTEN";
    }
    if (randomButtonObject) randomButtonObject->SetActive(true);
}

void PianoMemoryManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    // Only the slots in use are written, 4 of the 8 by default. The clamp to 0 keeps a negative
    // length from turning into a huge size_t.
    const size_t shown = std::min(listID.size(), static_cast<size_t>(std::max(0, maxPianoKeyOn + 1)));
    out["listID"] = std::vector<int32_t>(listID.begin(), listID.begin() + static_cast<std::ptrdiff_t>(shown));
    out["maxPianoKeyOn"] = maxPianoKeyOn;
    out["progress"] = progress;
    out["press"] = press;
    out["id"] = id;
    out["keyCount"] = listButton.size();
    out["demonstrating"] = demonstrating_;
    out["keysBlocked"] = panel && panel->activeSelf();
    out["startShown"] = randomButtonObject && randomButtonObject->activeSelf();
    out["wrongKey"] = red_;
}

ng::GameObject* PianoMemoryManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "PianoMemory", "PIANO MEMORY");
    ng::GameObject* keys = hud::Node(e, f.body, "keys", {kCentre, kCentre, {0, -40}, {8 * 104.0f, 300}});
    hud::Picture(e, keys, "keybed", "tasks/ui/piano_bed", {kCentre, kCentre, {0, 0}, {8 * 104.0f + 40, 340}})
        ->preserveAspect = false;
    std::vector<ng::ui::Button*> buttons;
    for (int i = 0; i < 8; ++i) {
        // Keys are laid from the left edge in steps of 104 and are 100 wide, leaving gaps of 4:
        // key 3 spans 314 to 414.
        ng::ui::Button* b = KeyButton(e, keys, "key" + std::to_string(i), "tasks/ui/piano_key",
                                      {{0, 0.5f}, {0, 0.5f}, {i * 104.0f + 2, -6}, {100, 290}});
        buttons.push_back(b);
    }
    // Blocks the keys while the tune plays (and before the first one).
    ng::GameObject* panel = hud::Node(e, keys, "panel", {kCentre, kCentre, {0, 0}, {8 * 104.0f, 300}});
    panel->AddComponent<ng::ui::Image>()->color = ng::Color::Hex(0x2b2340, 0.12f);
    ng::ui::Button* start = hud::PillButton(e, f.body, "randomButtonObject", "green", "START",
                                            {{0.5f, 0}, kCentre, {0, 70}, {260, kMinTouch}});
    ng::ui::Text* info = DeviceText(e, f.body, "infoText", "PRESS START AND LISTEN", 30,
                                    {{0.5f, 1}, kCentre, {0, -128}, {800, 50}});
    TaskHand* hand = TapHand(e, f, f.body, {50, -215});
    auto* p = f.root->AddComponent<PianoMemoryManager>();
    Attach(p, f, hand);
    p->listButton = buttons;
    for (int i = 0; i < 8; ++i) {
        p->listPianoKeyOn.push_back("tasks/ui/piano_key_on");
        p->listPianoKeyOff.push_back("tasks/ui/piano_key");
    }
    p->listID.assign(8, 0);
    p->panel = panel;
    p->randomButtonObject = &start->gameObject();
    p->infoText = info;
    return f.root;
}
