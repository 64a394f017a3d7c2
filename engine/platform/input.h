#pragma once
// InputSystem: fingers, mouse, keyboard, gamepad, text input and the app's focus, gathered once a
// frame in the input phase (System::OnInput) and read by everything else during the frame.
//
// Sources, all funnelled through one event queue so that a scripted run and a player look alike:
//   SDL events      polled when SDL's video (or events) subsystem is up; touches and the mouse
//                   become pointers (touch fingers keep small ids from 0, the mouse is kMouseId).
//   Inject*()       tests and the automation driver push the same events; they are handled in the
//                   order given at the next OnInput.
// Positions are window pixels, origin top-left, y down (the UI converts them).
//
// Keys are read by SDL name ("Escape", "Left", "A", "Space", "Return"), case-insensitively.
// Escape is the device back key; the gamepad's B/back button also presses it. The raw axes
// "Horizontal" and "Vertical" combine arrows, WASD and the gamepad's left stick (y up positive).
// Leaving the foreground (app background, window minimised) pauses the game: the time scale goes to
// 0 and is put back on return. Main thread only. Owned by the Engine (AddSystem).
#include <SDL2/SDL.h>

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace ng {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;  // window pixels, y down
};

struct Finger {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
};

// Actions the gamepad (and keyboard shortcuts) can trigger besides the axes.
enum class InputAction { Hand, Cabinet, Mission, Back };

class InputSystem : public System {
  public:
    static constexpr int kMouseId = -1;

    // pollSdl false: only injected events (tests); true polls SDL when it is initialised.
    explicit InputSystem(bool pollSdl = true);
    ~InputSystem() override;

    void OnInput(Engine& engine) override;

    // --- injection (same path as SDL events, handled at the next OnInput) ---
    void InjectPointer(int id, PointerPhase phase, Vec2 windowPosition);
    void InjectKey(const std::string& name, bool down);
    void InjectText(std::string utf8);
    void InjectComposition(std::string utf8);
    void InjectFocus(bool focused);
    void InjectForeground(bool foreground);
    void InjectResize(int width, int height);
    // Gamepad left stick in -1..1, y up.
    void InjectStick(Vec2 value);
    void InjectAction(InputAction action, bool down);
    void InjectQuit();

    // --- this frame ---
    // Pointer changes since the last frame, in the order they happened.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // Pointers currently down (the mouse counts while a button is held).
    const std::vector<Finger>& fingers() const { return fingers_; }
    Vec2 mousePosition() const { return mousePosition_; }

    bool GetKey(const std::string& name) const;
    bool GetKeyDown(const std::string& name) const;  // went down this frame
    bool GetKeyUp(const std::string& name) const;
    bool GetAction(InputAction action) const;
    bool GetActionDown(InputAction action) const;
    // "Horizontal" or "Vertical": -1..1, no smoothing. Unknown names read 0.
    float GetAxisRaw(const std::string& axis) const;

    // Text typed this frame (UTF-8) and the IME's current composition.
    const std::string& textInput() const { return text_; }
    const std::string& composition() const { return composition_; }
    void StartTextInput();
    void StopTextInput();
    bool textInputActive() const { return textInputActive_; }

    bool hasFocus() const { return focused_ && foreground_; }
    bool inForeground() const { return foreground_; }
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    void SetWindowSize(int width, int height);
    // Follows this window's size (in window points) from now on; null stops following.
    void AttachWindow(SDL_Window* window);
    bool resizedThisFrame() const { return resized_; }
    // Whether leaving the foreground sets the time scale to 0 (default true).
    bool pauseInBackground = true;

    // Called with true/false when the app comes back to or leaves the foreground.
    std::vector<std::function<void(bool)>> foregroundChanged;

    static std::string NormaliseKey(const std::string& name);

  private:
    struct Event {
        enum Kind { Pointer, Key, Text, Composition, Focus, Foreground, Resize, Stick, Action, Quit } kind;
        PointerEvent pointer;
        std::string text;
        bool down = false;
        int w = 0, h = 0;
        Vec2 stick;
        InputAction action = InputAction::Hand;
    };

    void PollSdl();
    void Translate(const SDL_Event& e);
    void Handle(Engine& engine, const Event& e);
    void SetKey(const std::string& name, bool down);
    void SetAction(InputAction action, bool down);
    int TouchId(SDL_FingerID finger);
    void OpenController(int deviceIndex);

    bool pollSdl_;
    std::deque<Event> queue_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<Finger> fingers_;
    Vec2 mousePosition_;
    std::unordered_set<std::string> keys_, keysDown_, keysUp_;
    bool actions_[4] = {}, actionsDown_[4] = {};
    Vec2 stick_;
    std::string text_, composition_;
    bool textInputActive_ = false;
    bool focused_ = true, foreground_ = true;
    bool resized_ = false;
    int windowW_ = 1280, windowH_ = 720;
    float savedTimeScale_ = 1;
    bool pausedByUs_ = false;
    std::unordered_map<SDL_FingerID, int> touchIds_;
    std::vector<SDL_GameController*> controllers_;
    SDL_Window* window_ = nullptr;
    bool gamepadsStarted_ = false, gamepadsTried_ = false;
};

}  // namespace ng
