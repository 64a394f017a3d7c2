/*
 * Runs an endless scale tween on a marker; starting and hiding both kill the object's tweens and
 * reset the scale first, so pulses cannot stack or begin half-grown.
 */
#include "game/characters/survivors/pulse_marker.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

void PulseMarker::DORestart() {
    engine().tweens().Kill(&gameObject());
    transform().SetLocalScale({restScale, restScale, 1});
    // One full pulse lasts twice halfPeriod, 0.6 s at the default.
    ng::tween::Scale(transform(), ng::Vec3{pulseScale, pulseScale, 1}, halfPeriod)
        .SetEase(ng::Ease::InOutSine)
        .SetLoops(-1, ng::LoopType::Yoyo);
    playing_ = true;
}

void PulseMarker::OnDisable() {
    engine().tweens().Kill(&gameObject());
    transform().SetLocalScale({restScale, restScale, 1});
    playing_ = false;
}
