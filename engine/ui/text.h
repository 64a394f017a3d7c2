#pragma once
// Text: a label drawn with the game's faces (see font.h): size, colour, alignment, wrapping, best
// fit, an outline or a drop shadow for legibility, "<s>" strike-through, Latin and CJK in one
// string. Glyphs are rasterised at the canvas's pixel density, so they stay sharp at every scale.
// Texts do not take touches unless raycastTarget is set. The rasterised text is kept with the
// component (rebuilt when text, look or scale change) and dies with it, before the renderer.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace ng::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    enum class Effect { None, Outline, Shadow };

    Text();
    ~Text() override;

    std::string text;
    int fontSize = 28;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    float lineSpacing = 1;
    Effect effect = Effect::None;
    Color effectColor = Color::Hex(0x1a1a2e, 0.85f);
    float effectDistance = 2;  // outline width or shadow offset, canvas units

    void SetText(std::string t) { text = std::move(t); }
    const std::string& GetText() const { return text; }

    void Draw(const DrawContext& ctx) override;
    // Size in canvas units the text would take at its settings (and the size best fit chose).
    Vec2 PreferredSize(FontLibrary& fonts, int* usedSize = nullptr) const;

  private:
    std::unique_ptr<render::Texture> texture_;
    SDL_Renderer* textureRenderer_ = nullptr;
    std::string textureKey_;
    Vec2 texturePixels_;
};

}  // namespace ng::ui
