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
    static std::unique_ptr<SoundBank> Load(const std::string& path, const AudioFormat& format);
    // Reads a bank document; source names it in messages.
    static std::unique_ptr<SoundBank> FromJson(const nlohmann::json& doc, const std::string& source,
                                               const AudioFormat& format);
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

  private:
    explicit SoundBank(AudioFormat format) : format_(format) {}
    void Build(const nlohmann::json& doc, const std::string& source);
    std::vector<const Clip*> RenderOrder() const;

    AudioFormat format_;
    std::string source_;
    std::vector<std::unique_ptr<BankEntry>> entries_;
    std::vector<std::string> problems_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
};

}  // namespace ng::audio
