/*
 * Carries a monster through its attacks, catches, vent drops, door scans and match end, driven by
 * animation and trigger callbacks. SetAnimation requests a pose, the animator answers through
 * StartAnimEvent, and the one-shot clips finish in End_EventAttackSlip, End_EventAttackExactly or
 * EndScanEvent, which lift the flags that held the monster and ask for the next pose. A catch
 * fills characterCaught and startPosMove; a vent, a revive or the end of the match empties
 * characterCaught again. Flags are changed before SetAnimation is called, because the pose is
 * chosen from them. Callbacks stored for later hold weak handles, since the monster may be gone
 * when they run.
 */
#include "game/characters/monsters/boss_manager.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "game/characters/character_animation_controller.h"
#include "game/characters/skeleton_controller.h"
#include "game/characters/survivors/character_manager.h"
#include "game/feedback/character_audio_controller.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/door_object.h"
#include "game/match/holepipe_control.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"

const char* ToString(BossType type) {
    switch (type) {
        case BossType::None:
            return "None";
        case BossType::Grabbo:
            return "Grabbo";
        case BossType::Stilta:
            return "Stilta";
        case BossType::Clanko:
            return "Clanko";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. Leaving
    // out a default case lets a compiler warn when a new enumerator has no name here.
    return "";
}

const char* ToString(STATEBOSS_MACHINE state) {
    switch (state) {
        case STATEBOSS_MACHINE::IDLE:
            return "IDLE";
        case STATEBOSS_MACHINE::WALK:
            return "WALK";
        case STATEBOSS_MACHINE::RUN:
            return "RUN";
        case STATEBOSS_MACHINE::ATTACKSLIP:
            return "ATTACKSLIP";
        case STATEBOSS_MACHINE::ATTACKEXACTLY:
            return "ATTACKEXACTLY";
        case STATEBOSS_MACHINE::IDLECARRY:
            return "IDLECARRY";
        case STATEBOSS_MACHINE::RUNCARRY:
            return "RUNCARRY";
    }
    return "";
}

// The numbering differs from STATEBOSS_MACHINE: 1 is RUN here but WALK there, and 6 is IDLECARRY
// here but RUNCARRY there. Never cast a value from one enum to the other.
const char* ToString(STATE_ANIM_BOSS state) {
    switch (state) {
        case STATE_ANIM_BOSS::IDLE:
            return "IDLE";
        case STATE_ANIM_BOSS::RUN:
            return "RUN";
        case STATE_ANIM_BOSS::WALK:
            return "WALK";
        case STATE_ANIM_BOSS::ATTACKSLIP:
            return "ATTACKSLIP";
        case STATE_ANIM_BOSS::ATTACKEXACTLY:
            return "ATTACKEXACTLY";
        case STATE_ANIM_BOSS::SCAN:
            return "SCAN";
        case STATE_ANIM_BOSS::IDLECARRY:
            return "IDLECARRY";
        case STATE_ANIM_BOSS::RUNCARRY:
            return "RUNCARRY";
        case STATE_ANIM_BOSS::LOSE:
            return "LOSE";
        case STATE_ANIM_BOSS::WIN:
            return "WIN";
    }
    return "";
}

LevelController* MatchLevel() {
    return LevelController::Exists() ? LevelController::Instance() : nullptr;
}

namespace {

// Where dropped and released survivors go: the level's character point, or the scene root.
ng::Transform* CharacterPoint() {
    LevelController* lc = MatchLevel();
    ng::GameObject* point = lc ? lc->character_point.Get() : nullptr;
    return point ? &point->transform() : nullptr;
}

void HideVentMarkers() {
    if (LevelController* lc = MatchLevel()) lc->SetStateHolepipe();
}

}  // namespace

// --- set-up --------------------------------------------------------------------------------------

void BossManager::OnCreate() {
    // These lookups fill only the handles that are still empty, so a reference configured in the
    // template takes precedence.
    if (!animator) animator = GetComponent<ng::anim::Animator>();
    if (!ske_animation) ske_animation = gameObject().GetComponentInChildren<ng::anim::SkeletonRenderer>(true);
    if (!audioControl) audioControl = GetComponent<CharacterAudioController>();
    if (!animationControl) animationControl = GetComponent<CharacterAnimationController>();
    if (ng::anim::Animator* a = animator.Get()) {
        ng::Handle<BossManager> self(this);
        a->StartAnimEvent = [self](int value) {
            // The integer from the graph is cast without a range check, so the graph's numbers
            // must follow STATE_ANIM_BOSS: 5 plays the scan clip, while 12 would be stored in
            // stateAnim and play nothing.
            if (BossManager* b = self.Get()) b->StartAnimEvent(static_cast<STATE_ANIM_BOSS>(value));
        };
    }
}

void BossManager::OnStart() {
    SetAnimationStateEvent();
    // listening_ keeps a repeated start from registering twice, and tells OnDestroy whether there
    // is anything to remove.
    if (!listening_) {
        EventDispatcherExtension::RegisterListener(this, EventID::PlayerRevive,
                                                   EventListener(this, &BossManager::OnPlayerRevive));
        listening_ = true;
    }
}

void BossManager::OnDestroy() {
    // The listener is rebuilt from the same object and method that OnStart registered; change the
    // two places together.
    if (listening_ && EventDispatcher::HasListener(EventID::PlayerRevive))
        EventDispatcher::RemoveListener(EventID::PlayerRevive,
                                        EventListener(this, &BossManager::OnPlayerRevive));
    listening_ = false;
}

bool BossManager::IsActiveInMatch() const {
    return gameObject().activeInHierarchy();
}

void BossManager::SetAnimationStateEvent() {
    CharacterAnimationController* control = animationControl.Get();
    if (!control) return;
    ng::Handle<BossManager> self(this);
    // The handler is virtual, so a subclass that replaces HandleAnimationStateEvent receives the
    // skeleton's events through this same registration.
    control->SetAnimationStateEvent([self](ng::anim::TrackEntry& entry, const ng::anim::Event& e) {
        if (BossManager* b = self.Get()) b->HandleAnimationStateEvent(entry, e);
    });
}

// Null covers an empty handle, a destroyed object and an object that is no survivor, so one test
// by the caller handles all three.
CharacterManager* BossManager::SurvivorOf(const ng::Handle<ng::GameObject>& object) {
    ng::GameObject* o = object.Get();
    return o ? o->GetComponent<CharacterManager>() : nullptr;
}

// --- senses ------------------------------------------------------------------------------------

std::vector<ng::GameObject*> BossManager::SurvivorsInBox(ng::Vec2 size,
                                                         std::vector<ng::Handle<ng::Collider>>& found) {
    // Cleared before the early return, so a caller that reuses its vector from frame to frame
    // never reads colliders of an earlier query.
    found.clear();
    std::vector<ng::GameObject*> out;
    auto* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!physics) return out;
    ng::GameObject* origin = posOriginRaycast.Get();
    // Without a configured ray origin the box is centred on the monster itself.
    const ng::Vec2 centre = origin ? origin->transform().position().xy() : transform().position().xy();
    for (ng::Collider* c : physics->OverlapBoxAll(centre, size, 0, targetLayer, false)) {
        ng::GameObject* o = &c->gameObject();
        if (!o->GetComponent<CharacterManager>()) continue;
        found.emplace_back(c);
        // A survivor with two colliders in the box gives two entries in found but one in the
        // result.
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    return out;
}

bool BossManager::InSight(const ng::GameObject& survivor) {
    auto* physics = engine().GetSystem<ng::PhysicsWorld>();
    // With no physics world nothing can block the view, so the answer is yes; SurvivorsInBox
    // returns an empty list in that case.
    if (!physics) return true;
    return !physics->Linecast(transform().position().xy(), survivor.transform().position().xy(), layerWall,
                              false);
}

// --- animation -----------------------------------------------------------------------------------

void BossManager::FireTrigger(const char* trigger) {
    if (ng::anim::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void BossManager::RebindAnimator() {
    if (ng::anim::Animator* a = animator.Get()) {
        a->Rebind();
        a->Update(0);
    }
}

void BossManager::StartAnimEvent(STATE_ANIM_BOSS state) {
    // Stored before the renderer is checked, so stateAnim follows the graph even on a monster that
    // has no skeleton to animate.
    stateAnim = state;
    ng::anim::SkeletonRenderer* ske = ske_animation.Get();
    if (!ske) return;
    ng::Handle<BossManager> self(this);
    // The raw pointer is fine in this lambda because it runs only during this call. The done
    // callbacks run later and therefore capture the weak handle instead.
    auto play = [ske](const std::string& name, bool loop, float timeScale, std::function<void()> done = {}) {
        SkeletonController::PlayAnim(ske, 0, name, loop, timeScale, std::move(done));
    };
    // The bonus is added, not multiplied: with percentAnimSpeed 0.3, running and walking play at
    // 1.2 + 0.3 = 1.5 and the carrying run at 1.5 + 0.3 = 1.8. The other clips ignore it.
    const float move = kMoveTimeScale + percentAnimSpeed;
    switch (state) {
        case STATE_ANIM_BOSS::IDLE:
            play(Idle, true, 1);
            break;
        case STATE_ANIM_BOSS::RUN:
            play(Run, true, move);
            break;
        case STATE_ANIM_BOSS::WALK:
            play(Walk, true, move);
            break;
        case STATE_ANIM_BOSS::ATTACKSLIP:
            // The end of the clip is what ends the swing: End_EventAttackSlip clears isAttack and
            // isStopMove. The clip must not loop.
            play(AttackSlip, false, 1, [self] {
                if (BossManager* b = self.Get()) b->End_EventAttackSlip();
            });
            break;
        case STATE_ANIM_BOSS::ATTACKEXACTLY:
            play(AttackExactly, false, 1, [self] {
                if (BossManager* b = self.Get()) b->End_EventAttackExactly();
            });
            break;
        case STATE_ANIM_BOSS::SCAN:
            // ScanState plays the same clip on track 1 with the same ending. Whichever finishes
            // first ends the scan, and the later call finds isScan false and returns.
            play(Scan, false, 1, [self] {
                if (BossManager* b = self.Get()) b->EndScanEvent();
            });
            break;
        case STATE_ANIM_BOSS::IDLECARRY:
            play(IdleCarry, true, 1);
            break;
        case STATE_ANIM_BOSS::RUNCARRY:
            play(RunCarry, true, kCarryTimeScale + percentAnimSpeed);
            break;
        case STATE_ANIM_BOSS::LOSE:
            // Only Stilta loops the lose clip; the other types play it once.
            play(Lose, typeBoss == BossType::Stilta, 1);
            break;
        case STATE_ANIM_BOSS::WIN:
            play(Win, true, 1);
            break;
    }
}

// --- attack resolution ---------------------------------------------------------------------------

void BossManager::End_EventAttackExactly() {
    CharacterManager* survivor = SurvivorOf(targetAction);
    // The target is looked up again here because the clip took time to play and the handle may
    // have emptied since the swing began.
    if (!survivor) return;  // the aimed-at survivor was lost meanwhile
    characterCaught = survivor;
    // Both flags are lifted before SetAnimation; otherwise the pose would still be chosen for a
    // monster in mid-swing.
    isAttack = false;
    isStopMove = false;
    RebindAnimator();
    SetAnimation();
    ng::Transform& t = survivor->transform();
    // A skeleton whose attack is shorter than the survivor's hanging delay must still carry it.
    if (ng::GameObject* point = posCaught_character.Get(); point && t.parent() != &point->transform()) {
        // Skipped when the survivor already hangs on the catch point; the local position is reset
        // below in either case.
        t.SetParent(&point->transform(), false);
        t.SetLocalScale({1, 1, 1});
    }
    t.SetLocalPosition({});
    // Chosen from where the catch happened, not from wherever the monster later stands.
    if (LevelController* lc = MatchLevel())
        startPosMove = lc->SetDistanceHolepipe(transform().position().xy());
    else
        startPosMove = transform().position();
}

void BossManager::End_EventAttackSlip() {
    // A miss lifts the same two flags as a catch but leaves characterCaught and startPosMove
    // untouched.
    isAttack = false;
    isStopMove = false;
    SetAnimation();
    RebindAnimator();
}

// --- vents ---------------------------------------------------------------------------------------

void BossManager::OnTriggerStay(ng::Collider& other) {
    if (!other.CompareTag(HolepipeControl::kTag)) return;
    HolepipeControl* vent = other.gameObject().GetComponent<HolepipeControl>();
    // Tested on every stay callback rather than on entry, so a monster already standing in a vent
    // when its catch completes can still drop the survivor. Any vent it touches will do, not only
    // the one at startPosMove.
    if (vent && isCarry && characterCaught && !isHole) DropIntoHolepipe(*vent);
}

void BossManager::DropIntoHolepipe(HolepipeControl& vent) {
    CharacterManager* survivor = characterCaught.Get();
    if (!survivor) return;
    // Set before the slide starts: the trigger keeps reporting during those 0.2 seconds, and each
    // report would otherwise begin another drop.
    isHole = true;
    vent.OpenHolepipe();
    ng::Transform& t = survivor->transform();
    survivor->StopRoutine("DelaySetParent");  // it must not climb back onto the catch point
    t.SetParent(CharacterPoint(), true);
    HideVentMarkers();
    ng::Handle<BossManager> self(this);
    ng::Handle<CharacterManager> dropped(survivor);
    ng::tween::Move(t, vent.transform().position(), kDropSeconds).OnComplete([self, dropped] {
        // The two handles are checked separately, so the survivor still gets its FallColor when
        // the monster has gone in the meantime.
        if (CharacterManager* c = dropped.Get()) c->FallColor();
        BossManager* b = self.Get();
        if (!b) return;
        b->targetAction = {};
        b->characterCaught = {};
        // isHole falls together with isCarry and the caught handle, so the next stay callback
        // finds nothing left to drop.
        b->isHole = b->isCarry = b->isRun = false;
        b->state_machine = STATEBOSS_MACHINE::IDLE;
        if (!b->isWin && !b->isLose) b->SetAnimation();  // an end pose taken meanwhile stays
    });
}

// --- door switches -------------------------------------------------------------------------------

void BossManager::OnTriggerEnter(ng::Collider& other) {
    if (!other.CompareTag(DoorObject::kArmedTag)) return;
    ng::Transform* parent = other.transform().parent();
    // The armed tag sits on a switch whose direct parent carries the DoorObject; a switch nested
    // deeper would end in the warning below.
    DoorObject* door = parent ? parent->gameObject().GetComponent<DoorObject>() : nullptr;
    if (!door) {
        ng::log::Warning("Monster: switch " + other.gameObject().name() + " belongs to no door");
        return;
    }
    if (isScan) return;  // one scan at a time; a second switch of the same door adds nothing
    // Stored before ScanState, which can finish the scan within the same call and then reads
    // doorObj to open the door.
    doorObj = door;
    ScanState();
}

void BossManager::ScanState() {
    isWalk = isRun = false;
    isStopMove = true;
    // Must be set before the fallback at the end of this method, because EndScanEvent does nothing
    // while isScan is false and the door would stay shut.
    isScan = true;
    SetAnimation();
    ng::Handle<BossManager> self(this);
    // Track 1 lies over the pose that SetAnimation requested on track 0, so EndScanEvent has to
    // clear it.
    SkeletonController::PlayAnim(ske_animation.Get(), 1, Scan, false, 1, [self] {
        if (BossManager* b = self.Get()) b->EndScanEvent();
    });
    // A skeleton without "scan" would hold the monster for ever: end the scan at once.
    ng::anim::SkeletonRenderer* ske = ske_animation.Get();
    if (!ske || SkeletonController::GetDurationOfAnimation(ske, Scan) <= 0) {
        ng::log::Warning("Monster: no \"scan\" animation; the door opens without a scan");
        EndScanEvent();
    }
}

void BossManager::EndScanEvent() {
    // Several paths lead here, and only the first one acts. WinState and LoseState clear isScan as
    // well, so a scan clip that completes late neither opens the door nor rebinds the animator out
    // of the end pose.
    if (!isScan) return;
    if (ng::anim::SkeletonRenderer* ske = ske_animation.Get()) {
        SkeletonController::ClearTrack(ske, 1);
        if (ng::anim::Skeleton* s = ske->skeleton()) {
            // The facing lives in scaleX, so it is saved across the pose reset; the monster could
            // otherwise turn round after a scan.
            const float facing = s->scaleX;
            s->SetToSetupPose();
            s->scaleX = facing;
        }
    }
    isScan = false;
    isStopMove = false;
    RebindAnimator();
    SetAnimation();
    // The door comes last, once the monster is free again. If it was destroyed during the scan,
    // nothing is opened.
    if (DoorObject* door = doorObj.Get()) door->ActivatedDoor();
}

// --- revive --------------------------------------------------------------------------------------

void BossManager::OnPlayerRevive(ng::Component*, const std::any&) {
    // Goes through the virtual method so that a subclass's extra steps run too; sender and
    // parameter are not used.
    CheckCharRevive();
}

void BossManager::CheckCharRevive() {
    if (!isCarry) return;
    CharacterManager* survivor = characterCaught.Get();
    if (!survivor) survivor = SurvivorOf(targetAction);
    // Only the survivor with id_Player 0 is let go. A revive that arrives while the monster
    // carries another one changes nothing.
    if (!survivor || survivor->id_Player != 0) return;
    // As in the vent drop, the pending routine is stopped before the parent changes, or it could
    // hang the survivor on the monster again.
    survivor->StopRoutine("DelaySetParent");
    survivor->transform().SetParent(CharacterPoint(), true);
    targetAction = {};
    characterCaught = {};
    isCarry = false;
    state_machine = STATEBOSS_MACHINE::IDLE;
    SetAnimation();
}

// --- end of match --------------------------------------------------------------------------------

void BossManager::ReleaseAtEnd() {
    // A scan cut short by the end must not keep its pose over the end pose.
    if (isScan) SkeletonController::ClearTrack(ske_animation.Get(), 1);
    // A player monster keeps aiming while it carries, so targetAction may name another survivor
    // than the one on the catch point.
    CharacterManager* survivor = characterCaught.Get();
    if (!survivor) survivor = SurvivorOf(targetAction);
    // Only a dead survivor is detached and forgotten; for a living one the handles and carry flags
    // stay as they are.
    if (survivor && survivor->isDead) {
        survivor->StopRoutine("DelaySetParent");
        survivor->transform().SetParent(CharacterPoint(), true);
        HideVentMarkers();
        survivor->FallColor();
        targetAction = {};
        characterCaught = {};
        isHole = isCarry = false;
    }
    HideVentMarkers();
}

void BossManager::WinState() {
    // The first result stands: a later win or loss is ignored until MoreTime clears isLose.
    if (isWin || isLose) return;
    isWin = true;
    ReleaseAtEnd();
    // Cleared after ReleaseAtEnd, which reads isScan to decide whether track 1 needs clearing.
    // Swapping the two would leave the scan pose lying over the end pose.
    isStopMove = isWalk = isRun = isAttack = isScan = false;
    FireTrigger(ParametersBoss::Win_param);
}

void BossManager::LoseState() {
    if (isWin || isLose) return;
    isHole = false;
    isLose = true;
    ReleaseAtEnd();
    // The same order as in WinState: ReleaseAtEnd still needs the old isScan.
    isStopMove = isWalk = isRun = isAttack = isScan = false;
    FireTrigger(ParametersBoss::Lose_param);
}

// --- sounds --------------------------------------------------------------------------------------

void BossManager::HandleAnimationStateEvent(ng::anim::TrackEntry&, const ng::anim::Event& e) {
    // Names are matched exactly, and any other event passes without a sound.
    if (e.name() == "l")
        MonsterFootStep_L();
    else if (e.name() == "r")
        MonsterFootStep_R();
}

void BossManager::MonsterFootStep_L() {
    level::PlayObjectSound(audioControl.Get(), "MonsterFootStep_L");
}
void BossManager::MonsterFootStep_R() {
    level::PlayObjectSound(audioControl.Get(), "MonsterFootStep_R");
}
void BossManager::CharacterTalk() {
    level::PlayObjectSound(audioControl.Get(), "CharacterTalk");
}
