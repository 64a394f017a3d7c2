// The monster templates of the six pooled monster kinds.
//
//   BossStiltaAI        root: tag "Boss", layer "Boss", dynamic body (rotation frozen, damped), round
//                       collider at the feet, state graph, sound emitter, animation controller, path
//                       agent and the monster component
//     Body              the skeleton and its afterimage
//     Catch             on the skeleton's "catch" bone; world scale 0.5, a survivor's own scale
//     RayOrigin         on the "ray_origin" bone: centre of the attack and detection boxes
//     IkAttack          the arm's aim point (the skeleton's "aim_attack" constraint), Stilta and Clanko
//     Eye               a small red light, so the monster shows in the dark before it is on you
// The destination marker is made at set-up (LevelController::SetTargetAI).
//
//   BossStilta_Control  the same figure with the player monster component (boss_control.h), and
//     WarningAttack     the within-reach marker: a pulsing ring at the feet with a reticle that sits
//                       on the survivor in reach
//     Light             the light around the monster, through which the player sees the night
#include "game/characters/monsters/monster_templates.h"
#include "engine/anim/anim_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/light2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/character_animation_controller.h"
#include "game/characters/monsters/boss_ai.h"
#include "game/characters/monsters/boss_control.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/pulse_marker.h"
#include "game/feedback/character_audio_controller.h"

using ng::GameObject;
using ng::Vec2;

namespace {

constexpr float kFeetRadius = 0.4f;  // within the path grid's clearance
constexpr float kDamping = 8.0f;
constexpr float kCatchScale = 0.5f;
constexpr float kCarryBonus = 1.0f;  // a player monster runs a caught survivor to the vent this much faster

struct MonsterKind {
    NamePrefabPool pool;
    const char* path;
    BossType type;
    const char* skeleton;  // content/skeletons and content/graphs
    float speed;           // running speed; walking is a 2.5th of it
    bool aims;             // the arm reaches for the target
    bool ai;
};

constexpr MonsterKind kMonsters[] = {
    {NamePrefabPool::BossGrabboAI, "Prefabs/Monsters/BossGrabboAI", BossType::Grabbo, "grabbo", 6.5f, false,
     true},
    {NamePrefabPool::BossGrabbo_Control, "Prefabs/Monsters/BossGrabbo_Control", BossType::Grabbo, "grabbo",
     6.5f, false, false},
    {NamePrefabPool::BossStiltaAI, "Prefabs/Monsters/BossStiltaAI", BossType::Stilta, "stilta", 7.0f, true,
     true},
    {NamePrefabPool::BossStilta_Control, "Prefabs/Monsters/BossStilta_Control", BossType::Stilta, "stilta",
     7.0f, true, false},
    {NamePrefabPool::BossClankoAI, "Prefabs/Monsters/BossClankoAI", BossType::Clanko, "clanko", 7.5f, true,
     true},
    {NamePrefabPool::BossClanko_Control, "Prefabs/Monsters/BossClanko_Control", BossType::Clanko, "clanko",
     7.5f, true, false},
};

GameObject* Child(ng::Engine& e, const char* name, GameObject* parent) {
    return e.CreateObject(name, parent);
}

const MonsterKind* KindOf(BossType type);

}  // namespace

GameObject* MakeMonsterRoot(ng::Engine& e, const std::string& name) {
    GameObject* o = e.CreateObject(name);
    o->SetTag("Boss");
    o->SetLayer(ng::PhysicsLayers::kBoss);
    auto* body = o->AddComponent<ng::Rigidbody2D>(ng::BodyType::Dynamic);
    body->SetFreezeRotation(true);
    body->SetLinearDamping(kDamping);
    o->AddComponent<ng::CircleCollider2D>(kFeetRadius, Vec2{0, kFeetRadius});
    o->AddComponent<CharacterAudioController>();
    return o;
}

MonsterFigure AddMonsterFigure(ng::Engine& e, GameObject* o, BossType type) {
    const MonsterKind* kind = KindOf(type);
    const char* name = kind ? kind->skeleton : "grabbo";
    MonsterFigure f;
    f.animator = o->AddComponent<ng::anim::Animator>();
    f.animator->SetGraph(ng::anim::AnimAssets::Shared().Graph(name));
    GameObject* figure = Child(e, "Body", o);
    f.skeleton = figure->AddComponent<ng::anim::SkeletonRenderer>();
    f.skeleton->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton(name));
    f.skeleton->ySort = true;
    f.skeleton->litAtFoot = true;  // one light for the whole figure: no shadow edge across the body
    f.ghost = figure->AddComponent<ng::anim::SkeletonAfterimage>();
    f.ghost->SetEnabled(false);
    f.control = o->AddComponent<CharacterAnimationController>();
    f.control->characterSkeleton = f.skeleton;

    f.catchPoint = Child(e, "Catch", o);
    f.catchPoint->transform().SetLocalScale({kCatchScale, kCatchScale, 1});
    f.catchPoint->AddComponent<ng::anim::BoneFollower>()->SetTarget(f.skeleton, "catch");
    f.rayOrigin = Child(e, "RayOrigin", o);
    f.rayOrigin->AddComponent<ng::anim::BoneFollower>()->SetTarget(f.skeleton, "ray_origin");
    GameObject* eye = Child(e, "Eye", figure);
    eye->transform().SetLocalPosition({0, 1.6f, 0});
    auto* light = eye->AddComponent<ng::render::Light2D>();
    light->color = ng::Color::Hex(0xff5a4a);
    light->intensity = 0.8f;
    light->innerRadius = 0.3f;
    light->outerRadius = 2.2f;
    light->shadowIntensity = 0.6f;
    f.eye = light;
    if (kind && kind->aims) {
        f.ikAttack = Child(e, "IkAttack", o);
        f.ikAttack->transform().SetLocalPosition({2, 1, 0});
        f.skeleton->SetAimTarget(BossAI::kAimConstraint, f.ikAttack);
    }
    return f;
}

void BindMonsterFigure(BossManager& monster, const MonsterFigure& f, BossType type) {
    const MonsterKind* kind = KindOf(type);
    monster.typeBoss = type;
    monster.ske_animation = f.skeleton;
    monster.animator = f.animator;
    monster.animationControl = f.control;
    monster.audioControl = monster.GetComponent<CharacterAudioController>();
    monster.posCaught_character = f.catchPoint;
    monster.posOriginRaycast = f.rayOrigin;
    monster.ghost = f.ghost;
    monster.currentSpeed = kind ? kind->speed : 0;
    monster.targetLayer = 1u << ng::PhysicsLayers::kPlayer;
    monster.layerWall = 1u << ng::PhysicsLayers::kWall;
}

namespace {

BossAI* AddAI(GameObject* o, BossType type) {
    switch (type) {
        case BossType::Grabbo:
            return o->AddComponent<BossGrabbo>();
        case BossType::Stilta:
            return o->AddComponent<BossStilta>();
        default:
            return o->AddComponent<BossClanko>();
    }
}

const MonsterKind* KindOf(BossType type) {
    for (const MonsterKind& m : kMonsters)
        if (m.type == type) return &m;
    return nullptr;
}

BossControl* AddControl(GameObject* o, BossType type) {
    switch (type) {
        case BossType::Grabbo:
            return o->AddComponent<BossGrabboControl>();
        case BossType::Stilta:
            return o->AddComponent<BossStiltaControl>();
        default:
            return o->AddComponent<BossClankoControl>();
    }
}

ng::render::SpriteRenderer* Picture(GameObject* o, const char* art, Vec2 size, const char* layer, int order) {
    auto* s = o->AddComponent<ng::render::SpriteRenderer>();
    s->SetArt(art);
    s->SetSize(size);
    s->SetSortingLayer(layer);
    s->sortingOrder = order;
    return s;
}

// The ring at the feet and the reticle the monster moves onto the survivor in reach.
GameObject* WarningRing(ng::Engine& e, GameObject* root) {
    GameObject* ring = Child(e, "WarningAttack", root);
    ring->transform().SetLocalPosition({0, 0.05f, 0});
    Picture(ring, "objects/target_ring_red", {2.2f, 1.1f}, "Floor", 200);
    GameObject* reticle = Child(e, "Reticle", ring);
    Picture(reticle, "objects/target_ring_red", {1.4f, 1.4f}, "Characters", 5);
    ring->AddComponent<PulseMarker>();
    ring->SetActive(false);
    return ring;
}

GameObject* MakePlayerMonster(ng::Engine& e, const MonsterKind& kind) {
    GameObject* o = MakeMonsterRoot(e, ToString(kind.pool));
    const MonsterFigure figure = AddMonsterFigure(e, o, kind.type);
    BossControl* monster = AddControl(o, kind.type);
    BindMonsterFigure(*monster, figure, kind.type);
    monster->rb2D = o->GetComponent<ng::Rigidbody2D>();
    monster->plusSpeed = kCarryBonus;
    monster->ik_Attack = figure.ikAttack;
    monster->warningAttack = WarningRing(e, o);
    GameObject* lightObject = Child(e, "Light", o);
    lightObject->transform().SetLocalPosition({0, 1.0f, 0});
    auto* light = lightObject->AddComponent<ng::render::Light2D>();
    light->innerRadius = 4.5f;
    light->outerRadius = 9.5f;
    light->color = ng::Color::Hex(0xffd9d0);
    monster->lightBodyNormal = light;
    return o;
}

GameObject* MakeAIMonster(ng::Engine& e, const MonsterKind& kind) {
    GameObject* o = MakeMonsterRoot(e, ToString(kind.pool));
    const MonsterFigure figure = AddMonsterFigure(e, o, kind.type);
    auto* agent = o->AddComponent<ng::nav::PathAgent>();
    // Chasing moves the marker every frame; plan on a timer and on real moves only.
    agent->repathInterval = 0.5f;
    agent->repathDistance = 1.0f;
    agent->endReachedDistance = 0.3f;
    // The feet collider, not the root, keeps the grid's clearance from walls.
    agent->bodyOffset = {0, kFeetRadius};
    BossAI* monster = AddAI(o, kind.type);
    BindMonsterFigure(*monster, figure, kind.type);
    monster->aiPath = agent;
    monster->ik_Attack = figure.ikAttack;
    return o;
}

}  // namespace

const char* MonsterTemplatePath(NamePrefabPool kind) {
    for (const MonsterKind& m : kMonsters)
        if (m.pool == kind) return m.path;
    return "";
}

void RegisterMonsterTemplates(ng::Engine& engine) {
    for (const MonsterKind& m : kMonsters)
        engine.RegisterTemplate(
            m.path, [m](ng::Engine& e) { return m.ai ? MakeAIMonster(e, m) : MakePlayerMonster(e, m); });
}
