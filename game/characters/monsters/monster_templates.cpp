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
// The player monsters (BossGrabbo_Control, ...) are still stand-ins: the base on a body with a
// picture, until their steering arrives.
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
#include "game/characters/monsters/boss_manager.h"
#include "game/meta/character_audio_controller.h"

using ng::GameObject;
using ng::Vec2;

namespace {

constexpr float kFeetRadius = 0.4f;  // within the path grid's clearance
constexpr float kDamping = 8.0f;
constexpr float kCatchScale = 0.5f;

struct MonsterKind {
    NamePrefabPool pool;
    const char* path;
    BossType type;
    const char* picture;   // the stand-in's picture
    const char* skeleton;  // content/skeletons and content/graphs
    float speed;           // running speed; walking is a 2.5th of it
    bool aims;             // the arm reaches for the target
    bool ai;
};

constexpr MonsterKind kMonsters[] = {
    {NamePrefabPool::BossGrabboAI, "Prefabs/Monsters/BossGrabboAI", BossType::Grabbo, "monsters/grabbo/body",
     "grabbo", 6.5f, false, true},
    {NamePrefabPool::BossGrabbo_Control, "Prefabs/Monsters/BossGrabbo_Control", BossType::Grabbo,
     "monsters/grabbo/body", "grabbo", 6.5f, false, false},
    {NamePrefabPool::BossStiltaAI, "Prefabs/Monsters/BossStiltaAI", BossType::Stilta, "monsters/stilta/body",
     "stilta", 7.0f, true, true},
    {NamePrefabPool::BossStilta_Control, "Prefabs/Monsters/BossStilta_Control", BossType::Stilta,
     "monsters/stilta/body", "stilta", 7.0f, true, false},
    {NamePrefabPool::BossClankoAI, "Prefabs/Monsters/BossClankoAI", BossType::Clanko, "monsters/clanko/body",
     "clanko", 7.5f, true, true},
    {NamePrefabPool::BossClanko_Control, "Prefabs/Monsters/BossClanko_Control", BossType::Clanko,
     "monsters/clanko/body", "clanko", 7.5f, true, false},
};

GameObject* Root(ng::Engine& e, const char* name) {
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

GameObject* Child(ng::Engine& e, const char* name, GameObject* parent) {
    return e.CreateObject(name, parent);
}

GameObject* MakeStandIn(ng::Engine& e, const MonsterKind& kind) {
    GameObject* o = Root(e, "Monster");
    o->AddComponent<BossManager>()->typeBoss = kind.type;
    GameObject* look = Child(e, "Body", o);
    look->transform().SetLocalPosition({0, 1.0f, 0});
    auto* s = look->AddComponent<ng::render::SpriteRenderer>();
    s->SetArt(kind.picture);
    s->SetSize({1.6f, 1.6f});
    s->ySort = true;
    s->ySortOffset = -1.0f;
    return o;
}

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

GameObject* MakeAIMonster(ng::Engine& e, const MonsterKind& kind) {
    GameObject* o = Root(e, ToString(kind.pool).c_str());
    auto* animator = o->AddComponent<ng::anim::Animator>();
    animator->SetGraph(ng::anim::AnimAssets::Shared().Graph(kind.skeleton));
    auto* agent = o->AddComponent<ng::nav::PathAgent>();
    // Chasing moves the marker every frame; plan on a timer and on real moves only.
    agent->repathInterval = 0.5f;
    agent->repathDistance = 1.0f;
    agent->endReachedDistance = 0.3f;

    GameObject* figure = Child(e, "Body", o);
    auto* ske = figure->AddComponent<ng::anim::SkeletonRenderer>();
    ske->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton(kind.skeleton));
    ske->ySort = true;
    auto* trail = figure->AddComponent<ng::anim::SkeletonAfterimage>();
    trail->SetEnabled(false);
    auto* control = o->AddComponent<CharacterAnimationController>();
    control->characterSkeleton = ske;

    GameObject* catchPoint = Child(e, "Catch", o);
    catchPoint->transform().SetLocalScale({kCatchScale, kCatchScale, 1});
    catchPoint->AddComponent<ng::anim::BoneFollower>()->SetTarget(ske, "catch");
    GameObject* rayOrigin = Child(e, "RayOrigin", o);
    rayOrigin->AddComponent<ng::anim::BoneFollower>()->SetTarget(ske, "ray_origin");
    GameObject* eye = Child(e, "Eye", figure);
    eye->transform().SetLocalPosition({0, 1.6f, 0});
    auto* light = eye->AddComponent<ng::render::Light2D>();
    light->color = ng::Color::Hex(0xff5a4a);
    light->intensity = 0.8f;
    light->innerRadius = 0.3f;
    light->outerRadius = 2.2f;
    light->shadowIntensity = 0.6f;

    BossAI* monster = AddAI(o, kind.type);
    monster->typeBoss = kind.type;
    monster->ske_animation = ske;
    monster->animator = animator;
    monster->animationControl = control;
    monster->audioControl = o->GetComponent<CharacterAudioController>();
    monster->posCaught_character = catchPoint;
    monster->posOriginRaycast = rayOrigin;
    monster->ghost = trail;
    monster->aiPath = agent;
    monster->currentSpeed = kind.speed;
    monster->targetLayer = 1u << ng::PhysicsLayers::kPlayer;
    monster->layerWall = 1u << ng::PhysicsLayers::kWall;
    if (kind.aims) {
        GameObject* ik = Child(e, "IkAttack", o);
        ik->transform().SetLocalPosition({2, 1, 0});
        ske->SetAimTarget(BossAI::kAimConstraint, ik);
        monster->ik_Attack = ik;
    }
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
            m.path, [m](ng::Engine& e) { return m.ai ? MakeAIMonster(e, m) : MakeStandIn(e, m); });
}
