/*
 * Spreads crowded name labels apart once a frame and draws each one from a cached text texture.
 * The first label to reach its late update in a frame runs the layout for its whole engine; the
 * others see the same frame number and return. The layout leaves an offset and an alpha in each
 * label, which the bounds and the draw then read. Drawing in turn measures the real width of the
 * text and stores it for the next layout.
 */
#include "game/characters/survivors/name_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"

NameLabel::NameLabel() {
    ySort = true;
}
NameLabel::~NameLabel() {
    std::erase(Live(), this);  // an engine torn down without disabling its objects
}

// The function-local static is built on first use, so the list exists however early a label is
// enabled. It holds raw pointers and owns nothing, so a label must be taken out before it dies.
std::vector<NameLabel*>& NameLabel::Live() {
    static std::vector<NameLabel*> labels;
    return labels;
}

void NameLabel::OnEnable() {
    Renderer::OnEnable();
    Live().push_back(this);
}

void NameLabel::OnDisable() {
    std::erase(Live(), this);
    // A label enabled again starts at its own place and fully opaque until the next layout reaches
    // it.
    layoutOffset_ = {};
    layoutAlpha_ = 1;
    Renderer::OnDisable();
}

void NameLabel::OnLateUpdate() {
    static const ng::Engine* lastEngine = nullptr;
    static uint64_t lastFrame = ~uint64_t{0};
    const uint64_t frame = engine().time().frameCount;
    // The engine is compared as well, since two engines can stand at the same frame number.
    if (lastEngine == &engine() && lastFrame == frame) return;
    lastEngine = &engine();
    lastFrame = frame;
    LayoutAll(engine());
}

void NameLabel::LayoutAll(const ng::Engine& engine) {
    // Kept between frames (main thread only): the lists are made again every frame.
    static std::vector<NameLabel*> labels;
    labels.clear();
    for (NameLabel* l : Live())
        if (&l->engine() == &engine && !l->text.empty() && l->isActiveAndEnabled()) labels.push_back(l);
    // Front-most first (lower on screen), then left to right: a fixed order, so every run (and
    // every screenshot) lays out the same.
    std::sort(labels.begin(), labels.end(), [](const NameLabel* a, const NameLabel* b) {
        const ng::Vec3 pa = a->transform().position(), pb = b->transform().position();
        if (pa.y != pb.y) return pa.y < pb.y;
        if (pa.x != pb.x) return pa.x < pb.x;
        return a->text < b->text;
    });
    struct Box {
        ng::Vec2 min, max;
        bool Overlaps(const Box& o) const {
            // Strict comparisons: boxes that only touch do not overlap, so a name exactly one line
            // up counts as being in free room.
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };
    static std::vector<Box> placed;
    placed.clear();
    for (NameLabel* l : labels) {
        // Until a draw has measured the text, the width is guessed from its byte count: 10 bytes
        // at height 0.3 give 5.5 * 0.3 = 1.65 world units.
        const float w = l->widthWorld_ > 0
                            ? l->widthWorld_
                            : std::max(1.0f, static_cast<float>(l->text.size()) * 0.55f) * l->height;
        const float line = l->height * 1.15f;
        const ng::Vec2 p = l->transform().position().xy();
        auto boxAt = [&](int step) {
            const ng::Vec2 c = p + ng::Vec2{0, line * static_cast<float>(step)};
            return Box{c - ng::Vec2{w * 0.5f + 0.04f, line * 0.5f},
                       c + ng::Vec2{w * 0.5f + 0.04f, line * 0.5f}};
        };
        int chosen = -1;
        // Height 0.3 makes a line of 0.345, so the offsets tried are 0, 0.345, 0.69 and 1.035.
        // Labels earlier in the order are already fixed; only the current one moves.
        for (int step = 0; step <= kMaxSteps && chosen < 0; ++step) {
            const Box b = boxAt(step);
            if (std::none_of(placed.begin(), placed.end(), [&](const Box& o) { return o.Overlaps(b); }))
                chosen = step;
        }
        l->layoutAlpha_ = chosen < 0 ? kCrowdedAlpha : 1.0f;
        if (chosen < 0) chosen = 0;
        l->layoutOffset_ = {0, line * static_cast<float>(chosen)};
        placed.push_back(boxAt(chosen));
    }
}

bool NameLabel::GetWorldBounds(ng::render::Bounds2& out) const {
    if (text.empty()) return false;
    // Wide enough for the longest names; the exact size is only known once drawn.
    const float halfWidth = std::max(1.0f, static_cast<float>(text.size()) * 0.35f) * height;
    // The offset belongs in the bounds, or a name that stepped up would be culled by the place it
    // left.
    const ng::Vec2 p = transform().position().xy() + layoutOffset_;
    out = ng::render::Bounds2::Empty();
    out.Encapsulate(p - ng::Vec2{halfWidth, height});
    out.Encapsulate(p + ng::Vec2{halfWidth, height});
    return true;
}

void NameLabel::Draw(ng::render::RenderContext& ctx) {
    if (text.empty()) return;
    auto* ui = engine().GetSystem<ng::ui::UISystem>();
    if (!ui || !ui->fonts().available()) return;
    ng::ui::TextStyle style;
    style.size = std::max(6, static_cast<int>(std::lround(height * ctx.pixelsPerUnit)));
    style.bold = true;
    const int outline = std::max(1, style.size / 8);
    // The separator keeps text and size apart: without it "A1" at size 2 and "A" at size 12 would
    // share the key "A12".
    const std::string key = text + '\x1f' + std::to_string(style.size);
    // A texture belongs to the renderer that made it, so a new renderer needs a new one. A failed
    // render leaves texture_ empty and the next draw tries again.
    if (!texture_ || textureKey_ != key || textureRenderer_ != ctx.graphics.renderer()) {
        texture_.reset();
        textureKey_ = key;
        textureRenderer_ = ctx.graphics.renderer();
        const ng::ui::TextLayout layout = ui->fonts().Layout(text, style, 0);
        // Rasterised at full alpha; the label's alpha and the layout's fade are applied when
        // drawing, so fading needs no new texture.
        if (SDL_Surface* s = ui->fonts().Render(layout, style, ng::Color{color.r, color.g, color.b, 1},
                                                outline, {}, outlineColor, 1)) {
            texture_ =
                std::make_unique<ng::render::Texture>(ng::render::Texture::FromSurface(ctx.graphics, s));
            texturePixels_ = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    if (!texture_ || !texture_->valid()) return;
    // A width of 0 sends the layout back to its estimate.
    widthWorld_ = ctx.pixelsPerUnit > 0 ? texturePixels_.x / ctx.pixelsPerUnit : 0;
    const ng::Vec2 centre = ctx.camera.WorldToScreen(transform().position() + ng::Vec3(layoutOffset_, 0));
    const ng::render::RectF dst{centre.x - texturePixels_.x * 0.5f, centre.y - texturePixels_.y * 0.5f,
                                texturePixels_.x, texturePixels_.y};
    ctx.graphics.DrawTexture(*texture_, std::nullopt, dst, 0, std::nullopt,
                             ng::Color{1, 1, 1, color.a * layoutAlpha_});
}
