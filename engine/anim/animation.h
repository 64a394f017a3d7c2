#pragma once
// Animation: keyed changes to a skeleton's pose over time. Bone values are relative to the setup
// pose (rotation and translation are added, scale multiplies); slot timelines switch attachments
// and tint; aim timelines set a constraint's mix; event keys name moments the game hears about.
//
// Each key carries the curve from itself to the next key: linear, stepped, or a cubic bezier
// (cx1, cy1, cx2, cy2) over the segment's normalised time and value, as in most animation tools.
// Before the first key a timeline holds the first key's value; after the last, the last one.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ng::anim {

class Skeleton;
struct BoneMask;
struct EventData;

struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve Linear() { return {}; }
    static Curve Stepped() { return {Type::Stepped}; }
    static Curve Bezier(float cx1, float cy1, float cx2, float cy2) {
        return {Type::Bezier, cx1, cy1, cx2, cy2};
    }
    // Eased fraction of a segment, t in 0..1.
    float Evaluate(float t) const;
};

struct FloatKey {
    float time = 0;
    float value = 0;
    Curve curve;
};

struct Vec2Key {
    float time = 0;
    float x = 0, y = 0;
    Curve curve;
};

struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: hide the slot's attachment
};

struct BoneTimeline {
    int bone = 0;
    std::vector<FloatKey> rotate;
    std::vector<Vec2Key> translate;
    std::vector<Vec2Key> scale;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

struct AimTimeline {
    int aim = 0;
    std::vector<FloatKey> mix;
};

struct EventKey {
    float time = 0;
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// An event as delivered to listeners.
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const;
};

class Animation {
  public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<AimTimeline> aims;
    std::vector<EventKey> events;  // sorted by time

    // Poses the keyed properties of skeleton at time (seconds; wrapped when loop, else clamped).
    // With a mask only its bones and the constraints' mixes are keyed; slots are left alone.
    void Apply(Skeleton& skeleton, float time, bool loop, const BoneMask* mask = nullptr) const;
    // Event keys with from < time <= to, in order; from and to are animation times in 0..duration.
    void CollectEvents(float from, float to, std::vector<const EventKey*>& out) const;
    // Sorts keys by time and sets duration to at least the last key's time.
    void Finish();
};

}  // namespace ng::anim
