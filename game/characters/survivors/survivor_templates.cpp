// The survivor templates of the pool kinds Character_Control (the player's survivor) and
// Character_AI (a bot).
//
//   Survivor            root, scale 0.5: tag and layer "Player", dynamic body (rotation frozen,
//                       damped), round collider at the feet, state graph, sound emitter, the
//                       animation controller and the survivor component
//     Body              scale 2 (so the figure is world size): the skeleton and its afterimage
//     Shadow            the visibility flag (a soft shadow under the feet)
//     Name              the floating name
//     BoneRight/Left    follow the skeleton's grab-hand bones; the hands' sight lines start here
//       Home            the hand's home (startPos)
//         Hand          RopeControl, RopeWrapController, the rope line, a kinematic body so that a
//                       grabbed object's trigger rides on the hand and not on the survivor
//           Grip, Glove, RopeOutline, Puff
//   A bot adds a path agent on the root, and looks for mission spots (on "Default") with its hands.
//   The player's survivor adds the red and blue target rings (each with a reticle that sits on the
//   target), its pointer and the light around it.
// The root's scale of 0.5 is the one a revive restores; a monster's catch point should have a
// world scale of 0.5 too, so a caught survivor keeps its size.
#include "engine/anim/anim_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_afterimage.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/light2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/waypoint_marker.h"
#include "game/characters/character_animation_controller.h"
#include "game/characters/survivors/character_ai.h"
#include "game/characters/survivors/character_control.h"
#include "game/characters/survivors/character_manager.h"
#include "game/characters/survivors/name_label.h"
#include "game/characters/survivors/pulse_marker.h"
#include "game/characters/survivors/rope_control.h"
#include "game/characters/survivors/rope_wrap_controller.h"
#include "game/feedback/character_audio_controller.h"

using ng::Color;
using ng::GameObject;
using ng::Vec2;

namespace {

constexpr float kRootScale = 0.5f;
constexpr float kBodyScale = 1.0f / kRootScale;
constexpr float kFeetRadius = kSurvivorFeetRadius;
constexpr float kDamping = 10.0f;  // the run stops within a few frames of letting go
constexpr float kRopeWidth = 0.07f;
constexpr float kOutlineWidth = 0.12f;
constexpr const char* kOverLayer = "Characters";  // ropes, gloves and reticles stay readable

struct HandLook {
    const char* object;
    const char* bone;
    const char* gloveOpen;
    const char* gloveClosed;
    Color rope;
};
const HandLook kRight{"BoneRight", "grabhand_right", "char/grabhand_right_open", "char/grabhand_right_closed",
                      Color::Hex(0xff4d5e)};
const HandLook kLeft{"BoneLeft", "grabhand_left", "char/grabhand_left_open", "char/grabhand_left_closed",
                     Color::Hex(0x4da6ff)};

GameObject* Child(ng::Engine& e, const char* name, GameObject* parent, Vec2 local = {}) {
    GameObject* o = e.CreateObject(name, parent);
    o->transform().SetLocalPosition({local.x, local.y, 0});
    return o;
}

ng::render::SpriteRenderer* Picture(GameObject* o, const char* art, Vec2 size, const char* layer) {
    auto* s = o->AddComponent<ng::render::SpriteRenderer>();
    s->SetArt(art);
    s->SetSize(size);
    s->SetSortingLayer(layer);
    return s;
}

ng::render::LineRenderer* RopeLine(GameObject* o, float width, Color color, int order) {
    auto* line = o->AddComponent<ng::render::LineRenderer>();
    line->SetWidth(width);
    line->SetColor(color);
    line->SetSortingLayer(kOverLayer);
    line->sortingOrder = order;
    return line;
}

ng::render::ParticleEmitter* GrabPuff(GameObject* o, Color color) {
    auto* p = o->AddComponent<ng::render::ParticleEmitter>();
    p->SetSortingLayer(kOverLayer);
    p->sortingOrder = 20;
    p->settings.playOnEnable = false;
    p->settings.looping = false;
    p->settings.rateOverTime = 0;
    p->settings.lifetimeMin = 0.25f;
    p->settings.lifetimeMax = 0.45f;
    p->settings.speedMin = 1.5f;
    p->settings.speedMax = 3.0f;
    p->settings.sizeMin = 0.12f;
    p->settings.sizeMax = 0.22f;
    p->settings.drag = 3;
    p->settings.colorOverLife = {
        {0, Color::Hex(0xfff3a0)}, {0.4f, color}, {1, Color{color.r, color.g, color.b, 0}}};
    p->settings.blend = ng::render::BlendMode::Add;
    return p;
}

// One grab hand on its bone; returns its rope.
RopeControl* MakeHand(ng::Engine& e, GameObject* body, ng::anim::SkeletonRenderer* ske,
                      CharacterManager& owner, const HandLook& look, ng::Handle<GameObject>& boneOut) {
    GameObject* bone = Child(e, look.object, body);
    bone->AddComponent<ng::anim::BoneFollower>()->SetTarget(ske, look.bone);
    boneOut = bone;
    GameObject* home = Child(e, "Home", bone);
    GameObject* hand = Child(e, "Hand", home);
    hand->AddComponent<ng::Rigidbody2D>(ng::BodyType::Kinematic);
    auto* line = RopeLine(hand, kRopeWidth, look.rope, 11);
    GameObject* outlineObject = Child(e, "RopeOutline", hand);
    auto* outline = RopeLine(outlineObject, kOutlineWidth, Color::Hex(0x2b2340, 0.9f), 10);
    GameObject* grip = Child(e, "Grip", hand);
    GameObject* gloveObject = Child(e, "Glove", hand);
    auto* glove = Picture(gloveObject, look.gloveOpen, {0.55f, 0.5f}, kOverLayer);
    glove->pivot = {0.1f, 0.5f};  // the cuff, where the rope ties on
    glove->sortingOrder = 12;
    glove->SetEnabled(false);
    GameObject* puffObject = Child(e, "Puff", hand);

    auto* rope = hand->AddComponent<RopeControl>();
    rope->player = &owner;
    rope->hand = grip;
    rope->layerShoot = 1u << ng::PhysicsLayers::kItem;
    rope->grabEffect = GrabPuff(puffObject, look.rope);
    auto* wrap = hand->AddComponent<RopeWrapController>();
    wrap->ropeControl = rope;
    wrap->startPos = home;
    wrap->ropeLineRenderer = line;
    wrap->ropeOutline = outline;
    wrap->glove = glove;
    wrap->gloveOpenArt = look.gloveOpen;
    wrap->gloveClosedArt = look.gloveClosed;
    rope->ropWrap = wrap;
    return rope;
}

// A ring under the feet with a reticle that the survivor moves onto its hand target.
GameObject* TargetRing(ng::Engine& e, GameObject* body, const char* name, const char* art) {
    GameObject* ring = Child(e, name, body, {0, 0.02f});
    ng::render::SpriteRenderer* under = Picture(ring, art, {1.0f, 0.5f}, "Floor");
    under->sortingOrder = 200;
    GameObject* reticle = Child(e, "Reticle", ring);
    Picture(reticle, art, {1.3f, 1.3f}, kOverLayer)->sortingOrder = 5;
    ring->AddComponent<PulseMarker>();
    ring->SetActive(false);
    return ring;
}

template <class Survivor>
GameObject* MakeSurvivor(ng::Engine& e, bool player) {
    GameObject* root = e.CreateObject(player ? "Character_Control" : "Character_AI");
    root->SetTag("Player");
    root->SetLayer(ng::PhysicsLayers::kPlayer);
    root->transform().SetLocalScale({kRootScale, kRootScale, 1});
    auto* body = root->AddComponent<ng::Rigidbody2D>(ng::BodyType::Dynamic);
    body->SetFreezeRotation(true);
    body->SetLinearDamping(kDamping);
    auto* feet =
        root->AddComponent<ng::CircleCollider2D>(kFeetRadius * kBodyScale, Vec2{0, kFeetRadius * kBodyScale});
    auto* animator = root->AddComponent<ng::anim::Animator>();
    animator->SetGraph(ng::anim::AnimAssets::Shared().Graph("survivor"));
    auto* audio = root->AddComponent<CharacterAudioController>();

    GameObject* figure = Child(e, "Body", root);
    figure->transform().SetLocalScale({kBodyScale, kBodyScale, 1});
    auto* ske = figure->AddComponent<ng::anim::SkeletonRenderer>();
    ske->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton("survivor"));
    ske->ySort = true;
    ske->litAtFoot = true;  // one light for the whole figure: no shadow edge across the body
    auto* trail = figure->AddComponent<ng::anim::SkeletonAfterimage>();
    trail->SetEnabled(false);
    auto* control = root->AddComponent<CharacterAnimationController>();
    control->characterSkeleton = ske;

    GameObject* shadowObject = Child(e, "Shadow", figure);
    ng::render::SpriteRenderer* shade = Picture(shadowObject, "char/shadow", {0.8f, 0.26f}, "Floor");
    shade->color = Color{1, 1, 1, 0.45f};
    shade->sortingOrder = 150;
    GameObject* nameObject = Child(e, "Name", figure, {0, 1.7f});
    auto* label = nameObject->AddComponent<NameLabel>();
    label->SetSortingLayer("Foreground");
    if (!player) label->color = Color::Hex(0xdfe6ff);

    auto* survivor = root->AddComponent<Survivor>();
    survivor->rb2D = body;
    survivor->myBox = feet;
    survivor->ske_animation = ske;
    survivor->animator = animator;
    survivor->shadow = shadowObject;
    survivor->nameDisplay = label;
    survivor->audioControl = audio;
    survivor->animationControl = control;
    survivor->ghost = trail;
    survivor->itemWinLayer = 1u << ng::PhysicsLayers::kItem;
    survivor->layerWall = 1u << ng::PhysicsLayers::kWall;
    survivor->layerComunicate = (1u << ng::PhysicsLayers::kPlayer) | (1u << ng::PhysicsLayers::kBoss);
    survivor->ropeRight = MakeHand(e, figure, ske, *survivor, kRight, survivor->boneHandRight);
    survivor->ropeLeft = MakeHand(e, figure, ske, *survivor, kLeft, survivor->boneHandLeft);
    return root;
}

GameObject* MakePlayerSurvivor(ng::Engine& e) {
    GameObject* root = MakeSurvivor<CharacterControl>(e, true);
    auto* survivor = root->GetComponent<CharacterControl>();
    GameObject* figure =
        root->transform().Find("Body") ? &root->transform().Find("Body")->gameObject() : root;
    survivor->warningRed = TargetRing(e, figure, "WarningRed", "objects/target_ring_red");
    survivor->warningBlue = TargetRing(e, figure, "WarningBlue", "objects/target_ring_blue");
    GameObject* arrow = Child(e, "Pointer", figure);
    auto* marker = arrow->AddComponent<ng::render::WaypointMarker>();
    marker->worldOffset = {0, 2.35f};
    marker->sizePx = 34;
    marker->color = Color::Hex(0x7dffa0);
    marker->SetTarget(root);
    survivor->arrowDisplay = arrow;
    GameObject* lightObject = Child(e, "Light", figure, {0, 0.6f});
    auto* light = lightObject->AddComponent<ng::render::Light2D>();
    light->innerRadius = 4.0f;
    light->outerRadius = 8.5f;
    light->color = Color::Hex(0xfff1d6);
    survivor->lightBodyNormal = light;
    return root;
}

GameObject* MakeBot(ng::Engine& e) {
    GameObject* root = MakeSurvivor<CharacterAI>(e, false);
    auto* bot = root->GetComponent<CharacterAI>();
    auto* agent = root->AddComponent<ng::nav::PathAgent>();
    agent->endReachedDistance = 0.3f;
    agent->bodyOffset = {0, kFeetRadius};  // paths for the feet circle, not the figure's root
    bot->aiPath = agent;
    bot->itemWinLayer |= 1u << ng::PhysicsLayers::kDefault;  // mission spots
    return root;
}

}  // namespace

void RegisterSurvivorTemplates(ng::Engine& engine) {
    engine.RegisterTemplate(kCharacterControlTemplate, [](ng::Engine& e) { return MakePlayerSurvivor(e); });
    engine.RegisterTemplate(kCharacterAITemplate, [](ng::Engine& e) { return MakeBot(e); });
}
