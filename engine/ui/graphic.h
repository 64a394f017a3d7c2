#pragma once
// Graphic: the base of everything the UI draws (Image, Text). A graphic is drawn in the order the
// UI system collects it (tree order inside its canvas, canvases by their sorting) and, when it is a
// raycast target, takes touches on its rectangle.
//
// CanvasGroup: fades, disables or makes touch-transparent a whole subtree.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/graphics.h"
#include "engine/ui/rect_transform.h"

namespace ng::render {
class Graphics;
class Texture;
class TextureCache;
}  // namespace ng::render

namespace ng::ui {

class FontLibrary;

// What a graphic draws with; built by the UI system for each pass.
struct DrawContext {
    render::Graphics& graphics;
    render::TextureCache& textures;
    FontLibrary& fonts;
    float screenHeight = 0;  // window pixels, to flip y
    float alpha = 1;         // the canvas groups' opacity over this graphic
    float pixelRatio = 1;    // output pixels per window pixel (high-DPI drawables)

    render::Vertex MakeVertex(Vec2 world, Color c, Vec2 uv) const {
        return {{world.x * pixelRatio, (screenHeight - world.y) * pixelRatio}, c, uv};
    }
    // Draws a local rectangle of rt (uv from uvMin to uvMax, v down in the texture) tinted.
    void Quad(const RectTransform& rt, Rect local, const render::Texture* texture, Color color,
              Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}) const;
    // A polygon fan in local units with matching uvs.
    void Fan(const RectTransform& rt, const std::vector<Vec2>& local, const std::vector<Vec2>& uv,
             const render::Texture* texture, Color color) const;
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied over color when drawn; buttons show their pressed and disabled looks through it.
    Color stateTint = Color::White();
    Color drawColor() const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
    }

    void OnCreate() override;
    RectTransform& rectTransform() const {
        if (!rect_) rect_ = &EnsureRect(gameObject());
        return *rect_;
    }

    // Whether the world point hits this graphic (its rectangle by default).
    virtual bool Raycast(Vec2 world) const;
    virtual void Draw(const DrawContext& ctx) = 0;

    // Tweening helpers (ng::tween::To needs a getter and a setter).
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

  protected:
    mutable RectTransform* rect_ = nullptr;
};

class CanvasGroup final : public Component {
  public:
    void OnCreate() override;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined canvas groups over an object: opacity, interactable, blocks raycasts.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace ng::ui
