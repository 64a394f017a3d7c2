/*
 * Counts down a machine's stages, shows each one in the scene, and builds the template object that
 * carries it all. A touch enters through UpdateProcess, which lowers numberActive, then reports to
 * the HUD and referee, or to the tutorial when there is no referee, before it plays the smoke and
 * moves the lever. The same counter decides whether CheckPointMachine may bring up the marker late
 * in the countdown. InitData has to set the counter before the first touch, because it starts at
 * zero and UpdateProcess then stops after the sound.
 */
#include "game/match/machine_controller.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/waypoint_marker.h"
#include "engine/tween/tweens.h"
#include "game/data/game_data.h"
#include "game/feedback/character_audio_controller.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/game_controller.h"
#include "game/match/level_support.h"
#include "game/match/level_tutorial_link.h"
#include "game/match/match_hud.h"

namespace {
constexpr const char* kSound = "MachineWork";
// Both clip names link RegisterTemplate, which adds the clips, to UpdateProcess, which plays them
// by name.
constexpr const char* kSmokeClip = "Smokeclip";
constexpr const char* kElectricClip = "Electricclip";
constexpr int kSmokePuff = 10;
}  // namespace

// The counter drops before anyone is told, so code reached from the HUD, referee or tutorial calls
// already sees the new value. With InitData(3) the touches take it to 2, 1 and 0, and the third
// also runs the finishing block.
void MachineController::UpdateProcess() {
    level::PlayObjectSound(audioSource.Get(), kSound);
    if (numberActive == 0) return;
    numberActive -= 1;
    if (GameController* gc = level::Referee()) {
        MatchHud* hud = CurrentMatchHud();
        if (hud) hud->SetItemDisplayIngame(1, GameData::TargetObjectsFor(level::Night()));
        gc->CheckWin(TypeCharacter::Pipkin, 1);
        if (hud && hud->HasTaskSlot() && level::PlayerIsSurvivor()) hud->UpdateTaskMachine();
    } else if (const auto& touch = LevelTutorialLink::Current().touchMachine) {
        touch();  // the tutorial counts the touches itself
    }
    for (auto& s : smoke)
        if (LevelAnimator* a = s.Get()) a->Play(kSmokeClip);
    if (ng::GameObject* lever = control.Get()) {
        ng::Transform& t = lever->transform();
        ng::Vec3 p = t.localPosition();
        // The tween's callback outlives this call, so it holds a handle and looks the machine up
        // again on each update instead of keeping a raw pointer.
        ng::Handle<MachineController> self(this);
        // Heights are local to the lever's mount. From the template's -0.95 the first step ends at
        // -1.15, and no new step starts once the lever is at or below kLeverFloor.
        if (p.y > kLeverFloor)
            ng::tween::LocalMove(t, {p.x, p.y - kLeverStep, p.z}, kLeverSeconds).OnUpdate([self] {
                if (MachineController* m = self.Get()) m->KeepLeverBehindBody();
            });
    }
    if (numberActive == 0) {
        if (LevelAnimator* a = electric.Get()) a->Play(kElectricClip);
        if (ng::Collider* box = myBox.Get()) box->SetEnabled(false);
        // Stops at the shorter list, so a picture without a partner is left alone.
        for (size_t i = 0; i < spr_original.size() && i < spr_done.size(); ++i)
            if (auto* s = spr_original[i].Get()) s->SetArt(spr_done[i]);
    }
}

void MachineController::KeepLeverBehindBody() {
    ng::GameObject* lever = control.Get();
    auto* art = lever ? lever->GetComponent<ng::render::SpriteRenderer>() : nullptr;
    if (!art) return;
    // Sorted just behind the body's feet wherever the lever stands, so it sinks into the body.
    art->ySortOffset = transform().position().y + kLeverSortBehind - lever->transform().position().y;
}

// Leaves the marker untouched when the player is not a survivor or the machine is inactive in the
// hierarchy. Once the match is decided the marker is hidden, whatever the time left.
void MachineController::CheckPointMachine() {
    if (!level::PlayerIsSurvivor() || !gameObject().activeInHierarchy()) return;
    if (level::MatchDecided()) {
        ActiveWayPoint(false);
        return;
    }
    // Reading the current state first means the marker is switched only when the time limit calls
    // for a change, not on every call.
    const bool shown = level::MarkerShown(waypoint);
    const float left = level::SecondsLeft();
    if (left <= level::kMarkerSeconds && !shown)
        ActiveWayPoint(numberActive > 0);
    else if (left > level::kMarkerSeconds && shown)
        ActiveWayPoint(false);
}

void MachineController::ActiveWayPoint(bool shown) {
    level::ShowMarker(waypoint, shown);
}

void MachineController::OnStart() {
    EventDispatcherExtension::RegisterListener(this, EventID::Lose,
                                               EventListener(this, &MachineController::OnLose));
    listening_ = true;
}

// The listener is not stored but rebuilt from the same object and method, so this pair must match
// the one in OnStart. The flag skips this for a machine destroyed before it started.
void MachineController::OnDestroy() {
    if (listening_) level::StopListening(EventID::Lose, EventListener(this, &MachineController::OnLose));
}

void MachineController::OnLose(ng::Component*, const std::any&) {
    CheckPointMachine();
}

void MachineController::OnBecameVisible() {
    if (level::MarkerShown(waypoint) && !level::MatchDecided()) ActiveWayPoint(false);
}

void MachineController::OnBecameInvisible() {
    // Kept as the level objects do it: the refresh is for the first night, which has no machines,
    // so the countdown and Lose are what refresh this marker.
    if (!level::MatchDecided() && level::Night() == ModeGameType::Night1) CheckPointMachine();
}

namespace {

// The emitter is told not to play on enable, so the effect waits for its animator clip.
ng::render::ParticleEmitter* Effect(ng::Engine& e, ng::GameObject* parent, const char* name, ng::Vec2 at,
                                    const char* art) {
    ng::GameObject* o = e.CreateObject(name, parent);
    o->transform().SetLocalPosition({at.x, at.y, 0});
    auto* p = o->AddComponent<ng::render::ParticleEmitter>();
    p->SetSortingLayer("Effects");
    p->settings.art = art;
    p->settings.playOnEnable = false;
    return p;
}

}  // namespace

void MachineController::RegisterTemplate(ng::Engine& engine) {
    engine.RegisterTemplate(kTemplate, [](ng::Engine& e) {
        ng::GameObject* o = e.CreateObject("Machine");
        o->SetTag(kTag);
        o->SetLayer(ng::PhysicsLayers::kItem);
        auto* box = o->AddComponent<ng::BoxCollider2D>(ng::Vec2{1.8f, 1.2f}, ng::Vec2{0, 0.6f});
        box->SetTrigger(true);
        auto* audio = o->AddComponent<CharacterAudioController>();
        auto* body = o->AddComponent<ng::render::SpriteRenderer>();
        body->SetArt("objects/machine_stage0");
        body->SetSize({1.8f, 1.97f});
        body->pivot = {0.5f, 0.0f};
        body->ySort = true;

        // The lever stands out of the top of the body and sinks into it one step a stage, until
        // its knob is flush with the top.
        ng::GameObject* mount = e.CreateObject("LeverMount", o);
        // The mount stays fixed and only the lever under it moves. At rest the lever is 2.6 - 0.95
        // = 1.65 above the machine's origin.
        mount->transform().SetLocalPosition({0.45f, 2.6f, 0});
        ng::GameObject* lever = e.CreateObject("Lever", mount);
        lever->transform().SetLocalPosition({0, -0.95f, 0});
        auto* leverArt = lever->AddComponent<ng::render::SpriteRenderer>();
        leverArt->SetArt("objects/machine_lever");
        leverArt->SetSize({0.9f, 1.0f});
        leverArt->ySort = true;

        auto* smokeFx = Effect(e, o, "Smoke", {-0.4f, 2.0f}, "fx/smoke");
        smokeFx->settings.looping = false;
        // A zero rate leaves the smoke to the burst of kSmokePuff particles that the clip emits
        // for each stage.
        smokeFx->settings.rateOverTime = 0;
        smokeFx->settings.directionDeg = 90;
        smokeFx->settings.spreadDeg = 50;
        smokeFx->settings.speedMin = 0.6f;
        smokeFx->settings.speedMax = 1.2f;
        smokeFx->settings.sizeMin = 0.35f;
        smokeFx->settings.sizeMax = 0.6f;
        smokeFx->settings.sizeEnd = 1.6f;
        auto* smoke = smokeFx->gameObject().AddComponent<LevelAnimator>();
        ng::Handle<ng::render::ParticleEmitter> smokeH(smokeFx);
        smoke->AddClip(kSmokeClip, [smokeH](LevelAnimator&) {
            if (auto* p = smokeH.Get()) p->Emit(kSmokePuff);
        });

        auto* sparkFx = Effect(e, o, "Electric", {0, 1.4f}, "fx/spark");
        sparkFx->settings.rateOverTime = 14;
        sparkFx->settings.speedMin = 1.0f;
        sparkFx->settings.speedMax = 2.2f;
        sparkFx->settings.gravity = 3;
        sparkFx->settings.sizeMin = 0.15f;
        sparkFx->settings.sizeMax = 0.3f;
        sparkFx->settings.blend = ng::render::BlendMode::Add;
        auto* electric = sparkFx->gameObject().AddComponent<LevelAnimator>();
        ng::Handle<ng::render::ParticleEmitter> sparkH(sparkFx);
        electric->AddClip(kElectricClip, [sparkH](LevelAnimator&) {
            if (auto* p = sparkH.Get()) p->Play();
        });

        ng::GameObject* marker = e.CreateObject("Waypoint", o);
        marker->AddComponent<ng::render::WaypointMarker>()->worldOffset = {0, 2.6f};
        marker->SetActive(false);

        auto* m = o->AddComponent<MachineController>();
        m->control = lever;
        m->waypoint = marker;
        // Index 0 of both lists belongs together: the body takes the finished picture, while the
        // lever keeps its own.
        m->spr_original = {body};
        m->spr_done = {"objects/machine_done"};
        m->myBox = box;
        m->smoke = {smoke};
        m->electric = electric;
        m->audioSource = audio;
        // Has to follow the assignment of control, since without a lever the call returns early
        // and the resting lever would have no sort offset until its first move.
        m->KeepLeverBehindBody();
        return o;
    });
}
