#pragma once
// How the player wants the on-screen stick: where it sits (mode), how far a thumb moves before it
// counts (dead zone) and how big it is. Kept in the progress record with the other settings; the
// command line may choose the mode for a run (it is then saved like a choice in the settings).
//   fixed     the stick never moves (the match's own content choice)
//   follow    a thumb pulled past the rim drags the stick along inside its zone; home on release
//   floating  the stick appears where a thumb lands in the left part of the screen, gone on release
#include <optional>
#include <string>

struct GameDataSave;

enum class JoystickMode { Fixed, Follow, Floating };
const char* ToString(JoystickMode mode);
// "fixed", "follow", "floating" (any case); false for anything else.
bool ParseJoystickMode(const std::string& text, JoystickMode& out);

struct StickSettings {
    static constexpr float kDefaultDeadZone = 0.1f, kMaxDeadZone = 0.5f;
    static constexpr float kMinSize = 0.75f, kMaxSize = 1.5f;

    JoystickMode mode = JoystickMode::Fixed;
    float deadZone = kDefaultDeadZone;  // input lengths below this read as no input
    float size = 1;                     // times the stick's size in the match screen's layout

    bool operator==(const StickSettings&) const = default;

    // The stored settings, clamped to their ranges; an unknown mode reads as fixed (logged once).
    static StickSettings FromSave(const GameDataSave& data);
    // Writes these settings into the record (the caller saves).
    void ToSave(GameDataSave& data) const;
};

// A mode chosen on the command line for this run; the match screen saves it into the record.
void SetStickModeOverride(std::optional<JoystickMode> mode);
std::optional<JoystickMode> StickModeOverride();
