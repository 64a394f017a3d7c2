#include "engine/render/visibility_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/renderer.h"

namespace ng::render {

namespace {
// Past this many cells a renderer is tested every frame instead (a floor spanning the level).
constexpr int64_t kMaxCells = 64;

bool Finite(const Bounds2& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

uint32_t Bits(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);  // std::bit_cast is missing from the browser build's library
    return u;
}

// Bit for bit, so a box that did not change is never refiled (NaN included).
bool SameBits(const Bounds2& a, const Bounds2& b) {
    return Bits(a.min.x) == Bits(b.min.x) && Bits(a.min.y) == Bits(b.min.y) &&
           Bits(a.max.x) == Bits(b.max.x) && Bits(a.max.y) == Bits(b.max.y);
}

int CellOf(float v) {
    return static_cast<int>(std::floor(v / VisibilityIndex::kCell));
}
}  // namespace

void VisibilityIndex::Entry::OnTransformChanged() {
    if (moved) return;
    moved = true;
    owner->moved_.push_back(this);
}

void VisibilityIndex::Clear() {
    for (auto& e : entries_) e->transform->RemoveWatcher(e.get());
    entries_.clear();
    byRenderer_.clear();
    cells_.clear();
    wide_.clear();
    moved_.clear();
    visible_.clear();
    nearCells_.clear();
    ++cellsMade_;
    sweep_ = 0;
}

void VisibilityIndex::Add(Renderer* r) {
    if (byRenderer_.count(r)) return;
    auto e = std::make_unique<Entry>();
    e->owner = this;
    e->renderer = r;
    e->transform = &r->transform();
    e->slot = entries_.size();
    e->hasBounds = r->GetWorldBounds(e->bounds);
    File(*e);
    e->transform->AddWatcher(e.get());
    // Read at the next pass whatever it was before (it may have been in view).
    e->moved = true;
    moved_.push_back(e.get());
    byRenderer_[r] = e.get();
    entries_.push_back(std::move(e));
}

void VisibilityIndex::Remove(Renderer* r) {
    auto it = byRenderer_.find(r);
    if (it == byRenderer_.end()) return;
    Entry* e = it->second;
    byRenderer_.erase(it);
    e->transform->RemoveWatcher(e);
    Unfile(*e);
    if (e->moved) EraseFrom(moved_, e);
    EraseFrom(visible_, e);
    const size_t slot = e->slot;
    if (slot + 1 != entries_.size()) {
        std::swap(entries_[slot], entries_.back());
        entries_[slot]->slot = slot;
    }
    entries_.pop_back();
}

void VisibilityIndex::EraseFrom(std::vector<Entry*>& list, Entry* e) {
    auto it = std::find(list.begin(), list.end(), e);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

VisibilityIndex::Place VisibilityIndex::CellsOf(const Bounds2& box) {
    Place pl;
    // Far out (or not finite) coordinates would overflow the cell numbers.
    constexpr float kFar = 1e8f;
    if (!Finite(box) || std::fabs(box.min.x) > kFar || std::fabs(box.min.y) > kFar ||
        std::fabs(box.max.x) > kFar || std::fabs(box.max.y) > kFar) {
        pl.wide = true;
        return pl;
    }
    pl.x0 = CellOf(box.min.x);
    pl.x1 = CellOf(box.max.x);
    pl.y0 = CellOf(box.min.y);
    pl.y1 = CellOf(box.max.y);
    return pl;
}

VisibilityIndex::Place VisibilityIndex::PlaceOf(const Entry& e) const {
    // Nothing drawn now: filed where the object stands, so a look coming back near the view is
    // read at once.
    Bounds2 box = e.bounds;
    if (!e.hasBounds || box.IsEmpty()) {
        const Vec2 p = e.transform->position().xy();
        box = {p, p};
    }
    Place pl = CellsOf(box);
    if (!pl.wide) pl.wide = static_cast<int64_t>(pl.x1 - pl.x0 + 1) * (pl.y1 - pl.y0 + 1) > kMaxCells;
    return pl;
}

void VisibilityIndex::File(Entry& e) {
    const Place pl = PlaceOf(e);
    e.place = pl;
    if (pl.wide) {
        wide_.push_back(&e);
        return;
    }
    for (int cy = pl.y0; cy <= pl.y1; ++cy)
        for (int cx = pl.x0; cx <= pl.x1; ++cx) {
            auto [it, made] = cells_.try_emplace(Key(cx, cy));
            if (made) ++cellsMade_;
            it->second.push_back(&e);
        }
}

void VisibilityIndex::Unfile(Entry& e) {
    const Place pl = e.place;
    e.place = Place{};
    if (pl.wide) {
        EraseFrom(wide_, &e);
        return;
    }
    for (int cy = pl.y0; cy <= pl.y1; ++cy)
        for (int cx = pl.x0; cx <= pl.x1; ++cx) {
            auto it = cells_.find(Key(cx, cy));
            if (it != cells_.end()) EraseFrom(it->second, &e);  // an empty cell is kept
        }
}

void VisibilityIndex::Refresh(Entry& e) {
    Bounds2 b = Bounds2::Empty();
    const bool has = e.renderer->GetWorldBounds(b);
    if (has && e.hasBounds && SameBits(b, e.bounds)) return;
    e.hasBounds = has;
    e.bounds = b;
    // Something walking within its cells (most moves) stays filed where it is.
    const Place pl = PlaceOf(e);
    if (pl == e.place) return;
    Unfile(e);
    File(e);
}

void VisibilityIndex::Collect(bool hasCamera, const Bounds2& view,
                              std::vector<std::pair<Renderer*, bool>>& out) {
    ++frame_;
    scratch_.clear();
    auto take = [&](Entry* e) {
        if (e->stamp == frame_) return;
        e->stamp = frame_;
        scratch_.push_back(e);
    };
    for (Entry* e : moved_) {
        e->moved = false;
        take(e);
    }
    moved_.clear();
    for (Entry* e : visible_) take(e);
    for (Entry* e : wide_) take(e);
    if (hasCamera && !view.IsEmpty() && Finite(view)) {
        // The cells near the view, looked up again only when the range or the set of cells changes
        // (cells are never dropped, so the pointers hold).
        const Place range = CellsOf(view.Expanded(kMargin));
        const bool huge = range.wide;
        if (!(range == nearRange_) || nearCellsMade_ != cellsMade_) {
            nearRange_ = range;
            nearCellsMade_ = cellsMade_;
            nearCells_.clear();
            if (!huge && static_cast<int64_t>(range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) <=
                             static_cast<int64_t>(cells_.size())) {
                for (int cy = range.y0; cy <= range.y1; ++cy)
                    for (int cx = range.x0; cx <= range.x1; ++cx)
                        if (auto it = cells_.find(Key(cx, cy)); it != cells_.end())
                            nearCells_.push_back(&it->second);
            } else {
                // A view wider than the level: every cell it reaches.
                for (auto& [key, list] : cells_) {
                    const int cx = static_cast<int>(static_cast<uint32_t>(key >> 32));
                    const int cy = static_cast<int>(static_cast<uint32_t>(key));
                    if (huge || (cx >= range.x0 && cx <= range.x1 && cy >= range.y0 && cy <= range.y1))
                        nearCells_.push_back(&list);
                }
            }
        }
        for (const std::vector<Entry*>* list : nearCells_)
            for (Entry* e : *list) take(e);
    }
    // Still renderers far from the view are read again in turn, so a change of look that no
    // transform reported is seen within a sweep.
    if (!entries_.empty()) {
        const size_t n = std::min(entries_.size(), (entries_.size() + kSweepFrames - 1) / kSweepFrames);
        for (size_t i = 0; i < n; ++i) {
            if (sweep_ >= entries_.size()) sweep_ = 0;
            take(entries_[sweep_++].get());
        }
    }

    visible_.clear();
    for (Entry* e : scratch_) {
        Refresh(*e);
        const bool now = hasCamera && e->hasBounds && view.Overlaps(e->bounds);
        out.emplace_back(e->renderer, now);
        if (now) visible_.push_back(e);
    }
}

}  // namespace ng::render
