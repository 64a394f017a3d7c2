/*
 * Carries out animation and skin changes on the player it is handed, and backs out early when the
 * player, the name or the skeleton is not there. Play and Queue share one path: test the name,
 * have the animation state make the entry, then put the time scale and completion call on that
 * entry. Dress builds its skin through Mix.
 */
#include "game/characters/skeleton_ops.h"

#include "engine/anim/skeleton_player.h"
#include "engine/core/log.h"

namespace skeleton_ops {

namespace {
ng::anim::TrackEntry::Callback Wrap(AnimCallback onComplete) {
    // An empty callback must stay empty: wrapped in the lambda it would look callable, and calling
    // it would throw std::bad_function_call.
    if (!onComplete) return {};
    return [cb = std::move(onComplete)](ng::anim::TrackEntry&) { cb(); };
}
}  // namespace

bool Play(ng::anim::SkeletonPlayer& player, int track, const std::string& name, bool loop, float timeScale,
          AnimCallback onComplete) {
    // Tested before the state is touched, so a failed call leaves whatever the track is playing as
    // it was.
    if (!player.valid() || !player.HasAnimation(name)) return false;
    ng::anim::TrackEntry* e = player.state().SetAnimation(track, name, loop);
    if (!e) return false;
    e->timeScale = timeScale;
    e->onComplete = Wrap(std::move(onComplete));
    return true;
}

bool Queue(ng::anim::SkeletonPlayer& player, int track, const std::string& name, bool loop, float timeScale,
           AnimCallback onComplete, float delay) {
    if (!player.valid() || !player.HasAnimation(name)) return false;
    ng::anim::TrackEntry* e = player.state().AddAnimation(track, name, loop, delay);
    if (!e) return false;
    e->timeScale = timeScale;
    e->onComplete = Wrap(std::move(onComplete));
    return true;
}

std::shared_ptr<ng::anim::Skin> Mix(const ng::anim::SkeletonData& data, const std::vector<std::string>& names,
                                    const std::string& mixName) {
    // The result is never null. If no name is found it is an empty skin, and Dress still puts that
    // on.
    auto mix = std::make_shared<ng::anim::Skin>(mixName);
    for (const std::string& n : names) {
        if (auto s = data.FindSkin(n))
            mix->AddSkin(*s);
        else
            ng::log::Warning("skin mix: skeleton \"" + data.name + "\" has no skin \"" + n + "\"");
    }
    return mix;
}

void Dress(ng::anim::SkeletonPlayer& player, const std::vector<std::string>& names,
           const std::string& mixName) {
    ng::anim::Skeleton* s = player.skeleton();
    if (!s) return;
    s->SetSkin(Mix(s->data(), names, mixName));
    s->SetSlotsToSetupPose();
}

void ClearTracksAbove0(ng::anim::SkeletonPlayer& player) {
    // The count is read once, before any clearing, so a count that shrinks on the way skips no
    // track. With 4 tracks this clears 3, 2 and 1.
    for (int t = player.state().trackCount() - 1; t >= 1; --t) player.state().ClearTrack(t);
}

bool IsCurrent(const ng::anim::SkeletonPlayer& player, const std::string& name) {
    const ng::anim::TrackEntry* e = player.state().GetCurrent(0);
    return e && e->name() == name;
}

float Duration(const ng::anim::SkeletonPlayer& player, const std::string& name) {
    return player.GetDuration(name);
}

void SetTrackTimeScale(ng::anim::SkeletonPlayer& player, int track, float timeScale) {
    // Changes the current entry alone; the next Play on the track brings its own time scale. An
    // empty track is left alone.
    if (ng::anim::TrackEntry* e = player.state().GetCurrent(track)) e->timeScale = timeScale;
}

void SetAlpha(ng::anim::SkeletonPlayer& player, float alpha) {
    if (ng::anim::Skeleton* s = player.skeleton()) s->color.a = alpha;
}

}  // namespace skeleton_ops
