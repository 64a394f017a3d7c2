#pragma once
// SoundBank: the named sounds of one bank document, each with one or more clips rendered by the
// synthesiser in one device format.
//
// Loading only reads the presets (fast); clips render when first played, or ahead of time on one
// worker thread (RenderInBackground), short effects first and music last. A clip asked for while
// the worker renders it waits for that render only. Problems in the document are logged as
// warnings naming the file and the field (and kept in problems()); a missing or unreadable file
// gives an empty bank. Never throws.
//
// With a cache folder, every rendered clip is also kept there, keyed by a hash of the bank
// document, the clip, the device format and the synthesiser's build; a later start reads the
// samples instead of rendering them. A stale or damaged file is rendered again and rewritten.
//
// Ownership: the bank owns its clips; pointers to entries and clips stay valid for the bank's life.
// The destructor stops the worker after the clip it is rendering.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/clip.h"
#include "engine/audio/synth.h"

namespace ng::audio {

struct BankEntry {
    std::string name;
    bool music = false;
    std::vector<std::unique_ptr<Clip>> clips;
    std::vector<SoundPreset> presets;  // one per clip, as read
};

class SoundBank {
  public:
    // Reads a bank file (a path; use ng::content::Path for content files).
    static std::unique_ptr<SoundBank> Load(const std::string& path, const AudioFormat& format,
                                           const std::string& cacheFolder = {});
    // Reads a bank document; source names it in messages.
    static std::unique_ptr<SoundBank> FromJson(const nlohmann::json& doc, const std::string& source,
                                               const AudioFormat& format,
                                               const std::string& cacheFolder = {});
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    const AudioFormat& format() const { return format_; }
    const std::string& source() const { return source_; }
    // Entries in document order: effects first, then music.
    const std::vector<std::unique_ptr<BankEntry>>& entries() const { return entries_; }
    // The entry with that name, or null.
    const BankEntry* Find(const std::string& name) const;
    const std::vector<std::string>& problems() const { return problems_; }

    // Starts the worker (once); returns at once.
    void RenderInBackground();
    // Renders every clip on this thread (clips already rendered are skipped).
    void RenderAll();
    // Every clip is rendered.
    bool AllRendered() const;
    // Clips rendered by the synthesiser and read from the cache folder so far (any thread).
    int renderedCount() const { return synthesised_; }
    int cacheReadCount() const { return cacheReads_; }

  private:
    explicit SoundBank(AudioFormat format) : format_(format) {}
    void Build(const nlohmann::json& doc, const std::string& source, const std::string& cacheFolder);
    std::vector<const Clip*> RenderOrder() const;

    AudioFormat format_;
    std::string source_;
    std::vector<std::unique_ptr<BankEntry>> entries_;
    std::vector<std::string> problems_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int> synthesised_{0};
    std::atomic<int> cacheReads_{0};
};

}  // namespace ng::audio
