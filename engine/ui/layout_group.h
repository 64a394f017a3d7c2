#pragma once
// Layout groups place their active children in a row, a column or a grid. They run in the UI
// system's layout pass each frame (before drawing and touches), so children added or shown during
// a frame are placed by the next pass. Children are anchored to the group's top-left corner.
// LayoutElement.ignoreLayout keeps a child out of the group's hands.
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ng::ui {

class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
};

class LayoutGroup : public Component {
  public:
    Insets padding;  // canvas units
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Resize the group's own rectangle to its children (a scroll view's content).
    bool fitWidth = false, fitHeight = false;

    void OnCreate() override { EnsureRect(gameObject()).AddPart(RectTransform::Part::LayoutGroup, this); }
    void OnEnable() override { Transform::BumpLayoutEpoch(); }
    void OnDisable() override { Transform::BumpLayoutEpoch(); }
    virtual void Arrange() = 0;

  protected:
    std::vector<RectTransform*> Children() const;
    // Puts a child's top-left corner at (x, -y) from the group's top-left, size kept.
    static void PlaceTopLeft(RectTransform& child, Vec2 topLeftOffset, Vec2 size);
    void Fit(Vec2 contentSize);
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    void Arrange() override;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    void Arrange() override;
};

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void Arrange() override;
    // Columns and rows for n children in a given width.
    void GridShape(int n, float width, int& columns, int& rows) const;
};

}  // namespace ng::ui
