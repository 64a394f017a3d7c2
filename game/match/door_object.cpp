/*
 * Runs a door's open, wait and close cycle as one coroutine per activation. Open and Close each
 * cancel the panel's running tween before starting their own, so an activation during closing
 * turns the panel round from where it stands. The switches change with it: disarmed on opening,
 * and armed again as closing begins, not when it ends.
 */
#include "game/match/door_object.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/data/game_data.h"
#include "game/match/level_support.h"

namespace {
constexpr const char* kSound = "DoorSlide";
}

void DoorObject::ActivatedDoor() {
    StartRoutine(OpenThenClose());
}

ng::Routine DoorObject::OpenThenClose() {
    ++openRoutines_;
    Open();
    co_await GameData::DelayOpenDoor.Wait();
    // Lowered before Close, so only waits are counted: two overlapping activations read 2, then 1,
    // then 0.
    --openRoutines_;
    Close();
}

void DoorObject::TagSwitches(const char* tag, ng::Color tint) {
    for (auto& h : switchDoor) {
        if (auto* s = h.Get()) {
            s->gameObject().SetTag(tag);
            s->color = tint;
        }
    }
}

void DoorObject::Open() {
    if (ng::GameObject* panel = door.Get()) {
        ng::Transform& t = panel->transform();
        engine().tweens().Kill(panel);
        if (isVertical) {
            ng::Vec3 s = t.localScale();
            ng::tween::Scale(t, ng::Vec3{s.x, 0, s.z}, kMoveSeconds);
        } else if (ng::GameObject* to = point2.Get()) {
            // The collider goes off as the slide starts, while the panel itself is hidden only on
            // arrival.
            if (ng::Collider* box = myBox.Get()) box->SetEnabled(false);
            // A handle instead of the raw pointer lets the callback skip a panel destroyed
            // meanwhile.
            ng::Handle<ng::GameObject> h(panel);
            ng::tween::Move(t, to->transform().position(), kMoveSeconds).OnComplete([h] {
                if (ng::GameObject* p = h.Get()) p->SetActive(false);
            });
        }
    }
    level::PlayObjectSound(audioSource.Get(), kSound);
    TagSwitches(kOpenTag, kOpenTint);
}

void DoorObject::Close() {
    TagSwitches(kArmedTag, ng::Color::White());
    ng::GameObject* panel = door.Get();
    if (!panel) return;
    ng::Transform& t = panel->transform();
    engine().tweens().Kill(panel);
    if (isVertical) {
        ng::Vec3 s = t.localScale();
        ng::tween::Scale(t, ng::Vec3{s.x, 1, s.z}, kMoveSeconds);
    } else if (ng::GameObject* to = point1.Get()) {
        // Opening left the panel inactive, so it must be shown before it slides back; its collider
        // returns only on arrival at point1.
        panel->SetActive(true);
        ng::Handle<ng::Collider> box = myBox;
        ng::tween::Move(t, to->transform().position(), kMoveSeconds).OnComplete([box] {
            if (ng::Collider* c = box.Get()) c->SetEnabled(true);
        });
    }
}
