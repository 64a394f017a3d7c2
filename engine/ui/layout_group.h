#pragma once
// Layout groups place their active children in a row, a column or a grid. They run in the UI
// system's layout pass (before drawing and touches) whenever their canvas is laid out again, so
// children added or shown during a frame are placed by the next pass. Children are anchored to the group's
// top-left corner. LayoutElement.ignoreLayout keeps a child out of the group's hands.
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ng::ui {

class LayoutElement final : public Component {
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
    void OnEnable() override;
    void OnDisable() override;
    ~LayoutGroup() override;
    virtual void Arrange() = 0;

    // The settings above are plain fields: the layout pass calls this first, and a group whose
    // settings changed since the last call bumps the layout epoch (so a still HUD lays nothing out).
    // Main thread only, like the epoch.
    static void NoteSettingChanges();

  protected:
    // A fingerprint of the settings; subclasses with more mix theirs in.
    virtual uint64_t SettingsSignature() const;
    std::vector<RectTransform*> Children() const;
    // Puts a child's top-left corner at (x, -y) from the group's top-left, size kept.
    static void PlaceTopLeft(RectTransform& child, Vec2 topLeftOffset, Vec2 size);
    void Fit(Vec2 contentSize);

  private:
    static std::vector<LayoutGroup*>& Enabled();
    uint64_t seenSignature_ = 0;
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

  protected:
    uint64_t SettingsSignature() const override;

  public:
    // Columns and rows for n children in a given width.
    void GridShape(int n, float width, int& columns, int& rows) const;
};

}  // namespace ng::ui
