#pragma once
// The skeleton operations shared by SkeletonController, MixSkinManager and
// CharacterAnimationController, written once over the player that world and UI skeletons share.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ng::anim {
class SkeletonPlayer;
class SkeletonData;
class Skin;
}  // namespace ng::anim

namespace skeleton_ops {

using AnimCallback = std::function<void()>;

// Plays name on the track when the data has it: loop flag, the entry's time scale, and the
// completion call made each time the entry completes. False (nothing happens) otherwise.
bool Play(ng::anim::SkeletonPlayer& player, int track, const std::string& name, bool loop, float timeScale,
          AnimCallback onComplete);
// Queues name on the track after delay seconds (see AnimationState::AddAnimation).
bool Queue(ng::anim::SkeletonPlayer& player, int track, const std::string& name, bool loop, float timeScale,
           AnimCallback onComplete, float delay);
// A new skin called mixName holding the data's skins of names in list order (later ones override
// earlier ones per slot). A name the data lacks is logged and left out.
std::shared_ptr<ng::anim::Skin> Mix(const ng::anim::SkeletonData& data, const std::vector<std::string>& names,
                                    const std::string& mixName);
// Dresses the skeleton in that mix and puts its slots in the setup pose.
void Dress(ng::anim::SkeletonPlayer& player, const std::vector<std::string>& names,
           const std::string& mixName);
// Every track but 0, from the highest down.
void ClearTracksAbove0(ng::anim::SkeletonPlayer& player);
bool IsCurrent(const ng::anim::SkeletonPlayer& player, const std::string& name);
// Seconds; 0 for a missing name or no data.
float Duration(const ng::anim::SkeletonPlayer& player, const std::string& name);
void SetTrackTimeScale(ng::anim::SkeletonPlayer& player, int track, float timeScale);
void SetAlpha(ng::anim::SkeletonPlayer& player, float alpha);

}  // namespace skeleton_ops
