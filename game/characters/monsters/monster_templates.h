#pragma once
// The parts every monster template shares, for the templates of monster_templates.cpp and any
// monster variant that builds its own: the root (tag and layer "Boss", a damped dynamic body with a
// round collider at the feet, the sound emitter) and the figure (state graph, skeleton with its
// afterimage, animation controller, catch point and ray origin on their bones, the aim point for
// Stilta and Clanko, the eye light). Every part is owned by the root's hierarchy.
#include <cstdint>
#include <string>

namespace ng {
class Engine;
class GameObject;
namespace anim {
class Animator;
class SkeletonAfterimage;
class SkeletonRenderer;
}  // namespace anim
namespace render {
class Light2D;
}
}  // namespace ng

class BossManager;
class CharacterAnimationController;
enum class BossType : int32_t;

struct MonsterFigure {
    ng::anim::Animator* animator = nullptr;
    ng::anim::SkeletonRenderer* skeleton = nullptr;
    ng::anim::SkeletonAfterimage* ghost = nullptr;
    CharacterAnimationController* control = nullptr;
    ng::GameObject* catchPoint = nullptr;  // world scale 0.5, a survivor's own
    ng::GameObject* rayOrigin = nullptr;
    ng::GameObject* ikAttack = nullptr;  // null for a monster whose arm does not aim
    ng::render::Light2D* eye = nullptr;
};

ng::GameObject* MakeMonsterRoot(ng::Engine& engine, const std::string& name);
// Adds the figure of the kind to a root made by MakeMonsterRoot.
MonsterFigure AddMonsterFigure(ng::Engine& engine, ng::GameObject* root, BossType type);
// Gives the monster component its parts and the kind's template values (speed, layers).
void BindMonsterFigure(BossManager& monster, const MonsterFigure& figure, BossType type);
