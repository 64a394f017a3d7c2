/*
 * Carries the popups' requests on to the rest of the game: scene changes, currency, the not-enough
 * popup and analytics. The functions first ask whether the manager they need is there and
 * otherwise take a simpler way or do nothing, so popups can call them without checks of their own.
 * In the bool coin parameters true means coins and false diamonds.
 */
#include "game/meta/meta_roads.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/feedback/add_item_effect_manager.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/global_ui_info.h"
#include "game/foundation/runtime.h"
#include "game/meta/game_scenes.h"
#include "game/meta/scene_load_manager.h"
#include "game/services/api.h"
#include "game/services/tracking_manager.h"

namespace meta_roads {

void LoadSceneHome() {
    if (!HasGameEngine()) return;
    if (SceneLoadManager::Exists()) {
        SceneLoadManager::Instance()->LoadSceneHome(true);
        return;
    }
    // Without the load manager the UI is emptied here, before the scene changes, so no popup of
    // the old screen stays on the stack.
    CanvasManager::ClearAllUI();
    GameEngine().LoadScene(kHomeScene);
}

// A negative amount takes currency away. The event goes out after the balance is set, so listeners
// that read GameData see the new value; a zero amount posts nothing.
void AddCurrency(bool coin, int amount) {
    GameData* data = GameData::I();
    if (!data || amount == 0) return;
    if (coin) {
        data->SetCoin(data->Coin() + amount);
    } else {
        data->SetDiamond(data->Diamond() + amount);
    }
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr, std::any());
}

// An amount of zero or less skips the effect but still runs done, so a popup that waits for done
// to close itself still closes. Without the effect, done runs before PayReward returns.
void PayReward(bool coin, int amount, std::function<void()> done) {
    if (amount > 0 && AddItemEffectManager::Exists()) {
        AddItemEffectManager::Instance()->ShowReward(
            coin ? ItemResourceType::Coin : ItemResourceType::Diamond, amount, std::move(done));
        return;
    }
    AddCurrency(coin, amount);
    if (done) done();
}

void ShowNotEnough(bool coin) {
    // The template check needs the full path, while Push takes the bare identifier.
    const std::string path = std::string(GlobalUIInfo::UIDefaultPath) + GlobalUIInfo::NotEnoughCoinPopup;
    if (HasGameEngine() && GameEngine().HasTemplate(path)) {
        CanvasManager::Push(GlobalUIInfo::NotEnoughCoinPopup, {std::any(coin)});
        return;
    }
    ng::log::Info(std::string("no template ") + path);
    ToastMgr::Show(coin ? "Not enough coins" : "Not enough diamonds");
}

namespace {
Vexlo::Analytics::TrackingManager* Tracking() {
    using Vexlo::Analytics::TrackingManager;
    return TrackingManager::Exists() ? TrackingManager::Instance() : nullptr;
}
}  // namespace

// Falls back to a direct log call when there is no tracking manager; the reports below have no
// fallback and are dropped.
void TrackEvent(const std::string& name) {
    if (auto* t = Tracking())
        t->TrackEvent(name);
    else
        LogAnalyticsEvent(name, {});
}

void TrackEarn(bool coin, int value, const std::string& placement) {
    if (auto* t = Tracking())
        coin ? t->TrackCoinEarn(value, placement) : t->TrackDiamondEarn(value, placement);
}

void TrackSpend(bool coin, int value, const std::string& placement) {
    if (auto* t = Tracking())
        coin ? t->TrackCoinSpend(value, placement) : t->TrackDiamondSpend(value, placement);
}

void TrackSkinGet(int id, const std::string& type, const std::string& placement) {
    if (auto* t = Tracking()) t->TrackSkinGet(id, type, placement);
}

void TrackSkinUse(int id, const std::string& placement) {
    if (auto* t = Tracking()) t->TrackSkinUse(id, placement);
}

void TrackSkinPreview(int id, const std::string& placement) {
    if (auto* t = Tracking()) t->TrackSkinPreview(id, placement);
}

}  // namespace meta_roads
