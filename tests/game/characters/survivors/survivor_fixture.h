#pragma once
// A small world for the survivors' tests: an engine with physics, the progress record (for the
// content tables), the survivor and target-object templates, and helpers to place walls, target
// objects, cabinets and door switches. No referee, level or HUD unless a test adds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/characters/survivors/character_control.h"
#include "game/characters/survivors/character_manager.h"
#include "game/characters/survivors/rope_control.h"
#include "game/characters/survivors/rope_wrap_controller.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/runtime.h"
#include "game/match/cabinet_item.h"
#include "game/match/door_object.h"
#include "game/match/key_level.h"
#include "game/match/single_joystick.h"
#include "support/engine_fixture.h"
#include "support/save_folder.h"

namespace ngtest {

// A stick without its pictures, held by setting inputVector (kept inactive: a stick that starts up
// without pictures complains of them).
inline SingleJoystick* BareStick(ng::Engine& e) {
    ng::GameObject* o = e.CreateObject("Stick");
    o->SetActive(false);
    return o->AddComponent<SingleJoystick>();
}

class SurvivorWorld : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine.AddSystem<ng::PhysicsWorld>();
        data = engine.CreateObject("GameData")->AddComponent<GameData>();
        RegisterSurvivorTemplates(engine);
        KeyLevel::RegisterTemplate(engine);
    }

    // The player's survivor at a point, with a stick the test holds (stick->inputVector).
    CharacterControl* Player(ng::Vec2 at = {}) {
        ng::GameObject* o = engine.Instantiate(kCharacterControlTemplate);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* c = o->GetComponent<CharacterControl>();
        c->SetDataInit(0, 0, "Ann", false);
        stick = BareStick(engine);
        c->SetJoystick(stick);
        Frame();
        return c;
    }
    // A bot on the survivor base.
    CharacterManager* Bot(int id, int skin, bool playerSkin, ng::Vec2 at = {}) {
        ng::GameObject* o = engine.Instantiate(kCharacterAITemplate);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* c = o->GetComponent<CharacterManager>();
        c->SetDataInit(id, skin, "Bot", playerSkin);
        Frame();
        return c;
    }
    // A solid box on the "Wall" layer, as the level's walls are.
    ng::GameObject* Wall(ng::Vec2 min, ng::Vec2 max) {
        ng::GameObject* o = engine.CreateObject("Wall");
        const ng::Vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
        o->transform().SetPosition({c.x, c.y, 0});
        o->SetTag("Wall");
        o->SetLayer(ng::PhysicsLayers::kWall);
        o->AddComponent<ng::PolygonCollider2D>(
            std::vector<ng::Vec2>{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
        return o;
    }
    KeyLevel* Key(ng::Vec2 at, int piece = 0) {
        ng::GameObject* o = engine.Instantiate(KeyLevel::kTemplate);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* k = o->GetComponent<KeyLevel>();
        k->Init(piece);
        return k;
    }
    // A cabinet's hiding trigger (the cabinet's solid body is left out).
    CabinetItem* Cabinet(ng::Vec2 at) {
        ng::GameObject* o = engine.CreateObject("Cabinet");
        o->transform().SetPosition({at.x, at.y, 0});
        o->SetTag(CabinetItem::kTag);
        auto* box = o->AddComponent<ng::BoxCollider2D>(ng::Vec2{1.2f, 1.0f});
        box->SetTrigger(true);
        auto* cabinet = o->AddComponent<CabinetItem>();
        cabinet->mybox = box;
        return cabinet;
    }
    // A door with one armed switch at the point.
    DoorObject* DoorSwitch(ng::Vec2 at) {
        ng::GameObject* door = engine.CreateObject("Door");
        door->transform().SetPosition({at.x, at.y + 3, 0});
        auto* d = door->AddComponent<DoorObject>();
        ng::GameObject* panel = engine.CreateObject("Panel", door);
        d->door = panel;
        ng::GameObject* sw = engine.CreateObject("Switch", door);
        sw->transform().SetPosition({at.x, at.y, 0});
        sw->SetTag(DoorObject::kArmedTag);
        sw->SetLayer(ng::PhysicsLayers::kItem);
        sw->AddComponent<ng::CircleCollider2D>(0.35f)->SetTrigger(true);
        return d;
    }

    static std::string Art(CharacterManager* c, const char* slot) {
        ng::anim::Skeleton* s = c->ske_animation->skeleton();
        ng::anim::Slot* sl = s ? s->FindSlot(slot) : nullptr;
        return sl && sl->attachment() ? sl->attachment()->art : std::string();
    }
    static std::string Track0(CharacterManager* c) {
        ng::anim::TrackEntry* e = c->ske_animation->state().GetCurrent(0);
        return e ? e->name() : std::string();
    }

    SaveFolder folder;
    GameData* data = nullptr;
    SingleJoystick* stick = nullptr;
};

}  // namespace ngtest
