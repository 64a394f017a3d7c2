/*
 * Advances a skeleton player in the update step and fits its figure into a screen rectangle at
 * draw time. OnUpdate does not pose; Draw does so itself, while SetSkeletonData and UpdateNow pose
 * at once for callers that read the bones straight after.
 */
#include "engine/anim/skeleton_graphic.h"

#include "engine/anim/skeleton_draw.h"
#include "engine/core/engine.h"

namespace ng::anim {

void SkeletonGraphic::SetSkeletonData(SkeletonDataPtr data) {
    player_.SetData(std::move(data));
    player_.Pose();
}

void SkeletonGraphic::UpdateNow(float delta) {
    player_.Update(delta * timeScale);
    player_.Pose();
}

Affine2 SkeletonGraphic::SkeletonToScreen(const render::RectF& rect) const {
    float height = player_.data() && player_.data()->height > 0 ? player_.data()->height : 1.0f;
    // For a height of 2 in a 200 pixel high rectangle, fill 0.9 and scale 1 give 90 pixels per
    // unit.
    float ppu = rect.h * fill / height * scale;
    float ox = rect.x + anchor.x * rect.w;
    float oy = rect.y + rect.h * (1 - anchor.y);
    // y up in the skeleton, down on screen.
    return {ppu, 0, 0, -ppu, ox, oy};
}

void SkeletonGraphic::Draw(render::Graphics& g, render::TextureCache& textures, const render::RectF& rect) {
    Skeleton* s = skeleton();
    if (!s || rect.w <= 0 || rect.h <= 0 || color.a <= 0) return;
    player_.Pose();
    DrawSkeleton(g, textures, *s, SkeletonToScreen(rect), color);
}

void SkeletonGraphic::OnUpdate() {
    if (!valid()) return;
    const Time& t = engine().time();
    player_.Update((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * timeScale);
}

}  // namespace ng::anim
