#pragma once
// CameraController: the match's camera, a scene singleton on (or bound to) the orthographic game
// camera and its rig. The level builder and the tutorial pick what the camera follows; the match
// controller moves it to points and shakes it at the victory.
//
// At creation it binds the camera on its own object, else the render system's camera, else the
// first camera in the scene, else adds one to its own object; the rig (follow, zoom, shake presets,
// limits) is the camera object's CameraRig, added when missing.
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/camera_rig.h"
#include "engine/tween/ease.h"
#include "game/foundation/mono_singletons.h"

class CameraController : public SceneSingleton<CameraController> {
  public:
    ng::render::Camera* mainCamera() const { return mainCamera_.Get(); }
    // The camera rig (follow targets, shake presets, numeric boundaries).
    ng::render::CameraRig* rig() const { return rig_.Get(); }

    // Every follow target is replaced by this one, with influence 1 on both axes.
    void SetFollow(ng::Transform* target);
    // No targets: the camera stays where it is.
    void ClearFollow();
    // Cancels any tween on the camera, then after delayTime moves it to (pos.x, pos.y, its own z)
    // at speed world units per second with the ease, and calls callback (if any) on arrival.
    void MoveCameraToPos(ng::Vec3 pos, float speed, float delayTime, ng::Ease easeMove,
                         std::function<void()> callback = {});
    void ShakeCamera(int index);
    void ShakeCamera(const std::string& name);
    // Optional world limits for the view.
    void SetBoundaries(ng::Vec2 min, ng::Vec2 max);
    void ClearBoundaries();

    void OnCreate() override;

  private:
    bool Bind();
    ng::Handle<ng::render::Camera> mainCamera_;
    ng::Handle<ng::render::CameraRig> rig_;
};
