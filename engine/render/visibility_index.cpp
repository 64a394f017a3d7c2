#include "engine/render/visibility_index.h"

#include <algorithm>
#include <cmath>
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

void VisibilityIndex::File(Entry& e) {
    e.cx1 = e.cx0 - 1;
    e.wide = false;
    // Nothing drawn now: filed where the object stands, so a look coming back near the view is
    // read at once.
    Bounds2 box = e.bounds;
    if (!e.hasBounds || box.IsEmpty()) {
        const Vec2 p = e.transform->position().xy();
        box = {p, p};
    }
    // Far out (or not finite) coordinates would overflow the cell numbers: tested every frame.
    constexpr float kFar = 1e8f;
    if (!Finite(box) || std::fabs(box.min.x) > kFar || std::fabs(box.min.y) > kFar ||
        std::fabs(box.max.x) > kFar || std::fabs(box.max.y) > kFar) {
        e.wide = true;
        wide_.push_back(&e);
        return;
    }
    const int x0 = CellOf(box.min.x), x1 = CellOf(box.max.x);
    const int y0 = CellOf(box.min.y), y1 = CellOf(box.max.y);
    if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
        e.wide = true;
        wide_.push_back(&e);
        return;
    }
    e.cx0 = x0;
    e.cx1 = x1;
    e.cy0 = y0;
    e.cy1 = y1;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) cells_[Key(cx, cy)].push_back(&e);
}

void VisibilityIndex::Unfile(Entry& e) {
    if (e.wide) {
        EraseFrom(wide_, &e);
        e.wide = false;
        return;
    }
    for (int cy = e.cy0; cy <= e.cy1; ++cy)
        for (int cx = e.cx0; cx <= e.cx1; ++cx) {
            auto it = cells_.find(Key(cx, cy));
            if (it == cells_.end()) continue;
            EraseFrom(it->second, &e);
            if (it->second.empty()) cells_.erase(it);
        }
    e.cx1 = e.cx0 - 1;
}

void VisibilityIndex::Refresh(Entry& e) {
    Bounds2 b = Bounds2::Empty();
    const bool has = e.renderer->GetWorldBounds(b);
    if (has && e.hasBounds && std::memcmp(&b, &e.bounds, sizeof b) == 0) return;
    if (!has && !e.hasBounds && !e.wide) {
        // Filed by its position: only a move to another cell matters.
        const Vec2 p = e.transform->position().xy();
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e8f && std::fabs(p.y) < 1e8f &&
            CellOf(p.x) == e.cx0 && CellOf(p.y) == e.cy0 && e.cx1 == e.cx0 && e.cy1 == e.cy0)
            return;
    }
    Unfile(e);
    e.hasBounds = has;
    e.bounds = b;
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
        const Bounds2 near = view.Expanded(kMargin);
        const int x0 = CellOf(near.min.x), x1 = CellOf(near.max.x);
        const int y0 = CellOf(near.min.y), y1 = CellOf(near.max.y);
        if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) <= static_cast<int64_t>(cells_.size())) {
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx) {
                    auto it = cells_.find(Key(cx, cy));
                    if (it == cells_.end()) continue;
                    for (Entry* e : it->second) take(e);
                }
        } else {
            // A view wider than the level: every filed cell is near it.
            for (auto& [key, list] : cells_)
                if (const int cx = static_cast<int>(static_cast<uint32_t>(key >> 32)),
                    cy = static_cast<int>(static_cast<uint32_t>(key));
                    cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1)
                    for (Entry* e : list) take(e);
        }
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
