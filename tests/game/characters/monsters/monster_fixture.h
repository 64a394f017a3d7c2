#pragma once
// A small level for the monsters' tests: an engine with physics, the progress record, the survivor
// and monster templates, and a LevelController on a 24 x 16 path grid (roaming lattice every 2
// units) with its character and marker points. Helpers place walls, vents, door switches, bots and
// an AI monster. No referee or HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/runtime.h"
#include "game/match/door_object.h"
#include "game/match/holepipe_control.h"
#include "game/match/level_controller.h"
#include "support/engine_fixture.h"
#include "support/save_folder.h"

namespace ngtest {

class MonsterWorld : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine.AddSystem<ng::PhysicsWorld>();
        data = engine.CreateObject("GameData")->AddComponent<GameData>();
        RegisterSurvivorTemplates(engine);
        RegisterMonsterTemplates(engine);
        ng::GameObject* root = engine.CreateObject("Level");
        level = root->AddComponent<LevelController>();
        level->levelName = "TestLevel";
        level->pathGrid = ng::nav::PathGrid(24, 16, 1.0f, {});
        level->cellSize = 2;
        level->character_point = engine.CreateObject("character_point", root);
        level->targetchar_point = engine.CreateObject("targetchar_point", root);
    }
    // Steps until the condition holds or the seconds run out; true when it held.
    template <class F>
    bool RunUntil(F condition, double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }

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
    // A vent trigger, known to the level (placed before the level's start-up).
    HolepipeControl* Vent(ng::Vec2 at, ng::Vec2 size = {1.2f, 1.2f}) {
        ng::GameObject* o = engine.CreateObject("Vent");
        o->transform().SetPosition({at.x, at.y, 0});
        o->SetTag(HolepipeControl::kTag);
        o->AddComponent<ng::BoxCollider2D>(size)->SetTrigger(true);
        auto* vent = o->AddComponent<HolepipeControl>();
        level->holepipelist.emplace_back(vent);
        return vent;
    }
    // A door with one armed switch at the point.
    DoorObject* DoorSwitch(ng::Vec2 at) {
        ng::GameObject* door = engine.CreateObject("Door");
        door->transform().SetPosition({at.x, at.y + 3, 0});
        auto* d = door->AddComponent<DoorObject>();
        d->door = engine.CreateObject("Panel", door);
        ng::GameObject* sw = engine.CreateObject("Switch", door);
        sw->transform().SetPosition({at.x, at.y, 0});
        sw->SetTag(DoorObject::kArmedTag);
        sw->SetLayer(ng::PhysicsLayers::kItem);
        sw->AddComponent<ng::CircleCollider2D>(0.35f)->SetTrigger(true);
        return d;
    }
    // A bot that stands where it is put: its path agent is off, so it neither roams nor flees.
    CharacterManager* Bot(int id, ng::Vec2 at) {
        ng::GameObject* o = engine.Instantiate(kCharacterAITemplate, level->character_point.Get());
        o->transform().SetPosition({at.x, at.y, 0});
        if (auto* agent = o->GetComponent<ng::nav::PathAgent>()) agent->SetEnabled(false);
        auto* c = o->GetComponent<CharacterManager>();
        c->SetDataInit(id, 0, "Bot", false);
        return c;
    }
    // An AI monster of the kind, with the level's grid; started (one frame) before it returns.
    BossAI* Monster(NamePrefabPool kind, ng::Vec2 at) {
        ng::GameObject* o = engine.Instantiate(MonsterTemplatePath(kind));
        o->transform().SetPosition({at.x, at.y, 0});
        auto* m = o->GetComponent<BossAI>();
        Frame();
        return m;
    }
    // A silent audio device and the audio manager, so object sounds are recorded.
    void EnableAudio() {
        audio = engine.AddSystem<ng::audio::AudioSystem>(ng::audio::DeviceDef::Silent());
        engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
    }
    size_t Played(const std::string& sound) const {
        if (!audio) return 0;
        const auto& h = audio->History();
        return static_cast<size_t>(
            std::count_if(h.begin(), h.end(), [&](const ng::audio::AudioSystem::PlayRecord& r) {
                return r.clip == sound || r.clip.rfind(sound + "#", 0) == 0;
            }));
    }
    static float Alpha(CharacterManager* c) {
        ng::anim::Skeleton* s = c->ske_animation->skeleton();
        return s ? s->color.a : -1;
    }
    static ng::Vec2 At(const ng::Component* c) { return c->transform().position().xy(); }
    static ng::Vec2 MarkerOf(BossAI* m) { return m->target->transform().position().xy(); }

    SaveFolder folder;
    GameData* data = nullptr;
    LevelController* level = nullptr;
    ng::audio::AudioSystem* audio = nullptr;
};

}  // namespace ngtest
