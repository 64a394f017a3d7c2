#pragma once
// KeyLevel: a target object of the first night. It lies in the level tagged "ItemPullDrag" until a
// survivor takes it (inactive while carried), and is delivered at the start point (it then stays
// inactive, free for the pool) or dropped (lying again). Its picture is one piece of the match's
// collectable set; its waypoint marker shows in the last 30 seconds while it is off screen.
//
// A pooled object (kind KeyLevel); the level builder takes six from the pool under its key_point
// and calls Init. Listens for Lose from its start-up to its destruction.
#include <any>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace ng {
class Engine;
namespace render {
class SpriteRenderer;
}
}  // namespace ng

class KeyLevel : public ng::Component {
  public:
    static constexpr const char* kFreeTag = "ItemPullDrag";
    static constexpr const char* kTemplate = "Prefabs/Level/KeyLevel";

    int32_t idIcon = 0;
    ng::Handle<ng::render::SpriteRenderer> iconDisplayer;
    ng::Handle<ng::GameObject> waypoint;

    // Becomes piece `id` of the match's collectable set, lying free with its marker hidden.
    void Init(int32_t id);
    void CheckWaypoint();
    void ShowWayPoint(bool shown);
    int32_t GetID() const { return idIcon; }

    void OnStart() override;
    void OnDestroy() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    // Registers the KeyLevel template (a trigger-collider object on the "Item" layer with its
    // picture, a plinth and a marker).
    static void RegisterTemplate(ng::Engine& engine);

  private:
    void OnLose(ng::Component* sender, const std::any& param);
    bool listening_ = false;
};
