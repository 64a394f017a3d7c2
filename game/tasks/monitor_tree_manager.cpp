/*
 * Runs a popup in which sliders are dragged to randomly placed marks. Deal sets both when the
 * popup is created; from then on each slider change goes through ChangeValue, which retests every
 * slider, locks the matched ones and closes the popup once all match. The comparison needs no
 * conversion because BuildTemplate gives the mark's parent a height equal to the slider's range,
 * so a mark's y and a slider's value are in the same units. The lists run in parallel: one index
 * means one column.
 */
#include "game/tasks/monitor_tree_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_animator.h"
#include "game/tasks/task_hand.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

void MonitorTreeManager::OnCreate() {
    TaskPopup::OnCreate();
    Deal();
}

bool MonitorTreeManager::Matched(size_t i) const {
    // A missing slider or mark counts as not matched. ChangeValue relies on this: once Matched(i)
    // is true, listSlide[i] can be used without another null test.
    if (i >= listSlide.size() || i >= listProgressNeededTransforms.size() || !listSlide[i] ||
        !listProgressNeededTransforms[i])
        return false;
    // The limit is inclusive: with a mark at 200, values 197 to 203 match and 204 does not.
    return std::fabs(listSlide[i]->value() - listProgressNeededTransforms[i]->anchoredPosition().y) <=
           kTolerance;
}

void MonitorTreeManager::Deal() {
    // Only columns that have both a slider and a mark are dealt. With none there is nothing to
    // tell apart, and the loop below would never end, hence the early return.
    const size_t n = std::min(listSlide.size(), listProgressNeededTransforms.size());
    if (n == 0) return;
    // Each round moves every mark, so a deal with all columns matched is thrown away and drawn
    // again. A deal with some columns matched is accepted.
    for (;;) {
        for (size_t i = 0; i < n; ++i) {
            listValue.push_back(engine().random().Range(0, kRange + 1));
            ng::ui::RectTransform* mark = listProgressNeededTransforms[i];
            const ng::Vec2 at = mark->anchoredPosition();
            // Only the height is drawn; x is kept so that the mark stays in its own column.
            mark->SetAnchoredPosition({at.x, static_cast<float>(engine().random().Range(0, kRange + 1))});
            // The sliders keep the first values dealt: later ones are appended after them.
            listSlide[i]->SetValueWithoutNotify(static_cast<float>(listValue[i]));
        }
        bool all = true;
        for (size_t i = 0; i < n; ++i) all = all && Matched(i);
        if (!all) return;
    }
}

void MonitorTreeManager::OnFirstStart() {
    for (ng::ui::Slider* s : listSlide) {
        if (!s) continue;
        ng::Handle<MonitorTreeManager> self(this);
        // The new value is ignored, because ChangeValue reads all the sliders afresh. The handle
        // is resolved on each call, so the listener does nothing once the popup is gone.
        s->onValueChanged.AddListener([self](float) {
            if (MonitorTreeManager* m = self.Get()) m->ChangeValue();
        });
    }
}

void MonitorTreeManager::ChangeValue() {
    ShowTut(false);
    // The count starts again from zero on every change, so a slider that matched earlier is
    // counted once per pass and not added twice. A slider dealt on its mark is picked up here too,
    // on the first change of any slider.
    progressNumber = 0;
    for (size_t i = 0; i < listSlide.size(); ++i) {
        if (!Matched(i)) continue;
        ++progressNumber;
        if (i < listLiningColorImage.size() && listLiningColorImage[i])
            listLiningColorImage[i]->color = kLitGreen;
        if (i < listProgressNeededImage.size() && listProgressNeededImage[i])
            listProgressNeededImage[i]->color = kLitGreen;
        // Locking happens at the first value within tolerance, even if the finger is still
        // dragging.
        listSlide[i]->SetInteractable(false);
    }
    // The test against zero keeps an empty slider list, where 0 == 0, from closing the popup.
    if (progressNumber == static_cast<int32_t>(listSlide.size()) && progressNumber > 0) Close();
}

void MonitorTreeManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    std::vector<float> values, targets;
    std::vector<bool> locked;
    for (size_t i = 0; i < listSlide.size(); ++i) {
        // Missing parts are written as 0 or false, so that the three arrays keep one entry per
        // slider and share its index.
        values.push_back(listSlide[i] ? listSlide[i]->value() : 0.0f);
        targets.push_back(i < listProgressNeededTransforms.size() && listProgressNeededTransforms[i]
                              ? listProgressNeededTransforms[i]->anchoredPosition().y
                              : 0.0f);
        locked.push_back(listSlide[i] && !listSlide[i]->interactable);
    }
    out["values"] = values;
    out["targets"] = targets;
    out["locked"] = locked;
    // This is the count from the last ChangeValue, so it is 0 until a slider has moved.
    out["progressNumber"] = progressNumber;
    out["tolerance"] = kTolerance;
}

ng::GameObject* MonitorTreeManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "MonitorTreePopup", "TUNE THE MONITOR", {940, 690});
    ng::GameObject* board = hud::Node(e, f.body, "board", {kCentre, kCentre, {0, -30}, {760, 500}});
    hud::Picture(e, board, "boardImage", "tasks/ui/monitor_board", {kCentre, kCentre, {0, 0}, {760, 500}})
        ->preserveAspect = false;
    auto* p = f.root->AddComponent<MonitorTreeManager>();
    for (int i = 0; i < 4; ++i) {
        // Columns stand 170 apart around the board's centre: x is -255, -85, 85 and 255.
        const float x = (static_cast<float>(i) - 1.5f) * 170;
        const std::string n = std::to_string(i);
        // The lining behind the track turns green when matched.
        ng::ui::Image* lining = hud::Picture(e, board, "lining" + n, "tasks/ui/slider_lining",
                                             {kCentre, kCentre, {x, 0}, {60, kRange + 24.0f}});
        lining->preserveAspect = false;
        // Marks share the slider's geometry: a mark's y is the value it asks for.
        ng::GameObject* marks =
            hud::Node(e, board, "marks" + n, {kCentre, kCentre, {x, 0}, {150, static_cast<float>(kRange)}});
        // Anchored to the bottom edge of its parent, so y = 0 is the foot of the track and y = 455
        // its top.
        ng::ui::Image* mark = hud::Picture(e, marks, "mark" + n, "tasks/ui/slider_mark",
                                           {{0.5f, 0}, kCentre, {0, 0}, {150, 40}});
        mark->preserveAspect = false;
        ng::GameObject* so = hud::Node(e, board, "slider" + n,
                                       {kCentre, kCentre, {x, 0}, {kMinTouch, static_cast<float>(kRange)}});
        auto* hit = so->AddComponent<ng::ui::Image>();
        hit->color = ng::Color::Clear();  // the whole column takes the finger
        ng::GameObject* fillArea = hud::Stretched(e, so, "fillArea");
        ng::GameObject* fill = hud::Stretched(e, fillArea, "fill");
        auto* fillImg = fill->AddComponent<ng::ui::Image>();
        fillImg->sprite = "tasks/ui/slider_fill";
        fillImg->raycastTarget = false;
        // The fill is stretched over the column, so a negative width makes it 60 narrower than the
        // touch area.
        ng::ui::EnsureRect(*fill).SetSizeDelta({-60, 0});
        ng::GameObject* handleArea = hud::Stretched(e, so, "handleArea");
        ng::GameObject* handle = hud::Node(e, handleArea, "handle" + n, {kCentre, kCentre, {0, 0}, {0, 0}});
        auto& hr = ng::ui::EnsureRect(*handle);
        hr.SetAnchors({0, 0.5f}, {1, 0.5f});
        hr.SetSizeDelta({30, 64});
        auto* knob = handle->AddComponent<ng::ui::Image>();
        knob->sprite = "tasks/ui/slider_knob";
        // Like the fill, the knob lets touches through to the transparent image on the slider's
        // node.
        knob->raycastTarget = false;
        auto* slider = so->AddComponent<ng::ui::Slider>();
        slider->direction = ng::ui::Slider::Direction::BottomToTop;
        slider->minValue = 0;
        slider->maxValue = static_cast<float>(kRange);
        // Marks are dealt at whole heights as well, so every mark can be hit exactly.
        slider->wholeNumbers = true;
        slider->fillRect = &ng::ui::EnsureRect(*fill);
        slider->handleRect = &hr;
        slider->targetGraphic = knob;
        // The four lists must grow together, since Matched and ChangeValue pair their entries by
        // index.
        p->listSlide.push_back(slider);
        p->listProgressNeededTransforms.push_back(&mark->rectTransform());
        p->listLiningColorImage.push_back(lining);
        p->listProgressNeededImage.push_back(mark);
    }
    DeviceText(e, f.body, "infoText", "DRAG EACH SLIDER ONTO ITS MARK", 28,
               {{0.5f, 0}, kCentre, {0, 34}, {800, 44}});
    // The hand slides up the first slider.
    ng::GameObject* handObj =
        hud::Node(e, board, "handTut", {kCentre, {0.3f, 0.9f}, {-255, -150}, {110, 110}});
    auto* handImg = handObj->AddComponent<ng::ui::Image>();
    handImg->sprite = "tasks/ui/hand";
    handImg->preserveAspect = true;
    handImg->raycastTarget = false;
    auto* clip = handObj->AddComponent<ng::ui::UIAnimator>();
    auto* handRect = handObj->GetComponent<ng::ui::RectTransform>();
    clip->AddClip({"MonitorTreeTut", 1.2f, [handRect](float t) {
                       // x = -255 is the first column, and y runs from -150 to 110 as t goes from
                       // 0 to 1.
                       handRect->SetAnchoredPosition({-255, -150 + 260 * t});
                   }});
    auto* hand = f.root->AddComponent<TaskHand>();
    hand->style = TaskHand::Style::Clip;
    hand->handObject = handObj;
    hand->animator = clip;
    hand->clipName = "MonitorTreeTut";
    Attach(p, f, hand);
    p->listensDoneTut = true;
    return f.root;
}
