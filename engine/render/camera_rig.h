#pragma once
// CameraRig: drives the camera on its object in the late step.
//   Follow   the view centre goes to the weighted average of its targets: x weighs each target by
//            its horizontal influence, y by its vertical one (an axis whose influences sum to 0
//            stays put). A target added with a transition fades its influence in over that time.
//            Movement is smoothed (smoothness = seconds to close most of the gap; 0 snaps).
//   Zoom     the camera's orthographic size, eased to a new value over a duration.
//   Shake    presets by index or name; the shake is an offset on top of the followed position,
//            so it never pushes the camera off its path.
//   Limits   optional world box the view stays inside (centred when the view is larger).
// With no targets the rig leaves the position alone (tweens may move the camera then).
// The rig has its own random generator: shakes never disturb the game's draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace ng::render {

class Camera;

struct CameraTarget {
    Handle<GameObject> target;
    float influenceH = 1;
    float influenceV = 1;
    Vec2 offset{};
    float transition = 0;  // seconds to fade in
    float age = 0;
};

struct ShakePreset {
    std::string name;
    float duration = 0.5f;
    Vec2 strength{0.3f, 0.3f};  // world units
    float vibrato = 12;         // direction changes per second
    float randomness = 90;      // degrees of random turn at each change
    bool fadeOut = true;
};

class CameraRig : public Component {
  public:
    CameraRig();

    // Follow targets.
    void AddCameraTarget(GameObject* target, float influenceH = 1, float influenceV = 1, float transition = 0,
                         Vec2 offset = {});
    void RemoveCameraTarget(GameObject* target);
    void RemoveAllCameraTargets();
    const std::vector<CameraTarget>& targets() const { return targets_; }
    bool HasTargets() const;
    // Jumps to the targets' point at once (no smoothing).
    void CenterOnTargets();
    bool followHorizontal = true;
    bool followVertical = true;
    float smoothnessX = 0.12f;
    float smoothnessY = 0.12f;
    Vec2 offset{};

    // Zoom.
    void SetSize(float orthographicSize, float duration = 0);
    float targetSize() const { return zoomTo_; }

    // Shake presets. The defaults: 0 "Victory", 1 "Bump", 2 "Rumble".
    std::vector<ShakePreset> shakePresets;
    bool Shake(int index);
    bool Shake(const std::string& name);
    void Shake(const ShakePreset& preset);
    void StopShaking();
    bool isShaking() const { return shakeTime_ < shake_.duration; }
    Vec2 shakeOffset() const { return shakeOffset_; }

    // Limits.
    bool useLimits = false;
    Bounds2 limits{{-10, -10}, {10, 10}};

    // The point the follow aims at now (false with no live targets).
    bool TargetPoint(Vec2& out) const;

    void OnLateUpdate() override;
    // One step of the rig (OnLateUpdate calls it with the frame's scaled delta).
    void Step(float dt);

  private:
    Camera* camera() const;
    Vec2 ApplyLimits(Vec2 centre) const;
    float Rand01();

    std::vector<CameraTarget> targets_;
    Vec2 shakeOffset_{};
    ShakePreset shake_;
    float shakeTime_ = 1e9f;
    float shakeKickTimer_ = 0;
    Vec2 shakeFrom_{}, shakeTo_{};
    float shakeAngle_ = 0;
    float zoomFrom_ = 0, zoomTo_ = 0, zoomDuration_ = 0, zoomTime_ = 0;
    bool zooming_ = false;
    uint32_t rng_ = 0x2545f491u;
};

}  // namespace ng::render
