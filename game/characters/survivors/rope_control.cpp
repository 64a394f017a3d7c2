/*
 * Sends a grab hand out, applies its effect where it lands and passes it on for the way back.
 * ShootTheRope marks the hand as out, starts the flight tween and puts the wrap controller in its
 * anchored state, so bends are collected during the flight. The end of the tween calls OnArrived,
 * which acts on at most one collider and then starts the pull-back. isRopeShot stays set until the
 * wrap controller has brought the hand home, and further shots are refused until then.
 */
#include "game/characters/survivors/rope_control.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_emitter.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/characters/survivors/character_manager.h"
#include "game/characters/survivors/rope_wrap_controller.h"
#include "game/feedback/audio_manager.h"
#include "game/match/door_object.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/machine_controller.h"

using ng::Vec2;
using ng::Vec3;

namespace {
constexpr int kGrabPuff = 10;
}

void RopeControl::OnCreate() {
    if (!ropWrap) ropWrap = GetComponent<RopeWrapController>();
    if (!hand) hand = &gameObject();
}

void RopeControl::ShootTheRope(Vec2 target) {
    if (isRopeShot) return;
    isRopeShot = true;
    ng::Transform& t = transform();
    // Out of the hand bone: the flight is in world space, the owner only carries the rope along.
    if (CharacterManager* owner = player.Get())
        t.SetParent(&owner->transform(), true);
    else
        ng::log::Warning("RopeControl on " + gameObject().name() + ": fired without an owner");
    t.SetRotation(0);
    // A tween still running on this object would pull the hand against the new flight.
    engine().tweens().Kill(&gameObject());
    // The callback keeps a weak handle instead of this, because the component may be gone when the
    // flight ends.
    ng::Handle<RopeControl> self(this);
    ng::tween::Move(t, Vec3(target, 0), kFlightSeconds).SetEase(ng::Ease::Linear).OnComplete([self] {
        if (RopeControl* r = self.Get()) r->OnArrived();
    });
    if (RopeWrapController* wrap = ropWrap.Get()) {
        wrap->isRopeAnchored = true;
        wrap->RopeIsJustShot();
    }
}

void RopeControl::OnArrived() {
    CharacterManager* owner = player.Get();
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    // With one of these flags set the owner takes nothing, but the hand is still pulled back
    // below.
    if (owner && physics && !owner->isDead && !owner->isWin && !owner->isLose) {
        if (ng::Collider* c = physics->OverlapCircle(transform().position().xy(), kGrabRadius, layerShoot))
            ActOn(*c, *owner);
    }
    RopeWrapController* wrap = ropWrap.Get();
    if (!wrap) {
        ng::log::Warning("RopeControl on " + gameObject().name() + ": no rope to pull the hand back");
        return;
    }
    // This must come first: PullDragItem returns at once without it. Clearing isRopeAnchored then
    // stops the wrap steps from changing the bends while the hand follows them.
    wrap->checkAddPosline = true;
    wrap->PullDragItem();
    wrap->isRopeAnchored = false;
}

void RopeControl::ActOn(ng::Collider& target, CharacterManager& owner) {
    ng::GameObject& thing = target.gameObject();
    bool acted = false;
    if (thing.CompareTag(KeyLevel::kFreeTag)) {
        KeyLevel* key = thing.GetComponentInParent<KeyLevel>();
        // Hands that filled up while this one flew (a touch pickup) leave the object lying: taking
        // it would lose the first one.
        if (key && owner.currentBox < owner.totalBox) {
            if (owner.id_Player == 0 && AudioManager::Exists()) AudioManager::Instance()->Shot("CollectItem");
            owner.SetPickItem(key);
            if (LevelController::Exists()) CharacterManager::RefreshBotsKeyList();
            // Attached before the pull-back starts, so the object rides home with the hand.
            if (ng::GameObject* grip = hand.Get()) key->transform().SetParent(&grip->transform(), true);
            acted = true;
        }
    } else if (thing.CompareTag(DoorObject::kArmedTag)) {
        // The tag sits on the switch, while the door component is looked up on its direct parent.
        ng::GameObject* parent = thing.parent();
        if (DoorObject* door = parent ? parent->GetComponent<DoorObject>() : nullptr) {
            door->ActivatedDoor();
            acted = true;
        }
    } else if (thing.CompareTag(MachineController::kTag)) {
        if (MachineController* machine = thing.GetComponent<MachineController>()) {
            machine->UpdateProcess();
            acted = true;
        }
    }
    // A matching tag alone gives no puff; the component must have been found and used.
    if (acted)
        if (ng::render::ParticleEmitter* puff = grabEffect.Get()) puff->Emit(kGrabPuff);
}
