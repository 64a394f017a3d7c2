/*
 * Places the children of a row, column or grid group. Each arrangement first measures its
 * children, then lets Fit resize the group if asked, and only then reads the group's final size to
 * share out free space by alignment. Positions are computed from the top-left with y downwards,
 * and PlaceTopLeft turns them into anchored positions. Enabled groups sit in a shared list, which
 * lets a change in their plain setting fields be noticed by comparing fingerprints and answered
 * with a new layout epoch.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fingerprint.h"
#include "engine/core/game_object.h"

namespace ng::ui {

namespace {
// Column and Row rely on TextAnchor numbering its values row by row, three to a row: value 5 is
// column 2, row 1. Callers multiply the result by half the free space, so 0, 1 and 2 mean start,
// centre and end.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}
}  // namespace

// The list holds raw pointers, so a group must be taken out before its memory goes; both OnDisable
// and the destructor do so.
std::vector<LayoutGroup*>& LayoutGroup::Enabled() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

void LayoutGroup::OnEnable() {
    Transform::BumpLayoutEpoch();
    // Recorded here so that the next NoteSettingChanges does not bump the epoch again for settings
    // this enable already covers.
    seenSignature_ = SettingsSignature();
    Enabled().push_back(this);
}

void LayoutGroup::OnDisable() {
    Transform::BumpLayoutEpoch();
    std::erase(Enabled(), this);
}

// An engine torn down deletes its components without disabling them first.
LayoutGroup::~LayoutGroup() {
    // Erasing a group that OnDisable has already removed does nothing.
    std::erase(Enabled(), this);
}

void LayoutGroup::NoteSettingChanges() {
    for (LayoutGroup* g : Enabled()) {
        const uint64_t sig = g->SettingsSignature();
        if (sig == g->seenSignature_) continue;
        g->seenSignature_ = sig;
        Transform::BumpLayoutEpoch();
    }
}

// A setting that affects placement has to be mixed in here or in the subclass override; otherwise
// changing it at run time triggers no new layout.
uint64_t LayoutGroup::SettingsSignature() const {
    uint64_t h = kFingerprintSeed;
    h = MixFingerprint(h, &padding, sizeof padding);
    h = MixFingerprint(h, &spacing, sizeof spacing);
    h = MixFingerprint(h, &childAlignment, sizeof childAlignment);
    h = MixFingerprint(h, &fitWidth, sizeof fitWidth);
    return MixFingerprint(h, &fitHeight, sizeof fitHeight);
}

uint64_t GridLayoutGroup::SettingsSignature() const {
    uint64_t h = LayoutGroup::SettingsSignature();
    h = MixFingerprint(h, &cellSize, sizeof cellSize);
    h = MixFingerprint(h, &cellSpacing, sizeof cellSpacing);
    h = MixFingerprint(h, &constraint, sizeof constraint);
    return MixFingerprint(h, &constraintCount, sizeof constraintCount);
}

// Keeps the order of the object's children, which is the order they are placed in. Inactive
// children, those about to be destroyed and those with ignoreLayout take up no space.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (GameObject* c : gameObject().children()) {
        if (!c->activeSelf() || c->IsDestroyRequested()) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Offsets are measured to the child's corner but positions to its pivot, hence the pivot terms. A
// 100 by 40 child with a centred pivot at offset (10, 20) is anchored at (60, -40).
void LayoutGroup::PlaceTopLeft(RectTransform& child, Vec2 off, Vec2 size) {
    const Vec2 pivot = child.pivot();
    child.Place({0, 1}, pivot, {off.x + pivot.x * size.x, -off.y - (1 - pivot.y) * size.y}, size);
}

void LayoutGroup::Fit(Vec2 content) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || (!fitWidth && !fitHeight)) return;
    Vec2 size = rt->size();
    if (fitWidth) size.x = content.x;
    if (fitHeight) size.y = content.y;
    // Compared first, so a group that already fits is left untouched.
    if (size != rt->size()) rt->SetSize(size);
}

void HorizontalLayoutGroup::Arrange() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const auto kids = Children();
    float total = padding.left + padding.right, tallest = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        // Spacing goes between children, so the first one adds none.
        total += kids[i]->size().x + (i ? spacing : 0);
        tallest = std::max(tallest, kids[i]->size().y);
    }
    Fit({total, tallest + padding.top + padding.bottom});
    // Read after Fit, which may just have changed it.
    const Vec2 box = rt->size();
    // With 60 units free, the left, centre and right columns start the row 0, 30 or 60 further in.
    // If the children are wider than the box the free space is negative, and a centred row
    // overflows equally on both sides.
    float x = padding.left + (box.x - total) * 0.5f * static_cast<float>(Column(childAlignment));
    const float inner = box.y - padding.top - padding.bottom;
    for (RectTransform* k : kids) {
        const Vec2 s = k->size();
        const float y = padding.top + (inner - s.y) * 0.5f * static_cast<float>(Row(childAlignment));
        PlaceTopLeft(*k, {x, y}, s);
        x += s.x + spacing;
    }
}

// The horizontal arrangement with its axes swapped: Row shifts the whole stack, and Column aligns
// each child on its own within the inner width.
void VerticalLayoutGroup::Arrange() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const auto kids = Children();
    float total = padding.top + padding.bottom, widest = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        total += kids[i]->size().y + (i ? spacing : 0);
        widest = std::max(widest, kids[i]->size().x);
    }
    Fit({widest + padding.left + padding.right, total});
    const Vec2 box = rt->size();
    float y = padding.top + (box.y - total) * 0.5f * static_cast<float>(Row(childAlignment));
    const float inner = box.x - padding.left - padding.right;
    for (RectTransform* k : kids) {
        const Vec2 s = k->size();
        const float x = padding.left + (inner - s.x) * 0.5f * static_cast<float>(Column(childAlignment));
        PlaceTopLeft(*k, {x, y}, s);
        y += s.y + spacing;
    }
}

void GridLayoutGroup::GridShape(int n, float width, int& columns, int& rows) const {
    columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        const int r = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows need 3 columns.
        columns = std::max(1, (n + r - 1) / r);
    } else {
        const float inner = width - padding.left - padding.right;
        // n columns need only n - 1 gaps, so one spacing is added to the width before dividing. An
        // inner width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns; without
        // it only 2 would be found.
        columns =
            std::max(1, static_cast<int>(std::floor((inner + cellSpacing.x) / (cellSize.x + cellSpacing.x))));
    }
    rows = n > 0 ? (n + columns - 1) / columns : 0;
    // The fixed count stands even if fewer rows fill up: 4 children with 3 fixed rows get 2
    // columns and fill 2 rows, yet room for 3 is kept.
    if (constraint == Constraint::FixedRowCount) rows = std::max(1, constraintCount);
}

void GridLayoutGroup::Arrange() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const auto kids = Children();
    const int n = static_cast<int>(kids.size());
    int columns = 1, rows = 0;
    // Flexible columns are chosen from the width before Fit changes it.
    GridShape(n, rt->size().x, columns, rows);
    // Two children in a five-column grid measure as two columns, so alignment moves the cells
    // actually in use.
    const int usedCols = std::min(columns, std::max(1, n));
    const Vec2 content{
        padding.left + padding.right + usedCols * cellSize.x + (usedCols - 1) * cellSpacing.x,
        padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * cellSpacing.y};
    Fit(content);
    const Vec2 box = rt->size();
    const float x0 = padding.left + (box.x - content.x) * 0.5f * static_cast<float>(Column(childAlignment));
    const float y0 = padding.top + (box.y - content.y) * 0.5f * static_cast<float>(Row(childAlignment));
    for (int i = 0; i < n; ++i) {
        const int c = i % columns, r = i / columns;
        // The child takes the cell's size, unlike in rows and columns, where it keeps its own.
        PlaceTopLeft(*kids[static_cast<size_t>(i)],
                     {x0 + c * (cellSize.x + cellSpacing.x), y0 + r * (cellSize.y + cellSpacing.y)},
                     cellSize);
    }
}

}  // namespace ng::ui
