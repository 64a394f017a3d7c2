/*
 * Builds a SkeletonData from JSON, whether from a file, a text or a parsed document; the first two
 * end in the document overload. Each section reader appends to the same object and may look up
 * names that earlier readers put there, so bones come first and Finish runs between stages to
 * refresh the indices. Broken structure fails the load and returns null with an error text, while
 * a bad attachment or unknown skin slot is only warned about and skipped.
 */
#include "engine/anim/skeleton_json.h"

#include <cctype>
#include <unordered_set>

#include "engine/anim/json_reader.h"
#include "engine/core/content.h"
#include "engine/core/log.h"

namespace ng::anim {

using detail::Idx;
using detail::Reader;
using nlohmann::json;

namespace {

// Requires at least one bone and unique names, since the other sections refer to bones by name.
// Finish at the end lets the slot and aim readers use FindBone.
bool ReadBones(Reader& r, const json& doc, SkeletonData& d) {
    auto it = doc.find("bones");
    if (it == doc.end() || !it->is_array() || it->empty())
        return r.Fail("bones", "expected a non-empty array");
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < it->size(); ++i) {
        const json& b = (*it)[i];
        std::string path = Idx("bones", i);
        if (!b.is_object()) return r.Fail(path, "expected an object");
        BoneData bd;
        bd.name = r.Str(b, "name", path);
        if (bd.name.empty()) return r.Fail(path + ".name", "missing");
        if (!seen.insert(bd.name).second) return r.Fail(path + ".name", "duplicate bone \"" + bd.name + "\"");
        std::string parent = r.Str(b, "parent", path);
        if (i == 0 && !parent.empty())
            return r.Fail(path + ".parent", "the first bone is the root and has no parent");
        if (i > 0) {
            if (parent.empty()) return r.Fail(path + ".parent", "missing (only the first bone is a root)");
            bd.parent = -1;
            // Searches only the bones read so far, which keeps every parent index below its
            // child's: a single pass in order can then work out world transforms parent first. It
            // scans the vector because the name index is not built until the end.
            for (size_t p = 0; p < d.bones.size(); ++p)
                if (d.bones[p].name == parent) bd.parent = static_cast<int>(p);
            if (bd.parent < 0) return r.Fail(path + ".parent", "no earlier bone \"" + parent + "\"");
        }
        bd.x = r.Num(b, "x", 0, path);
        bd.y = r.Num(b, "y", 0, path);
        bd.rotation = r.Num(b, "rotation", 0, path);
        bd.scaleX = r.Num(b, "scaleX", 1, path);
        bd.scaleY = r.Num(b, "scaleY", 1, path);
        d.bones.push_back(bd);
    }
    d.Finish();
    return true;
}

// Slots are optional. Their order in the array becomes the draw order, as Finish sets each index
// from the position.
bool ReadSlots(Reader& r, const json& doc, SkeletonData& d) {
    auto it = doc.find("slots");
    if (it == doc.end()) return true;
    if (!it->is_array()) return r.Fail("slots", "expected an array");
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < it->size(); ++i) {
        const json& s = (*it)[i];
        std::string path = Idx("slots", i);
        if (!s.is_object()) return r.Fail(path, "expected an object");
        SlotData sd;
        sd.name = r.Str(s, "name", path);
        if (sd.name.empty()) return r.Fail(path + ".name", "missing");
        if (!seen.insert(sd.name).second) return r.Fail(path + ".name", "duplicate slot \"" + sd.name + "\"");
        std::string bone = r.Str(s, "bone", path);
        sd.bone = d.FindBone(bone);
        if (sd.bone < 0) return r.Fail(path + ".bone", "no bone \"" + bone + "\"");
        sd.attachment = r.Str(s, "attachment", path);
        sd.color = r.Col(s, "color", path);
        d.slots.push_back(sd);
    }
    return true;
}

// Returns null after a warning for an entry that cannot be shown, so one bad picture costs only
// itself and the skin still loads.
AttachmentPtr ReadAttachment(Reader& r, const json& a, const std::string& name, const std::string& path) {
    if (!a.is_object()) {
        r.Warn(path, "expected an object; attachment skipped");
        return nullptr;
    }
    auto at = std::make_shared<Attachment>();
    at->name = name;
    at->art = r.Str(a, "art", path);
    if (at->art.empty()) {
        r.Warn(path + ".art", "missing; attachment skipped");
        return nullptr;
    }
    at->width = r.Num(a, "width", 0, path);
    at->height = r.Num(a, "height", 0, path);
    // Written as a negated test so that a NaN is refused along with zero and negatives; the
    // default of 0 makes both sizes required.
    if (!(at->width > 0) || !(at->height > 0)) {
        r.Warn(path, "width and height must be above 0; attachment skipped");
        return nullptr;
    }
    at->pivotX = r.Num(a, "pivotX", 0.5f, path);
    at->pivotY = r.Num(a, "pivotY", 0.5f, path);
    at->x = r.Num(a, "x", 0, path);
    at->y = r.Num(a, "y", 0, path);
    at->rotation = r.Num(a, "rotation", 0, path);
    at->color = r.Col(a, "color", path);
    return at;
}

bool ReadSkins(Reader& r, const json& doc, SkeletonData& d) {
    auto it = doc.find("skins");
    if (it == doc.end()) return true;
    if (!it->is_array()) return r.Fail("skins", "expected an array");
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < it->size(); ++i) {
        const json& s = (*it)[i];
        std::string path = Idx("skins", i);
        if (!s.is_object()) return r.Fail(path, "expected an object");
        std::string name = r.Str(s, "name", path);
        if (name.empty()) return r.Fail(path + ".name", "missing");
        if (!seen.insert(name).second) return r.Fail(path + ".name", "duplicate skin \"" + name + "\"");
        auto skin = std::make_shared<Skin>(name);
        auto att = s.find("attachments");
        if (att != s.end() && !att->is_object()) return r.Fail(path + ".attachments", "expected an object");
        if (att != s.end()) {
            for (auto& [slotName, entries] : att->items()) {
                std::string sp = path + ".attachments." + slotName;
                int slot = d.FindSlot(slotName);
                if (slot < 0) {
                    r.Warn(sp, "no slot \"" + slotName + "\"; skipped");
                    continue;
                }
                if (!entries.is_object()) {
                    r.Warn(sp, "expected an object of attachments; skipped");
                    continue;
                }
                for (auto& [attName, a] : entries.items())
                    if (AttachmentPtr p = ReadAttachment(r, a, attName, sp + "." + attName))
                        skin->SetAttachment(slot, attName, std::move(p));
            }
        }
        d.skins.push_back(std::move(skin));
    }
    return true;
}

// Aims that pass have one bone, or a chain in which the lower bone hangs directly from the upper
// and the tip directly from the lower: bones 3 and 4 with tip 5 need parent 3 on bone 4 and parent
// 4 on bone 5.
bool ReadAims(Reader& r, const json& doc, SkeletonData& d) {
    auto it = doc.find("aims");
    if (it == doc.end()) return true;
    if (!it->is_array()) return r.Fail("aims", "expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
        const json& a = (*it)[i];
        std::string path = Idx("aims", i);
        if (!a.is_object()) return r.Fail(path, "expected an object");
        AimConstraintData ad;
        ad.name = r.Str(a, "name", path);
        if (ad.name.empty() || d.FindAim(ad.name) >= 0) return r.Fail(path + ".name", "missing or duplicate");
        auto bones = a.find("bones");
        if (bones == a.end() || !bones->is_array() || bones->empty() || bones->size() > 2)
            return r.Fail(path + ".bones", "expected one or two bone names");
        for (const json& b : *bones) {
            // A non-string entry is turned into -1 and fails like an unknown name;
            // get<std::string> would throw on it.
            int bi = b.is_string() ? d.FindBone(b.get<std::string>()) : -1;
            if (bi < 0) return r.Fail(path + ".bones", "unknown bone " + b.dump());
            ad.bones.push_back(bi);
        }
        if (ad.bones.size() == 2) {
            const BoneData& lower = d.bones[static_cast<size_t>(ad.bones[1])];
            if (lower.parent != ad.bones[0])
                return r.Fail(path + ".bones", "the second bone must be a child of the first");
            std::string tip = r.Str(a, "tip", path);
            ad.tip = d.FindBone(tip);
            if (ad.tip < 0 || d.bones[static_cast<size_t>(ad.tip)].parent != ad.bones[1])
                return r.Fail(path + ".tip", "expected a child bone of \"" + lower.name + "\"");
        }
        // The target may be left out and stays -1; the game can then supply a point.
        std::string target = r.Str(a, "target", path);
        if (!target.empty()) {
            ad.target = d.FindBone(target);
            if (ad.target < 0) return r.Fail(path + ".target", "no bone \"" + target + "\"");
        }
        ad.mix = r.Num(a, "mix", 1, path);
        ad.axis = r.Num(a, "axis", 0, path);
        ad.bendPositive = r.Bool(a, "bendPositive", true, path);
        d.aims.push_back(ad);
    }
    return true;
}

// Events are optional and keyed by name. A null value, or one of a wrong type, still adds the
// event with zero numbers and empty text, so animation keys can name it.
bool ReadEvents(Reader& r, const json& doc, SkeletonData& d) {
    auto it = doc.find("events");
    if (it == doc.end()) return true;
    if (!it->is_object()) return r.Fail("events", "expected an object");
    for (auto& [name, e] : it->items()) {
        std::string path = "events." + name;
        EventData ed;
        ed.name = name;
        if (e.is_object()) {
            ed.intValue = r.Int(e, "int", 0, path);
            ed.floatValue = r.Num(e, "float", 0, path);
            ed.stringValue = r.Str(e, "string", path);
        } else if (!e.is_null()) {
            r.Warn(path, "expected an object");
        }
        d.events.push_back(ed);
    }
    return true;
}

}  // namespace

// Reads RRGGBB or RRGGBBAA, with no leading #. "ff8000" gives red 1, green 128 / 255 or about 0.5,
// blue 0 and alpha 1. On failure out is left as it was.
bool ParseColor(const std::string& text, Color& out) {
    if (text.size() != 6 && text.size() != 8) return false;
    // Checked before converting, since std::stoul throws on text such as "zz" and accepts a sign
    // as in "+f". The cast matters because std::isxdigit is undefined for negative char values.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](size_t i) {
        return static_cast<float>(std::stoul(text.substr(i, 2), nullptr, 16)) / 255.0f;
    };
    out = {byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 1.0f};
    return true;
}

SkeletonDataPtr ParseSkeletonData(const json& doc, const std::string& source, std::string* error) {
    Reader r("skeleton", source);
    auto d = std::make_shared<SkeletonData>();
    if (!doc.is_object()) {
        r.Fail("(document)", "expected a JSON object");
    } else {
        if (auto s = doc.find("skeleton"); s != doc.end()) {
            if (s->is_object()) {
                d->name = r.Str(*s, "name", "skeleton");
                d->height = r.Num(*s, "height", 1, "skeleton");
                d->defaultMix = r.Num(*s, "defaultMix", 0, "skeleton");
            } else {
                r.Warn("skeleton", "expected an object");
            }
        }
        // Events before animations (keys name them), slots before skins and animations.
        if (ReadBones(r, doc, *d) && ReadSlots(r, doc, *d) && ReadEvents(r, doc, *d)) {
            // Indexes the slots, which ReadSkins finds by name.
            d->Finish();
            if (ReadSkins(r, doc, *d) && ReadAims(r, doc, *d)) {
                // Indexes the skins and sets the default skin before the animations are read.
                d->Finish();
                detail::ReadAnimations(r, doc, *d);
            }
        }
    }
    // A failure recorded while reading animations is caught here, as the call above tests nothing
    // itself.
    if (r.failed()) {
        if (error) *error = r.firstError();
        return nullptr;
    }
    // Indexes the animations, which the earlier calls could not see yet.
    d->Finish();
    // Without a name of its own, the data takes the source, which for a loaded file is its full
    // path.
    if (d->name.empty()) d->name = source;
    return d;
}

SkeletonDataPtr ParseSkeletonData(std::string_view text, const std::string& source, std::string* error) {
    // The last argument turns exceptions off, so bad text yields a discarded value to test for.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        std::string msg = source + ": not valid JSON";
        log::Warning("skeleton " + msg);
        if (error) *error = msg;
        return nullptr;
    }
    return ParseSkeletonData(doc, source, error);
}

SkeletonDataPtr LoadSkeletonData(const std::string& path, std::string* error) {
    // A path starting with '/' is used as it stands; any other goes through content::Path.
    std::string full = !path.empty() && path[0] == '/' ? path : content::Path(path);
    json doc;
    std::string err;
    if (!content::LoadJson(full, doc, err)) {
        log::Warning("skeleton " + err);
        if (error) *error = err;
        return nullptr;
    }
    return ParseSkeletonData(doc, full, error);
}

}  // namespace ng::anim
