#include "game/characters/survivors/name_label.h"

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
NameLabel::~NameLabel() = default;

bool NameLabel::GetWorldBounds(ng::render::Bounds2& out) const {
    if (text.empty()) return false;
    // Wide enough for the longest names; the exact size is only known once drawn.
    const float halfWidth = std::max(1.0f, static_cast<float>(text.size()) * 0.35f) * height;
    const ng::Vec2 p = transform().position().xy();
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
    const std::string key = text + '\x1f' + std::to_string(style.size);
    if (!texture_ || textureKey_ != key || textureRenderer_ != ctx.graphics.renderer()) {
        texture_.reset();
        textureKey_ = key;
        textureRenderer_ = ctx.graphics.renderer();
        const ng::ui::TextLayout layout = ui->fonts().Layout(text, style, 0);
        if (SDL_Surface* s = ui->fonts().Render(layout, style, ng::Color{color.r, color.g, color.b, 1},
                                                outline, {}, outlineColor, 1)) {
            texture_ =
                std::make_unique<ng::render::Texture>(ng::render::Texture::FromSurface(ctx.graphics, s));
            texturePixels_ = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    if (!texture_ || !texture_->valid()) return;
    const ng::Vec2 centre = ctx.camera.WorldToScreen(transform().position());
    const ng::render::RectF dst{centre.x - texturePixels_.x * 0.5f, centre.y - texturePixels_.y * 0.5f,
                                texturePixels_.x, texturePixels_.y};
    ctx.graphics.DrawTexture(*texture_, std::nullopt, dst, 0, std::nullopt, ng::Color{1, 1, 1, color.a});
}
