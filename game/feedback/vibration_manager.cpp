/*
 * Turns a haptic type into timed rumble pulses. Vibrate checks the type, the saved setting and the
 * device in that order, records the outcome, and starts PlayPattern as the routine named "Haptic".
 * That routine reads the pulses from a static table and sends them to the back end, which passes
 * them to the open game controllers. The shared routine name is what limits playback to one
 * pattern at a time.
 */
#include "game/feedback/vibration_manager.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "game/data/game_data.h"

std::string ToString(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
        case HapticType::None:
            return "None";
    }
    // A value outside the enum is given as its number, so 12 becomes "12".
    return std::to_string(static_cast<int32_t>(type));
}

const std::vector<HapticPulse>& HapticPattern(HapticType type) {
    // Notifications are several pulses (success rises, warning repeats, failure hammers three times);
    // impacts are one pulse whose strength and motor say how hard and how crisp the hit is.
    static const std::vector<HapticPulse> kPatterns[] = {
        /* Selection    */ {{0, 0x3000, 15, 0}},
        /* Success      */ {{0x2000, 0x5000, 40, 60}, {0x5000, 0xA000, 70, 0}},
        /* Warning      */ {{0x7000, 0x7000, 60, 80}, {0x7000, 0x7000, 60, 0}},
        /* Failure      */ {{0x9000, 0x9000, 50, 50}, {0x9000, 0x9000, 50, 50}, {0xC000, 0xC000, 110, 0}},
        /* LightImpact  */ {{0x2000, 0x3000, 20, 0}},
        /* MediumImpact */ {{0x5000, 0x6000, 35, 0}},
        /* HeavyImpact  */ {{0xB000, 0x9000, 55, 0}},
        /* RigidImpact  */ {{0x1000, 0xD000, 18, 0}},
        /* SoftImpact   */ {{0x6000, 0x1000, 70, 0}},
        /* None         */ {},
    };
    // The enum value is the table index, so the rows must stay in enum order. Values outside 0..9
    // use row 9, which is empty.
    auto i = static_cast<int32_t>(type);
    if (i < 0 || i > 9) i = 9;
    return kPatterns[i];
}

// --- gamepad back end --------------------------------------------------------------------------

namespace {
// Calls fn on each open controller with rumble and returns how many there were. Without SDL's
// controller subsystem it returns 0 before touching any joystick call.
template <class Fn>
int ForEachRumbleController(Fn fn) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return 0;
    int found = 0;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Only controllers the input system opened; we never open one ourselves.
        SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!gc || !SDL_GameControllerHasRumble(gc)) continue;
        ++found;
        fn(gc);
    }
    return found;
}
}  // namespace

bool GamepadRumbleBackend::Available() {
    // An empty callback turns the walk into a plain count, without moving a motor.
    return ForEachRumbleController([](SDL_GameController*) {}) > 0;
}

void GamepadRumbleBackend::Rumble(uint16_t low, uint16_t high, uint32_t ms) {
    ForEachRumbleController([&](SDL_GameController* gc) { SDL_GameControllerRumble(gc, low, high, ms); });
}

// --- VibrationManager --------------------------------------------------------------------------

VibrationManager::VibrationManager() : backend_(std::make_unique<GamepadRumbleBackend>()) {}
VibrationManager::~VibrationManager() = default;

void VibrationManager::OnCreate() {
    if (!CheckInstance()) return;
    // Only a root object is marked to survive scene loads; under a parent, its lifetime is left to
    // that parent.
    if (!gameObject().parent()) engine().DontDestroyOnLoad(&gameObject());
}

void VibrationManager::SetBackend(std::unique_ptr<HapticBackend> backend) {
    // A playing pattern uses backend_ between its pulses, so it is stopped before the back end is
    // exchanged.
    StopRoutine("Haptic");
    backend_ = backend ? std::move(backend) : std::make_unique<GamepadRumbleBackend>();
}

void VibrationManager::Vibrate(HapticType type) {
    auto value = static_cast<int32_t>(type);
    // Out-of-range types become None and return on the next line, so they leave no entry in the
    // history.
    if (value < 0 || value > 8) type = HapticType::None;
    if (type == HapticType::None) return;
    // A missing record reads as a fresh one, where vibration is on.
    if (GameData* data = GameData::I(); data && !data->Vibrate()) {
        Record(type, "off");
        return;
    }
    if (!backend_->Available()) {
        ng::log::Debug("Haptic " + ToString(type) + " (no haptic device)");
        Record(type, "no_device");
        return;
    }
    Record(type, "played");
    // Stopping the old routine first drops its remaining pulses, so they don't mix with the new
    // pattern.
    StopRoutine("Haptic");
    StartRoutine(PlayPattern(type), "Haptic");
}

// The history keeps the result pointer, not a copy of the text, so callers pass string literals.
void VibrationManager::Record(HapticType type, const char* result) {
    history_.push_back({type, result});
    while (history_.size() > kHistoryLength) history_.pop_front();
}

// Sends each pulse, then waits for its length plus its pause. Success rumbles for 40 ms, waits 100
// ms in all, then sends its 70 ms pulse. The references stay valid across the waits because the
// table is static.
ng::Routine VibrationManager::PlayPattern(HapticType type) {
    for (const HapticPulse& p : HapticPattern(type)) {
        backend_->Rumble(p.low, p.high, p.ms);
        // The last pulse needs no wait: the back end was given its length, and nothing follows.
        // Comparing addresses works because HapticPattern returns the same vector on each call.
        if (p.pauseMs + p.ms > 0 && &p != &HapticPattern(type).back())
            co_await ng::WaitRealSeconds{static_cast<float>(p.ms + p.pauseMs) / 1000.0f};
    }
}
