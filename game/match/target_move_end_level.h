#pragma once
// TargetMoveEndLevel: the end point of the machine night, a train door the survivors must reach
// once the machines are done. The referee keeps it inactive until then; its marker shows for as
// long as the match goes on and hides when the match is decided.
//
// Part of the train level templates; lives with the level. Listens for Lose and Victory from its
// start-up to its destruction.
#include <any>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class TargetMoveEndLevel : public ng::Component {
  public:
    static constexpr const char* kTag = "EndPointTarget";

    ng::Handle<ng::GameObject> wayarrow;

    void CheckWaypoint();

    void OnStart() override;
    void OnDestroy() override;
    void OnBecameInvisible() override;

  private:
    void OnMatchEnd(ng::Component* sender, const std::any& param);
    bool listening_ = false;
};
