/*
 * Answers name lookups for loaded skeletons and holds the attachments of a skin by slot. Bones,
 * slots, animations and skins go through hash maps that Finish builds, so those finders see only
 * what was in the vectors at its last call; aims and events are searched directly and need no
 * index.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>

namespace ng::anim {

// Grows the table to reach the slot, leaving the slots between empty: setting slot 5 in a new skin
// makes six lists. A known name is replaced in place, so names stay unique within a slot.
void Skin::SetAttachment(int slot, const std::string& name, AttachmentPtr attachment) {
    if (slot < 0) return;
    if (static_cast<size_t>(slot) >= slots_.size()) slots_.resize(static_cast<size_t>(slot) + 1);
    for (Entry& e : slots_[static_cast<size_t>(slot)]) {
        if (e.name == name) {
            e.attachment = std::move(attachment);
            return;
        }
    }
    slots_[static_cast<size_t>(slot)].push_back({name, std::move(attachment)});
}

const Attachment* Skin::GetAttachment(int slot, const std::string& name) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
    for (const Entry& e : slots_[static_cast<size_t>(slot)])
        if (e.name == name) return e.attachment.get();
    return nullptr;
}

// Entries go through SetAttachment, so both skins share the same attachment objects and the last
// skin added wins a clash.
void Skin::AddSkin(const Skin& other) {
    for (size_t s = 0; s < other.slots_.size(); ++s)
        for (const Entry& e : other.slots_[s]) SetAttachment(static_cast<int>(s), e.name, e.attachment);
}

size_t Skin::attachmentCount() const {
    size_t n = 0;
    for (const auto& s : slots_) n += s.size();
    return n;
}

bool Skin::HasSlot(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < slots_.size() &&
           !slots_[static_cast<size_t>(slot)].empty();
}

namespace {
template <class Map>
int Lookup(const Map& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? -1 : it->second;
}
}  // namespace

int SkeletonData::FindBone(const std::string& n) const {
    return Lookup(boneIndex_, n);
}
int SkeletonData::FindSlot(const std::string& n) const {
    return Lookup(slotIndex_, n);
}

int SkeletonData::FindAim(const std::string& n) const {
    for (size_t i = 0; i < aims.size(); ++i)
        if (aims[i].name == n) return static_cast<int>(i);
    return -1;
}

const EventData* SkeletonData::FindEvent(const std::string& n) const {
    for (const EventData& e : events)
        if (e.name == n) return &e;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& n) const {
    int i = Lookup(animationIndex_, n);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

SkinPtr SkeletonData::FindSkin(const std::string& n) const {
    int i = Lookup(skinIndex_, n);
    return i < 0 ? nullptr : skins[static_cast<size_t>(i)];
}

float SkeletonData::GetMix(const std::string& from, const std::string& to) const {
    // The newline keeps joined names apart: "a" to "bc" and "ab" to "c" would otherwise share a
    // key. The order matters, so each direction has its own mix.
    auto it = mixes_.find(from + "\n" + to);
    return it == mixes_.end() ? defaultMix : it->second;
}

void SkeletonData::SetMix(const std::string& from, const std::string& to, float seconds) {
    mixes_[from + "\n" + to] = std::max(0.0f, seconds);
}

// Clears before filling, so it can run again after more entries are added. emplace keeps the first
// of two equal names.
void SkeletonData::Finish() {
    boneIndex_.clear();
    slotIndex_.clear();
    animationIndex_.clear();
    skinIndex_.clear();
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].index = static_cast<int>(i);
        boneIndex_.emplace(bones[i].name, static_cast<int>(i));
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].index = static_cast<int>(i);
        slotIndex_.emplace(slots[i].name, static_cast<int>(i));
    }
    for (size_t i = 0; i < animations.size(); ++i)
        animationIndex_.emplace(animations[i].name, static_cast<int>(i));
    for (size_t i = 0; i < skins.size(); ++i) skinIndex_.emplace(skins[i]->name(), static_cast<int>(i));
    // Needs skinIndex_ filled, as FindSkin reads it.
    defaultSkin_ = FindSkin("default");
}

}  // namespace ng::anim
