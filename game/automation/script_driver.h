#pragma once
// ScriptDriver: plays an automation script against the running game, one step per frame, through
// the same input queue a player's fingers and keys use.
//
// One command a line; '#' starts a comment. Coordinates are reference UI units of the main canvas
// with the origin at the top-left corner, y down (a 1280 x 720 screenshot's pixels at scale 1).
//   wait SECONDS             lets the game run (unscaled time)
//   click WIDGET             taps the centre of the widget named so (or IDENTIFIER/NAME) once it is
//                            visible and interactable, waiting up to clickTimeout seconds
//   tap X Y                  a finger down and up
//   drag X1 Y1 X2 Y2 SECONDS a finger pulled in a straight line
//   drag WIDGET1 WIDGET2 SECONDS  a finger pressed on one widget's centre, pulled to the other's
//   hold WIDGET SECONDS      a finger pressed on the widget and lifted SECONDS later
//   walk X Y [SECONDS]       steers the stick along the level's path grid until the player's
//                            character stands at world point (X, Y); fails after SECONDS (20)
// Widget names may hold ${PATH}: the dump's value at that dotted path when the command starts
// (click key${task.id}).
//   stick X Y | stick release  holds the on-screen stick at an input in -1..1 (y up), or lets go
//   touch ID down|move|up X Y  one finger of several (ID 0-9), for two-thumb play
//   key NAME down|up         a key by name ("Escape" is the back key)
//   screenshot NAME          NAME.png in the screenshot folder (software renderer, headless)
//   dump FILE                the dump as JSON
//   expect PATH VALUE        compares a dump value (dotted path) with a JSON value (or bare text)
//   quit                     ends the run with success
// A failing command ends the run with exit code 1 and a message naming the file and line; a script
// that cannot be read (missing, a folder, a device, over kMaxScriptBytes) or parsed ends it with 2. The end
// of the script ends the run with 0. Main thread only. The app owns one and calls OnFrame() after every
// frame.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ng {
class Engine;
class GameObject;
}  // namespace ng

struct ScriptCommand {
    enum class Kind {
        Wait,
        Click,
        Tap,
        Drag,
        DragWidget,
        Hold,
        Walk,
        Stick,
        StickRelease,
        Touch,
        Key,
        Screenshot,
        Dump,
        Expect,
        Quit,
        Clock,
        Type
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::vector<float> numbers;
    std::string text;   // widget, key, file or path
    std::string value;  // expect's value as written; drag's second widget
    bool down = false;
    int finger = 0;  // touch's ID
    int phase = 0;   // touch: 0 down, 1 move, 2 up
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "FILE:LINE: message"
    bool ok() const { return errors.empty(); }
};

ScriptParseResult ParseScript(const std::string& source, const std::string& fileName);

class ScriptDriver {
  public:
    struct Options {
        std::string screenshotDir = ".";
        float clickTimeout = 5;
    };
    struct Step {
        bool quit = false;
        int exitCode = 0;
    };
    static constexpr int kClickFinger = 20, kDragFinger = 21, kStickFinger = 22, kTouchFinger0 = 30;
    static constexpr float kWalkTimeout = 20, kWalkArrive = 0.3f;
    // A script file larger than this is refused rather than read (a device or a runaway file).
    static constexpr size_t kMaxScriptBytes = size_t{1} << 20;

    explicit ScriptDriver(ng::Engine& engine);
    ScriptDriver(ng::Engine& engine, Options options);

    // Reads and parses the script. False (errors logged) when it cannot run; OnFrame then quits with 2.
    bool Begin(const std::string& path);
    bool BeginSource(const std::string& source, const std::string& name);
    // One step; call after each frame.
    Step OnFrame();

    // The whole dump; by default {"ui": DumpUi()}. The app adds scene, progress and match.
    std::function<nlohmann::ordered_json()> dumpProvider;
    // Writes a screenshot; by default through the RenderSystem, when there is one.
    std::function<bool(const std::string& path)> screenshotter;

    const std::string& failure() const { return failure_; }
    bool running() const { return started_ && !done_; }

    // The widget a click would tap: visible, interactable, reachable; null if none (now).
    ng::GameObject* FindClickable(const std::string& nameOrPath) const;
    // Window pixels of a reference point (top-left origin, y down).
    ng::Vec2 ReferenceToWindow(ng::Vec2 reference) const;

  private:
    Step Fail(const ScriptCommand& c, const std::string& message);
    bool RunCommand(const ScriptCommand& c, Step& out);  // true when the command is done
    nlohmann::ordered_json Dump() const;
    bool StickTarget(ng::Vec2 input, ng::Vec2& centreWin, ng::Vec2& targetWin) const;
    // Holds the stick at an input (-1..1, y up); false while there is no active stick.
    bool SteerStick(ng::Vec2 input);
    void ReleaseStick();
    // The window point (top-left origin) of a widget's centre.
    ng::Vec2 WidgetPointer(ng::GameObject& widget) const;
    // Replaces each ${PATH} with the dump's value there; false (and why) when a path is missing.
    bool Expand(const std::string& text, std::string& out, std::string& why) const;
    // Widgets found by name that need only be visible (a drag's end).
    ng::GameObject* FindVisible(const std::string& nameOrPath) const;

    ng::Engine& engine_;
    Options options_;
    std::string name_;
    std::vector<ScriptCommand> commands_;
    size_t pc_ = 0;
    bool started_ = false, done_ = false;
    std::string failure_;
    int parseExit_ = 0;

    // State of the command in progress.
    int phase_ = 0;
    double since_ = 0;
    ng::Vec2 pointer_;
    bool stickDown_ = false;
    ng::Vec2 stickPos_;
    std::string widget_, widget2_;  // names of the command in progress, expanded
    ng::Vec2 from_, to_;
    std::vector<ng::Vec2> path_;
    size_t pathIndex_ = 0;
    double replanAt_ = 0;
};
