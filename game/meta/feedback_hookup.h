#pragma once
// The sound and touch of the whole game: every button clicks, every scene has its music, and the
// haptics manager lives for the run. All of it follows the saved Music, SoundFX and Vibrate
// settings, which the audio and haptics managers read themselves.
namespace ng {
class Engine;
}

// Call once per engine, before the first scene loads.
void InstallFeedbackHookup(ng::Engine& engine);
