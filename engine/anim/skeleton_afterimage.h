#pragma once
// SkeletonAfterimage: the afterimage trail of the SkeletonRenderer on the same object. While it is
// enabled it copies the figure's pose every `interval` seconds and the SkeletonRenderer draws the
// copies behind the figure, tinted with `color` and fading out over `lifetime`. Disabling it drops
// the trail at once; the game only switches it on and off.
#include <deque>
#include <vector>

#include "engine/anim/skeleton_draw.h"
#include "engine/core/component.h"
#include "engine/render/bounds.h"

namespace ng::render {
struct RenderContext;
}

namespace ng::anim {

class SkeletonAfterimage final : public Component {
  public:
    float interval = 0.05f;
    int maxImages = 4;
    float lifetime = 0.25f;
    Color color{0.55f, 0.8f, 1.0f, 0.55f};
    bool useUnscaledTime = false;

    size_t imageCount() const { return images_.size(); }
    // Oldest first, faded by age.
    void Draw(render::RenderContext& ctx) const;
    // False when there is no image.
    bool GetBounds(render::Bounds2& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

  private:
    struct Image {
        std::vector<SkeletonQuad> quads;  // world space
        float age = 0;
    };
    std::deque<Image> images_;
    float sinceLast_ = 0;
};

}  // namespace ng::anim
