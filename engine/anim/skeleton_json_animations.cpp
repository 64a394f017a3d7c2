// The "animations" member of a skeleton document.
#include "engine/anim/json_reader.h"
#include "engine/anim/skeleton_data.h"

namespace ng::anim::detail {

namespace {

// Reads one key's time; false (key skipped) when it is missing or negative.
bool KeyTime(Reader& r, const json& k, const std::string& path, float& out) {
    // Path is only the label used in warnings. A key without "time" sits at second 0 and is kept,
    // so {"value": 30} is a key at the start. A key that is no object, or whose time is not a
    // number or is below 0, is dropped, and the caller moves on to the next one.
    if (!k.is_object()) {
        r.Warn(path, "expected an object; key skipped");
        return false;
    }
    auto t = k.find("time");
    if (t == k.end()) {
        out = 0;
        return true;
    }
    // The type test has to come first: get<float>() throws on a string, and a bad key here may
    // only cost itself.
    if (!t->is_number() || t->get<float>() < 0) {
        r.Warn(path + ".time", "expected a number of seconds, at least 0; key skipped");
        return false;
    }
    out = t->get<float>();
    return true;
}

// Finds one named key list inside a timeline object. Null means there is nothing to read: silently
// when the member is absent, with a warning when it is not an array. The pointer leads into the
// caller's document, so it holds only as long as that document does.
const json* KeyArray(Reader& r, const json& o, const char* name, const std::string& path) {
    auto it = o.find(name);
    if (it == o.end()) return nullptr;
    if (!it->is_array()) {
        r.Warn(path + "." + name, "expected an array of keys; skipped");
        return nullptr;
    }
    return &*it;
}

// Turns the "bones" object of one animation into timelines that refer to bones by index. The names
// are looked up in d, so d's bones must be read before this runs. An unknown name or a value that
// is no object costs that bone alone.
void ReadBoneTimelines(Reader& r, const json& bones, const SkeletonData& d, Animation& a,
                       const std::string& path) {
    if (!bones.is_object()) {
        r.Warn(path, "expected an object of bones; skipped");
        return;
    }
    for (auto& [name, tl] : bones.items()) {
        std::string bp = path + "." + name;
        int bone = d.FindBone(name);
        if (bone < 0) {
            r.Warn(bp, "no bone \"" + name + "\"; skipped");
            continue;
        }
        if (!tl.is_object()) {
            r.Warn(bp, "expected an object; skipped");
            continue;
        }
        // One timeline gathers rotate, translate and scale for its bone. It is added even when
        // every key was skipped, so its lists may be empty.
        BoneTimeline out;
        out.bone = bone;
        if (const json* keys = KeyArray(r, tl, "rotate", bp)) {
            for (size_t i = 0; i < keys->size(); ++i) {
                std::string kp = Idx(bp + ".rotate", i);
                FloatKey k;
                if (!KeyTime(r, (*keys)[i], kp, k.time)) continue;
                k.value = r.Num((*keys)[i], "value", 0, kp);
                k.curve = r.CurveOf((*keys)[i], kp);
                out.rotate.push_back(k);
            }
        }
        // Both kinds hold x and y keys and differ in the value of an absent axis: 1 for scale, 0
        // for translate. {"x": 2} therefore reads as (2, 1) under scale and as (2, 0) under
        // translate. The same default later picks the list that receives the key, so a new kind
        // here needs its own way to choose.
        for (const char* kind : {"translate", "scale"}) {
            const json* keys = KeyArray(r, tl, kind, bp);
            if (!keys) continue;
            float def = std::string(kind) == "scale" ? 1.0f : 0.0f;
            for (size_t i = 0; i < keys->size(); ++i) {
                std::string kp = Idx(bp + "." + kind, i);
                Vec2Key k;
                if (!KeyTime(r, (*keys)[i], kp, k.time)) continue;
                k.x = r.Num((*keys)[i], "x", def, kp);
                k.y = r.Num((*keys)[i], "y", def, kp);
                k.curve = r.CurveOf((*keys)[i], kp);
                (def == 1.0f ? out.scale : out.translate).push_back(k);
            }
        }
        a.bones.push_back(std::move(out));
    }
}

// Works like the bone reader, with slots looked up by name in d. Attachment keys carry a name and
// no curve, while colour keys read a curve as well.
void ReadSlotTimelines(Reader& r, const json& slots, const SkeletonData& d, Animation& a,
                       const std::string& path) {
    if (!slots.is_object()) {
        r.Warn(path, "expected an object of slots; skipped");
        return;
    }
    for (auto& [name, tl] : slots.items()) {
        std::string sp = path + "." + name;
        int slot = d.FindSlot(name);
        if (slot < 0) {
            r.Warn(sp, "no slot \"" + name + "\"; skipped");
            continue;
        }
        if (!tl.is_object()) {
            r.Warn(sp, "expected an object; skipped");
            continue;
        }
        SlotTimeline out;
        out.slot = slot;
        if (const json* keys = KeyArray(r, tl, "attachment", sp)) {
            for (size_t i = 0; i < keys->size(); ++i) {
                std::string kp = Idx(sp + ".attachment", i);
                AttachmentKey k;
                if (!KeyTime(r, (*keys)[i], kp, k.time)) continue;
                k.name = r.Str((*keys)[i], "name", kp);
                out.attachment.push_back(k);
            }
        }
        if (const json* keys = KeyArray(r, tl, "color", sp)) {
            for (size_t i = 0; i < keys->size(); ++i) {
                std::string kp = Idx(sp + ".color", i);
                ColorKey k;
                if (!KeyTime(r, (*keys)[i], kp, k.time)) continue;
                k.color = r.Col((*keys)[i], "color", kp);
                k.curve = r.CurveOf((*keys)[i], kp);
                out.color.push_back(k);
            }
        }
        a.slots.push_back(std::move(out));
    }
}

// Aims have one level less than bones and slots: the constraint's name leads straight to its array
// of keys, as there is only the mix to animate.
void ReadAimTimelines(Reader& r, const json& aims, const SkeletonData& d, Animation& a,
                      const std::string& path) {
    if (!aims.is_object()) {
        r.Warn(path, "expected an object of constraints; skipped");
        return;
    }
    for (auto& [name, keys] : aims.items()) {
        std::string ap = path + "." + name;
        int aim = d.FindAim(name);
        // Both faults share one warning, and the unknown name wins: a wrong name with a value that
        // is no array is reported only as a missing constraint.
        if (aim < 0 || !keys.is_array()) {
            r.Warn(ap, aim < 0 ? "no aim constraint \"" + name + "\"; skipped"
                               : "expected an array of keys; skipped");
            continue;
        }
        AimTimeline out;
        out.aim = aim;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string kp = Idx(ap, i);
            FloatKey k;
            if (!KeyTime(r, keys[i], kp, k.time)) continue;
            // A key without "mix" counts as 1.
            k.value = r.Num(keys[i], "mix", 1, kp);
            k.curve = r.CurveOf(keys[i], kp);
            out.mix.push_back(k);
        }
        a.aims.push_back(std::move(out));
    }
}

// Events are a plain array, each key naming an event that d must already hold. A key with an
// unknown event is skipped, so each key that is stored has data that is not null.
void ReadEventKeys(Reader& r, const json& events, const SkeletonData& d, Animation& a,
                   const std::string& path) {
    if (!events.is_array()) {
        r.Warn(path, "expected an array of event keys; skipped");
        return;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        std::string kp = Idx(path, i);
        EventKey k;
        if (!KeyTime(r, events[i], kp, k.time)) continue;
        std::string name = r.Str(events[i], "name", kp);
        k.data = d.FindEvent(name);
        if (!k.data) {
            r.Warn(kp + ".name", "no event \"" + name + "\" in events; key skipped");
            continue;
        }
        // The key overrides the event's own values one by one. With an event whose int is 3 and
        // float 0.5, a key that gives only "int": 7 ends up with 7 and 0.5. The string is tested
        // for presence first, because Str is given no fallback here.
        k.intValue = r.Int(events[i], "int", k.data->intValue, kp);
        k.floatValue = r.Num(events[i], "float", k.data->floatValue, kp);
        k.stringValue = events[i].contains("string") ? r.Str(events[i], "string", kp) : k.data->stringValue;
        a.events.push_back(std::move(k));
    }
}

}  // namespace

// Reads animations and then mixes into d, whose bones, slots, aims and events must be filled
// beforehand, since the timelines look them up. Only an "animations" member that is no object
// fails the load; later problems are warnings. Without that member it returns at once, and "mixes"
// is not looked at.
bool ReadAnimations(Reader& r, const json& doc, SkeletonData& d) {
    auto it = doc.find("animations");
    if (it == doc.end()) return true;
    if (!it->is_object()) return r.Fail("animations", "expected an object");
    d.animations.reserve(it->size());
    for (auto& [name, an] : it->items()) {
        std::string path = "animations." + name;
        if (name.empty()) {
            r.Warn("animations", "an animation has an empty name; skipped");
            continue;
        }
        if (!an.is_object()) {
            r.Warn(path, "expected an object; skipped");
            continue;
        }
        Animation a;
        a.name = name;
        a.duration = r.Num(an, "duration", 0, path);
        // A negative length is raised to 0 without a warning.
        if (a.duration < 0) a.duration = 0;
        if (auto b = an.find("bones"); b != an.end()) ReadBoneTimelines(r, *b, d, a, path + ".bones");
        if (auto s = an.find("slots"); s != an.end()) ReadSlotTimelines(r, *s, d, a, path + ".slots");
        if (auto m = an.find("aims"); m != an.end()) ReadAimTimelines(r, *m, d, a, path + ".aims");
        if (auto e = an.find("events"); e != an.end()) ReadEventKeys(r, *e, d, a, path + ".events");
        // Finish comes after all four kinds of timeline are in and before the animation is moved
        // into d; a new kind of timeline must be read above this line.
        a.Finish();
        d.animations.push_back(std::move(a));
    }
    // doc is known to be an object here, as find succeeded on it, and value() would throw on
    // anything else. A lone number or string under "mixes" is iterated as a single element, which
    // then fails the object test and is warned about.
    for (const json& m : doc.value("mixes", json::array())) {
        if (!m.is_object() || !m.contains("from") || !m.contains("to")) {
            r.Warn("mixes", "expected {\"from\", \"to\", \"duration\"}; skipped");
            continue;
        }
        d.SetMix(r.Str(m, "from", "mixes"), r.Str(m, "to", "mixes"), r.Num(m, "duration", 0, "mixes"));
    }
    return true;
}

}  // namespace ng::anim::detail
