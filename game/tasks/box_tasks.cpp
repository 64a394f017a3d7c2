/*
 * Builds and runs two drag puzzles: boxes matched to shelves, and a box that is shut and then
 * taped. BuildTemplate lays out the nodes and fills the lists and pointers that OnFirstStart later
 * hooks listeners to. A drag move writes the item's new position; a release runs CheckSuccess,
 * which measures the distance to a target and, if it is short enough, leads to Close. Item and
 * target sit in the same half-scale area, so their anchored positions compare directly, with
 * reaches in world units multiplied by kAreaUnit.
 */
#include "game/tasks/box_tasks.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_animator.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_hand.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

namespace {

// Units of the half-size areas: one world unit of the layouts.
constexpr float kAreaUnit = TaskDragItem::kUnit / PutBoxManager::kAreaScale;
const ng::Color kShelfColours[] = {ng::Color::Hex(0x5ab0ff), ng::Color::Hex(0xff8fc1),
                                   ng::Color::Hex(0xffc93c)};

// Children keep full layout numbers and the node's scale halves them on screen: the 1560 x 900
// area covers 780 x 450 of the body. Lengths used among the children must therefore be in area
// units.
ng::GameObject* HalfArea(ng::Engine& e, ng::GameObject* parent, const std::string& name, ng::Vec2 at) {
    ng::GameObject* area = hud::Node(e, parent, name, {kCentre, kCentre, at, {1560, 900}});
    area->transform().SetLocalScale({PutBoxManager::kAreaScale, PutBoxManager::kAreaScale, 1});
    return area;
}

// The picture goes under the given parent, while the TaskHand that drives it sits on the frame's
// root. The clip reaches its end early and rests there: t = 0.4 is halfway, and from t = 0.8 on
// the min holds the hand at the end point.
TaskHand* ClipHand(ng::Engine& e, const Frame& f, ng::GameObject* parent, const std::string& clip,
                   ng::Vec2 from, ng::Vec2 to) {
    ng::GameObject* o = hud::Node(e, parent, "handTut", {kCentre, {0.3f, 0.9f}, from, {110, 110}});
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = "tasks/ui/hand";
    img->preserveAspect = true;
    img->raycastTarget = false;
    auto* anim = o->AddComponent<ng::ui::UIAnimator>();
    auto* r = o->GetComponent<ng::ui::RectTransform>();
    anim->AddClip({clip, 1.2f, [r, from, to](float t) {
                       r->SetAnchoredPosition(ng::Vec2::Lerp(from, to, std::min(1.0f, t * 1.25f)));
                   }});
    auto* hand = f.root->AddComponent<TaskHand>();
    hand->style = TaskHand::Style::Clip;
    hand->handObject = o;
    hand->animator = anim;
    hand->clipName = clip;
    return hand;
}

}  // namespace

// --- boxes onto shelves -----------------------------------------------------------------------------

void PutBoxManager::OnCreate() {
    TaskPopup::OnCreate();
    DealShelves();
}

// Heights are fixed and only x is drawn. With x at most 210, a 300-wide shelf ends at 360 or less,
// clear of the boxes, whose left edge starts at 600 - 110 = 490. The i < 3 test keeps the index
// inside ys.
void PutBoxManager::DealShelves() {
    const float ys[] = {309, -20, -346};
    for (size_t i = 0; i < listProgress.size() && i < 3; ++i)
        listProgress[i]->SetAnchoredPosition({static_cast<float>(engine().random().Range(-510, 210)), ys[i]});
}

// Worked out from the shelf's present position, so it follows the deal. BuildTemplate puts the
// "drop" node at the same raise; change both together.
ng::Vec2 PutBoxManager::DropPoint(size_t shelf) const {
    if (shelf >= listProgress.size()) return {};
    return listProgress[shelf]->anchoredPosition() + ng::Vec2{0, kDropRaise * kAreaUnit};
}

void PutBoxManager::OnFirstStart() {
    for (BoxItemTaskController* box : listBox) {
        if (!box || !box->drag) continue;
        ng::Handle<BoxItemTaskController> b(box);
        ng::Handle<PutBoxManager> self(this);
        box->drag->onBegin.AddListener([self] {
            if (PutBoxManager* p = self.Get()) p->ShowTut(false);
        });
        box->drag->onMove.AddListener([b](ng::Vec2 to) {
            if (BoxItemTaskController* x = b.Get()) x->drag->rect().SetAnchoredPosition(to);
        });
        // The result is not used: nothing here moves a refused box back, and its next release is
        // simply tested again.
        box->drag->onEnd.AddListener([b, self] {
            BoxItemTaskController* x = b.Get();
            PutBoxManager* p = self.Get();
            if (x && p) p->CheckSuccess(x->boxIndex, x->drag->rect().anchoredPosition());
        });
    }
}

// boxIndex picks both the box and its shelf, so a box over another shelf is refused. A negative
// index turns into a huge size_t and fails the bounds test. The reach is exclusive: a box exactly
// 2 units away is not taken.
bool PutBoxManager::CheckSuccess(int32_t boxIndex, ng::Vec2 boxPos) {
    const auto i = static_cast<size_t>(boxIndex);
    if (i >= listProgress.size() || i >= listBox.size() || !listBox[i]) return false;
    const ng::Vec2 drop = DropPoint(i);
    if (ng::Vec2::Distance(boxPos, drop) >= kDropReach * kAreaUnit) return false;
    BoxItemTaskController* box = listBox[i];
    box->drag->canCheck = false;
    if (auto* img = listProgress[i]->gameObject().GetComponent<ng::ui::Image>()) img->color = kLitGreen;
    ++donePutBox;
    ng::Handle<PutBoxManager> self(this);
    // The count went up at release, but it is read only when a snap ends. After the third box is
    // taken, the next snap to finish finds 3 and closes the popup.
    taskfx::MoveTo(&box->drag->rect(), drop, kSnapSeconds, ng::Ease::Linear, [self] {
        if (PutBoxManager* p = self.Get(); p && p->donePutBox == 3) p->Close();
    });
    return true;
}

// Needs each box and its drag to be set, as BuildTemplate leaves them. "placed" turns true at
// release, while x and y may still be moving through the snap.
void PutBoxManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    for (size_t i = 0; i < listBox.size(); ++i) {
        const ng::Vec2 at = listBox[i]->drag->rect().anchoredPosition(), drop = DropPoint(i);
        boxes.push_back({{"boxIndex", listBox[i]->boxIndex},
                         {"placed", !listBox[i]->drag->canCheck},
                         {"x", at.x},
                         {"y", at.y},
                         {"dropX", drop.x},
                         {"dropY", drop.y}});
    }
    out["boxes"] = boxes;  // box i goes onto shelf i: drag box<i> onto drop<i>
    out["donePutBox"] = donePutBox;
}

ng::GameObject* PutBoxManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "PutBox", "PUT THE BOXES ON THEIR SHELVES", {980, 620});
    ng::GameObject* area = HalfArea(e, f.body, "area", {0, -40});
    auto* p = f.root->AddComponent<PutBoxManager>();
    for (int i = 0; i < 3; ++i) {
        ng::ui::Image* shelf = hud::Picture(e, area, "shelf" + std::to_string(i), "tasks/ui/shelf",
                                            {kCentre, kCentre, {0, 0}, {300, 60}});
        shelf->preserveAspect = false;
        hud::Picture(e, &shelf->gameObject(), "tag", "", {kCentre, kCentre, {0, -8}, {60, 30}},
                     kShelfColours[i]);
        // Where a box lands: a point 1.2 units above the shelf (a script drags onto it).
        hud::Node(e, &shelf->gameObject(), "drop" + std::to_string(i),
                  {kCentre, kCentre, {0, PutBoxManager::kDropRaise * kAreaUnit}, {10, 10}});
        p->listProgress.push_back(&shelf->rectTransform());
    }
    for (int i = 0; i < 3; ++i) {
        ng::GameObject* o = hud::Node(e, area, "box" + std::to_string(i),
                                      {kCentre, kCentre, {600, 300.0f - 320 * i}, {220, 200}});
        auto* img = o->AddComponent<ng::ui::Image>();
        img->sprite = "tasks/ui/box";
        img->preserveAspect = true;
        hud::Picture(e, o, "tag", "", {kCentre, kCentre, {0, -30}, {60, 60}}, kShelfColours[i]);
        auto* box = o->AddComponent<BoxItemTaskController>();
        box->boxIndex = i;
        box->drag = o->AddComponent<TaskDragItem>();
        p->listBox.push_back(box);
    }
    // The hand is a child of the body, not of the area, so it uses body units. Box 0 at area (600,
    // 300) is halved and shifted by the area's -40, giving (300, 110), where the hand starts.
    TaskHand* hand = ClipHand(e, f, f.body, "PutBoxTut", {300, 110}, {-100, 110});
    Attach(p, f, hand);
    p->listensDoneTut = true;
    return f.root;
}

// --- lids and tape ----------------------------------------------------------------------------------

void CloseBoxManager::OnFirstStart() {
    ng::Handle<CloseBoxManager> self(this);
    for (ng::ui::Button* lid : listLidOpen)
        if (lid)
            lid->onClick.AddListener([self] {
                if (CloseBoxManager* p = self.Get()) p->OnClickLidButton();
            });
    // BuildTemplate makes both states of the box; the closed one is hidden here, before the early
    // return, so it does not depend on there being a tape.
    for (ng::ui::Image* lid : listLidClose)
        if (lid) lid->gameObject().SetActive(false);
    if (zoneTapeLine) zoneTapeLine->SetActive(false);
    if (tapeLine) tapeLine->SetActive(false);
    if (!tape) return;
    tape->onMove.AddListener([self](ng::Vec2 to) {
        if (CloseBoxManager* p = self.Get()) p->tape->rect().SetAnchoredPosition(to);
    });
    tape->onEnd.AddListener([self] {
        if (CloseBoxManager* p = self.Get()) p->CheckSuccess();
    });
}

// Either lid shuts both. The open lids are switched off with the press, and canCheck lets
// CheckSuccess accept the tape from then on.
void CloseBoxManager::OnClickLidButton() {
    ShowTut(false);
    for (ng::ui::Button* lid : listLidOpen)
        if (lid) lid->gameObject().SetActive(false);
    for (ng::ui::Image* lid : listLidClose)
        if (lid) lid->gameObject().SetActive(true);
    if (zoneTapeLine) zoneTapeLine->SetActive(true);
    canCheck = true;
}

// Runs only when the tape is let go. A tape dropped on the seam while the lids are open is refused
// and stays there; after the lids close it must be picked up and let go again to count.
bool CloseBoxManager::CheckSuccess() {
    if (!tape || !targetPos || !canCheck) return false;
    if (ng::Vec2::Distance(tape->rect().anchoredPosition(), targetPos->anchoredPosition()) >=
        kTapeReach * kAreaUnit)
        return false;
    if (tapeLine) tapeLine->SetActive(true);
    Close();
    tape->gameObject().SetActive(false);
    return true;
}

void CloseBoxManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    out["canCheck"] = canCheck;
    // One lid stands for both, since they are switched together.
    out["lidsOpen"] = !listLidOpen.empty() && listLidOpen[0] && listLidOpen[0]->gameObject().activeSelf();
    const ng::Vec2 at = tape ? tape->rect().anchoredPosition() : ng::Vec2{};
    out["tape"] = {{"x", at.x}, {"y", at.y}};
    out["taped"] = tapeLine && tapeLine->activeSelf();
}

ng::GameObject* CloseBoxManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "CloseBox", "CLOSE AND TAPE THE BOX", {980, 620});
    ng::GameObject* area = HalfArea(e, f.body, "area", {0, -40});
    hud::Picture(e, area, "boxBody", "tasks/ui/big_box", {kCentre, kCentre, {-200, -60}, {700, 560}})
        ->preserveAspect = false;
    auto* p = f.root->AddComponent<CloseBoxManager>();
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        ng::ui::Button* open = KeyButton(e, area, "lidOpen" + std::to_string(i), "tasks/ui/lid_open",
                                         {kCentre, kCentre, {-200 + side * 190, 330}, {340, 200}});
        if (i == 1) open->transform().SetLocalScale({-1, 1, 1});
        // The closed lids meet on the seam at x = -200: their centres are -372 and -28 and each is
        // 344 wide, so they span -544 to -200 and -200 to 144.
        ng::ui::Image* closed = hud::Picture(e, area, "lidClose" + std::to_string(i), "tasks/ui/lid_closed",
                                             {kCentre, kCentre, {-200 + side * 172, 200}, {344, 120}});
        closed->preserveAspect = false;
        p->listLidOpen.push_back(open);
        p->listLidClose.push_back(closed);
    }
    // The zone, the tape line and targetPos share the point (-200, 200). Move them together, or
    // the tape will be accepted away from where the seam is drawn.
    ng::ui::Image* zone =
        hud::Picture(e, area, "zoneTapeLine", "", {kCentre, kCentre, {-200, 200}, {110, 130}},
                     ng::Color::Hex(0xfffaf0, 0.5f));
    ng::ui::Image* line =
        hud::Picture(e, area, "tapeLine", "tasks/ui/tape_line", {kCentre, kCentre, {-200, 200}, {90, 130}});
    line->preserveAspect = false;
    ng::GameObject* target = hud::Node(e, area, "targetPos", {kCentre, kCentre, {-200, 200}, {10, 10}});
    ng::GameObject* roll = hud::Node(e, area, "tape", {kCentre, kCentre, {540, 0}, {240, 240}});
    auto* rollImg = roll->AddComponent<ng::ui::Image>();
    rollImg->sprite = "tasks/ui/tape";
    rollImg->preserveAspect = true;
    // In body units again: (-180, 150) is (-360, 380) in the area, which lies over the left open
    // lid.
    TaskHand* hand = ClipHand(e, f, f.body, "CloseBoxTut", {-180, 150}, {-100, 130});
    Attach(p, f, hand);
    p->listensDoneTut = true;
    p->zoneTapeLine = &zone->gameObject();
    p->tapeLine = &line->gameObject();
    p->targetPos = target->GetComponent<ng::ui::RectTransform>();
    p->tape = roll->AddComponent<TaskDragItem>();
    return f.root;
}
