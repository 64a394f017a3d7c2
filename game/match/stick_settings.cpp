/*
 * Turns the stored mode text and numbers into a StickSettings within its limits, and back again.
 * FromSave parses the mode through ParseJoystickMode and clamps both numbers; ToSave writes the
 * names ToString gives, which the parser accepts again. The mode override is a separate value held
 * for the life of the process, and FromSave does not consult it.
 */
#include "game/match/stick_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "game/data/game_data_save.h"

namespace {
std::optional<JoystickMode>& Override() {
    static std::optional<JoystickMode> mode;
    return mode;
}

// std::clamp lets NaN through because its comparisons all come out false, so non-finite values
// must be replaced before clamping.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

const char* ToString(JoystickMode mode) {
    switch (mode) {
        case JoystickMode::Fixed:
            return "fixed";
        case JoystickMode::Follow:
            return "follow";
        case JoystickMode::Floating:
            return "floating";
    }
    return "fixed";
}

bool ParseJoystickMode(const std::string& text, JoystickMode& out) {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    for (JoystickMode m : {JoystickMode::Fixed, JoystickMode::Follow, JoystickMode::Floating})
        if (t == ToString(m)) {
            out = m;
            return true;
        }
    return false;
}

StickSettings StickSettings::FromSave(const GameDataSave& data) {
    StickSettings s;
    if (!ParseJoystickMode(data.StickMode, s.mode)) {
        // Holds the last text warned about, so repeated loads of the same unknown mode log one
        // line.
        static std::string warned;
        if (warned != data.StickMode) {
            warned = data.StickMode;
            ng::log::Warning("Stick: unknown mode \"" + data.StickMode + "\" in the settings, using fixed");
        }
        s.mode = JoystickMode::Fixed;
    }
    s.deadZone = std::clamp(Finite(data.StickDeadZone, kDefaultDeadZone), 0.0f, kMaxDeadZone);
    s.size = std::clamp(Finite(data.StickSize, 1.0f), kMinSize, kMaxSize);
    return s;
}

void StickSettings::ToSave(GameDataSave& data) const {
    data.StickMode = ToString(mode);
    data.StickDeadZone = deadZone;
    data.StickSize = size;
}

void SetStickModeOverride(std::optional<JoystickMode> mode) {
    Override() = mode;
}

std::optional<JoystickMode> StickModeOverride() {
    return Override();
}
