/*
 * Reports what the player would hear and feel: the mixer levels, the music now playing, and the
 * recent sounds and vibration requests. Audio and Haptics each read their own manager and return
 * JSON null when it doesn't exist, so both keys are present in the dump either way.
 */
#include "game/automation/feedback_dump.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio_system.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/vibration_manager.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr size_t kRecentSounds = 32;

// Levels rounded to a thousandth, so dumps compare cleanly.
double Level(float gain) {
    // For example 0.70711 becomes 0.707. The mixer's decibel values go through the same rounding.
    return std::round(static_cast<double>(gain) * 1000.0) / 1000.0;
}

Json Audio() {
    if (!AudioManager::Exists()) return nullptr;
    AudioManager* am = AudioManager::Instance();
    ng::audio::AudioSystem* system = am->audioSystem();
    // A manager without an audio system is reported like a missing manager.
    if (!system) return nullptr;
    Json a;
    a["device"] = ng::audio::DeviceKindName(system->deviceKind());
    a["driver"] = system->driver();
    a["currentTrack"] = am->currentTrack;
    Json music;
    music["playing"] = false;
    // Stops at the first voice from "music" that isn't a one-shot. When none is found, "playing"
    // stays false and the clip, gain and audible keys are left out.
    for (const ng::audio::AudioSystem::VoiceInfo& v : system->Voices())
        if (v.source == "music" && !v.oneShot) {
            music["playing"] = true;
            music["clip"] = v.clip;
            music["gain"] = Level(v.gain);
            music["audible"] = v.audible;
            break;
        }
    a["music"] = music;
    Json groups;
    for (ng::audio::Group g : {ng::audio::Group::Master, ng::audio::Group::Music, ng::audio::Group::SoundFX})
        groups[ng::audio::GroupName(g)] = Level(system->mixer().Decibels(g));
    a["groupsDb"] = groups;
    // The manager's own channels only: the steps and doors of a night would crowd out the rest.
    std::vector<const ng::audio::AudioSystem::PlayRecord*> own;
    // A record is kept when its source matches the object name of the music or sfx channel; a
    // channel that is null matches nothing.
    for (const ng::audio::AudioSystem::PlayRecord& r : system->History())
        if ((am->music && r.source == am->music->name()) || (am->sfx && r.source == am->sfx->name()))
            own.push_back(&r);
    Json recent = Json::array();
    // Keeps the tail of the list: 40 records start at index 8 and leave the last 32. The size test
    // comes first because the subtraction is unsigned and would wrap with fewer than 32.
    const size_t first = own.size() > kRecentSounds ? own.size() - kRecentSounds : 0;
    for (size_t i = first; i < own.size(); ++i) {
        const ng::audio::AudioSystem::PlayRecord& r = *own[i];
        recent.push_back({{"clip", r.clip},
                          {"source", r.source},
                          {"group", ng::audio::GroupName(r.group)},
                          {"gain", Level(r.gain)}});
    }
    a["recent"] = recent;
    return a;
}

Json Haptics() {
    if (!VibrationManager::Exists()) return nullptr;
    VibrationManager* vm = VibrationManager::Instance();
    Json h;
    h["device"] = vm->backend().Available();
    Json recent = Json::array();
    // Unlike the sounds, the requests are listed for as far back as the manager's history goes,
    // each with its result.
    for (const VibrationManager::Request& r : vm->history())
        recent.push_back({{"type", ToString(r.type)}, {"result", r.result}});
    h["recent"] = recent;
    return h;
}

}  // namespace

// Assigns the whole "feedback" object, replacing one already in doc.
void AppendFeedbackDump(Json& doc) {
    Json f;
    f["audio"] = Audio();
    f["haptics"] = Haptics();
    doc["feedback"] = f;
}
