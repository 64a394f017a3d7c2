/*
 * Rasterises a label at screen pixel size, keeps the texture, and draws it as a quad in canvas
 * units. Draw builds a key from the text and look, and rasterises again when the key or the
 * renderer differs. PreferredSize measures in canvas units without touching that texture, so its
 * result can differ slightly from what is drawn.
 */
#include "engine/ui/text.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/font.h"

namespace ng::ui {

namespace {
// Column and Row depend on TextAnchor listing rows of three from the top: MiddleRight is 5, so
// column 2 and row 1.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

Text::Text() {
    raycastTarget = false;
}
Text::~Text() = default;

Vec2 Text::PreferredSize(FontLibrary& fonts, int* usedSize) const {
    const Rect r = rectTransform().rect();
    TextStyle style{fontSize, bold, lineSpacing};
    // Best fit works within the current rectangle, so that must be laid out first.
    if (bestFit) style.size = fonts.BestFitSize(text, style, r.size(), minSize, maxSize, wrap);
    if (usedSize) *usedSize = style.size;
    const TextLayout l = fonts.Layout(text, style, wrap ? r.width : 0);
    return {l.width, l.height};
}

void Text::Draw(const DrawContext& ctx) {
    if (text.empty()) return;
    const RectTransform& rt = rectTransform();
    const Rect r = rt.rect();
    const Vec3 scale = rt.transform().lossyScale();
    // Pixels per canvas unit, from the larger axis. The lower limit keeps the later division by px
    // valid at zero scale.
    const float px = std::max(0.01f, std::max(std::fabs(scale.x), std::fabs(scale.y)));

    TextStyle style{fontSize, bold, lineSpacing};
    if (bestFit) style.size = ctx.fonts.BestFitSize(text, style, r.size(), minSize, maxSize, wrap);
    // Lay out at the pixel size the screen shows, then map back to canvas units.
    TextStyle pixelStyle = style;
    // Size 28 at scale 1.5 is rasterised at 42.
    pixelStyle.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.size) * px)));
    const float wrapPx = wrap ? r.width * px : 0;
    const int outline =
        effect == Effect::Outline ? std::max(1, static_cast<int>(std::lround(effectDistance * px))) : 0;
    const Vec2 shadow = effect == Effect::Shadow ? Vec2{effectDistance * px, effectDistance * px} : Vec2{};
    const int alignX = Column(alignment);

    std::ostringstream key;
    // The separator keeps text and numbers apart: "A1" at size 28 and "A" at 128 would otherwise
    // both start with A128. color.a is left out because the final tint applies it, so a fade
    // reuses the texture.
    key << text << '\x1f' << pixelStyle.size << ',' << bold << ',' << lineSpacing << ',' << wrapPx << ','
        << outline << ',' << shadow.x << ',' << alignX << ',' << render::ToByte(color.r) << ','
        << render::ToByte(color.g) << ',' << render::ToByte(color.b) << ',' << render::ToByte(effectColor.r)
        << ',' << render::ToByte(effectColor.g) << ',' << render::ToByte(effectColor.b);
    if (!texture_ || textureKey_ != key.str() || textureRenderer_ != ctx.graphics.renderer()) {
        texture_.reset();
        // Stored before rendering, so a failed attempt is not repeated on the next draw with the
        // same key.
        textureKey_ = key.str();
        textureRenderer_ = ctx.graphics.renderer();
        // Glyph widths do not scale exactly with the size, so a best fit chosen in canvas units
        // can overflow at the screen's size (and wrap a line it should not): fit again in pixels.
        if (bestFit) {
            // The scaled size is the upper limit of the second fit, so it can shrink the text but
            // not enlarge it.
            const int minPx = std::max(1, static_cast<int>(std::lround(static_cast<float>(minSize) * px)));
            pixelStyle.size = ctx.fonts.BestFitSize(text, pixelStyle, r.size() * px,
                                                    std::min(minPx, pixelStyle.size), pixelStyle.size, wrap);
        }
        const TextLayout layout = ctx.fonts.Layout(text, pixelStyle, wrapPx);
        if (SDL_Surface* s =
                ctx.fonts.Render(layout, pixelStyle, color, outline, shadow, effectColor, alignX)) {
            texture_ = std::make_unique<render::Texture>(render::Texture::FromSurface(ctx.graphics, s));
            // The size must be read before the surface is freed.
            texturePixels_ = {static_cast<float>(s->w), static_cast<float>(s->h)};
            SDL_FreeSurface(s);
        }
    }
    if (!texture_ || !texture_->valid()) return;
    const render::Texture* tex = texture_.get();
    // At scale 1.5, 300 pixels become 200 units; centred in a rectangle 400 wide with r.x = -200,
    // they start at -100.
    const Vec2 size = texturePixels_ / px;
    float x = r.x;
    if (alignX == 1) x = r.x + (r.width - size.x) * 0.5f;
    if (alignX == 2) x = r.x + r.width - size.x;
    float y = r.y + r.height - size.y;  // upper
    if (Row(alignment) == 1) y = r.y + (r.height - size.y) * 0.5f;
    if (Row(alignment) == 2) y = r.y;
    // Colour is baked into the glyphs; only the opacity is left to the tint.
    ctx.Quad(rt, {x, y, size.x, size.y}, tex,
             Color{stateTint.r, stateTint.g, stateTint.b, color.a * stateTint.a});
}

}  // namespace ng::ui
