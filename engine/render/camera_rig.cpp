/*
 * Moves and zooms the camera on the same object, one Step per late update. Step takes last frame's
 * shake offset off the transform to recover the followed position, moves that towards the weighted
 * target point, clamps it to the limits, advances the zoom and the shake, and writes position plus
 * new offset back. Because the transform always carries shakeOffset_, code here that reads the
 * position as a base has to subtract it first, or the shake would pile up in the path.
 */
#include "engine/render/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace ng::render {

CameraRig::CameraRig() {
    shakePresets = {
        {"Victory", 0.6f, {0.35f, 0.35f}, 14, 90, true},
        {"Bump", 0.25f, {0.2f, 0.2f}, 20, 60, true},
        {"Rumble", 1.5f, {0.08f, 0.12f}, 18, 120, false},
    };
    shake_.duration = 0;
}

Camera* CameraRig::camera() const {
    return GetComponent<Camera>();
}

// A xorshift generator whose state must never be 0, since it would then stay 0. The top 24 bits
// divided by 2^24 fit a float exactly, so the result is at least 0 and below 1.
float CameraRig::Rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void CameraRig::AddCameraTarget(GameObject* target, float influenceH, float influenceV, float transition,
                                Vec2 off) {
    if (!target) {
        log::Warning("CameraRig: no target to follow");
        return;
    }
    // Adding a target again updates its influences and offset but keeps its transition and age, so
    // it does not fade in a second time.
    for (CameraTarget& t : targets_) {
        if (t.target.Get() == target) {
            t.influenceH = influenceH;
            t.influenceV = influenceV;
            t.offset = off;
            return;
        }
    }
    targets_.push_back(
        {Handle<GameObject>(target), influenceH, influenceV, off, std::max(0.0f, transition), 0});
}

void CameraRig::RemoveCameraTarget(GameObject* target) {
    // Entries whose object is gone are dropped in the same pass.
    targets_.erase(
        std::remove_if(targets_.begin(), targets_.end(),
                       [&](const CameraTarget& t) { return !t.target || t.target.Get() == target; }),
        targets_.end());
}

void CameraRig::RemoveAllCameraTargets() {
    targets_.clear();
}

bool CameraRig::HasTargets() const {
    return std::any_of(targets_.begin(), targets_.end(),
                       [](const CameraTarget& t) { return bool(t.target); });
}

// Computes a weighted mean per axis: targets at x 0 and x 10 with horizontal influences 1 and 3
// give 30 / 4 = 7.5. The fade scales both the sum and the weight, so it shifts the balance between
// several targets.
bool CameraRig::TargetPoint(Vec2& out) const {
    float sx = 0, sy = 0, wx = 0, wy = 0;
    bool any = false;
    for (const CameraTarget& t : targets_) {
        GameObject* o = t.target.Get();
        if (!o) continue;
        any = true;
        float fade = t.transition > 0 ? math::Clamp01(t.age / t.transition) : 1.0f;
        Vec2 p = o->transform().position().xy() + t.offset;
        sx += p.x * t.influenceH * fade;
        wx += t.influenceH * fade;
        sy += p.y * t.influenceV * fade;
        wy += t.influenceV * fade;
    }
    if (!any) return false;
    // The rig's offset is taken off here because it is added back below; an axis without weight
    // then ends exactly at its present unshaken position.
    Vec2 here = transform().position().xy() - shakeOffset_ - offset;
    out = {wx > 1e-6f ? sx / wx : here.x, wy > 1e-6f ? sy / wy : here.y};
    out += offset;
    return true;
}

void CameraRig::CenterOnTargets() {
    Vec2 p;
    if (!TargetPoint(p)) return;
    Vec3 pos = transform().position();
    Vec2 base = ApplyLimits(
        {followHorizontal ? p.x : pos.x - shakeOffset_.x, followVertical ? p.y : pos.y - shakeOffset_.y});
    transform().SetPosition({base + shakeOffset_, pos.z});
}

void CameraRig::SetSize(float orthographicSize, float duration) {
    Camera* cam = camera();
    if (!cam) return;
    orthographicSize = std::max(0.01f, orthographicSize);
    zoomTo_ = orthographicSize;
    if (duration <= 0) {
        cam->orthographicSize = orthographicSize;
        zooming_ = false;
        return;
    }
    // Starting from the current size lets a new zoom take over from a running one without a jump.
    zoomFrom_ = cam->orthographicSize;
    zoomDuration_ = duration;
    zoomTime_ = 0;
    zooming_ = true;
}

bool CameraRig::Shake(int index) {
    if (index < 0 || index >= static_cast<int>(shakePresets.size())) {
        log::Warning("CameraRig: no shake preset " + std::to_string(index));
        return false;
    }
    Shake(shakePresets[static_cast<size_t>(index)]);
    return true;
}

bool CameraRig::Shake(const std::string& name) {
    for (const ShakePreset& p : shakePresets) {
        if (p.name == name) {
            Shake(p);
            return true;
        }
    }
    log::Warning("CameraRig: no shake preset \"" + name + "\"");
    return false;
}

// Starts from the present offset, so a shake that interrupts another does not jump. The zero kick
// timer makes the next Step choose a direction at once.
void CameraRig::Shake(const ShakePreset& preset) {
    shake_ = preset;
    shakeTime_ = 0;
    shakeKickTimer_ = 0;
    shakeFrom_ = shakeOffset_;
    shakeTo_ = shakeOffset_;
    shakeAngle_ = Rand01() * 360.0f;
}

// shakeOffset_ is left alone because the transform still contains it; the next Step subtracts it
// and then clears it.
void CameraRig::StopShaking() {
    shakeTime_ = 1e9f;
    shake_.duration = 0;
}

// Keeps the view's edges, not just its centre, inside the box: limits of -10 to 10 with a half
// height of 5 hold y within -5 to 5.
Vec2 CameraRig::ApplyLimits(Vec2 c) const {
    if (!useLimits) return c;
    Camera* cam = camera();
    float halfH = cam ? cam->orthographicSize : 5.0f;
    float halfW = halfH * (cam ? cam->aspect() : 16.0f / 9.0f);
    auto clampAxis = [](float v, float half, float lo, float hi) {
        if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;
        return math::Clamp(v, lo + half, hi - half);
    };
    return {clampAxis(c.x, halfW, limits.min.x, limits.max.x),
            clampAxis(c.y, halfH, limits.min.y, limits.max.y)};
}

void CameraRig::OnLateUpdate() {
    Step(engine().time().deltaTime);
}

void CameraRig::Step(float dt) {
    Vec3 pos = transform().position();
    Vec2 base = pos.xy() - shakeOffset_;

    targets_.erase(
        std::remove_if(targets_.begin(), targets_.end(), [](const CameraTarget& t) { return !t.target; }),
        targets_.end());
    for (CameraTarget& t : targets_) t.age += dt;
    Vec2 aim;
    // With time stopped the follow is skipped, so even a smoothness of 0 does not snap the view
    // during a pause.
    if (dt > 0 && TargetPoint(aim)) {
        auto follow = [dt](float from, float to, float smooth) {
            if (smooth <= 0) return to;
            // Exponential approach, which covers the same distance however the time is split into
            // frames: a dt equal to smooth closes about 63% of the gap.
            return from + (to - from) * (1.0f - std::exp(-dt / smooth));
        };
        if (followHorizontal) base.x = follow(base.x, aim.x, smoothnessX);
        if (followVertical) base.y = follow(base.y, aim.y, smoothnessY);
    }
    base = ApplyLimits(base);

    if (zooming_) {
        if (Camera* cam = camera()) {
            zoomTime_ += dt;
            float t = math::Clamp01(zoomTime_ / zoomDuration_);
            // Eases in and out: a quarter of the time gives 2 * 0.0625 = 0.125 of the way, three
            // quarters give 0.875.
            float e = t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
            cam->orthographicSize = math::Lerp(zoomFrom_, zoomTo_, e);
            if (t >= 1) zooming_ = false;
        }
    }

    if (shakeTime_ < shake_.duration) {
        shakeTime_ += dt;
        // Vibrato 20 gives a kick every 0.05 s; the floor of 1 avoids a division by zero.
        float interval = 1.0f / std::max(1.0f, shake_.vibrato);
        shakeKickTimer_ -= dt;
        if (shakeKickTimer_ <= 0) {
            shakeKickTimer_ += interval;
            // After a frame longer than the interval the missed kicks are dropped rather than
            // caught up.
            if (shakeKickTimer_ < 0) shakeKickTimer_ = interval;
            float fade = shake_.fadeOut ? 1.0f - math::Clamp01(shakeTime_ / shake_.duration) : 1.0f;
            // Turning by about half a circle sends each kick roughly to the opposite side, with
            // randomness as the spread either way.
            shakeAngle_ += 180.0f + (Rand01() * 2 - 1) * shake_.randomness;
            Vec2 dir{std::cos(shakeAngle_ * kDeg2Rad), std::sin(shakeAngle_ * kDeg2Rad)};
            shakeFrom_ = shakeOffset_;
            shakeTo_ = {dir.x * shake_.strength.x * fade, dir.y * shake_.strength.y * fade};
        }
        // k runs from 0 to 1 as the timer runs down, then is smoothed so the offset slows at both
        // ends of a kick.
        float k = 1.0f - math::Clamp01(shakeKickTimer_ / interval);
        k = k * k * (3 - 2 * k);
        shakeOffset_ = Vec2::Lerp(shakeFrom_, shakeTo_, k);
        if (shakeTime_ >= shake_.duration) shakeOffset_ = {};
    } else {
        shakeOffset_ = {};
    }
    transform().SetPosition({base + shakeOffset_, pos.z});
}

}  // namespace ng::render
