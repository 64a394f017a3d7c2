#pragma once
// Image: a picture (an art name under content/art, rasterised for the screen's density) or a plain
// colour block when the sprite is empty.
//
//   Simple   the picture stretched over the rectangle (preserveAspect fits it inside, centred)
//   Sliced   nine pieces: corners keep their size (border, in art pixels = canvas units), edges
//            and middle stretch; for frames and pill buttons
//   Filled   a part of the picture by fillAmount 0..1: horizontal from the left (origin 0) or right
//            (1), vertical from the bottom (0) or top (1), or radial 360 from the bottom (0), right
//            (1), top (2) or left (3), clockwise or not
//
// alphaHitTestMinimumThreshold > 0 makes touches pass through pixels more transparent than it.
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace ng::ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // art name; empty draws a colour block
    // A PNG file on disk (a picture the game downloaded and checked); drawn instead of the sprite,
    // whole, fitted like a Simple image.
    std::string picturePath;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    Insets border{12, 12, 12, 12};  // sliced borders in art pixels (left, right, top, bottom)
    float alphaHitTestMinimumThreshold = 0;

    void SetSprite(std::string artName) { sprite = std::move(artName); }
    void SetFillAmount(float f) { fillAmount = math::Clamp01(f); }
    float GetFillAmount() const { return fillAmount; }

    bool Raycast(Vec2 world) const override;
    void Draw(const DrawContext& ctx) override;

    // The filled outline in unit coordinates (0..1 of the drawn rectangle), as a fan. Exposed for tests.
    static std::vector<Vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount);
    // Sets the rectangle to the picture's own size (in art pixels).
    void SetNativeSize();

    // Where the picture is drawn inside the rectangle (preserveAspect shrinks it), local units.
    Rect DrawRect(Vec2 artSize) const;

  private:
    void DrawSliced(const DrawContext& ctx, Rect r, Vec2 artSize, Color c);
};

}  // namespace ng::ui
