#pragma once
// NameLabel: a survivor's floating name, drawn in the world over its head (a world renderer:
// sorted and culled like a sprite, so walls in front hide it). The text is rasterised with the
// UI's faces at the size it covers on screen and kept until the text or that size changes; it
// dies with the component. Draws nothing without a UISystem (no faces) or with an empty text.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace ng::render {
class Texture;
}

class NameLabel : public ng::render::Renderer {
  public:
    NameLabel();
    ~NameLabel() override;

    std::string text;
    float height = 0.3f;  // world units of one line
    ng::Color color = ng::Color::White();
    ng::Color outlineColor = ng::Color::Hex(0x1a1a2e, 0.9f);

    void SetText(std::string t) { text = std::move(t); }
    const std::string& GetText() const { return text; }

    bool GetWorldBounds(ng::render::Bounds2& out) const override;
    void Draw(ng::render::RenderContext& ctx) override;

  private:
    std::unique_ptr<ng::render::Texture> texture_;
    SDL_Renderer* textureRenderer_ = nullptr;
    std::string textureKey_;
    ng::Vec2 texturePixels_;
};
