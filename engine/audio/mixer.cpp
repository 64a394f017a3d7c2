/*
 * Turns group attenuations in decibels into linear gains. Access by name finds the group and then
 * uses the same stored value as access by enum, and gains are computed from it afresh on each
 * call.
 */
#include "engine/audio/mixer.h"

#include <cmath>

#include "engine/core/log.h"

namespace ng::audio {
namespace {
bool GroupFromName(const std::string& name, Group& out) {
    for (Group g : {Group::Master, Group::Music, Group::SoundFX})
        if (name == GroupName(g)) {
            out = g;
            return true;
        }
    return false;
}
}  // namespace

const char* GroupName(Group g) {
    switch (g) {
        case Group::Master:
            return "Master";
        case Group::Music:
            return "Music";
        case Group::SoundFX:
            return "SoundFX";
    }
    return "?";
}

bool Mixer::SetFloat(const std::string& exposedName, float decibels) {
    Group g;
    if (!GroupFromName(exposedName, g)) {
        ng::log::Warning("mixer: no exposed parameter named \"" + exposedName + "\"");
        return false;
    }
    SetDecibels(g, decibels);
    return true;
}

bool Mixer::GetFloat(const std::string& exposedName, float& decibels) const {
    Group g;
    if (!GroupFromName(exposedName, g)) return false;
    decibels = Decibels(g);
    return true;
}

void Mixer::SetDecibels(Group g, float decibels) {
    // NaN and both infinities become silence; a NaN would slip past the comparison in
    // DecibelsToGain and spread into the gain.
    if (!std::isfinite(decibels)) decibels = kSilentDb;
    db_[static_cast<size_t>(g)] = decibels;
}

float Mixer::DecibelsToGain(float decibels) {
    if (decibels <= kSilentDb) return 0;
    // Every 20 dB is a factor of ten: −20 dB gives 0.1.
    return std::pow(10.0f, decibels / 20.0f);
}

float Mixer::OwnGain(Group g) const {
    return DecibelsToGain(Decibels(g));
}

float Mixer::Gain(Group g) const {
    float gain = OwnGain(g);
    // Master is not applied to itself, or it would count twice. Music at −20 dB under Master at
    // −20 dB gives 0.01.
    if (g != Group::Master) gain *= OwnGain(Group::Master);
    return gain;
}

}  // namespace ng::audio
