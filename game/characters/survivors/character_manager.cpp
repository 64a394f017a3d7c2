#include "game/characters/survivors/character_manager.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"
#include "game/match/match_hud.h"
#include "game/meta/character_audio_controller.h"

const char* ToString(STATE_ANIM_CHARACTER state) {
    switch (state) {
        case STATE_ANIM_CHARACTER::IDLE: return "IDLE";
        case STATE_ANIM_CHARACTER::RUN: return "RUN";
        case STATE_ANIM_CHARACTER::IDLECARRY: return "IDLECARRY";
        case STATE_ANIM_CHARACTER::RUNCARRY: return "RUNCARRY";
        case STATE_ANIM_CHARACTER::DEAD: return "DEAD";
        case STATE_ANIM_CHARACTER::WIN: return "WIN";
        case STATE_ANIM_CHARACTER::LOSE: return "LOSE";
        case STATE_ANIM_CHARACTER::CAUGHTIDLE: return "CAUGHTIDLE";
        case STATE_ANIM_CHARACTER::CAUGHTRUN: return "CAUGHTRUN";
    }
    return "";
}

bool CharacterManager::IsActiveInMatch() const { return gameObject().activeInHierarchy(); }

void CharacterManager::WinState() {
    if (Finished()) return;
    isWin = true;
    level::PlayObjectSound(GetComponent<CharacterAudioController>(), "Wee");
}

void CharacterManager::LoseState() {
    if (Finished()) return;
    isLose = true;
}

void CharacterManager::SetDataInit(int32_t idPlayer, int32_t idSkin, const std::string& name, bool hasPlayerSkin) {
    id_Player = idPlayer;
    id_Skin = idSkin;
    botHasSkin = hasPlayerSkin;
    nameDisplay = name;
}

void CharacterManager::SetPickItem(KeyLevel* key) {
    if (!key) return;
    keyDrop = key;
    currentBox += 1;
    key->gameObject().SetTag("Untagged");  // no other hand or survivor can take it now
    if (MatchHud* hud = CurrentMatchHud()) hud->CheckStateAlive(false, id_Player, currentBox);
}

void CharacterManager::CheckHandDragDone() {
    if (!keyDrop) return;
    isCarry = true;
    SetAnimation();
    SetSkinCharacter();
}

void CharacterManager::KeyCollect() {
    keyDrop.Reset();
    currentBox = 0;
    isCarry = false;
    if (LevelController::Exists()) RefreshBotsKeyList();
    SetSkinCharacter();
    SetAnimation();
}

void CharacterManager::MoreTime() {
    isLose = false;
    if (auto* c = GetComponent<ng::Collider>()) c->SetEnabled(true);
}

void CharacterManager::KeyDrop() {
    KeyLevel* key = keyDrop.Get();
    if (!key) return;
    currentBox = 0;
    ng::Transform& t = key->transform();
    if (LevelController::Exists())
        if (ng::GameObject* point = LevelController::Instance()->key_point.Get()) t.SetParent(&point->transform(), true);
    t.SetPosition(transform().position());
    t.SetRotation(0);
    key->gameObject().SetActive(true);
    key->gameObject().SetTag(KeyLevel::kFreeTag);
    keyDrop.Reset();
    RefreshBotsKeyList();
}

void CharacterManager::OnTriggerEnter(ng::Collider& other) {
    if (!other.CompareTag(KeyLevel::kFreeTag) || currentBox >= totalBox) return;
    KeyLevel* key = other.gameObject().GetComponentInParent<KeyLevel>();
    if (!key) return;
    SetPickItem(key);
    if (keyDrop == key) {
        key->gameObject().SetActive(false);
        RefreshBotsKeyList();
        CheckHandDragDone();
    }
}

void CharacterManager::RefreshBotsKeyList() {
    if (!LevelController::Exists()) return;
    LevelController* lc = LevelController::Instance();
    lc->lstCurrentKeyAIMove.clear();
    for (const auto& k : lc->lstKey)
        if (KeyLevel* key = k.Get(); key && key->gameObject().activeSelf()) lc->lstCurrentKeyAIMove.emplace_back(key);
}

namespace {

ng::GameObject* MakeSurvivor(ng::Engine& e, const char* portrait) {
    ng::GameObject* o = e.CreateObject("Survivor");
    o->SetTag("Player");
    o->SetLayer(ng::PhysicsLayers::kPlayer);
    auto* body = o->AddComponent<ng::Rigidbody2D>(ng::BodyType::Dynamic);
    body->SetFreezeRotation(true);
    body->SetLinearDamping(8);
    o->AddComponent<ng::CircleCollider2D>(0.35f, ng::Vec2{0, 0.35f});
    o->AddComponent<CharacterAudioController>();
    o->AddComponent<CharacterManager>();
    // Until the skeleton arrives a portrait shows where the survivor stands.
    ng::GameObject* look = e.CreateObject("Body", o);
    look->transform().SetLocalPosition({0, 0.5f, 0});
    auto* s = look->AddComponent<ng::render::SpriteRenderer>();
    s->SetArt(portrait);
    s->SetSize({0.9f, 0.9f});
    s->ySort = true;
    s->ySortOffset = -0.5f;
    return o;
}

}  // namespace

void RegisterSurvivorTemplates(ng::Engine& engine) {
    engine.RegisterTemplate(kCharacterControlTemplate, [](ng::Engine& e) { return MakeSurvivor(e, "portraits/skin_0"); });
    engine.RegisterTemplate(kCharacterAITemplate, [](ng::Engine& e) { return MakeSurvivor(e, "portraits/bot_0"); });
}
