/*
 * Shows one short message at a time and fades it in and out. Show puts messages in a static queue
 * under a mutex; OnUpdate empties the queue, hands the newest message to Display and then drives
 * the panel's opacity from shownFor_. That timer is also the state: negative means hidden, and
 * Display sets it to 0 to start a run.
 */
#include "game/feedback/toast_mgr.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

std::mutex& ToastMgr::Mutex() {
    static std::mutex m;
    return m;
}

// Static and made on first use, so messages can be queued before a ToastMgr exists and wait for
// its first update. Callers hold Mutex() while they use the reference.
std::vector<std::string>& ToastMgr::Queue() {
    static std::vector<std::string> q;
    return q;
}

void ToastMgr::Show(const std::string& mess, std::function<void()>) {
    std::lock_guard<std::mutex> lock(Mutex());
    Queue().push_back(mess);
}

size_t ToastMgr::PendingCount() {
    std::lock_guard<std::mutex> lock(Mutex());
    return Queue().size();
}

void ToastMgr::ClearPendingForTests() {
    std::lock_guard<std::mutex> lock(Mutex());
    Queue().clear();
}

void ToastMgr::OnCreate() {
    if (!CheckInstance()) return;
    if (!panel) BuildPanel();
    if (panel) {
        group_ = panel->GetComponent<ng::ui::CanvasGroup>();
        if (!group_) group_ = panel->AddComponent<ng::ui::CanvasGroup>();
        panel->SetActive(false);
    }
}

void ToastMgr::BuildPanel() {
    ng::GameObject& self = gameObject();
    auto* canvas = self.GetComponent<ng::ui::Canvas>();
    if (!canvas) canvas = self.AddComponent<ng::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "Top";
    canvas->sortingOrder = 1000;
    // Only a root canvas gets a scaler here; a nested one is left without.
    if (canvas->isRootCanvas() && !self.GetComponent<ng::ui::CanvasScaler>())
        self.AddComponent<ng::ui::CanvasScaler>();
    ng::ui::EnsureRect(self).Stretch();

    panel = engine().CreateObject("ToastPanel", &self);
    // At the very top, above any popup's frame, so it never hides a popup's title.
    ng::ui::EnsureRect(*panel).Place({0.5f, 1}, {0.5f, 1}, {0, -4}, {560, 58});
    auto* bg = panel->AddComponent<ng::ui::Image>();
    bg->sprite = "ui/toast";
    bg->type = ng::ui::Image::Type::Sliced;
    bg->border = {36, 36, 36, 36};
    // The pill's background must not take touches meant for what lies under it.
    bg->raycastTarget = false;
    ng::GameObject* label = engine().CreateObject("toastText", panel);
    auto& lr = ng::ui::EnsureRect(*label);
    lr.Stretch();
    // Insets of 24 and 6 on each side leave 512 by 46 of the 560 by 58 pill for the text.
    lr.SetOffsetMin({24, 6});
    lr.SetOffsetMax({-24, -6});
    toastText = label->AddComponent<ng::ui::Text>();
    toastText->fontSize = 30;
    toastText->bold = true;
    toastText->bestFit = true;
    toastText->minSize = 16;
    toastText->maxSize = 30;
    toastText->effect = ng::ui::Text::Effect::Shadow;
}

void ToastMgr::Display(const std::string& mess) {
    // OnUpdate has already taken the message off the queue, so without a panel it is dropped.
    if (!panel) return;
    panel->SetActive(true);
    panel->transform().SetAsLastSibling();
    if (toastText) toastText->text = mess;
    if (toastTextmesh) toastTextmesh->text = mess;
    shownFor_ = 0;
    // Starts invisible, also when it replaces a toast in mid-display; OnUpdate raises the opacity
    // from here.
    if (group_) group_->alpha = 0;
}

void ToastMgr::OnUpdate() {
    std::vector<std::string> batch;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // The swap keeps the lock short: callers of Show on other threads don't wait while the
        // panel is updated.
        batch.swap(Queue());
    }
    // A burst of toasts shows the newest; the panel cannot hold more than one line anyway.
    if (!batch.empty()) Display(batch.back());
    if (shownFor_ < 0 || !panel) return;
    // Unscaled time lets a toast finish while game time is slowed or stopped.
    shownFor_ += engine().time().unscaledDeltaTime;
    // Opacity is 0.5 at 0.1 s, 1 from 0.2 s to 1.8 s, 0.5 again at 2.0 s, and the panel is hidden
    // at 2.2 s.
    float a = 1;
    if (shownFor_ < kFadeIn)
        a = shownFor_ / kFadeIn;
    else if (shownFor_ > kFadeIn + kHold)
        a = 1 - (shownFor_ - kFadeIn - kHold) / kFadeOut;
    if (group_) group_->alpha = ng::math::Clamp01(a);
    if (shownFor_ >= kFadeIn + kHold + kFadeOut) {
        shownFor_ = -1;
        panel->SetActive(false);
    }
}
