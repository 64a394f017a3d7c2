#include "game/characters/monsters/boss_manager.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/meta/character_audio_controller.h"

const char* ToString(BossType type) {
    switch (type) {
        case BossType::None: return "None";
        case BossType::Grabbo: return "Grabbo";
        case BossType::Stilta: return "Stilta";
        case BossType::Clanko: return "Clanko";
    }
    return "";
}

const char* ToString(STATEBOSS_MACHINE state) {
    switch (state) {
        case STATEBOSS_MACHINE::IDLE: return "IDLE";
        case STATEBOSS_MACHINE::WALK: return "WALK";
        case STATEBOSS_MACHINE::RUN: return "RUN";
        case STATEBOSS_MACHINE::ATTACKSLIP: return "ATTACKSLIP";
        case STATEBOSS_MACHINE::ATTACKEXACTLY: return "ATTACKEXACTLY";
        case STATEBOSS_MACHINE::IDLECARRY: return "IDLECARRY";
        case STATEBOSS_MACHINE::RUNCARRY: return "RUNCARRY";
    }
    return "";
}

bool BossManager::IsActiveInMatch() const { return gameObject().activeInHierarchy(); }

void BossManager::WinState() {
    if (isWin || isLose) return;
    isWin = true;
    isStopMove = isWalk = isRun = isAttack = isScan = false;
}

void BossManager::LoseState() {
    if (isWin || isLose) return;
    isHole = false;
    isLose = true;
    isStopMove = isWalk = isRun = isAttack = isScan = false;
}

namespace {

struct MonsterKind {
    NamePrefabPool pool;
    const char* path;
    BossType type;
    const char* picture;
};

constexpr MonsterKind kMonsters[] = {
    {NamePrefabPool::BossGrabboAI, "Prefabs/Monsters/BossGrabboAI", BossType::Grabbo, "monsters/grabbo/body"},
    {NamePrefabPool::BossGrabbo_Control, "Prefabs/Monsters/BossGrabbo_Control", BossType::Grabbo, "monsters/grabbo/body"},
    {NamePrefabPool::BossStiltaAI, "Prefabs/Monsters/BossStiltaAI", BossType::Stilta, "monsters/stilta/body"},
    {NamePrefabPool::BossStilta_Control, "Prefabs/Monsters/BossStilta_Control", BossType::Stilta, "monsters/stilta/body"},
    {NamePrefabPool::BossClankoAI, "Prefabs/Monsters/BossClankoAI", BossType::Clanko, "monsters/clanko/body"},
    {NamePrefabPool::BossClanko_Control, "Prefabs/Monsters/BossClanko_Control", BossType::Clanko, "monsters/clanko/body"},
};

ng::GameObject* MakeMonster(ng::Engine& e, const MonsterKind& kind) {
    ng::GameObject* o = e.CreateObject("Monster");
    o->SetTag("Boss");
    o->SetLayer(ng::PhysicsLayers::kBoss);
    auto* body = o->AddComponent<ng::Rigidbody2D>(ng::BodyType::Dynamic);
    body->SetFreezeRotation(true);
    body->SetLinearDamping(8);
    o->AddComponent<ng::CircleCollider2D>(0.4f, ng::Vec2{0, 0.4f});  // within the path grid's clearance
    o->AddComponent<CharacterAudioController>();
    o->AddComponent<BossManager>()->typeBoss = kind.type;
    // Until the skeleton arrives the body picture shows where the monster stands.
    ng::GameObject* look = e.CreateObject("Body", o);
    look->transform().SetLocalPosition({0, 1.0f, 0});
    auto* s = look->AddComponent<ng::render::SpriteRenderer>();
    s->SetArt(kind.picture);
    s->SetSize({1.6f, 1.6f});
    s->ySort = true;
    s->ySortOffset = -1.0f;
    return o;
}

}  // namespace

const char* MonsterTemplatePath(NamePrefabPool kind) {
    for (const MonsterKind& m : kMonsters)
        if (m.pool == kind) return m.path;
    return "";
}

void RegisterMonsterTemplates(ng::Engine& engine) {
    for (const MonsterKind& m : kMonsters) engine.RegisterTemplate(m.path, [m](ng::Engine& e) { return MakeMonster(e, m); });
}
