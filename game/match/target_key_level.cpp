/*
 * Shows delivered pieces at the start point and turns a carrier's arrival into a delivery.
 * SetupItemIngame or the tutorial call picks the visible holder through ShowHolder, and
 * currCollect remembers that choice for later deliveries and for the victory picture. A survivor
 * entering the trigger takes one of two paths: without a referee only the tutorial is told, with
 * one the display, the HUD and the win check follow. The visibility callbacks drive the marker.
 */
#include "game/match/target_key_level.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/game_controller.h"
#include "game/match/key_level.h"
#include "game/match/level_support.h"
#include "game/match/level_tutorial_link.h"
#include "game/match/match_hud.h"

namespace {
constexpr int kDeliveryBurst = 24;
// The tutorial's object is the last piece of the first set: its delivery ticks that slot.
constexpr int32_t kTutorialSlot = 5;
}  // namespace

void TargetKeyLevel::OnStart() {
    const bool firstNight = level::Night() == ModeGameType::Night1;
    if (ng::GameObject* t = target.Get()) t->SetActive(firstNight);
    if (firstNight) {
        EventDispatcherExtension::RegisterListener(this, EventID::SetupItemIngame,
                                                   EventListener(this, &TargetKeyLevel::OnSetupItemIngame));
        listening_ = true;
    }
}

void TargetKeyLevel::OnDestroy() {
    // Only the first night registers a listener, so only then is there one to take back.
    if (listening_)
        level::StopListening(EventID::SetupItemIngame,
                             EventListener(this, &TargetKeyLevel::OnSetupItemIngame));
}

void TargetKeyLevel::OnSetupItemIngame(ng::Component*, const std::any&) {
    SetupStart();
}

// Pieces are hidden in each holder that still exists, so the chosen one starts empty and ShowPiece
// reveals them singly. An index outside the list hides all holders yet is still stored in
// currCollect, which is why its later users check the range.
void TargetKeyLevel::ShowHolder(int32_t index) {
    for (size_t i = 0; i < listPartPar.size(); ++i) {
        ng::GameObject* holder = listPartPar[i].Get();
        if (!holder) continue;
        for (ng::GameObject* child : holder->children()) child->SetActive(false);
        holder->SetActive(static_cast<int32_t>(i) == index);
    }
    currCollect = index;
}

// The piece number is the child's position under its holder, so the children must stand in idIcon
// order. Negative numbers are rejected before the cast, which would turn them into huge indices.
void TargetKeyLevel::ShowPiece(int32_t holder, int32_t piece) {
    if (holder < 0 || static_cast<size_t>(holder) >= listPartPar.size()) return;
    ng::GameObject* h = listPartPar[static_cast<size_t>(holder)].Get();
    if (!h || piece < 0 || static_cast<size_t>(piece) >= h->children().size()) return;
    h->children()[static_cast<size_t>(piece)]->SetActive(true);
}

void TargetKeyLevel::SetupStart() {
    MatchHud* hud = CurrentMatchHud();
    ShowHolder(hud ? hud->currentCollect() : 0);
}

void TargetKeyLevel::ActivePartTutorial() {
    ShowHolder(0);
}

void TargetKeyLevel::ActivePiecePartTutorial(int32_t id) {
    ShowPiece(0, id);
}

void TargetKeyLevel::ActiveWayPoint(bool shown) {
    level::ShowMarker(waystartpoint, shown);
}

void TargetKeyLevel::OnTriggerEnter(ng::Collider& other) {
    if (!other.CompareTag("Player")) return;
    CharacterManager* survivor = other.gameObject().GetComponentInParent<CharacterManager>();
    if (!survivor) return;
    GameController* gc = level::Referee();
    if (!gc) {
        // The tutorial: its HUD ticks the slot off and the carry is emptied.
        if (!survivor->keyDrop) return;
        if (auto* fx = collect.Get()) fx->Emit(kDeliveryBurst);
        if (const auto& tell = LevelTutorialLink::Current().collectItem) tell(kTutorialSlot);
        survivor->KeyCollect();
        return;
    }
    if (level::Night() != ModeGameType::Night1) return;
    KeyLevel* key = survivor->keyDrop.Get();
    if (!key || survivor->isDead) return;

    if (auto* fx = collect.Get()) fx->Emit(kDeliveryBurst);
    if (MatchHud* hud = CurrentMatchHud()) {
        // The loop does not stop at the first match, so each slot whose id equals the carried
        // object's idIcon is ticked.
        for (int32_t i = 0; i < hud->SlotCount(); ++i) {
            if (hud->SlotId(i) != key->idIcon) continue;
            ShowPiece(currCollect, key->idIcon);
            hud->UpdateStateItemCollect(i);
            // The carried count goes in as a negative change: a survivor with currentBox 2 passes
            // -2.
            hud->CheckStateAlive(false, survivor->id_Player, -survivor->currentBox);
            if (AudioManager::Exists()) AudioManager::Instance()->Shot("CollectedItem");
        }
    }
    // The referee is given currentBox before KeyCollect empties the carry; the other way round the
    // count could already be gone.
    gc->CheckWin(TypeCharacter::Pipkin, survivor->currentBox);
    survivor->KeyCollect();
}

// Applies only while the match is undecided and the player's own survivor carries at least one
// object. Coming back into view hides the marker without these checks.
void TargetKeyLevel::OnBecameInvisible() {
    GameController* gc = level::Referee();
    if (!gc || !level::PlayerIsSurvivor() || level::MatchDecided()) return;
    ng::GameObject* player = gc->_charControl.Get();
    CharacterManager* own = player ? player->GetComponent<CharacterManager>() : nullptr;
    if (own && own->id_Player == 0 && own->currentBox >= 1) ActiveWayPoint(true);
}

void TargetKeyLevel::OnBecameVisible() {
    ActiveWayPoint(false);
}

void TargetKeyLevel::WinVFXStartPoint() {
    GameData* data = GameData::I();
    ng::render::SpriteRenderer* icon = spr_iconwin.Get();
    if (data && icon) {
        const auto& sets = data->itemsIngameData.listItemIngame;
        // When no set has this index the icon keeps its present art, and the marker and the
        // scaling below still play.
        if (currCollect >= 0 && static_cast<size_t>(currCollect) < sets.size())
            icon->SetArt(sets[static_cast<size_t>(currCollect)].iconWin);
        else
            ng::log::Warning("TargetKeyLevel: no collectable set " + std::to_string(currCollect) +
                             " for the victory picture");
    }
    level::ShowMarker(vfx_winstartpoint, true);
    if (icon)
        ng::tween::Scale(icon->transform(), kWinIconScale, kWinIconSeconds)
            .SetDelay(kWinIconDelay)
            .SetEase(ng::Ease::InOutQuad);
}
