#pragma once
// Mixer: three volume groups. Music and SoundFX feed Master; each group has one exposed parameter,
// its attenuation in decibels, named "Master", "Music" and "SoundFX". 0 dB is full level; −80 dB
// and below is silence.
#include <array>
#include <string>

namespace ng::audio {

enum class Group { Master = 0, Music = 1, SoundFX = 2 };

const char* GroupName(Group g);

class Mixer {
  public:
    static constexpr float kSilentDb = -80.0f;

    // Sets a group's exposed parameter by name; false (and a warning) for an unknown name.
    bool SetFloat(const std::string& exposedName, float decibels);
    // Reads it; false for an unknown name.
    bool GetFloat(const std::string& exposedName, float& decibels) const;

    void SetDecibels(Group g, float decibels);
    float Decibels(Group g) const { return db_[static_cast<size_t>(g)]; }
    // Linear gain of the group on its own, and with its parent (Master) applied.
    float OwnGain(Group g) const;
    float Gain(Group g) const;

    static float DecibelsToGain(float decibels);

  private:
    std::array<float, 3> db_{0, 0, 0};
};

}  // namespace ng::audio
