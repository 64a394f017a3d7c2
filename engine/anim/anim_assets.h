#pragma once
// AnimAssets: skeleton data and state graphs by content name, loaded once and shared:
//   Skeleton("survivor")  content/skeletons/survivor.json
//   Graph("survivor")     content/graphs/survivor.json
// A name that fails to load logs its problem once and answers null from then on (until Clear).
// The data is immutable, so sharing one cache is safe; Shared() is the process's cache, tests may
// make their own. Main thread only.
#include <string>
#include <unordered_map>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/state_graph.h"

namespace ng::anim {

class AnimAssets {
  public:
    static AnimAssets& Shared();

    SkeletonDataPtr Skeleton(const std::string& name);
    StateGraphPtr Graph(const std::string& name);
    void Clear();

  private:
    std::unordered_map<std::string, SkeletonDataPtr> skeletons_;
    std::unordered_map<std::string, StateGraphPtr> graphs_;
};

}  // namespace ng::anim
