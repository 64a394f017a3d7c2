/*
 * Takes a mini-task spot from its starting look to its completion. OnStart prepares the spot and
 * subscribes to two events. A completion event is decoded by OnMissionCompleled and passed to
 * CompleteMission, which needs the `info` row that SetupStart copied, and then reports to the
 * referee or, without one, to the tutorial link. The Lose event and the picture's visibility act
 * on the waypoint marker instead, mostly through CheckPointMission. The `completed` flag stops
 * both paths once the spot is done.
 */
#include "game/match/mission_in_game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/game_controller.h"
#include "game/match/level_support.h"
#include "game/match/level_tutorial_link.h"
#include "game/match/match_hud.h"

namespace {

// A spot of a match on any night but the second stays inert.
bool InertInMatch() {
    // Without a referee this is false, so tutorial spots can be completed whatever the night is.
    return level::Referee() && level::Night() != ModeGameType::Night2;
}

}  // namespace

bool MissionInGameController::pulsing() const {
    return pulsing_;
}

void MissionInGameController::ShowPicture(const std::string& art) {
    if (auto* s = missionSprite.Get()) s->SetArt(art);
}

void MissionInGameController::StartPulse() {
    auto* s = missionSprite.Get();
    // The flag keeps a second call from stacking another endless tween on the same transform.
    if (!s || pulsing_) return;
    pulsing_ = true;
    ng::tween::Scale(s->transform(), kPulseScale, kPulseSeconds)
        .SetLoops(-1, ng::LoopType::Yoyo)
        .SetEase(ng::Ease::InOutSine);
}

void MissionInGameController::StopPulse() {
    pulsing_ = false;
    if (auto* s = missionSprite.Get()) {
        // The endless tween can be stopped anywhere between scale 1 and 1.12, so the scale is put
        // back by hand afterwards.
        engine().tweens().Kill(&s->gameObject());
        s->transform().SetLocalScale({1, 1, 1});
    }
}

void MissionInGameController::SetupStart() {
    // Cleared first, so that a repeated set-up for a kind without a row does not keep the previous
    // kind's pictures.
    info.reset();
    if (GameData* data = GameData::I())
        if (const MissionIngameInfo* row = data->missionIngameData.GetMissionIngameInfo(missionIngameName))
            info = *row;
    if (!info) {
        ng::log::Warning("MissionInGameController \"" + gameObject().name() +
                         "\": no mini-task row for kind " + ToString(missionIngameName));
        return;
    }
    ng::Collider* box = myBox.Get();
    if (level::Referee()) {
        if (level::Night() == ModeGameType::Night2) {
            if (box) box->SetEnabled(true);
            ShowPicture(info->normalSprite);
            StartPulse();
        } else {
            if (box) box->SetEnabled(false);
            ShowPicture(info->completedSprite);
        }
    } else {
        // Tutorial: the spot is open with its normal picture, but it does not pulse.
        if (box) box->SetEnabled(true);
        ShowPicture(info->normalSprite);
    }
}

void MissionInGameController::CompleteMission(MissionIngameName kind) {
    // The event reaches spots of every kind, so each one filters for its own. A repeated event
    // stops at `completed` and is not counted twice.
    if (kind != missionIngameName || completed) return;
    // An inert spot is not an objective: a stray event must not count on another night.
    if (InertInMatch()) return;
    if (!info) {
        ng::log::Warning("MissionInGameController \"" + gameObject().name() +
                         "\": completed without a mini-task row");
        return;
    }
    // Set before the HUD and the referee are called, so an event raised from those calls finds the
    // spot already done.
    completed = true;
    ShowWaypoint(false);
    if (ng::Collider* box = myBox.Get()) box->SetEnabled(false);
    ShowPicture(info->completedSprite);
    StopPulse();
    if (GameController* gc = level::Referee()) {
        // The slot row is updated before CheckWin runs. The loop does not stop at the first match,
        // so slots sharing this id all change.
        if (MatchHud* hud = CurrentMatchHud())
            for (int32_t i = 0; i < hud->SlotCount(); ++i)
                if (hud->SlotId(i) == static_cast<int32_t>(kind)) hud->UpdateStateMission(i);
        gc->CheckWin(TypeCharacter::Pipkin, 1);
    } else if (const auto& tell = LevelTutorialLink::Current().missionDone) {
        tell(kind);
    }
}

void MissionInGameController::CheckPointMission() {
    // A claimed spot returns here too, leaving its marker as it stands.
    if (!level::PlayerIsSurvivor() || completed || waiting) return;
    if (level::MatchDecided()) {
        ShowWaypoint(false);
        return;
    }
    const bool shown = level::MarkerShown(waypoint);
    // The limit itself counts as inside: at exactly kMarkerSeconds left the marker goes on.
    // Comparing with `shown` means ShowWaypoint is called only on a change.
    const float left = level::SecondsLeft();
    if (left <= level::kMarkerSeconds && !shown)
        ShowWaypoint(true);
    else if (left > level::kMarkerSeconds && shown)
        ShowWaypoint(false);
}

void MissionInGameController::ShowWaypoint(bool shown) {
    level::ShowMarker(waypoint, shown);
}

void MissionInGameController::OnStart() {
    // A spot with randomMission set is not prepared here. While its `info` is empty,
    // CompleteMission only logs a warning.
    if (!randomMission) SetupStart();
    EventDispatcherExtension::RegisterListener(
        this, EventID::MissionCompleled, EventListener(this, &MissionInGameController::OnMissionCompleled));
    EventDispatcherExtension::RegisterListener(this, EventID::Lose,
                                               EventListener(this, &MissionInGameController::OnLose));
    listening_ = true;
}

void MissionInGameController::OnDestroy() {
    // A spot destroyed before OnStart ran has nothing registered to remove.
    if (!listening_) return;
    level::StopListening(EventID::MissionCompleled,
                         EventListener(this, &MissionInGameController::OnMissionCompleled));
    level::StopListening(EventID::Lose, EventListener(this, &MissionInGameController::OnLose));
}

void MissionInGameController::OnMissionCompleled(ng::Component*, const std::any& param) {
    MissionIngameName kind = MissionIngameName::None;
    // any_cast matches the exact type, so the kind may come as the enum or as an int32_t, and
    // another integer type ends in the warning. A number that FromInt rejects is dropped without a
    // log.
    if (const auto* k = std::any_cast<MissionIngameName>(&param)) {
        kind = *k;
    } else if (const auto* i = std::any_cast<int32_t>(&param)) {
        if (!FromInt(*i, kind)) return;
    } else {
        ng::log::Warning("MissionCompleled without a mini-task kind");
        return;
    }
    CompleteMission(kind);
}

void MissionInGameController::OnLose(ng::Component*, const std::any&) {
    CheckPointMission();
}

void MissionInGameController::OnPictureVisibility(bool visible) {
    if (level::MatchDecided()) return;
    if (visible) {
        // With the spot itself in view the marker is not needed.
        if (level::MarkerShown(waypoint)) ShowWaypoint(false);
    } else if (level::Night() == ModeGameType::Night1) {
        // As for machines: a refresh meant for the first night, when spots are inert.
        CheckPointMission();
    }
}
