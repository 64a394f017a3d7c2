#pragma once
// Autoplay: plays nights unattended. From a plain start it answers home's popups, taps the night's
// card (playing the night's first-time tutorial through when it comes, autoplay_tutorial.h), and in
// the match taps the side it was given on the choose screen, answers the popups by a
// fixed policy, and hands the player's character to a pilot, a component that steers it through the
// player's own controls (the stick and the hand button) with the game's own brains. Started in the
// match scene (--scene GamePlayMenu) it plays that night only and leaves its result open.
//
// Popup policy (each answer is a tap on the popup's button, as a player's finger would make, or the
// back key, as a player's thumb would press it):
//   the consent panel   declined (first launch, at the splash)
//   a house ad's card   closed once its close button shows
//   home's popups       the back key (its safe choice); the daily reward's video doubling when
//                       acceptOffers is set
//   booster shop        its play button; with acceptOffers first each booster's try button
//   revive, more time   declined (no thanks / close), or taken when acceptOffers is set
//   a mini-task popup   closed (pilots work mission spots themselves)
//   victory, defeat     the result. Started at home: a second later its way home (no thanks, or
//                       the video reward with acceptOffers; continue); started in the match: left
//                       open. With endRunAtResult the run ends a second after the result shows
//                       (match start) or after home is back (plain start).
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
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace ng {
class Engine;
class GameObject;
}  // namespace ng
class AutoplayTutorial;
class ScriptDriver;

enum class AutoplaySide { Off, Survivor, Monster };
const char* ToString(AutoplaySide side);
// "survivor" or "monster"; false for anything else.
bool ParseAutoplaySide(const std::string& text, AutoplaySide& out);

// The side being autoplayed in this run (Off when autoplay is not running); the dump reports it.
AutoplaySide CurrentAutoplaySide();
// The results ("Win" or "Lose") of the nights autoplayed so far in this run, in order.
const std::vector<std::string>& AutoplayResults();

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
        bool endRunAtResult = false;  // quit a second after the result shows (or home is back)
        int night = 1;                // from home: the night whose card is tapped (1-based)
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
    void PressBack();
    void ReleaseTap();
    bool Waiting() const;
    void ForgetMatch();
    void AnswerHome();
    void AnswerChooseScreen();
    void AnswerPopups();
    void AnswerShop();
    void AnswerResult();
    void AttachPilot();
    void WatchResult();
    // The house ad's card is up: looked at directly, not searched for by name every frame.
    bool AdCardUp();

    ng::Engine& engine_;
    Options options_;
    std::unique_ptr<ScriptDriver> widgets_;  // finds widgets as a script's click does
    std::unique_ptr<AutoplayTutorial> tutorial_;
    bool tapDown_ = false;
    bool backDown_ = false;
    ng::Vec2 tapAt_{};
    bool startedAtHome_ = false;  // the run came through home: results are answered on the way back
    double homeSince_ = -1;       // when home was last reached (-1: not at home)
    int shopTries_ = 0;
    bool choiceMade_ = false;
    ng::Handle<ng::GameObject> piloted_;
    std::string result_;
    double resultAt_ = -1;
    double lastAnswer_ = -1;
};
