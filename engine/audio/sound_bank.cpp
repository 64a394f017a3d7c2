/*
 * Builds the clips of a bank and decides when each is rendered or read from the cache. Build gives
 * every clip a function that tries the cache file, then the synthesiser; nothing runs until Clip
 * asks for samples. Playback, the background worker and RenderAll all go through that one path, so
 * a clip's once-flag settles any race between them. In a browser, event-loop callbacks take the
 * place of the worker.
 */
#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>
#endif

#include "engine/audio/preset_json.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/platform/cache_file.h"

namespace ng::audio {

namespace {

bool ReadCachedClip(const std::string& path, uint64_t key, const AudioFormat& format,
                    std::vector<int16_t>& out) {
    std::vector<uint8_t> bytes;
    platform::CacheRead r = platform::ReadCacheFile(path, key, bytes);
    // The data must hold whole frames, which are 4 bytes each in stereo. The max keeps the divisor
    // from being zero when the format has no channels.
    if (r == platform::CacheRead::Hit &&
        bytes.size() % (sizeof(int16_t) * std::max(1, format.channels)) == 0) {
        out.resize(bytes.size() / sizeof(int16_t));
        if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
        return true;
    }
    // A missing file is normal on a first run and is not logged.
    if (r != platform::CacheRead::Missing)
        ng::log::Info(std::string("sound bank: cached clip ") + platform::ToString(r) +
                      ", rendered again: " + path);
    return false;
}

// A failed write is only logged, since the samples are already in memory.
void WriteCachedClip(const std::string& path, uint64_t key, const std::vector<int16_t>& samples) {
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    if (!platform::WriteCacheFile(path, key, {bytes, samples.size() * sizeof(int16_t)}, &error))
        ng::log::Info("sound bank: cannot keep a rendered clip: " + error);
}

}  // namespace

std::unique_ptr<SoundBank> SoundBank::Load(const std::string& path, const AudioFormat& format,
                                           const std::string& cacheFolder) {
    nlohmann::json doc;
    std::string error;
    if (!ng::content::LoadJson(path, doc, error)) {
        ng::log::Warning("sound bank: " + error + "; no sounds");
        // The constructor is private, so std::make_unique cannot call it.
        std::unique_ptr<SoundBank> empty(new SoundBank(format));
        empty->source_ = path;
        empty->problems_.push_back(error);
        return empty;
    }
    return FromJson(doc, path, format, cacheFolder);
}

std::unique_ptr<SoundBank> SoundBank::FromJson(const nlohmann::json& doc, const std::string& source,
                                               const AudioFormat& format, const std::string& cacheFolder) {
    std::unique_ptr<SoundBank> bank(new SoundBank(format));
    bank->Build(doc, source, cacheFolder);
    return bank;
}

void SoundBank::Build(const nlohmann::json& doc, const std::string& source, const std::string& cacheFolder) {
    source_ = source;
    std::vector<BankEntryDef> defs = ReadBank(doc, source, problems_);
    for (const std::string& p : problems_) ng::log::Warning("sound bank: " + p);
    // What every clip's samples follow from, besides its own name.
    uint64_t bankKey = 0;
    // The whole document goes into the key, so editing one sound makes the cached files of all of
    // them stale. Skipped without a cache folder, as dumping and hashing would be wasted.
    if (!cacheFolder.empty()) {
        bankKey = platform::Hash64(doc.dump());
        bankKey = platform::HashCombine(bankKey, platform::Hash64(std::string(SynthBuildStamp())));
        bankKey = platform::HashCombine(bankKey, static_cast<uint64_t>(format_.frequency));
        bankKey = platform::HashCombine(bankKey, static_cast<uint64_t>(format_.channels));
    }
    for (BankEntryDef& def : defs) {
        auto entry = std::make_unique<BankEntry>();
        entry->name = def.name;
        entry->music = def.music;
        entry->presets = std::move(def.clips);
        for (size_t i = 0; i < entry->presets.size(); ++i) {
            // The render function keeps this pointer, so presets must not be resized after this
            // loop. Moving the entry into entries_ is fine, because the BankEntry itself stays
            // where it is on the heap.
            const SoundPreset* preset = &entry->presets[i];
            // With three variants "step" gives step#0, step#1 and step#2; a single clip keeps the
            // plain name.
            std::string clipName = entry->presets.size() > 1 ? def.name + "#" + std::to_string(i) : def.name;
            std::string cachePath;
            uint64_t key = 0;
            if (!cacheFolder.empty()) {
                key = platform::HashCombine(bankKey, platform::Hash64(clipName));
                // The key is not part of the file name, so a changed bank overwrites the old file
                // instead of adding another.
                cachePath = cacheFolder + "/" + platform::CacheFileName(clipName) + ".pcm";
            }
            entry->clips.push_back(std::make_unique<Clip>(
                clipName, format_, PresetSeconds(*preset),
                [this, preset, key, cachePath](const AudioFormat& f, std::vector<int16_t>& out) {
                    // Runs on whichever thread asks first, hence the atomic counters.
                    if (!cachePath.empty() && ReadCachedClip(cachePath, key, f, out)) {
                        ++cacheReads_;
                        return;
                    }
                    Render(*preset, f, out);
                    ++synthesised_;
                    if (!cachePath.empty()) WriteCachedClip(cachePath, key, out);
                }));
        }
        entries_.push_back(std::move(entry));
    }
}

#ifdef __EMSCRIPTEN__
namespace {
// A page has no threads: the clips render one per turn of the browser's event loop, between
// frames. Banks alive now, each with the number its rendering carries (a freed bank stops it).
std::map<const SoundBank*, uint64_t>& LiveBanks() {
    static std::map<const SoundBank*, uint64_t> live;
    return live;
}
// The serial tells a bank from a later one allocated at the same address.
struct PageRender {
    const SoundBank* bank;
    uint64_t serial;
    std::vector<const Clip*> order;
    size_t next = 0;
};
void RenderNextClip(void* arg) {
    // Takes ownership, so returning early frees the job; release() below hands it to the next
    // turn.
    std::unique_ptr<PageRender> job(static_cast<PageRender*>(arg));
    auto it = LiveBanks().find(job->bank);
    // Must come before any clip is touched, since the pointers in order dangle once the bank is
    // gone.
    if (it == LiveBanks().end() || it->second != job->serial || job->next >= job->order.size()) return;
    job->order[job->next++]->Prepare();
    emscripten_async_call(RenderNextClip, job.release(), 0);
}
}  // namespace
#endif

SoundBank::~SoundBank() {
#ifdef __EMSCRIPTEN__
    LiveBanks().erase(this);
#endif
    // Set before joining so that the worker leaves its loop. Destroying a std::thread that is
    // still joinable would end the program.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

const BankEntry* SoundBank::Find(const std::string& name) const {
    for (const auto& e : entries_)
        if (e->name == name) return e.get();
    return nullptr;
}

std::vector<const Clip*> SoundBank::RenderOrder() const {
    std::vector<const Clip*> order;
    // Pass 0 takes effects and pass 1 music, each in document order.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : entries_)
            if (e->music == (pass == 1))
                for (const auto& c : e->clips) order.push_back(c.get());
    return order;
}

void SoundBank::RenderInBackground() {
    // A finished worker stays joinable until joined, so later calls do nothing even then.
    if (worker_.joinable()) return;
    std::vector<const Clip*> order = RenderOrder();
#ifdef __EMSCRIPTEN__
    static uint64_t serials = 0;
    if (LiveBanks().count(this)) return;
    LiveBanks()[this] = ++serials;
    emscripten_async_call(RenderNextClip, new PageRender{this, serials, std::move(order)}, 0);
    return;
#endif
    // The worker has its own copy of the list. On Linux niceness belongs to a thread, so gettid()
    // lowers this one alone.
    worker_ = std::thread([this, order] {
#if defined(__linux__)
        // Below the main thread: on a single core the first frames come before the music.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
        for (const Clip* c : order) {
            if (stop_) return;
            c->Prepare();
        }
    });
}

// A clip the worker is busy with is waited for, not rendered twice.
void SoundBank::RenderAll() {
    for (const Clip* c : RenderOrder()) c->Prepare();
}

// Only asks and starts no rendering; true for an empty bank.
bool SoundBank::AllRendered() const {
    std::vector<const Clip*> order = RenderOrder();
    return std::all_of(order.begin(), order.end(), [](const Clip* c) { return c->rendered(); });
}

}  // namespace ng::audio
