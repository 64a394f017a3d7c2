/*
 * Drives two popups that need a single press and then finish by themselves. In the upload, the
 * press starts a progress fill together with a once-a-second countdown, and the countdown is what
 * closes the popup. In the water jug, the press starts two opposite fills, and the end of the
 * dispenser's fill closes it. Both keep a flag saying that the press has happened, which the leave
 * and reopen hooks consult to stop the fills and start them again for the time still left.
 */
#include "game/tasks/timer_tasks.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animator.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

// --- upload ---------------------------------------------------------------------------------------

void UploadManager::OnFirstStart() {
    // The countdown text and the length of the fill both come from this value, so it has to be set
    // before the button can be pressed.
    timeProgressEstimate = timeMaxEstimate;
    if (pointerTranslate) pointerTranslate->SetFillAmount(0);
    if (uploadObject) uploadObject->SetActive(true);
    if (progressObject) progressObject->SetActive(false);
    if (timeText) timeText->text = std::to_string(timeProgressEstimate) + "s";
    if (uploadButton) {
        ng::Handle<UploadManager> self(this);
        uploadButton->onClick.AddListener([self] {
            if (UploadManager* u = self.Get()) u->OnClickUpload();
        });
    }
}

void UploadManager::OnClickUpload() {
    // A second press would start another fill and countdown over the running ones. The flag is
    // never cleared here, so it also tells OnLeft and OnReopened that a run is under way.
    if (uploading_) return;
    uploading_ = true;
    PlaySound("ClickMiniTaskBtn");
    ShowTut(false);
    if (uploadObject) uploadObject->SetActive(false);
    if (progressObject) progressObject->SetActive(true);
    if (pointerTranslate) pointerTranslate->SetFillAmount(0);
    Run();
    PlaySound("Upload");
    if (anim) {
        // The template leaves the animator disabled so that the file rests on its folder until
        // now; it is enabled before the clip is played.
        anim->SetEnabled(true);
        anim->Play("Upload");
    }
}

// Waits first and counts afterwards, so a value of n takes n waits. From 4 the text goes to 3s, 2s
// and 1s, and the fourth wait closes the popup without ever showing 0s. A maximum of 1 or less
// closes after a single wait.
ng::Routine UploadManager::TimeRemain() {
    for (;;) {
        co_await ng::WaitRealSeconds{1};
        if (timeProgressEstimate > 1) {
            --timeProgressEstimate;
            if (timeText) timeText->text = std::to_string(timeProgressEstimate) + "s";
            continue;
        }
        // The fill and the countdown run on different clocks, so the fill may not have reached its
        // end yet; it is stopped before the popup closes.
        taskfx::Kill(pointerTranslate);
        timeProgressEstimate = timeMaxEstimate;
        if (infoProgressText) infoProgressText->text = "Complete";
        if (timeObject) timeObject->SetActive(false);
        Close();
        co_return;
    }
}

// Shared by the first press and by reopening. Both parts take their length from
// timeProgressEstimate, which keeps the fill and the countdown ending at about the same moment
// after a pause.
void UploadManager::Run() {
    taskfx::FillTo(pointerTranslate, 1, static_cast<float>(timeProgressEstimate));
    StartRoutine(TimeRemain(), "TimeRemain");
}

void UploadManager::OnLeft() {
    // Before the press no fill is running, so there is nothing to stop. The seconds left stay in
    // timeProgressEstimate for OnReopened.
    if (uploading_) taskfx::Kill(pointerTranslate);
}

void UploadManager::OnReopened() {
    // Resumes in whole seconds: leaving while the text says 3s gives a three-second fill and three
    // more waits, whatever part of the current second had passed.
    if (uploading_) Run();
}

void UploadManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["timeMaxEstimate"] = timeMaxEstimate;
    out["timeProgressEstimate"] = timeProgressEstimate;
    out["uploading"] = uploading_;
    out["fill"] = pointerTranslate ? pointerTranslate->fillAmount : 0.0f;
    out["timeText"] = timeText ? timeText->text : std::string();
}

ng::GameObject* UploadManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "UploadFilePopup", "UPLOAD THE FILE");
    ng::GameObject* screen = hud::Node(e, f.body, "screen", {kCentre, kCentre, {0, 0}, {760, 360}});
    hud::Picture(e, screen, "monitor", "tasks/ui/monitor", {kCentre, kCentre, {0, 0}, {760, 360}})
        ->preserveAspect = false;
    hud::Picture(e, screen, "folderFrom", "tasks/ui/folder", {kCentre, kCentre, {-250, 40}, {150, 130}});
    hud::Picture(e, screen, "folderTo", "tasks/ui/cloud", {kCentre, kCentre, {250, 40}, {170, 130}});
    ng::ui::Image* file =
        hud::Picture(e, screen, "file", "tasks/ui/file", {kCentre, kCentre, {-250, 50}, {70, 84}});
    auto* anim = screen->AddComponent<ng::ui::UIAnimator>();
    ng::ui::RectTransform* fileRect = &file->rectTransform();
    anim->AddClip({"Upload", 1.0f, [fileRect](float t) {
                       // Carries the file from the folder at x -250 to the cloud at x 250 along an
                       // arc. The term 4t(1 - t) is 0 at both ends and 1 in the middle, so the
                       // height goes from 50 up to 140 at t = 0.5 and back to 50. Moving either
                       // picture means changing these numbers too.
                       fileRect->SetAnchoredPosition({-250 + 500 * t, 50 + 90 * t * (1 - t) * 4});
                   }});
    anim->SetEnabled(false);
    ng::GameObject* upload =
        hud::Node(e, screen, "uploadObject", {kCentre, kCentre, {0, -100}, {300, kMinTouch}});
    ng::ui::Button* btn = hud::PillButton(e, upload, "btnUpload", "blue", "UPLOAD",
                                          {kCentre, kCentre, {0, 0}, {300, kMinTouch}});
    ng::GameObject* progress =
        hud::Node(e, screen, "progressObject", {kCentre, kCentre, {0, -100}, {560, 110}});
    hud::Picture(e, progress, "barBack", "tasks/ui/bar_back", {kCentre, kCentre, {0, 16}, {540, 44}})
        ->preserveAspect = false;
    ng::ui::Image* fill = hud::Picture(e, progress, "pointerTranslate", "tasks/ui/bar_fill",
                                       {kCentre, kCentre, {0, 16}, {520, 26}});
    fill->preserveAspect = false;
    // fillAmount shows as a partly drawn bar only on a Filled image, so the type is needed for
    // SetFillAmount and the tween to have a visible effect.
    fill->type = ng::ui::Image::Type::Filled;
    fill->fillMethod = ng::ui::Image::FillMethod::Horizontal;
    ng::ui::Text* info = DeviceText(e, progress, "infoProgressText", "Uploading...", 26,
                                    {kCentre, kCentre, {-120, -30}, {300, 40}}, kOffWhite);
    ng::GameObject* timeObj = hud::Node(e, progress, "timeObject", {kCentre, kCentre, {180, -30}, {160, 40}});
    ng::ui::Text* time =
        DeviceText(e, timeObj, "timeText", "", 26, {kCentre, kCentre, {0, 0}, {160, 40}}, kOffWhite);
    TaskHand* hand = TapHand(e, f, upload, {40, -20});
    auto* p = f.root->AddComponent<UploadManager>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->pointerTranslate = fill;
    p->uploadObject = upload;
    p->progressObject = progress;
    p->timeObject = timeObj;
    p->timeText = time;
    p->infoProgressText = info;
    p->anim = anim;
    p->uploadButton = btn;
    return f.root;
}

// --- water jug ------------------------------------------------------------------------------------

void ReplaceWaterJug::OnFirstStart() {
    // The new jug starts empty and the dispenser's starts full; OnReopened relies on fill2 running
    // from 1 to 0 to work out the time left.
    if (fill1) fill1->SetFillAmount(0);
    if (fill2) fill2->SetFillAmount(1);
    // The blocker is built active and lies over the button, so it has to be switched off here or
    // the first press would not get through.
    if (blockClick) blockClick->SetActive(false);
    if (replaceBtn) {
        ng::Handle<ReplaceWaterJug> self(this);
        replaceBtn->onClick.AddListener([self] {
            if (ReplaceWaterJug* j = self.Get()) j->ClickReplaceButton();
        });
    }
}

// There is no test for a second press here. What prevents one is the blocker and the disabled
// button, both set in this call, so at least one of them must stay in place while the jug fills.
void ReplaceWaterJug::ClickReplaceButton() {
    PlaySound("ClickMiniTaskBtn");
    ShowTut(false);
    FillWaterJug();
    if (blockClick) blockClick->SetActive(true);
    if (replaceBtn) replaceBtn->SetInteractable(false);  // shown spent while the jug fills
}

void ReplaceWaterJug::FillWaterJug() {
    PlaySound("FillWater");
    // Set before the fills start, so that leaving from this point on stops them and reopening
    // resumes them.
    filling_ = true;
    Fill(static_cast<float>(timeCooldown));
}

// The two fills get the same duration, and only the dispenser's carries the closing callback, so
// the popup closes once. The callback goes through a handle because the popup may be gone by the
// time the tween ends.
void ReplaceWaterJug::Fill(float seconds) {
    taskfx::FillTo(fill1, 1, seconds);
    ng::Handle<ReplaceWaterJug> self(this);
    taskfx::FillTo(fill2, 0, seconds, [self] {
        if (ReplaceWaterJug* j = self.Get()) {
            j->Close();
            if (j->blockClick) j->blockClick->SetActive(true);
        }
    });
}

void ReplaceWaterJug::OnLeft() {
    if (!filling_) return;
    taskfx::Kill(fill1);
    taskfx::Kill(fill2);
}

// The dispenser's fill left says how much of the time is left.
void ReplaceWaterJug::OnReopened() {
    // With a cooldown of 3 and half the water left, this gives 0.5 * 3 = 1.5 seconds. The new jug
    // stands at the matching level and is given the same time. The proportion holds only while the
    // fill runs at an even rate.
    if (filling_ && fill2) Fill(fill2->fillAmount * static_cast<float>(timeCooldown));
}

void ReplaceWaterJug::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["timeCooldown"] = timeCooldown;
    out["fill1"] = fill1 ? fill1->fillAmount : 0.0f;
    out["fill2"] = fill2 ? fill2->fillAmount : 0.0f;
    out["blocked"] = blockClick && blockClick->activeSelf();
}

ng::GameObject* ReplaceWaterJug::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "ReplaceWaterJug", "REPLACE THE WATER JUG");
    ng::GameObject* scene = hud::Node(e, f.body, "scene", {kCentre, kCentre, {0, 0}, {800, 400}});
    // The dispenser with its old jug on top, and the new jug beside it.
    hud::Picture(e, scene, "dispenser", "tasks/ui/dispenser", {kCentre, kCentre, {-170, -10}, {240, 380}});
    // Created before the jug picture so that the jug is drawn over its water; the new jug below
    // follows the same order.
    ng::ui::Image* f2 =
        hud::Picture(e, scene, "fill2", "tasks/ui/jug_water", {kCentre, kCentre, {-170, 105}, {150, 130}});
    f2->preserveAspect = false;
    f2->type = ng::ui::Image::Type::Filled;
    f2->fillMethod = ng::ui::Image::FillMethod::Vertical;
    hud::Picture(e, scene, "oldJug", "tasks/ui/jug", {kCentre, kCentre, {-170, 105}, {170, 160}})
        ->preserveAspect = false;
    ng::ui::Image* f1 =
        hud::Picture(e, scene, "fill1", "tasks/ui/jug_water", {kCentre, kCentre, {170, 0}, {150, 130}});
    f1->preserveAspect = false;
    f1->type = ng::ui::Image::Type::Filled;
    f1->fillMethod = ng::ui::Image::FillMethod::Vertical;
    hud::Picture(e, scene, "newJug", "tasks/ui/jug", {kCentre, kCentre, {170, 0}, {170, 160}})
        ->preserveAspect = false;
    // Under the new jug, clear of the dispenser.
    ng::ui::Button* btn = hud::PillButton(e, scene, "replaceBtn", "blue", "REPLACE",
                                          {kCentre, kCentre, {170, -165}, {280, kMinTouch}});
    // Takes the touches off the button once the fill runs.
    ng::GameObject* block = hud::Node(e, scene, "blockClick", {kCentre, kCentre, {170, -165}, {300, 110}});
    // The image is fully transparent and is there to give the blocker an area that receives
    // touches. It is created after the button, so it lies on top of it.
    block->AddComponent<ng::ui::Image>()->color = ng::Color::Clear();
    TaskHand* hand = TapHand(e, f, &btn->gameObject(), {40, -20});
    auto* p = f.root->AddComponent<ReplaceWaterJug>();
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->fill1 = f1;
    p->fill2 = f2;
    p->replaceBtn = btn;
    p->blockClick = block;
    return f.root;
}
