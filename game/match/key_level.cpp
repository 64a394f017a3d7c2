/*
 * Runs a collectable object: Init gives it its piece's picture and frees it for pick-up, and the
 * visibility callbacks and the Lose event drive its waypoint marker. CheckWaypoint decides on
 * showing the marker from the time left; coming into view hides it. RegisterTemplate assembles the
 * object and wires the icon and marker handles the other methods use.
 */
#include "game/match/key_level.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/waypoint_marker.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/match/level_support.h"
#include "game/match/match_hud.h"

void KeyLevel::Init(int32_t id) {
    idIcon = id;
    // A delivered object comes back from the pool untagged: it lies free again.
    gameObject().SetTag(kFreeTag);
    level::ShowMarker(waypoint, false);
    // The tutorial has no match screen and uses the first set.
    MatchHud* hud = level::Referee() ? CurrentMatchHud() : nullptr;
    const int32_t set = hud ? hud->currentCollect() : 0;
    GameData* data = GameData::I();
    if (!data) return;
    const auto& sets = data->itemsIngameData.listItemIngame;
    // Both indices are checked, negatives first, before the casts to size_t. On failure the object
    // is still tagged and numbered but keeps its former picture.
    if (set < 0 || static_cast<size_t>(set) >= sets.size() || id < 0 ||
        static_cast<size_t>(id) >= sets[static_cast<size_t>(set)].items.size()) {
        ng::log::Warning("KeyLevel: collectable set " + std::to_string(set) + " has no piece " +
                         std::to_string(id));
        return;
    }
    if (auto* s = iconDisplayer.Get())
        s->SetArt(sets[static_cast<size_t>(set)].items[static_cast<size_t>(id)]);
}

void KeyLevel::CheckWaypoint() {
    // An inactive object, such as one being carried, leaves its marker as it is.
    if (!level::PlayerIsSurvivor() || !gameObject().activeInHierarchy()) return;
    if (level::MatchDecided()) {
        ShowWayPoint(false);
        return;
    }
    const bool shown = level::MarkerShown(waypoint);
    const float left = level::SecondsLeft();
    // The limit itself counts as shown: with a limit of 30 s, 30.0 s left shows the marker and
    // 30.1 s hides it. The marker is touched only when its state has to change.
    if (left <= level::kMarkerSeconds && !shown)
        ShowWayPoint(true);
    else if (left > level::kMarkerSeconds && shown)
        ShowWayPoint(false);
}

void KeyLevel::ShowWayPoint(bool shown) {
    level::ShowMarker(waypoint, shown);
}

void KeyLevel::OnStart() {
    EventDispatcherExtension::RegisterListener(this, EventID::Lose, EventListener(this, &KeyLevel::OnLose));
    listening_ = true;
}

void KeyLevel::OnDestroy() {
    // An object destroyed before OnStart never registered, so there is nothing to remove.
    if (listening_) level::StopListening(EventID::Lose, EventListener(this, &KeyLevel::OnLose));
}

void KeyLevel::OnLose(ng::Component*, const std::any&) {
    CheckWaypoint();
}

void KeyLevel::OnBecameInvisible() {
    // Once the match is decided the marker must not come back; OnLose has its own call to
    // CheckWaypoint, which hides it then.
    if (!level::MatchDecided()) CheckWaypoint();
}

void KeyLevel::OnBecameVisible() {
    if (!level::MatchDecided() && gameObject().activeInHierarchy() && level::MarkerShown(waypoint))
        ShowWayPoint(false);
}

void KeyLevel::RegisterTemplate(ng::Engine& engine) {
    engine.RegisterTemplate(kTemplate, [](ng::Engine& e) {
        ng::GameObject* o = e.CreateObject("KeyLevel");
        o->SetTag(kFreeTag);
        o->SetLayer(ng::PhysicsLayers::kItem);
        o->AddComponent<ng::CircleCollider2D>(0.45f)->SetTrigger(true);
        ng::GameObject* plinth = e.CreateObject("Plinth", o);
        plinth->transform().SetLocalPosition({0, -0.3f, 0});
        auto* base = plinth->AddComponent<ng::render::SpriteRenderer>();
        base->SetArt("objects/plinth");
        base->SetSize({0.9f, 0.45f});
        base->SetSortingLayer("Floor");
        base->sortingOrder = 5;
        auto* icon = o->AddComponent<ng::render::SpriteRenderer>();
        icon->SetSize({0.8f, 0.8f});
        icon->ySort = true;
        // Sorts by a point 0.4 below the centre, the lower edge of the 0.8 high icon.
        icon->ySortOffset = -0.4f;
        ng::GameObject* marker = e.CreateObject("Waypoint", o);
        marker->AddComponent<ng::render::WaypointMarker>();
        // Starts hidden, in keeping with Init, until CheckWaypoint shows it.
        marker->SetActive(false);
        auto* key = o->AddComponent<KeyLevel>();
        key->iconDisplayer = icon;
        key->waypoint = marker;
        return o;
    });
}
