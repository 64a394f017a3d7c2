/*
 * Turns keyed timelines into a pose at a given time. Finish has to run before Apply or
 * CollectEvents, since key lookup is a binary search and the event walk stops at the first late
 * key. Apply maps the time into the animation, finds the segment of each timeline, eases the
 * fraction through its curve and writes the result into the skeleton. Properties without keys are
 * left as they were, so the caller decides what pose lies underneath.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/anim/skeleton.h"

namespace ng::anim {

float Curve::Evaluate(float t) const {
    t = math::Clamp01(t);
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            // Holds the old value for the whole segment and switches only at its end.
            return t >= 1 ? 1.0f : 0.0f;
        case Type::Bezier:
            break;
    }
    // x(s) = t for the curve parameter s, then y(s). x is monotonic for control x in 0..1.
    // Newton's method from s = t converges in a few steps; where the slope is too flat for it
    // (control points at the ends) bisection takes over.
    const float ax = 3 * cx1 - 3 * cx2 + 1, bx = 3 * cx2 - 6 * cx1, ccx = 3 * cx1;
    // Cubic in Horner form with end points fixed at 0 and 1: x(0) = 0, and ax + bx + ccx = 1.
    auto x = [&](float s) { return ((ax * s + bx) * s + ccx) * s; };
    auto dx = [&](float s) { return (3 * ax * s + 2 * bx) * s + ccx; };
    auto y = [&](float s) {
        const float ay = 3 * cy1 - 3 * cy2 + 1, by = 3 * cy2 - 6 * cy1, cy = 3 * cy1;
        return ((ay * s + by) * s + cy) * s;
    };
    float s = t;
    for (int i = 0; i < 6; ++i) {
        const float err = x(s) - t;
        if (std::fabs(err) < 1e-5f) return y(s);
        const float slope = dx(s);
        if (std::fabs(slope) < 1e-4f) break;
        s -= err / slope;
        // A step outside 0..1 has left the curve's segment, so Newton is given up here too.
        if (s < 0 || s > 1) break;
    }
    // Starts over from the full range; 24 halvings narrow it to about 6e-8, well under the 1e-5
    // tolerance.
    float lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 24; ++i) {
        const float v = x(s);
        if (std::fabs(v - t) < 1e-5f) break;
        if (v < t)
            lo = s;
        else
            hi = s;
        s = (lo + hi) * 0.5f;
    }
    return y(s);
}

const std::string& Event::name() const {
    // The function returns a reference, so an event without data needs a string that outlives the
    // call.
    static const std::string kEmpty;
    return data ? data->name : kEmpty;
}

namespace {

// Index of the last key at or before t; -1 when t is before the first key.
template <class K>
int KeyAt(const std::vector<K>& keys, float t) {
    // upper_bound finds the first key later than t, so the one before it is wanted. With keys at
    // 0, 1, 1, 2 and t = 1 the answer is 2: the last of equal keys wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Segment index and eased fraction towards the next key.
template <class K>
std::pair<size_t, float> Segment(const std::vector<K>& keys, float t) {
    int i = KeyAt(keys, t);
    if (i < 0) return {0, 0};
    size_t k = static_cast<size_t>(i);
    if (k + 1 >= keys.size()) return {k, 0};
    float span = keys[k + 1].time - keys[k].time;
    // Keys at 1 and 3 with t = 1.5 give 0.25 before easing.
    float f = span > 0 ? (t - keys[k].time) / span : 1.0f;
    return {k, keys[k].curve.Evaluate(f)};
}

// Like the two samplers below, needs at least one key: even fraction 0 reads keys[0]. Apply checks
// for empty timelines first.
float SampleFloat(const std::vector<FloatKey>& keys, float t) {
    auto [k, f] = Segment(keys, t);
    if (f <= 0 || k + 1 >= keys.size()) return keys[k].value;
    return math::Lerp(keys[k].value, keys[k + 1].value, f);
}

Vec2 SampleVec2(const std::vector<Vec2Key>& keys, float t) {
    auto [k, f] = Segment(keys, t);
    if (f <= 0 || k + 1 >= keys.size()) return {keys[k].x, keys[k].y};
    return {math::Lerp(keys[k].x, keys[k + 1].x, f), math::Lerp(keys[k].y, keys[k + 1].y, f)};
}

Color SampleColor(const std::vector<ColorKey>& keys, float t) {
    auto [k, f] = Segment(keys, t);
    if (f <= 0 || k + 1 >= keys.size()) return keys[k].color;
    return Color::Lerp(keys[k].color, keys[k + 1].color, f);
}

template <class K>
void SortKeys(std::vector<K>& keys, float& duration) {
    // Stable, so keys with the same time stay in the order they were added, which decides the one
    // KeyAt picks.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    if (!keys.empty()) duration = std::max(duration, keys.back().time);
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time, bool loop, const BoneMask* mask) const {
    // With a duration of 2, time 5 becomes 1 when looping and 2 when not.
    float t = loop && duration > 0 ? std::fmod(time, duration) : std::min(time, duration);
    // Written as a negation so that NaN ends up at 0 along with negative times.
    if (!(t > 0)) t = 0;
    auto& bonesOut = skeleton.bones();
    // A mask made for another bone count cannot be indexed here; it is ignored and the whole
    // skeleton is posed, slots included.
    if (mask && mask->bones.size() != bonesOut.size()) mask = nullptr;
    for (const BoneTimeline& tl : bones) {
        if (mask && !mask->bones[static_cast<size_t>(tl.bone)]) continue;
        Bone& b = bonesOut[static_cast<size_t>(tl.bone)];
        const BoneData& d = *b.data;
        // Built from the setup value, not the current one, so repeated calls do not add up and a
        // later animation replaces an earlier one.
        if (!tl.rotate.empty()) b.rotation = d.rotation + SampleFloat(tl.rotate, t);
        if (!tl.translate.empty()) {
            Vec2 v = SampleVec2(tl.translate, t);
            b.x = d.x + v.x;
            b.y = d.y + v.y;
        }
        if (!tl.scale.empty()) {
            Vec2 v = SampleVec2(tl.scale, t);
            b.scaleX = d.scaleX * v.x;
            b.scaleY = d.scaleY * v.y;
        }
    }
    auto& slotsOut = skeleton.slots();
    for (const SlotTimeline& tl :
         mask ? std::span<const SlotTimeline>{} : std::span<const SlotTimeline>(slots)) {
        Slot& s = slotsOut[static_cast<size_t>(tl.slot)];
        if (!tl.attachment.empty()) {
            // Before the first key the slot keeps the attachment it has, unlike the sampled
            // timelines, which hold their first key's value.
            int k = KeyAt(tl.attachment, t);
            if (k >= 0) skeleton.SetAttachment(s, tl.attachment[static_cast<size_t>(k)].name);
        }
        if (!tl.color.empty()) s.color = SampleColor(tl.color, t);
    }
    auto& aimsOut = skeleton.aims();
    for (const AimTimeline& tl : aims)
        if (!tl.mix.empty()) aimsOut[static_cast<size_t>(tl.aim)].mix = SampleFloat(tl.mix, t);
}

void Animation::CollectEvents(float from, float to, std::vector<const EventKey*>& out) const {
    // The window is open at from, so back-to-back windows report no key twice; a negative from is
    // needed to catch a key at 0. The pointers handed out point into events and last only while it
    // is unchanged.
    for (const EventKey& e : events) {
        if (e.time > to) break;
        if (e.time > from) out.push_back(&e);
    }
}

void Animation::Finish() {
    float d = duration;
    for (BoneTimeline& tl : bones) {
        SortKeys(tl.rotate, d);
        SortKeys(tl.translate, d);
        SortKeys(tl.scale, d);
    }
    for (SlotTimeline& tl : slots) {
        SortKeys(tl.attachment, d);
        SortKeys(tl.color, d);
    }
    for (AimTimeline& tl : aims) SortKeys(tl.mix, d);
    SortKeys(events, d);
    duration = d;
}

}  // namespace ng::anim
