/*
 * Drives one skin cell: it picks the cell's skin id from the page list of its tab, dresses the
 * figure, and switches the lock, equipped and preview marks. Init calls Resolve before
 * ShowOwnership, because ownership is looked up by the id Resolve leaves in idSkin. A tap changes
 * the selection in GameData only for an owned skin, but posts SkinClick for a locked one too.
 * CheckSllectSkin brings a cell's marks in line with a chosen id.
 */
#include "game/meta/item_skin_shop.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/button_click_sound.h"
#include "game/foundation/event_dispatcher.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/meta_roads.h"

namespace {

// Null means there is no remote config or the tab is not 1 to 3. That differs from a page that
// exists but is empty, and Resolve treats the two differently.
const std::vector<int32_t>* PageList(int tab) {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    if (!remote) return nullptr;
    const SkinConfig& c = remote->GetSkinConfig();
    switch (tab) {
        case 1:
            return &c.ListSkinRandompage1;
        case 2:
            return &c.ListSkinRandompage2;
        case 3:
            return &c.ListSkinRandompage3;
        default:
            return nullptr;
    }
}

void SetShown(ng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void ItemSkinShop::OnCreate() {
    if (!button) return;
    // The listener holds a handle rather than this, so a click that arrives after the cell is gone
    // does nothing.
    ng::Handle<ItemSkinShop> self(this);
    button->onClick.AddListener([self] {
        if (ItemSkinShop* c = self.Get()) c->SellectClick();
    });
}

// Without a page list idSkin keeps its former value and the figure is left alone, while Init still
// goes on to show the marks for that id.
void ItemSkinShop::Resolve() {
    const std::vector<int32_t>* list = PageList(skinTab);
    if (!list) {
        ng::log::Warning("ItemSkinShop: no page " + std::to_string(skinTab));
        return;
    }
    // An index outside the page, negative ones included, falls back to the last entry: with a page
    // of {4, 7, 9}, idItem 1 gives 7, and both 5 and -1 give 9. The empty case comes first because
    // back() on an empty vector is undefined.
    if (list->empty())
        idSkin = 0;
    else if (idItem < 0 || idItem >= static_cast<int>(list->size()))
        idSkin = list->back();
    else
        idSkin = (*list)[static_cast<size_t>(idItem)];
    // Init runs on each enable, so dressed_ remembers the skin already on the figure and spares
    // dressing it again. It starts at -1, so a first resolve to skin 0 still dresses the figure.
    if (dressed_ != idSkin) {
        kit::Dress(icon, idSkin, "idle");
        dressed_ = idSkin;
    }
}

// Without GameData the skin counts as not owned: lock on, equipped marks off, locked background.
// The equipped marks need both answers, so a selected id that is not unlocked shows only the lock.
void ItemSkinShop::ShowOwnership() {
    GameData* data = GameData::I();
    const bool owned = data && data->CheckSkinUnlock(idSkin);
    const bool equipped = data && data->CheckSkinSelected(idSkin);
    SetShown(iconLock, !owned);
    SetShown(iconSelected, owned && equipped);
    SetShown(selected, owned && equipped);
    if (bgIcon) bgIcon->sprite = owned ? unlockSkin : lockedSkin;
}

void ItemSkinShop::Init() {
    Resolve();
    SetShown(selet, false);
    ShowOwnership();
}

// Equipping writes the new id to GameData but does not redraw the equipped marks; that is left to
// ShowOwnership, reached through CheckSllectSkin or Init.
void ItemSkinShop::SellectClick() {
    GameData* data = GameData::I();
    if (!data) return;
    if (data->CheckSkinUnlock(idSkin)) {
        SetShown(selet, true);
        data->SetSkinSelectedID(idSkin);
        if (AudioManager::Exists()) AudioManager::Instance()->Shot("PlayerLaugh");
        meta_roads::TrackSkinUse(idSkin, "skin_shop");
    } else {
        // A locked skin is only previewed: the selection in GameData stays as it was.
        SetShown(iconSelected, false);
        SetShown(selected, false);
        SetShown(selet, true);
    }
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("ButtonClick");
    meta_roads::TrackSkinPreview(idSkin, "skin_shop");
    // The payload is stored as int32_t, so a listener must any_cast to exactly that type; std::any
    // does no number conversion.
    EventDispatcher::PostEvent(EventID::SkinClick, this, std::any(static_cast<int32_t>(idSkin)));
}

// Rereading ownership here lets a cell whose skin has just been replaced drop its equipped marks.
void ItemSkinShop::CheckSllectSkin(int id) {
    SetShown(selet, id == idSkin);
    ShowOwnership();
}

void ItemSkinShop::Pulse() {
    ng::Transform& t = transform();
    // A pulse cut off midway could leave the cell enlarged, so the old tween is killed and the
    // scale put back to 1 before the new one starts.
    engine().tweens().Kill(&t);
    t.SetLocalScale({1, 1, 1});
    ng::tween::Scale(t, 1.1f, 0.075f)
        .SetEase(ng::Ease::Linear)
        .SetLoops(2, ng::LoopType::Yoyo)
        .SetUpdate(true);
}

void ItemSkinShop::StopPulse() {
    // Killing the tween alone could leave the cell anywhere between 1 and 1.1, hence the reset
    // after it.
    engine().tweens().Kill(&transform());
    transform().SetLocalScale({1, 1, 1});
}

ItemSkinShop* ItemSkinShop::Create(ng::Engine& e, ng::GameObject* parent, int skinTab, int idItem) {
    ng::GameObject* o = hud::Node(e, parent, "item" + std::to_string(idItem),
                                  {kit::kCentre, kit::kCentre, {0, 0}, {150, 150}});
    auto* bg = o->AddComponent<ng::ui::Image>();
    // This one image is both the button's graphic and bgIcon, so ShowOwnership later replaces this
    // starting sprite.
    bg->sprite = "meta/cell_locked";
    auto* b = o->AddComponent<ng::ui::Button>();
    b->targetGraphic = bg;
    o->AddComponent<SilentButton>();  // the cell plays "ButtonClick" itself
    hud::SkeletonPicture* figure =
        kit::Figure(e, o, "icon", {kit::kCentre, kit::kCentre, {0, 2}, {120, 130}});
    ng::GameObject* lock =
        &hud::Picture(e, o, "iconLock", "ui/icon_lock", {{1, 1}, kit::kCentre, {-26, -26}, {44, 44}})
             ->gameObject();
    ng::GameObject* mark = &hud::Picture(e, o, "iconSelected", "meta/badge_selected",
                                         {{1, 1}, kit::kCentre, {-24, -24}, {44, 44}})
                                ->gameObject();
    ng::GameObject* equipped =
        &hud::Label(e, o, "selected", "ON", 22, {{0.5f, 0}, kit::kCentre, {0, 16}, {120, 30}})->gameObject();
    // At 162 against the cell's 150, the mark stands out by 6 on each side.
    ng::GameObject* preview = &hud::Picture(e, o, "selet", "meta/cell_preview_mark",
                                            {kit::kCentre, kit::kCentre, {0, 0}, {162, 162}})
                                   ->gameObject();
    auto* cell = o->AddComponent<ItemSkinShop>();
    cell->skinTab = skinTab;
    cell->idItem = idItem;
    cell->idSkin = -1;
    cell->icon = figure;
    cell->bgIcon = bg;
    cell->iconLock = lock;
    cell->iconSelected = mark;
    cell->selected = equipped;
    cell->selet = preview;
    cell->button = b;
    return cell;
}
