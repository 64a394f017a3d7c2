/*
 * Half of these helpers act on the running game and half build the objects a popup template is
 * made of. The acting ones look their managers up at each call; where the reward effect or the
 * scene loader is absent, they work on GameData or the engine directly. Those tied to a night ask
 * Night() each time and keep no copy of it. BuildFrame comes first among the builders, since the
 * others hang their objects from a root or body passed in.
 */
#include "game/meta/result_popup_parts.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/data/game_data.h"
#include "game/feedback/abbrevation_utility.h"
#include "game/feedback/add_item_effect_manager.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/feedback/vibration_manager.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/hud_builder.h"
#include "game/meta/scene_load_manager.h"

namespace results {

void PayReward(ng::Engine& engine, ItemResourceType type, int32_t value, std::function<void()> done) {
    if (value <= 0) return;
    // The search finds a manager that is in the scene while Exists() is still false; without it
    // such a scene would take the fallback below.
    if (AddItemEffectManager::Exists() || engine.FindObjectOfType<AddItemEffectManager>(true)) {
        AddItemEffectManager::Instance()->ShowItemsUI(
            type, value, AddItemEffectManager::kAmountItem, 1, 1, AddItemEffectManager::kTimeBetween,
            AddItemEffectManager::kTimeMove, ng::Ease::InOutQuad, AddItemEffectManager::TypeEffect::Type2,
            nullptr, std::move(done), true);
        // done has been moved from by now, so the code below must not run after this call.
        return;
    }
    // No reward effect in this scene (tests of a bare match): credit at once, finish a moment later.
    GameData* data = GameData::I();
    // Without GameData, or for a type other than these two, nothing is credited, yet the event and
    // done still follow, so a popup waiting on done moves on.
    if (data) {
        if (type == ItemResourceType::Coin) data->SetCoin(data->Coin() + value);
        if (type == ItemResourceType::Diamond) data->SetDiamond(data->Diamond() + value);
    }
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr, std::any{});
    if (done) ng::tween::Delay(engine, kPaySeconds, std::move(done)).SetUpdate(true);
}

void LoadSceneHome(ng::Engine& engine) {
    if (SceneLoadManager::Exists() || engine.FindObjectOfType<SceneLoadManager>(true)) {
        SceneLoadManager::Instance()->LoadSceneHome(true);
        return;
    }
    CanvasManager::ClearAllUI();  // no scene loader (tests of a bare match): straight there
    engine.LoadScene("HomeScene");
}

bool PushIfRegistered(ng::Engine& engine, const std::string& identifier) {
    // Templates are looked up by the full path, while Push takes the bare identifier. The result
    // is also false when Push returns null.
    if (!engine.HasTemplate(CanvasManager::DefaultDataPath + identifier)) {
        ng::log::Info(identifier + " is not there yet: skipped");
        return false;
    }
    return CanvasManager::Push(identifier) != nullptr;
}

ModeGameType Night() {
    GameData* data = GameData::I();
    return data ? data->CurrentNight() : ModeGameType::Night1;
}

void UpdateNightRecord(const std::function<void(NightGamePlayData&)>& change) {
    GameData* data = GameData::I();
    if (!data) return;
    NightGamePlayData& record = data->GetNightGamePlayData(Night());
    // change edits the record through a reference before it is handed back to be stored. Without
    // GameData it is not called at all, so its side effects are skipped too.
    change(record);
    data->SetNightGamePlayData(record);
}

std::string NightEvent(const std::string& stem) {
    // The number is the enum's integer value, so reordering ModeGameType would rename the events.
    return stem + std::to_string(static_cast<int>(Night()));
}

std::string Abbreviate(int64_t n) {
    return AbbrevationUtility::AbbreviateNumber(n);
}

void PlaySound(const std::string& name) {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot(name);
}

void HapticMedium() {
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
}

Frame BuildFrame(ng::Engine& e, const std::string& name, ng::Vec2 bodySize, ng::Vec2 bodyPos) {
    Frame f;
    f.root = e.CreateObject(name);
    ng::ui::EnsureRect(*f.root).Stretch();
    f.background = f.root->AddComponent<ng::ui::Image>();
    f.background->color = hud::kShade;
    f.animator = f.root->AddComponent<PopupAnimatorController>();
    f.body = hud::Node(e, f.root, "Main", {{0.5f, 0.5f}, {0.5f, 0.5f}, bodyPos, bodySize});
    auto* frame = f.body->AddComponent<ng::ui::Image>();
    frame->sprite = "results/panel";
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {64, 64, 64, 64};
    return f;
}

ng::ui::Image* Ribbon(ng::Engine& e, ng::GameObject* body, const std::string& name, const std::string& sprite,
                      const std::string& title, float y, ng::Vec2 size) {
    ng::ui::Image* ribbon = hud::Picture(e, body, name, sprite, {{0.5f, 1}, {0.5f, 0.5f}, {0, y}, size});
    // Offset and box scale with the ribbon: a size of 560 x 140 gives a box of 392 x 70, raised by
    // 16.8.
    ng::ui::Text* words =
        hud::Label(e, &ribbon->gameObject(), "titleText", title, 52,
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, size.y * 0.12f}, {size.x * 0.7f, size.y * 0.5f}});
    words->bestFit = true;
    words->minSize = 24;
    words->maxSize = 52;
    words->effectDistance = 3;
    return ribbon;
}

ng::GameObject* ClickBlocker(ng::Engine& e, ng::GameObject* root) {
    ng::GameObject* b = hud::Stretched(e, root, "blockClickObj");
    b->AddComponent<ng::ui::Image>()->color = ng::Color{0, 0, 0, 0};
    b->SetActive(false);
    return b;
}

}  // namespace results
