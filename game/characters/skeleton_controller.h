#pragma once
// SkeletonController: how survivors and monsters drive their skeletons. Static operations on a world
// skeleton (SkeletonRenderer) with a twin for each on a UI skeleton (SkeletonGraphic). A null
// skeleton is logged and ignored. The completion call of PlayAnim and AddAnimation is made each time
// the entry completes (every loop of a looping one); the skeleton keeps it as long as the entry lives.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace ng::anim {
class SkeletonRenderer;
class SkeletonGraphic;
}  // namespace ng::anim

class SkeletonController {
  public:
    using AnimCallback = std::function<void()>;
    using World = ng::anim::SkeletonRenderer;
    using Ui = ng::anim::SkeletonGraphic;

    // Plays name on the track if the skeleton's data has it; otherwise nothing (and no call).
    static void PlayAnim(World* skeleton, int track, const std::string& name, bool loop, float timeScale = 1,
                         AnimCallback onComplete = {});
    static void PlayAnim(Ui* skeleton, int track, const std::string& name, bool loop, float timeScale = 1,
                         AnimCallback onComplete = {});
    // A new skin named "mix" from the data's skins in list order; slots back to the setup pose.
    static void MixSkin(World* skeleton, const std::vector<std::string>& skins);
    static void MixSkin(Ui* skeleton, const std::vector<std::string>& skins);
    static void AddAnimation(World* skeleton, const std::string& animation, bool loop, int track,
                             float timeScale, AnimCallback onComplete, float delay);
    static void AddAnimation(Ui* skeleton, const std::string& animation, bool loop, int track,
                             float timeScale, AnimCallback onComplete, float delay);
    // Swaps the data asset and dresses the skeleton in the named skin of it.
    static void SetSkeletonDataAsset(World* skeleton, ng::anim::SkeletonDataPtr data,
                                     const std::string& skin);
    static void SetSkeletonDataAsset(Ui* skeleton, ng::anim::SkeletonDataPtr data, const std::string& skin);
    static void ClearTrack(World* skeleton, int track);
    static void ClearTrack(Ui* skeleton, int track);
    // Every track, then the setup pose.
    static void ClearAllTrack(World* skeleton);
    static void ClearAllTrack(Ui* skeleton);
    // Seconds; 0 for a name the data lacks.
    static float GetDurationOfAnimation(World* skeleton, const std::string& name);
    static float GetDurationOfAnimation(Ui* skeleton, const std::string& name);
    // Whether track 0 plays that name.
    static bool IsCurrentAnimation(World* skeleton, const std::string& name);
    static bool IsCurrentAnimation(Ui* skeleton, const std::string& name);
};
