/*
 * Commands the game camera through two cached handles, the camera and its rig. Bind fills them at
 * creation, and each command calls it again first, so a command given while either handle is empty
 * looks the camera up again. Following, shakes and limits go to the rig, while moves to a point
 * are tweens on the camera's transform.
 */
#include "game/match/camera_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

void CameraController::OnCreate() {
    // An instance that fails the singleton check binds nothing here.
    if (!CheckInstance()) return;
    Bind();
}

// Looks both up again when either handle is empty. The last fallback adds a camera, so each path
// ends in true.
bool CameraController::Bind() {
    if (mainCamera_ && rig_) return true;
    ng::render::Camera* cam = GetComponent<ng::render::Camera>();
    if (!cam)
        if (auto* rs = engine().GetSystem<ng::render::RenderSystem>()) cam = rs->camera();
    if (!cam) cam = engine().FindObjectOfType<ng::render::Camera>();
    if (!cam) cam = gameObject().AddComponent<ng::render::Camera>();
    mainCamera_ = ng::Handle<ng::render::Camera>(cam);
    ng::render::CameraRig* r = cam->GetComponent<ng::render::CameraRig>();
    if (!r) r = cam->gameObject().AddComponent<ng::render::CameraRig>();
    rig_ = ng::Handle<ng::render::CameraRig>(r);
    return true;
}

void CameraController::SetFollow(ng::Transform* target) {
    Bind();
    // The old targets go even when target is null, which leaves the camera following nothing.
    rig_->RemoveAllCameraTargets();
    if (!target) {
        ng::log::Warning("CameraController: SetFollow without a target");
        return;
    }
    rig_->AddCameraTarget(&target->gameObject(), 1, 1);
}

void CameraController::ClearFollow() {
    Bind();
    rig_->RemoveAllCameraTargets();
}

void CameraController::MoveCameraToPos(ng::Vec3 pos, float speed, float delayTime, ng::Ease easeMove,
                                       std::function<void()> callback) {
    Bind();
    ng::GameObject& camObject = mainCamera_->gameObject();
    engine().tweens().Kill(&camObject);
    ng::Transform& t = camObject.transform();
    ng::Vec3 to{pos.x, pos.y, t.position().z};
    ng::Tween* tw = nullptr;
    if (speed > 0) {
        // Speed-based, so the third argument is units per second: 10 units at speed 5 take 2
        // seconds.
        tw = &ng::tween::Move(t, to, speed).SetSpeedBased();
    } else {
        // A speed of zero would never arrive: go at once (after the delay).
        ng::log::Warning("CameraController: MoveCameraToPos with speed " + std::to_string(speed) +
                         ", moving at once");
        tw = &ng::tween::Move(t, to, 0);
    }
    // A negative delay counts as zero.
    tw->SetDelay(std::max(0.0f, delayTime)).SetEase(easeMove);
    if (callback) tw->OnComplete(std::move(callback));
}

void CameraController::ShakeCamera(int index) {
    Bind();
    rig_->Shake(index);
}

void CameraController::ShakeCamera(const std::string& name) {
    Bind();
    rig_->Shake(name);
}

void CameraController::SetBoundaries(ng::Vec2 min, ng::Vec2 max) {
    Bind();
    rig_->limits = {min, max};
    rig_->useLimits = true;
}

void CameraController::ClearBoundaries() {
    Bind();
    rig_->useLimits = false;
}
