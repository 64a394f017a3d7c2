#pragma once
// VibrationManager: plays named haptic patterns when the saved Vibrate setting is on.
//
// Patterns are short lists of rumble pulses played on real time. The default back end rumbles the
// game controllers that are open (SDL_GameControllerRumble); with none it plays nothing and logs
// the pattern at debug level. Process-wide: kept across scene loads. Main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/mono_singletons.h"

enum class HapticType : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

std::string ToString(HapticType type);

// One rumble: low- and high-frequency motor strengths (0..65535) for ms, then a pause.
struct HapticPulse {
    uint16_t low = 0;
    uint16_t high = 0;
    uint32_t ms = 0;
    uint32_t pauseMs = 0;
};
// The pulses of a pattern (empty for None).
const std::vector<HapticPulse>& HapticPattern(HapticType type);

// Where rumbles go. Owned by the VibrationManager.
class HapticBackend {
  public:
    virtual ~HapticBackend() = default;
    // Something can rumble now.
    virtual bool Available() = 0;
    virtual void Rumble(uint16_t low, uint16_t high, uint32_t ms) = 0;
};

// Rumbles every open game controller that has motors.
class GamepadRumbleBackend : public HapticBackend {
  public:
    bool Available() override;
    void Rumble(uint16_t low, uint16_t high, uint32_t ms) override;
};

class VibrationManager : public SceneSingleton<VibrationManager> {
  public:
    VibrationManager();
    ~VibrationManager() override;

    void OnCreate() override;

    // Plays the pattern of that name when Vibrate is on; types outside 0..8 play None (nothing).
    // A new pattern replaces one still playing.
    void Vibrate(HapticType type);

    // What became of each request, the newest last (at most kHistoryLength): dumps and tests read
    // it to tell a pattern felt from one asked for with vibration off or no device.
    struct Request {
        HapticType type = HapticType::None;
        const char* result = "";  // "played", "no_device", "off"
    };
    static constexpr size_t kHistoryLength = 16;
    const std::deque<Request>& history() const { return history_; }

    // Replaces the back end (null restores the gamepad one).
    void SetBackend(std::unique_ptr<HapticBackend> backend);
    HapticBackend& backend() { return *backend_; }

  private:
    ng::Routine PlayPattern(HapticType type);
    void Record(HapticType type, const char* result);
    std::unique_ptr<HapticBackend> backend_;
    std::deque<Request> history_;
};
