#pragma once
// TargetKeyLevel: the start point. Survivors begin below it and, on the first night, deliver the
// target objects they carry into its trigger; each delivery shows the piece on the delivery
// display, ticks the HUD's slot, lowers the carrier's avatar count and reports the objectives to
// the referee. Its marker shows while it is off screen and the player's survivor carries. At the
// victory it plays the collectable set's victory picture.
//
// Part of the level template; lives with the level. Listens for SetupItemIngame (first night only)
// from its start-up to its destruction.
#include <any>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng {
class Collider;
namespace render {
class ParticleEmitter;
class SpriteRenderer;
}  // namespace render
}  // namespace ng

class TargetKeyLevel : public ng::Component {
  public:
    ng::Handle<ng::GameObject> waystartpoint;
    ng::Handle<ng::GameObject> target;                    // the delivery display
    std::vector<ng::Handle<ng::GameObject>> listPartPar;  // one holder per collectable set
    int32_t currCollect = 0;
    ng::Handle<ng::render::ParticleEmitter> collect;
    ng::Handle<ng::GameObject> vfx_winstartpoint;
    ng::Handle<ng::render::SpriteRenderer> spr_iconwin;

    static constexpr float kWinIconScale = 0.2f;
    static constexpr float kWinIconSeconds = 0.6f;
    static constexpr float kWinIconDelay = 1.7f;

    void SetupStart();
    void ActivePartTutorial();
    void ActivePiecePartTutorial(int32_t id);
    void ActiveWayPoint(bool shown);
    void WinVFXStartPoint();

    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(ng::Collider& other) override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

  private:
    void ShowHolder(int32_t index);
    void ShowPiece(int32_t holder, int32_t piece);
    void OnSetupItemIngame(ng::Component* sender, const std::any& param);
    bool listening_ = false;
};
