#pragma once
// MachineController: a machine of the machine night. Each time a survivor's hand works it, one of
// its stages is done: the HUD's counter and the referee count one objective, the lever sinks and
// smoke puffs; after the last stage it sparks, shows its finished pictures and can no longer be
// worked. Its marker shows in the last 30 seconds while stages remain.
//
// Made by the level builder from its template (kTemplate) under the level's pointMachine; lives
// with the level. Listens for Lose from its start-up to its destruction.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng {
class Collider;
class Engine;
namespace render {
class SpriteRenderer;
}
}  // namespace ng

class LevelAnimator;
class CharacterAudioController;

class MachineController : public ng::Component {
  public:
    static constexpr const char* kTemplate = "Prefabs/Level/Machine";
    static constexpr const char* kTag = "Machine";
    static constexpr float kLeverFloor = -1.55f;  // the lever sinks while it is above this height
    static constexpr float kLeverStep = 0.2f;
    static constexpr float kLeverSeconds = 0.2f;
    static constexpr float kLeverSortBehind = 0.01f;

    ng::Handle<ng::GameObject> control;  // the lever
    int32_t numberActive = 0;            // stages still to do
    ng::Handle<ng::GameObject> waypoint;
    std::vector<ng::Handle<ng::render::SpriteRenderer>> spr_original;
    std::vector<std::string> spr_done;  // finished pictures, same order
    ng::Handle<ng::Collider> myBox;
    std::vector<ng::Handle<LevelAnimator>> smoke;
    ng::Handle<LevelAnimator> electric;
    ng::Handle<CharacterAudioController> audioSource;

    void InitData(int32_t stages) { numberActive = stages; }
    // One stage worked by a survivor's hand.
    void UpdateProcess();
    void CheckPointMachine();
    void ActiveWayPoint(bool shown);
    // Keeps the lever drawn just behind the body as it moves.
    void KeepLeverBehindBody();

    void OnStart() override;
    void OnDestroy() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    static void RegisterTemplate(ng::Engine& engine);

  private:
    void OnLose(ng::Component* sender, const std::any& param);
    bool listening_ = false;
};
