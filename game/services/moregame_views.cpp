/*
 * Builds and runs the two promotion displays: a full-screen view under the manager's own canvas,
 * and an icon strip under a parent the caller gives. Build must come before Show or Fill, because
 * it creates the child objects they work on. Show stores the game and the callback, and Close
 * removes the view and reports back. Fill takes the games and picture files from MoregameManager
 * as they are at that moment, and presses in both displays return to the manager, which opens the
 * page and tracks the click.
 */
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/services/moregame_manager.h"
#include "game/services/tracking_manager.h"

namespace {

constexpr ng::Vec2 kCentre{0.5f, 0.5f};
constexpr ng::Color kInk = ng::Color::Hex(0x2b2340);
constexpr ng::Color kWarmWhite = ng::Color::Hex(0xfffaf0);

ng::GameObject* Node(ng::Engine& e, ng::GameObject* parent, const std::string& name, ng::Vec2 anchor,
                     ng::Vec2 pivot, ng::Vec2 pos, ng::Vec2 size) {
    ng::GameObject* o = e.CreateObject(name, parent);
    ng::ui::EnsureRect(*o).Place(anchor, pivot, pos, size);
    return o;
}

ng::ui::Button* PictureButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                              const std::string& sprite, ng::Vec2 anchor, ng::Vec2 pos, ng::Vec2 size) {
    ng::GameObject* o = Node(e, parent, name, anchor, kCentre, pos, size);
    o->AddComponent<ng::ui::Image>()->sprite = sprite;
    return o->AddComponent<ng::ui::Button>();
}

ng::ui::Text* Caption(ng::Engine& e, ng::GameObject* parent, const std::string& text, int size) {
    ng::GameObject* o = e.CreateObject("caption", parent);
    ng::ui::EnsureRect(*o).Stretch();
    auto* t = o->AddComponent<ng::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = kWarmWhite;
    t->effect = ng::ui::Text::Effect::Outline;
    t->effectColor = kInk;
    // Lets a press pass through the label to the button beneath it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

// Made on first use and then kept; as a child of the manager's object it serves later showings
// too.
ng::GameObject* MoregameManager::Canvas() {
    if (canvas_) return canvas_;
    canvas_ = engine().CreateObject("MoregameCanvas", &gameObject());
    auto* c = canvas_->AddComponent<ng::ui::Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = kSortingOrder;
    canvas_->AddComponent<ng::ui::CanvasScaler>();
    ng::ui::EnsureRect(*canvas_);
    return canvas_;
}

// --- MoreGameFullManager ----------------------------------------------------------------------------

MoreGameFullManager* MoreGameFullManager::Build(ng::Engine& e, ng::GameObject* parent) {
    ng::GameObject* root = e.CreateObject("MoregameFull", parent);
    ng::ui::EnsureRect(*root).Stretch();
    root->AddComponent<ng::ui::Image>()->color = ng::Color::Hex(0x140f22, 0.92f);  // takes every touch
    auto* view = root->AddComponent<MoreGameFullManager>();
    // Both frames share one height: 960x540 is 16:9, and 304x540 is close to 9:16 (303.75 rounded
    // up). preserveAspect keeps a picture of another shape undistorted inside them.
    view->landscapeContent = Node(e, root, "landscapeContent", kCentre, kCentre, {0, 50}, {960, 540});
    view->ImgLandscape = view->landscapeContent->AddComponent<ng::ui::Image>();
    view->ImgLandscape->preserveAspect = true;
    view->ImgLandscape->raycastTarget = false;
    view->portraitContent = Node(e, root, "portraitContent", kCentre, kCentre, {0, 50}, {304, 540});
    view->ImgPortrait = view->portraitContent->AddComponent<ng::ui::Image>();
    view->ImgPortrait->preserveAspect = true;
    view->ImgPortrait->raycastTarget = false;
    view->downloadBtn =
        PictureButton(e, root, "btnMoregameDownload", "ui/button_pill_green", {0.5f, 0}, {0, 70}, {320, 96});
    Caption(e, &view->downloadBtn->gameObject(), "PLAY NOW", 36);
    // Placed by its centre, 64 units in from the top right corner; less half its side of 88, that
    // leaves 20 units to each edge.
    view->closeBtn =
        PictureButton(e, root, "btnMoregameClose", "ui/button_round", {1, 1}, {-64, -64}, {88, 88});
    ng::GameObject* icon = Node(e, &view->closeBtn->gameObject(), "icon", kCentre, kCentre, {0, 3}, {44, 44});
    icon->AddComponent<ng::ui::Image>()->sprite = "ui/icon_close";
    icon->GetComponent<ng::ui::Image>()->raycastTarget = false;
    // The listeners hold view as a bare pointer. The buttons are children of the view's object, so
    // they do not outlive it.
    view->closeBtn->onClick.AddListener([view] { view->Close(); });
    view->downloadBtn->onClick.AddListener([view] {
        if (MoregameManager::Instance) MoregameManager::Instance->OnClickFull(view->Infor);
    });
    return view;
}

void MoreGameFullManager::Show(const MoregameInfor& infor, const std::string& picture,
                               std::function<void(bool)> callBack) {
    Infor = infor;
    moreGameCallBack = std::move(callBack);
    // Ends a pause or slow motion in force before the showing; Close does not put the earlier
    // value back.
    engine().time().timeScale = 1;
    // The picture follows the screen's shape.
    bool portraitScreen = false;
    if (auto* input = engine().GetSystem<ng::InputSystem>())
        portraitScreen = input->windowHeight() > input->windowWidth();
    landscapeContent->SetActive(!portraitScreen);
    portraitContent->SetActive(portraitScreen);
    (portraitScreen ? ImgPortrait : ImgLandscape)->picturePath = picture;
    closeBtn->gameObject().SetActive(false);
    StartRoutine(ShowCloseLater(), "close");
}

ng::Routine MoreGameFullManager::ShowCloseLater() {
    co_await ng::WaitRealSeconds{3.0f};
    closeBtn->gameObject().SetActive(true);
}

void MoreGameFullManager::Close() {
    // Taken into a local because the call comes after Destroy, when the member should no longer be
    // relied on. Clearing the member leaves a second Close with nothing to call, so the caller
    // hears back once.
    auto callBack = std::move(moreGameCallBack);
    moreGameCallBack = nullptr;
    engine().Destroy(&gameObject());
    if (callBack) callBack(true);
}

// --- MoregameScrollController --------------------------------------------------------------------

MoregameScrollController* MoregameScrollController::Build(ng::Engine& e, ng::GameObject* parent,
                                                          ng::Vec2 size, Axis axis) {
    ng::GameObject* root = Node(e, parent, "MoregameScroll", kCentre, kCentre, {0, 0}, size);
    root->AddComponent<ng::ui::RectMask>();
    auto* strip = root->AddComponent<MoregameScrollController>();
    strip->axis = axis;
    strip->scrollRect = root->AddComponent<ng::ui::ScrollRect>();
    const bool row = axis == Axis::Row;
    strip->scrollRect->horizontal = row;
    strip->scrollRect->vertical = !row;
    // The content starts with no length along the scroll axis and is pinned to the start edge, so
    // Fill can grow it in one direction.
    strip->contentRect = row ? Node(e, root, "content", {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, size.y})
                             : Node(e, root, "content", {0.5f, 1}, {0.5f, 1}, {0, 0}, {size.x, 0});
    strip->scrollRect->content = &ng::ui::EnsureRect(*strip->contentRect);
    return strip;
}

// Rebuilds the strip from nothing, so it can be called again; icons that finish loading after one
// call appear only with the next. When disabled or without a manager, the old slots are still
// removed.
int MoregameScrollController::Fill(bool enabled) {
    for (ng::GameObject* slot : listMoregameScrollSlotControl) engine().Destroy(slot);
    listMoregameScrollSlotControl.clear();
    moregameInfos.clear();
    MoregameManager* manager = MoregameManager::Instance;
    if (!enabled || !manager) return 0;
    auto& content = ng::ui::EnsureRect(*contentRect);
    const bool row = axis == Axis::Row;
    // Slots are square and leave 4 units free on either side: a row 120 high gives 112. A strip
    // thinner than 48 still gets slots of 40.
    const float side = std::max(40.0f, (row ? content.size().y : content.size().x) - 8);
    float along = 0;
    for (const MoregameInfor& game : manager->_moregameCanUse) {
        const std::string icon = manager->GetTextureWithMoreGameInfor(game);
        if (icon.empty()) continue;
        const std::string name = "moregameSlot" + std::to_string(moregameInfos.size());
        // With a side of 112, slots start at 4, 124 and 244, and along ends at 360: 4 units at
        // both ends and 8 between neighbours. A column takes the same steps downwards, hence the
        // minus signs.
        ng::GameObject* slot =
            row ? Node(engine(), contentRect, name, {0, 0.5f}, {0, 0.5f}, {along + 4, 0}, {side, side})
                : Node(engine(), contentRect, name, {0.5f, 1}, {0.5f, 1}, {0, -along - 4}, {side, side});
        auto* image = slot->AddComponent<ng::ui::Image>();
        image->picturePath = icon;
        image->preserveAspect = true;
        // The button keeps its own copy, since LoadList can replace the list that game refers
        // into.
        MoregameInfor copy = game;
        slot->AddComponent<ng::ui::Button>()->onClick.AddListener([copy] {
            if (MoregameManager::Instance) MoregameManager::Instance->OnClickItem(copy);
        });
        // Sent for each slot on each Fill, whether or not the slot is scrolled into view.
        TrackGameEvent("Moregame_Icon_Impr", {{"GameName", game.GameName}});
        listMoregameScrollSlotControl.push_back(slot);
        moregameInfos.push_back(game);
        along += side + 8;
    }
    if (row) {
        content.SetSize({along, content.size().y});
        scrollRect->SetNormalizedPosition({0, 0});  // the first slot at the view's origin
    } else {
        content.SetSize({content.size().x, along});
        content.SetAnchoredPosition({0, 0});  // the first slot at the top
    }
    return static_cast<int>(listMoregameScrollSlotControl.size());
}
