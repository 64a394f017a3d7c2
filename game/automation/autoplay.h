#pragma once
// Autoplay: plays the match scene unattended, from the role choice to the night's result. It taps
// the side it was given on the choose screen, answers the popups by a fixed policy, and hands the
// player's character to a pilot, a component that steers it through the player's own controls
// (the stick and the hand button) with the game's own brains.
//
// Popup policy (each answer is a tap on the popup's button, as a player's finger would make):
//   booster shop        its play button (no booster is taken)
//   revive, more time   declined (no thanks / close), or taken when acceptOffers is set
//   a mini-task popup   closed (pilots work mission spots themselves)
//   victory, defeat     the result: left open; with endRunAtResult the run ends a second later
//
// Pilots: one per side, installed with SetAutoplayPilot before the match starts (the survivor's is
// installed by InstallDefaultAutoplayPilots, autoplay_pilots.cpp, where the monster's plugs in too).
// A pilot is attached once per match, when the player's character exists.
//
// The app owns one Autoplay and calls OnFrame() after every frame, like the ScriptDriver; both can
// run together (a script can take screenshots while autoplay plays). Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng {
class Engine;
class GameObject;
}  // namespace ng
class ScriptDriver;

enum class AutoplaySide { Off, Survivor, Monster };
const char* ToString(AutoplaySide side);
// "survivor" or "monster"; false for anything else.
bool ParseAutoplaySide(const std::string& text, AutoplaySide& out);

// The side being autoplayed in this run (Off when autoplay is not running); the dump reports it.
AutoplaySide CurrentAutoplaySide();

// Attaches the pilot to the player's character of that side (the object holding its CharacterControl
// or its BossManager). Replaces the side's pilot; an empty function removes it.
using AutoplayPilotFactory = std::function<void(ng::GameObject& playerCharacter)>;
void SetAutoplayPilot(AutoplaySide side, AutoplayPilotFactory factory);
bool HasAutoplayPilot(AutoplaySide side);
void InstallDefaultAutoplayPilots();

class Autoplay {
  public:
    struct Options {
        AutoplaySide side = AutoplaySide::Survivor;
        bool acceptOffers = false;    // watch the (house) ad of a revive or more-time offer
        bool endRunAtResult = false;  // quit a second after the result shows
    };
    struct Step {
        bool quit = false;
    };
    static constexpr float kResultLinger = 1.0f;  // seconds the result shows before a run ends
    static constexpr int kTapFinger = 30;

    Autoplay(ng::Engine& engine, Options options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    Step OnFrame();

    bool choiceMade() const { return choiceMade_; }
    bool pilotAttached() const { return static_cast<bool>(piloted_); }
    // "Win", "Lose" or empty while the night has no result.
    const std::string& result() const { return result_; }

  private:
    bool TapWidget(const std::string& path);
    void ReleaseTap();
    void AnswerChooseScreen();
    void AnswerPopups();
    void AttachPilot();
    void WatchResult();

    ng::Engine& engine_;
    Options options_;
    std::unique_ptr<ScriptDriver> widgets_;  // finds widgets as a script's click does
    bool tapDown_ = false;
    ng::Vec2 tapAt_{};
    bool choiceMade_ = false;
    ng::Handle<ng::GameObject> piloted_;
    std::string result_;
    double resultAt_ = -1;
    double lastAnswer_ = -1;
};
