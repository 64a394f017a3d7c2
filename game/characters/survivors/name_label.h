#pragma once
// NameLabel: a survivor's floating name, drawn in the world over its head (a world renderer:
// sorted and culled like a sprite, so walls in front hide it). The text is rasterised with the
// UI's faces at the size it covers on screen and kept until the text or that size changes; it
// dies with the component. Draws nothing without a UISystem (no faces) or with an empty text.
//
// Names that would cover each other (a crowd at the start point) are laid out once a frame: the
// front-most keeps its place, the others step up a line at a time (at most three) into free room,
// and one that finds none is faded so the name under it stays readable.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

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

    static constexpr int kMaxSteps = 3;
    static constexpr float kCrowdedAlpha = 0.35f;

    bool GetWorldBounds(ng::render::Bounds2& out) const override;
    void Draw(ng::render::RenderContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    // Where the layout put this label (world units over its own place) and how opaque.
    ng::Vec2 layoutOffset() const { return layoutOffset_; }
    float layoutAlpha() const { return layoutAlpha_; }
    // Lays out every live label of an engine now (done once a frame by the labels themselves).
    static void LayoutAll(const ng::Engine& engine);

  private:
    std::unique_ptr<ng::render::Texture> texture_;
    SDL_Renderer* textureRenderer_ = nullptr;
    std::string textureKey_;
    ng::Vec2 texturePixels_;
    ng::Vec2 layoutOffset_;
    float layoutAlpha_ = 1;
    float widthWorld_ = 0;  // measured at the last draw; estimated before
    static std::vector<NameLabel*>& Live();
};
