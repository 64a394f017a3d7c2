/*
 * Keeps the list of sounding voices and mirrors it onto the device. Source methods forward to the
 * system, which adds or removes entries in voices_; a voice is listed even when the device gave it
 * no channel, so counts and history don't depend on audible output. Once a frame Advance moves the
 * clock, drops voices whose clip length has passed and sends changed levels to the device. Sources
 * and the system hold raw pointers to each other, so whichever is destroyed first unlinks itself.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace ng::audio {

// --- Source ------------------------------------------------------------------------------------

Source::~Source() {
    if (system_) system_->Release(this);
}

void Source::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Only the source's own voice is replaced; its one-shots play on. The loop flag is read here, so
// changing it later does not affect a voice already started.
void Source::Play() {
    if (!system_) return;
    system_->StopVoices(*this, false);
    if (clip_) system_->StartVoice(*this, *clip_, false, 1.0f);
}

void Source::Stop() {
    if (system_) system_->StopVoices(*this, true);
}

void Source::PlayOneShot(const Clip* clip, float volumeScale) {
    // A negative scale becomes 0, but one above 1 is kept: scale 2 at volume 0.25 gives 0.5 before
    // the group's gain.
    if (system_ && clip) system_->StartVoice(*this, *clip, true, std::max(0.0f, volumeScale));
}

bool Source::isPlaying() const {
    return system_ && system_->CountVoices(*this, false) > 0;
}

size_t Source::oneShotsPlaying() const {
    return system_ ? system_->CountVoices(*this, true) : 0;
}

// --- AudioSystem -------------------------------------------------------------------------------

// Nobody hears a silent device: its clips never need rendering.
AudioSystem::AudioSystem(const DeviceDef& def)
    : device_(std::make_unique<AudioDevice>(def)), renderAhead_(device_->open()) {}

AudioSystem::~AudioSystem() {
    // Sources belong to their creators and may live longer; with a null system_ their later calls
    // and destructors do nothing.
    for (Source* s : sources_) s->system_ = nullptr;
    sources_.clear();
    voices_.clear();
    device_.reset();  // halts every channel and frees the chunks before the banks' samples go
    banks_.clear();
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return *s;
    return *engine.AddSystem<AudioSystem>();
}

std::unique_ptr<Source> AudioSystem::CreateSource(std::string name, Group group) {
    // The constructor is private and open to this class as a friend, which make_unique is not.
    std::unique_ptr<Source> s(new Source(this, std::move(name), group));
    sources_.push_back(s.get());
    return s;
}

void AudioSystem::Release(Source* source) {
    // Voices point to their source, so they must go before it does; GainOf and Voices would
    // otherwise read a dead object.
    StopVoices(*source, true);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

SoundBank& AudioSystem::LoadBank(const std::string& path) {
    auto it = banks_.find(path);
    if (it == banks_.end()) it = banks_.emplace(path, SoundBank::Load(path, format(), cacheFolder_)).first;
    // Asked for on each call, not just the first, so a bank loaded while rendering ahead was off
    // can start once it is on.
    if (renderAhead_) it->second->RenderInBackground();
    return *it->second;
}

float AudioSystem::GainOf(const VoiceState& v) const {
    if (!v.source || v.source->mute()) return 0;
    return v.scale * v.source->volume() * mixer_.Gain(v.source->group());
}

// Records the voice and its history entry whether or not the device plays it. With no channel it
// stays at -1, yet still counts and runs out by the clock.
void AudioSystem::StartVoice(Source& source, const Clip& clip, bool oneShot, float scale) {
    VoiceState v;
    v.source = &source;
    v.clip = &clip;
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop();
    v.scale = scale;
    v.start = clock_;
    const float gain = GainOf(v);
    v.channel = device_->Start(clip, v.loop, gain);
    v.applied = gain;
    if (v.channel >= 0) {
        // The mixer finished that channel before our clock did: the old voice is no longer on it.
        for (VoiceState& other : voices_)
            if (other.channel == v.channel) other.channel = -1;
    }
    voices_.push_back(v);
    history_.push_back({clock_, clip.name(), source.name(), source.group(), oneShot, v.loop, gain});
    while (history_.size() > kHistoryLength) history_.pop_front();
}

void AudioSystem::StopVoices(const Source& source, bool oneShotsToo) {
    auto stop = [&](VoiceState& v) {
        if (v.source != &source || (v.oneShot && !oneShotsToo)) return false;
        // A voice without a channel passes -1, which the device ignores.
        device_->Stop(v.channel);
        return true;
    };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), stop), voices_.end());
}

size_t AudioSystem::CountVoices(const Source& source, bool oneShot) const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [&](const VoiceState& v) {
        return v.source == &source && v.oneShot == oneShot;
    }));
}

size_t AudioSystem::CountVoices(const std::string& clipName) const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [&](const VoiceState& v) {
        const std::string& n = v.clip->name();
        // Accepts the name itself or the name followed by '#': "Pop" matches "Pop" and "Pop#2" but
        // not "Popcorn".
        return n == clipName || (n.size() > clipName.size() && n.compare(0, clipName.size(), clipName) == 0 &&
                                 n[clipName.size()] == '#');
    }));
}

std::vector<AudioSystem::VoiceInfo> AudioSystem::Voices() const {
    std::vector<VoiceInfo> out;
    out.reserve(voices_.size());
    for (const VoiceState& v : voices_)
        out.push_back({v.clip->name(), v.source->name(), v.source->group(), v.oneShot, v.loop, GainOf(v),
                       clock_ - v.start, v.channel >= 0});
    return out;
}

// Negative time counts as zero, so the clock never runs backwards. A 0.5 s clip started at 10.0 is
// dropped once the clock reaches 10.5, while looping voices stay until stopped. Levels are applied
// after the removal, so only remaining voices are updated.
void AudioSystem::Advance(double seconds) {
    clock_ += std::max(0.0, seconds);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [&](const VoiceState& v) { return !v.loop && clock_ - v.start >= v.clip->seconds(); }),
        voices_.end());
    ApplyLevels();
}

// Compares with the level last sent, so the device is called only on a change. Muting sends 0 and
// leaves the voice running, so unmuting resumes it further along, not from its start.
void AudioSystem::ApplyLevels() {
    for (VoiceState& v : voices_) {
        if (v.channel < 0) continue;
        float gain = GainOf(v);
        if (gain != v.applied) {
            device_->SetGain(v.channel, gain);
            v.applied = gain;
        }
    }
}

void AudioSystem::OnLateUpdate(Engine& engine) {
    // Unscaled time keeps voice lengths in step with the device, which plays at normal speed
    // whatever the game's time scale.
    Advance(engine.time().unscaledDeltaTime);
}

// The voices go first since they hold the clip's pointer and Advance reads its length; after that
// the device can release its chunk.
void AudioSystem::ForgetClip(const Clip* clip) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const VoiceState& v) {
                                     if (v.clip != clip) return false;
                                     device_->Stop(v.channel);
                                     return true;
                                 }),
                  voices_.end());
    device_->Forget(clip);
}

}  // namespace ng::audio
