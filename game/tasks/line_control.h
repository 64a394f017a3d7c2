#pragma once
// LineControl: a thick wire drawn through the centres of its points, in the UI's order. Every frame
// it reads where its points are, so the wire follows a dragged end. Drawn with an ink outline and a
// light highlight along it, like the rest of the task art. Takes no touches.
#include <vector>

#include "engine/ui/graphic.h"

class LineControl : public ng::ui::Graphic {
  public:
    std::vector<ng::ui::RectTransform*> points;
    float width = 22;  // canvas units
    float outline = 6;
    ng::Color outlineColor = ng::Color::Hex(0x2b2340);

    LineControl() { raycastTarget = false; }
    // Sets the vertex count to the number of points.
    void SetUpLine(const std::vector<ng::ui::RectTransform*>& pts) { points = pts; }
    // Where the wire runs now, in this graphic's local units.
    std::vector<ng::Vec2> LocalPoints() const;
    void Draw(const ng::ui::DrawContext& ctx) override;
};
