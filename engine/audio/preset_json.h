#pragma once
// Reading sound presets from a bank document (the format is described in docs/content-formats.md,
// section "Sounds"). Reading never throws: every problem becomes a message naming the file and the
// field, the value keeps its default (or is clamped into range), and the rest is still read.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/synth.h"

namespace ng::audio {

// One named sound of a bank: one preset per clip (an effect with several clips plays one at random).
struct BankEntryDef {
    std::string name;
    bool music = false;
    std::vector<SoundPreset> clips;
};

// Reads the "sounds" and "music" lists of a bank document. file names the source in messages.
std::vector<BankEntryDef> ReadBank(const nlohmann::json& doc, const std::string& file,
                                   std::vector<std::string>& problems);

// FNV-1a of the text: the noise seed of a named preset.
uint32_t SeedFromName(const std::string& name);

}  // namespace ng::audio
