/*
 * Turns a tutorial map into a running scene. Registration stores one build function per scene
 * name; when it runs, it takes the map from a cache, adds the physics world, camera and canvas,
 * and calls BuildTutorialWorld. That function creates the level and the night's objects, hides
 * those that a script shows later, and stores handles to them in the TutorialSceneManager. A piece
 * the map leaves out leaves its handle empty, so the manager's scripts can only count on what the
 * map supplies.
 */
#include "game/tutorial/tutorial_scenes.h"

#include <map>
#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shadow_caster2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/figure_assets.h"
#include "game/characters/survivors/character_control.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/global_ui_info.h"
#include "game/match/camera_controller.h"
#include "game/match/door_object.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_data.h"
#include "game/match/level_template.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/target_key_level.h"
#include "game/tutorial/tutorial_line_effect.h"
#include "game/tutorial/tutorial_play_menu.h"
#include "game/tutorial/tutorial_scene_manager.h"

using ng::GameObject;
using ng::Vec2;

namespace {

const ng::Vec3 kPlayerOffset{0, -3, 0};  // as in a match: below the start point
constexpr float kCameraSize = 7.2f;
constexpr float kGuideWidth = 0.9f;

// All boxes hang under one group object, so the manager needs a single handle to reach the whole
// barrier. Without boxes no group is made and the result is null.
GameObject* BuildBarrier(ng::Engine& e, GameObject* parent, const std::vector<LevelBox>& boxes) {
    if (boxes.empty()) return nullptr;
    GameObject* group = e.CreateObject("GroundBound", parent);
    for (const LevelBox& b : boxes) {
        GameObject* o = e.CreateObject("Barrier", group);
        o->transform().SetPosition({b.Centre().x, b.Centre().y, 0});
        o->SetTag("Wall");
        o->SetLayer(ng::PhysicsLayers::kWall);
        o->AddComponent<ng::BoxCollider2D>(b.Size());
        auto* look = o->AddComponent<ng::render::SpriteRenderer>();
        look->SetArt("objects/barrier");
        // The picture is at least 0.8 high while the collider keeps the box's own size: a 4 by 0.3
        // box blocks 0.3 but is drawn 4 by 0.8.
        look->SetSize({b.Size().x, std::max(0.8f, b.Size().y)});
        look->ySort = true;
    }
    return group;
}

// A line needs two points to have a segment, so a shorter list gives null. Otherwise the finished
// line is returned inactive.
GameObject* BuildGuideLine(ng::Engine& e, GameObject* parent, const std::vector<Vec2>& points) {
    if (points.size() < 2) return nullptr;
    GameObject* o = e.CreateObject("LineTutorial", parent);
    auto* line = o->AddComponent<ng::render::LineRenderer>();
    std::vector<ng::Vec3> at;
    at.reserve(points.size());
    for (Vec2 p : points) at.push_back({p.x, p.y, 0});
    line->SetPositions(at);
    line->SetWidth(kGuideWidth);
    line->textureArt = "fx/guide_chevron";
    // The tile length equals the line's width, so one repeat of the texture covers a 0.9 by 0.9
    // square. Change both together or the chevrons stretch.
    line->textureTileLength = kGuideWidth;
    line->SetSortingLayer("Floor");
    line->sortingOrder = 150;
    o->AddComponent<TutorialLineEffect>();
    o->SetActive(false);
    return o;
}

void BuildTutorialScene(ng::Engine& e, const std::string& scene) {
    PreloadFigureAssets();
    // The cache outlives the scene, so replaying a tutorial does not load its map again. An entry
    // stays an empty optional until a load succeeds, which means a failed load is tried again at
    // the next build.
    static std::map<std::string, std::optional<LevelData>> maps;
    std::optional<LevelData>& map = maps[scene];
    if (!map) {
        LevelData data;
        std::string error;
        // Loading fills a local first, so a half-read map never reaches the cache. On failure the
        // function returns before any camera, canvas or world object is made.
        if (!LoadLevelData(std::string("Levels/") + scene, data, error)) {
            ng::log::Error("tutorial scene \"" + scene + "\" has no map: " + error);
            return;
        }
        map = std::move(data);
    }
    if (!e.GetSystem<ng::PhysicsWorld>()) e.AddSystem<ng::PhysicsWorld>();
    GameObject* camera = e.CreateObject("Main Camera");
    camera->AddComponent<ng::render::Camera>()->orthographicSize = kCameraSize;
    camera->AddComponent<ng::render::CameraRig>();
    camera->AddComponent<CameraController>();
    CanvasManager::CreateSceneCanvas(e);
    BuildTutorialWorld(e, *map);
}

}  // namespace

// The level object must carry a LevelController, because the start point, mission spot and parent
// anchors below are all reached through lc. The manager's fields are filled between BeginBuild and
// EndBuild; keep new wiring inside that pair.
GameObject* BuildTutorialWorld(ng::Engine& e, const LevelData& map) {
    e.BeginBuild();
    GameObject* level = BuildLevelObject(e, map);
    auto* lc = level->GetComponent<LevelController>();
    GameObject* managerObject = e.CreateObject("TutorialSceneManager");
    auto* manager = managerObject->AddComponent<TutorialSceneManager>();
    // Without a value in the map the manager keeps its default of -19.
    if (map.tutorial.exitY) manager->exitY = *map.tutorial.exitY;

    // The start point and the mission spot wait hidden until the night's script shows them.
    if (TargetKeyLevel* start = lc->startPoint.Get()) {
        manager->targetKeyLevel = start;
        start->gameObject().SetActive(false);
    }
    if (!lc->listMissionIngame.empty())
        if (MissionInGameController* spot = lc->listMissionIngame.front().Get()) {
            // Only the first spot in the list is used. Its own mission name replaces the manager's
            // default, so the two stay in agreement.
            manager->missionIngameControl = spot;
            manager->missionIngameName = spot->missionIngameName;
            spot->gameObject().SetActive(false);
        }
    if (map.tutorial.key) {
        if (GameObject* key = e.Instantiate(KeyLevel::kTemplate, lc->key_point.Get())) {
            key->transform().SetPosition({map.tutorial.key->x, map.tutorial.key->y, 0});
            manager->keyLevel = key->GetComponent<KeyLevel>();
            key->SetActive(false);
        }
    }
    if (!map.machines.empty()) {
        // Only the first machine of the map is wired to the manager; this function ignores later
        // entries.
        if (GameObject* machine = e.Instantiate(MachineController::kTemplate, lc->pointMachine.Get())) {
            machine->transform().SetPosition({map.machines[0].position.x, map.machines[0].position.y, 0});
            manager->machineController = machine->GetComponent<MachineController>();
            machine->SetActive(false);
        }
    }
    manager->groundBoundObject = BuildBarrier(e, level, map.tutorial.barriers);
    manager->lineTutorialObj = BuildGuideLine(e, level, map.tutorial.guide);
    if (auto* door = level->GetComponentInChildren<DoorObject>(true))
        manager->gateTrans = &door->gameObject();

    if (GameObject* player = e.Instantiate(kCharacterControlTemplate, lc->character_point.Get())) {
        // A start point at (2, 5) puts the survivor at (2, 2, 0).
        const ng::Vec3 at = ng::Vec3{map.startPoint.position.x, map.startPoint.position.y, 0} + kPlayerOffset;
        player->transform().SetPosition(at);
        manager->characterControl = player->GetComponent<CharacterControl>();
    } else {
        // A missing template is logged and the build carries on, so EndBuild still pairs with
        // BeginBuild and the caller still gets the manager's object, with no survivor set.
        ng::log::Error("tutorial: no survivor template \"" + std::string(kCharacterControlTemplate) + "\"");
    }
    e.EndBuild();
    return managerObject;
}

void RegisterTutorialScenes(ng::Engine& engine) {
    engine.RegisterTemplate(std::string(GlobalUIInfo::UIDefaultPath) + GlobalUIInfo::TutorialPlayMenu,
                            &TutorialPlayMenu::BuildTemplate);
    for (const char* scene : {kTutorialScene, kTutorialMode3Scene}) {
        // The lambda runs after this loop has ended, so it holds its own copy of the name. That
        // name also picks the map: "TutorialScene" loads "Levels/TutorialScene".
        const std::string name = scene;
        engine.RegisterScene(name, [name](ng::Engine& e) { BuildTutorialScene(e, name); });
    }
}
