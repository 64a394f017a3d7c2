#pragma once
// VisibilityIndex: the renderers of objects that listen for visibility, kept in a grid of world
// cells by their last known bounds, so a frame's visibility pass reads only the few that can have
// changed: those that were in view, those in cells near the view, those whose transform moved
// (each entry watches its transform), and a small slice of the rest in turn. A bigger level with
// more still listeners far from the camera costs nothing more a frame.
//
// What it cannot see is a still renderer far from the view whose look (size, picture) changes
// without its transform moving: its bounds are read again when the view comes near it or when the
// slice reaches it, within kSweepFrames frames.
//
// Owned by the RenderSystem; main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/bounds.h"

namespace ng::render {

class Renderer;

class VisibilityIndex {
  public:
    // World units a grid cell is wide; renderers this close to the view are read every frame.
    static constexpr float kCell = 8.0f;
    static constexpr float kMargin = 2.0f;
    static constexpr int kSweepFrames = 120;  // two seconds at 60 frames a second

    VisibilityIndex() = default;
    VisibilityIndex(const VisibilityIndex&) = delete;
    VisibilityIndex& operator=(const VisibilityIndex&) = delete;
    // Leaves the transforms alone: the engine drops its objects, and their transforms, before its
    // systems, without callbacks.
    ~VisibilityIndex() = default;

    // Forgets every renderer (they must all be alive: their transforms are told).
    void Clear();
    void Add(Renderer* r);
    void Remove(Renderer* r);
    size_t size() const { return entries_.size(); }

    // One frame's pass: every renderer whose visibility may have changed, with whether its bounds
    // meet view (never, without a camera). The rest are known to be as they were.
    void Collect(bool hasCamera, const Bounds2& view, std::vector<std::pair<Renderer*, bool>>& out);

  private:
    // The cells a renderer is filed in (none when x1 < x0), or the list of those too large (or not
    // finite) for the grid, read every frame.
    struct Place {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool wide = false;
        bool operator==(const Place&) const = default;
    };
    struct Entry final : TransformWatcher {
        VisibilityIndex* owner = nullptr;
        Renderer* renderer = nullptr;
        Transform* transform = nullptr;
        size_t slot = 0;
        Bounds2 bounds = Bounds2::Empty();
        bool hasBounds = false;
        bool moved = false;
        Place place;  // where it is filed
        uint64_t stamp = 0;
        void OnTransformChanged() override;
    };

    static uint64_t Key(int cx, int cy) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    // The cells a box covers; wide when its coordinates are too far out to number.
    static Place CellsOf(const Bounds2& box);
    Place PlaceOf(const Entry& e) const;
    void File(Entry& e);
    void Unfile(Entry& e);
    void Refresh(Entry& e);
    static void EraseFrom(std::vector<Entry*>& list, Entry* e);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<Renderer*, Entry*> byRenderer_;
    std::unordered_map<uint64_t, std::vector<Entry*>> cells_;
    std::vector<Entry*> wide_;
    std::vector<Entry*> moved_;
    std::vector<Entry*> visible_;
    std::vector<Entry*> scratch_;
    std::vector<std::vector<Entry*>*> nearCells_;
    Place nearRange_;
    uint64_t cellsMade_ = 0, nearCellsMade_ = 0;
    uint64_t frame_ = 0;
    size_t sweep_ = 0;
};

}  // namespace ng::render
