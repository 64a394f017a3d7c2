/*
 * Carries out what the player's survivor and the bots have in common, from set-up to the end of
 * the match. Set-up hooks the state graph and the skeleton events to methods here through weak
 * handles. A target object comes in through SetPickItem, shows in the hands after
 * CheckHandDragDone, and goes out through KeyCollect on delivery or KeyDrop on a fall. DeadState
 * stops the survivor at once and leaves the hanging on the monster to a delayed routine. Poses and
 * skins are worked out from the state flags, so the flags have to change before SetAnimation or
 * SetSkinCharacter is called.
 */
#include "game/characters/survivors/character_manager.h"

#include <any>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/characters/character_animation_controller.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/skeleton_controller.h"
#include "game/characters/survivors/name_label.h"
#include "game/data/game_data.h"
#include "game/feedback/character_audio_controller.h"
#include "game/feedback/vibration_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/control_button_player.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"
#include "game/match/match_hud.h"
#include "game/match/task_slot.h"

// A value outside the enum, which a cast from int can produce, gives an empty string rather than a
// null pointer.
const char* ToString(STATE_ANIM_CHARACTER state) {
    switch (state) {
        case STATE_ANIM_CHARACTER::IDLE:
            return "IDLE";
        case STATE_ANIM_CHARACTER::RUN:
            return "RUN";
        case STATE_ANIM_CHARACTER::IDLECARRY:
            return "IDLECARRY";
        case STATE_ANIM_CHARACTER::RUNCARRY:
            return "RUNCARRY";
        case STATE_ANIM_CHARACTER::DEAD:
            return "DEAD";
        case STATE_ANIM_CHARACTER::WIN:
            return "WIN";
        case STATE_ANIM_CHARACTER::LOSE:
            return "LOSE";
        case STATE_ANIM_CHARACTER::CAUGHTIDLE:
            return "CAUGHTIDLE";
        case STATE_ANIM_CHARACTER::CAUGHTRUN:
            return "CAUGHTRUN";
    }
    return "";
}

// --- set-up --------------------------------------------------------------------------------------

void CharacterManager::OnCreate() {
    // Parts the template did not name are looked up on the object.
    if (!rb2D) rb2D = GetComponent<ng::Rigidbody2D>();
    if (!myBox) myBox = GetComponent<ng::Collider>();
    if (!animator) animator = GetComponent<ng::anim::Animator>();
    if (!ske_animation) ske_animation = gameObject().GetComponentInChildren<ng::anim::SkeletonRenderer>(true);
    if (!audioControl) audioControl = GetComponent<CharacterAudioController>();
    if (!animationControl) animationControl = GetComponent<CharacterAnimationController>();
    if (ng::anim::Animator* a = animator.Get()) {
        // The callback holds a weak handle, so an event that arrives after the survivor is gone
        // does nothing.
        ng::Handle<CharacterManager> self(this);
        // The state arrives as a plain int and is cast without a range check: 1 becomes RUN, 7
        // becomes CAUGHTIDLE. Renumbering STATE_ANIM_CHARACTER therefore means changing the values
        // the graph sends.
        a->StartAnimEvent = [self](int value) {
            if (CharacterManager* c = self.Get()) c->StartAnimEvent(static_cast<STATE_ANIM_CHARACTER>(value));
        };
    }
}

// SetDataInit stores the ids but does not rebuild the skin. It has to run before this, or be
// followed by SetSkinCharacter; otherwise the path is built from the default id_Skin of -1.
void CharacterManager::OnStart() {
    SetSkinCharacter();
}

bool CharacterManager::IsActiveInMatch() const {
    return gameObject().activeInHierarchy();
}

void CharacterManager::SetDataInit(int32_t idPlayer, int32_t idSkin, const std::string& name,
                                   bool hasPlayerSkin) {
    id_Player = idPlayer;
    id_Skin = idSkin;
    botHasSkin = hasPlayerSkin;
    displayName_ = name;
    if (NameLabel* label = nameDisplay.Get()) label->SetText(name);
    SetAnimationStateEvent();
}

void CharacterManager::SetAnimationStateEvent() {
    CharacterAnimationController* control = animationControl.Get();
    if (!control) return;
    ng::Handle<CharacterManager> self(this);
    control->SetAnimationStateEvent([self](ng::anim::TrackEntry& entry, const ng::anim::Event& e) {
        if (CharacterManager* c = self.Get()) c->HandleAnimationStateEvent(entry, e);
    });
}

// Does nothing by default, so a subclass overrides it just when it cares about skeleton events.
void CharacterManager::HandleAnimationStateEvent(ng::anim::TrackEntry&, const ng::anim::Event&) {}

// --- skin ----------------------------------------------------------------------------------------

std::string CharacterManager::CarrySkinName(int32_t idIcon) const {
    // The tutorial (and a level without its match screen) shows the first collectable set.
    int32_t set = 0;
    if (MatchHud* hud = CurrentMatchHud(); hud && !ControlButtonPlayer::InTutorialScene(engine()))
        set = hud->currentCollect();
    // The set counts from 0 but the skin names count from 1: set 0 with icon 3 gives
    // "Item/item1_3".
    return std::string(CharSkinPath::ItemsPath) + std::to_string(set + 1) + "_" + std::to_string(idIcon);
}

void CharacterManager::SetSkinCharacter() {
    // Bot 2 with skin 7 gets "Char/A7", or "Char/B7" when botHasSkin is set. The path is stored
    // even when there is no valid skeleton to dress.
    const bool playerSet = id_Player == 0 || botHasSkin;
    path = (playerSet ? CharSkinPath::CharacterControlPath : CharSkinPath::CharacterAIPath) +
           std::to_string(id_Skin);
    ng::anim::SkeletonRenderer* ske = ske_animation.Get();
    if (!ske || !ske->valid()) return;
    if (!isCarry) {
        SkeletonController::MixSkin(ske, {path});
        return;
    }
    KeyLevel* key = keyDrop.Get();
    if (!key) return;  // nothing known to show in the hands: keep the look
    const std::string hands = CarrySkinName(key->idIcon);
    // The carry skin is mixed in after some skin name in the skeleton data is found to contain it.
    // With no match the current look stays, body included.
    for (const auto& skin : ske->skeletonData()->skins)
        if (skin && skin->name().find(hands) != std::string::npos) {
            SkeletonController::MixSkin(ske, {path, hands});
            return;
        }
}

// Alpha 0 hides the body while the object stays active, so its components and routines keep
// running.
void CharacterManager::SetBodyAlpha(float alpha) {
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get())
        if (ng::anim::Skeleton* s = ske->skeleton()) s->color = ng::Color{1, 1, 1, alpha};
}

// --- states to animations ------------------------------------------------------------------------

void CharacterManager::FireTrigger(const char* trigger) {
    // Firing a trigger does not change stateAnim; that happens in StartAnimEvent, once the graph
    // enters the state.
    if (ng::anim::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void CharacterManager::StartAnimEvent(STATE_ANIM_CHARACTER state) {
    // Stored before the skeleton is looked up, so code that reads stateAnim works for a survivor
    // without one.
    stateAnim = state;
    ng::anim::SkeletonRenderer* ske = ske_animation.Get();
    if (!ske) return;
    ng::Random& random = engine().random();
    auto play = [ske](const std::string& name, float timeScale) {
        SkeletonController::PlayAnim(ske, 0, name, true, timeScale);
    };
    // With percentAnimSpeed 0.3 the run plays at 1.7 + 0.3 = 2.0. It is read when the state
    // starts, so a later change shows the next time a run state starts.
    const float run = kRunTimeScale + percentAnimSpeed;
    switch (state) {
        case STATE_ANIM_CHARACTER::IDLE:
        // Both idle states share one animation; what the hands hold comes from the skin, not from
        // the pose.
        case STATE_ANIM_CHARACTER::IDLECARRY:
            play(IdleCarry, 1);
            break;
        case STATE_ANIM_CHARACTER::RUN:
            play(random.Pick(Run), run);
            break;
        case STATE_ANIM_CHARACTER::RUNCARRY:
            play(random.Pick(RunCarry), run);
            break;
        case STATE_ANIM_CHARACTER::DEAD:
            play(Dead, 1);
            break;
        case STATE_ANIM_CHARACTER::WIN:
            play(random.Pick(Win), 1);
            break;
        case STATE_ANIM_CHARACTER::LOSE:
            play(Lose, 1);
            break;
        case STATE_ANIM_CHARACTER::CAUGHTIDLE:
            play(Caughtidle, 1);
            break;
        case STATE_ANIM_CHARACTER::CAUGHTRUN:
            play(Caughtrun, 1);
            break;
    }
}

// --- carrying ------------------------------------------------------------------------------------

void CharacterManager::SetPickItem(KeyLevel* key) {
    if (!key) return;
    // There is room for one object here, and this method does not check for a free box, so callers
    // compare currentBox with totalBox first.
    keyDrop = key;
    currentBox += 1;
    key->gameObject().SetTag("Untagged");  // no other hand or survivor can take it now
    if (MatchHud* hud = CurrentMatchHud()) hud->CheckStateAlive(false, id_Player, currentBox);
}

// isCarry is set here and not in SetPickItem, so the object appears in the hands when the drag
// ends rather than when it is grabbed. With empty hands the call does nothing.
void CharacterManager::CheckHandDragDone() {
    if (!keyDrop) return;
    isCarry = true;
    SetAnimation();
    SetSkinCharacter();
}

void CharacterManager::KeyCollect() {
    keyDrop.Reset();
    currentBox = 0;
    // Must be cleared before the two refreshes below, or SetSkinCharacter would take the carrying
    // path, find no keyDrop and leave the delivered object in the hands.
    isCarry = false;
    if (LevelController::Exists()) RefreshBotsKeyList();
    SetSkinCharacter();
    SetAnimation();
}

void CharacterManager::KeyDrop() {
    KeyLevel* key = keyDrop.Get();
    if (!key) return;
    currentBox = 0;
    ng::Transform& t = key->transform();
    if (LevelController::Exists())
        if (ng::GameObject* point = LevelController::Instance()->key_point.Get())
            t.SetParent(&point->transform(), true);
    // Set after the new parent is in place, so the change of parent cannot shift the spot where
    // the object lands.
    t.SetPosition(transform().position());
    t.SetRotation(0);
    key->gameObject().SetActive(true);
    // Undoes the "Untagged" of SetPickItem. The object must also be active before
    // RefreshBotsKeyList runs, since inactive ones are left out of that list.
    key->gameObject().SetTag(KeyLevel::kFreeTag);
    keyDrop.Reset();
    RefreshBotsKeyList();
}

void CharacterManager::OnTriggerEnter(ng::Collider& other) {
    if (!other.CompareTag(KeyLevel::kFreeTag) || currentBox >= totalBox) return;
    // Looks up through the parents because the collider that was touched may sit on a child of the
    // target object.
    KeyLevel* key = other.gameObject().GetComponentInParent<KeyLevel>();
    if (!key) return;
    SetPickItem(key);
    // SetPickItem is virtual and an override may decline the object, so it is switched off just
    // when it really became keyDrop.
    if (keyDrop == key) {
        key->gameObject().SetActive(false);
        RefreshBotsKeyList();
        CheckHandDragDone();
    }
}

// Rebuilds the whole list from lstKey, skipping objects that are gone or inactive. Call it after
// an object's active state changes, or the bots choose from an outdated list.
void CharacterManager::RefreshBotsKeyList() {
    if (!LevelController::Exists()) return;
    LevelController* lc = LevelController::Instance();
    lc->lstCurrentKeyAIMove.clear();
    for (const auto& k : lc->lstKey)
        if (KeyLevel* key = k.Get(); key && key->gameObject().activeSelf())
            lc->lstCurrentKeyAIMove.emplace_back(key);
}

// --- caught --------------------------------------------------------------------------------------

float CharacterManager::CaughtDelay(BossType type) {
    // Two monster kinds share one delay. A result of 0 makes DelaySetParent end before it does
    // anything.
    switch (type) {
        case BossType::Grabbo:
        case BossType::Clanko:
            return GameData::DelayOffColorWithGrabbo.seconds;
        case BossType::Stilta:
            return GameData::DelayOffColorWithStilta.seconds;
        case BossType::None:
            break;
    }
    return 0;
}

void CharacterManager::ShowHandBones(bool shown) {
    for (auto* bone : {&boneHandRight, &boneHandLeft})
        if (ng::GameObject* b = bone->Get()) b->SetActive(shown);
}

void CharacterManager::DeadState(BossType type, ng::Transform* catchPoint) {
    // A second catch, or one after a win or loss, stops here, so the vibration, the HUD update and
    // the routine happen once per catch.
    if (Finished()) return;
    isDead = true;
    isMove = false;
    // The player feels every catch: being caught, and a bot caught by the monster they play. The
    // game's one impact pattern is the medium one.
    if (VibrationManager::Exists() && (id_Player == 0 || level::PlayerIsMonster()))
        VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
    if (id_Player == 0)
        if (GameController* gc = level::Referee()) gc->CheckLose(false);
    if (MatchHud* hud = CurrentMatchHud()) {
        // The HUD hears of 0 boxes now, while currentBox keeps its value until KeyDrop runs after
        // the delay.
        hud->CheckStateAlive(true, id_Player, 0);
        // The match screen may be another kind of MatchHud; the cast then gives null and the task
        // update is skipped.
        auto* menu = dynamic_cast<GamePlayMenu*>(hud);
        if (menu && menu->taskSlot && level::PlayerIsMonster()) menu->taskSlot->UpdateTaskMonster();
    }
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get()) {
        ske->sortingOrder = 1;
        if (ng::anim::Skeleton* s = ske->skeleton()) s->scaleX = 1;
    }
    // Ends touch pickups while the survivor is caught. MoreTime switches the collider on again.
    if (ng::Collider* box = myBox.Get()) box->SetEnabled(false);
    if (ng::Rigidbody2D* rb = rb2D.Get()) {
        // Takes the body away from the physics step, so nothing there works against the transform
        // once it hangs on the monster.
        rb->SetBodyType(ng::BodyType::Kinematic);
        rb->SetSimulated(false);
        rb->SetFreezeRotation(false);
    }
    SetAnimation();
    gameObject().SetLayer(ng::PhysicsLayers::kDefault);  // monsters no longer see it
    // The catch point goes in as a weak handle because the monster may be gone when the delay
    // ends.
    StartRoutine(DelaySetParent(type, catchPoint ? ng::Handle<ng::GameObject>(&catchPoint->gameObject())
                                                 : ng::Handle<ng::GameObject>()),
                 "DelaySetParent");
    ShowHandBones(false);
}

ng::Routine CharacterManager::DelaySetParent(BossType type, ng::Handle<ng::GameObject> catchPoint) {
    const float delay = CaughtDelay(type);
    // For a kind without a delay the routine ends here: no hanging pose, no dropped object and no
    // cry for help.
    if (delay <= 0) co_return;
    co_await ng::WaitSeconds{delay};
    SetCaughtIdle();
    // Has to come before SetParent: KeyDrop uses the survivor's current position, which afterwards
    // is that of the catch point.
    KeyDrop();  // the carried object falls where the survivor was caught
    if (ng::GameObject* point = catchPoint.Get()) {
        ng::Transform& t = transform();
        t.SetParent(&point->transform(), false);
        // With scale 1 and a zero local position and rotation, the survivor sits exactly on the
        // catch point and follows it.
        t.SetLocalScale({1, 1, 1});
        t.SetLocalPosition({});
        t.SetLocalRotation(0);
    }
    level::PlayObjectSound(audioControl.Get(), "Helpme");
}

void CharacterManager::SetCaughtRun() {
    // Tests the state the graph has entered, so repeated calls do not fire the trigger again while
    // that pose is playing.
    if (stateAnim != STATE_ANIM_CHARACTER::CAUGHTRUN) FireTrigger(ParametersCharacter::CaughtRun_param);
}

void CharacterManager::SetCaughtIdle() {
    if (stateAnim != STATE_ANIM_CHARACTER::CAUGHTIDLE) FireTrigger(ParametersCharacter::CaughtIdle_param);
}

void CharacterManager::FallColor() {
    SetBodyAlpha(0);
}

// --- end of match, revive, more time -------------------------------------------------------------

void CharacterManager::WinState() {
    // The first outcome stands: a survivor that is caught or has lost cannot win afterwards, and
    // LoseState refuses in the same way.
    if (Finished()) return;
    isWin = true;
    FireTrigger(ParametersCharacter::Win_param);
    level::PlayObjectSound(audioControl.Get(), "Wee");
}

void CharacterManager::LoseState() {
    if (Finished()) return;
    isLose = true;
    FireTrigger(ParametersCharacter::Lose_param);
}

// Announces the revive and nothing more. The isDead flag, the parent, the body, the collider and
// the layer that a catch changed are left alone here, so an override has to restore them.
void CharacterManager::Revive() {
    // The id travels as int32_t inside std::any, so a listener must cast to exactly that type.
    EventDispatcherExtension::PostEvent(this, EventID::PlayerRevive,
                                        std::any(static_cast<int32_t>(id_Player)));
    if (MatchHud* hud = CurrentMatchHud()) hud->CheckStateAlive(false, id_Player, 0);
}

void CharacterManager::MoreTime() {
    // Takes back a loss alone; a caught survivor still has isDead set and so still counts as
    // Finished().
    isLose = false;
    if (ng::Collider* box = myBox.Get()) box->SetEnabled(true);
}

// --- sounds --------------------------------------------------------------------------------------

void CharacterManager::CharacterTalk() {
    if (CharacterAudioController* a = audioControl.Get()) a->ShotAudioClipNoAdd("CharacterTalk");
}

void CharacterManager::CharacterFootStep() {
    if (CharacterAudioController* a = audioControl.Get()) a->ShotAudioClipNoAdd("CharacterFootStep");
}
