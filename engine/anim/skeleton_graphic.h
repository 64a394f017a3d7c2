#pragma once
// SkeletonGraphic: a skeleton-animated figure inside the UI. It animates like SkeletonRenderer
// (OnUpdate advances by game time, or real time with useUnscaledTime) but is not a world renderer:
// the UI draws it by calling Draw with the screen rectangle it gives the figure.
//
// Fitting: the figure's root sits at `anchor` (0..1 across the rectangle from its bottom-left) and
// the data's height (SkeletonData::height) fills `fill` of the rectangle's height, so the same figure
// looks the same in any rectangle; `scale` multiplies that.
// The component owns its SkeletonPlayer; pointers stay valid until the next SetSkeletonData.
#include "engine/anim/skeleton_player.h"
#include "engine/core/component.h"
#include "engine/render/graphics.h"

namespace ng::render {
class TextureCache;
}

namespace ng::anim {

class SkeletonGraphic : public Component {
  public:
    void SetSkeletonData(SkeletonDataPtr data);
    const SkeletonDataPtr& skeletonData() const { return player_.data(); }
    bool valid() const { return player_.valid(); }
    Skeleton* skeleton() { return player_.skeleton(); }
    const Skeleton* skeleton() const { return player_.skeleton(); }
    AnimationState& state() { return player_.state(); }
    SkeletonPlayer& player() { return player_; }

    float timeScale = 1;
    bool useUnscaledTime = false;
    Color color = Color::White();
    Vec2 anchor{0.5f, 0.05f};
    float fill = 0.9f;
    float scale = 1;

    // Advances by delta seconds and poses at once.
    void UpdateNow(float delta);
    // Textures are looked up per draw; kept for callers that refresh after a data swap.
    void RefreshMaterial() {}

    // Skeleton space to output pixels for that rectangle.
    Affine2 SkeletonToScreen(const render::RectF& rect) const;
    // Draws the figure into rect (output pixels, top-left origin), posing it first.
    void Draw(render::Graphics& g, render::TextureCache& textures, const render::RectF& rect);

    void OnUpdate() override;

  private:
    SkeletonPlayer player_;
};

}  // namespace ng::anim
