/*
 * Collects touch, mouse, keyboard, text, gamepad and window events and turns them into state the
 * game can query for one frame. SDL events pass through Translate and tests or other code use the
 * Inject methods, but both feed the same queue. OnInput clears what lasted one frame, polls SDL if
 * asked to, then drains the queue through Handle, the step that updates keys, actions, fingers and
 * text. Queries therefore describe the latest OnInput, and an injected event shows only after the
 * next one. Going to the background also releases input and can stop the engine's time.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace ng {

namespace {
constexpr float kStickDeadZone = 0.2f;

int ActionIndex(InputAction a) {
    return static_cast<int>(a);
}

// Keyboard shortcuts for the on-screen controls (a desktop player has no thumb on the buttons).
bool KeyAction(const std::string& key, InputAction& out) {
    // Names must be lower case, as NormaliseKey leaves them. `out` is written only when the result
    // is true.
    if (key == "space") {
        out = InputAction::Hand;
        return true;
    }
    if (key == "e") {
        out = InputAction::Cabinet;
        return true;
    }
    if (key == "f") {
        out = InputAction::Mission;
        return true;
    }
    if (key == "escape") {
        out = InputAction::Back;
        return true;
    }
    return false;
}
}  // namespace

// With pollSdl false, OnInput takes events from the Inject methods alone. The hints are set only
// if SDL video is already running at this point.
InputSystem::InputSystem(bool pollSdl) : pollSdl_(pollSdl) {
    if (pollSdl_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        // We read touches ourselves; SDL's synthetic mouse events would double every tap.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    }
}

// Pads are closed before their subsystem stops, and the subsystem is stopped only if this object
// started it.
InputSystem::~InputSystem() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A null window detaches the current one and keeps the last known size.
void InputSystem::AttachWindow(SDL_Window* window) {
    window_ = window;
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SetWindowSize(w, h);
}

std::string InputSystem::NormaliseKey(const std::string& name) {
    std::string out = name;
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of non-ASCII key names could be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// --- injection ---------------------------------------------------------------------------------

void InputSystem::InjectPointer(int id, PointerPhase phase, Vec2 windowPosition) {
    // Like the other Inject methods, only appends to the queue. Events injected before OnInput are
    // handled ahead of the SDL events polled in it.
    Event e{Event::Pointer};
    e.pointer = {id, phase, windowPosition};
    queue_.push_back(e);
}
void InputSystem::InjectKey(const std::string& name, bool down) {
    Event e{Event::Key};
    // Normalised here once, so SetKey and KeyAction can compare names directly.
    e.text = NormaliseKey(name);
    e.down = down;
    queue_.push_back(e);
}
void InputSystem::InjectText(std::string utf8) {
    Event e{Event::Text};
    e.text = std::move(utf8);
    queue_.push_back(e);
}
void InputSystem::InjectComposition(std::string utf8) {
    Event e{Event::Composition};
    e.text = std::move(utf8);
    queue_.push_back(e);
}
void InputSystem::InjectFocus(bool focused) {
    Event e{Event::Focus};
    e.down = focused;
    queue_.push_back(e);
}
void InputSystem::InjectForeground(bool foreground) {
    Event e{Event::Foreground};
    e.down = foreground;
    queue_.push_back(e);
}
void InputSystem::InjectResize(int width, int height) {
    Event e{Event::Resize};
    e.w = width;
    e.h = height;
    queue_.push_back(e);
}
void InputSystem::InjectStick(Vec2 value) {
    Event e{Event::Stick};
    e.stick = value;
    queue_.push_back(e);
}
void InputSystem::InjectAction(InputAction action, bool down) {
    Event e{Event::Action};
    e.action = action;
    e.down = down;
    queue_.push_back(e);
}
void InputSystem::InjectQuit() {
    queue_.push_back(Event{Event::Quit});
}

void InputSystem::SetWindowSize(int width, int height) {
    // An empty size is ignored, so the last usable one keeps scaling finger positions.
    if (width <= 0 || height <= 0) return;
    // The flag only accumulates: going from 800x600 to 1024x768 and back within one frame still
    // counts as a resize.
    resized_ = resized_ || width != windowW_ || height != windowH_;
    windowW_ = width;
    windowH_ = height;
}

// --- frame -------------------------------------------------------------------------------------

void InputSystem::OnInput(Engine& engine) {
    // Only one-frame results are cleared. Held keys and actions, fingers, the stick and the
    // composition carry over until an event changes them.
    pointerEvents_.clear();
    keysDown_.clear();
    keysUp_.clear();
    for (bool& b : actionsDown_) b = false;
    text_.clear();
    resized_ = false;
    if (pollSdl_) PollSdl();
    while (!queue_.empty()) {
        // The event leaves the queue before it is handled, because a foreground callback may
        // inject more. Those are handled in this same loop.
        Event e = std::move(queue_.front());
        queue_.pop_front();
        Handle(engine, e);
    }
}

void InputSystem::PollSdl() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_EVENTS)) return;
    // Tried once only, whatever the result, so a failure is logged a single time and not every
    // frame.
    if (!gamepadsTried_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        gamepadsTried_ = true;
        // Connected pads announce themselves as "device added" events once this is up.
        gamepadsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!gamepadsStarted_) log::Warning(std::string("Gamepads unavailable: ") + SDL_GetError());
    }
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SetWindowSize(w, h);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

// With fingers 0 and 1 down, lifting the first frees 0, and the next new finger gets 0 again while
// the other keeps 1.
int InputSystem::TouchId(SDL_FingerID finger) {
    auto it = touchIds_.find(finger);
    if (it != touchIds_.end()) return it->second;
    int id = 0;  // the smallest id not in use, as phones number fingers
    for (;; ++id) {
        bool used = false;
        for (auto& [f, i] : touchIds_) used = used || i == id;
        if (!used) break;
    }
    touchIds_[finger] = id;
    return id;
}

// SDL's "device added" event carries a device index, as needed here, while the later removal, axis
// and button events carry an instance id. A pad has to be open before SDL reports its axes and
// buttons.
void InputSystem::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(c);
        log::Info(std::string("Gamepad connected: ") +
                  (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
    }
}

void InputSystem::Translate(const SDL_Event& e) {
    Event ev{Event::Pointer};
    switch (e.type) {
        case SDL_QUIT:
            queue_.push_back(Event{Event::Quit});
            return;
        // SDL sends a "will" and a "did" event for one switch. Both are queued, and Handle drops
        // the second because the state no longer changes.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            InjectForeground(false);
            return;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            InjectForeground(true);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    InjectFocus(true);
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    InjectFocus(false);
                    return;
                case SDL_WINDOWEVENT_MINIMIZED:
                    InjectForeground(false);
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                    InjectForeground(true);
                    return;
#ifdef __EMSCRIPTEN__
                // The page's tab hidden or shown: a phone's app switch.
                case SDL_WINDOWEVENT_HIDDEN:
                    InjectForeground(false);
                    return;
                case SDL_WINDOWEVENT_SHOWN:
                    InjectForeground(true);
                    return;
#endif
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    InjectResize(e.window.data1, e.window.data2);
                    return;
                default:
                    return;
            }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            ev.pointer.id = TouchId(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window: 0.5 across a width of 800
            // becomes 400, the same units as the mouse.
            ev.pointer.position = {e.tfinger.x * static_cast<float>(windowW_),
                                   e.tfinger.y * static_cast<float>(windowH_)};
            ev.pointer.phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                               : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                        : PointerPhase::Move;
            // Frees the id only after it was copied into the event, so the Up still carries the
            // number its Down had.
            if (e.type == SDL_FINGERUP) touchIds_.erase(e.tfinger.fingerId);
            queue_.push_back(ev);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes up from touches are dropped even if the hints were not
            // set, since the finger events already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            ev.pointer = {kMouseId,
                          e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                          {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}};
            queue_.push_back(ev);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.pointer = {kMouseId,
                          PointerPhase::Move,
                          {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}};
            queue_.push_back(ev);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            // The device's back key arrives as "AC Back": it is our Escape.
            InjectKey(e.key.keysym.sym == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(e.key.keysym.sym),
                      e.type == SDL_KEYDOWN);
            return;
        case SDL_TEXTINPUT:
            InjectText(e.text.text);
            return;
        case SDL_TEXTEDITING:
            InjectComposition(e.edit.text);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (c) {
                // Removed from the list before closing, or the destructor would close it a second
                // time.
                controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), c),
                                   controllers_.end());
                SDL_GameControllerClose(c);
            }
            // A pad that is gone sends no more axis events, so a stick held at that moment would
            // otherwise keep its last value.
            InjectStick({});
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            SDL_GameController* c = SDL_GameControllerFromInstanceID(e.caxis.which);
            if (!c) return;
            // Each axis has its own dead zone: a raw 3276 is about 0.1 and becomes 0, while 16384
            // stays about 0.5, as the rest is not rescaled. The clamp catches -32768, which lands
            // just below -1.
            auto axis = [&](SDL_GameControllerAxis a) {
                float v = SDL_GameControllerGetAxis(c, a) / 32767.0f;
                return std::fabs(v) < kStickDeadZone ? 0.0f : math::Clamp(v, -1, 1);
            };
            // Both axes are read whichever one moved, because a stick event replaces the whole
            // vector. SDL counts down as positive; the sign is flipped so that up matches the "w"
            // key.
            InjectStick({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    InjectAction(InputAction::Hand, down);
                    return;
                case SDL_CONTROLLER_BUTTON_X:
                    InjectAction(InputAction::Cabinet, down);
                    return;
                case SDL_CONTROLLER_BUTTON_Y:
                    InjectAction(InputAction::Mission, down);
                    return;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                    // Sent as a key, so that both the "escape" key and the Back action respond,
                    // just as on a keyboard.
                    InjectKey("Escape", down);
                    return;
                default:
                    return;
            }
        }
        default:
            return;
    }
}

void InputSystem::SetKey(const std::string& name, bool down) {
    if (down) {
        // insert reports true only for a key not yet held, so a repeated down makes no second
        // press, and releasing a key that is not held reports nothing. A press and release within
        // one frame appear in both keysDown_ and keysUp_, though the key is no longer held.
        if (keys_.insert(name).second) keysDown_.insert(name);
    } else if (keys_.erase(name)) {
        keysUp_.insert(name);
    }
    InputAction a;
    if (KeyAction(name, a)) SetAction(a, down);
}

void InputSystem::SetAction(InputAction action, bool down) {
    const int i = ActionIndex(action);
    // Compared with the held state before it is overwritten. The one-frame flag stays set even if
    // the release follows in the same frame, so a quick tap is not lost.
    if (down && !actions_[i]) actionsDown_[i] = true;
    actions_[i] = down;
}

void InputSystem::Handle(Engine& engine, const Event& e) {
    switch (e.kind) {
        case Event::Pointer: {
            const PointerEvent& p = e.pointer;
            auto it =
                std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == p.id; });
            if (p.id == kMouseId) mousePosition_ = p.position;
            if (p.phase == PointerPhase::Down) {
                if (it != fingers_.end()) {
                    // A second down without an up (lost event): close the old press first.
                    pointerEvents_.push_back({p.id, PointerPhase::Up, it->position});
                    fingers_.erase(it);
                }
                // Both stored points start at the press; moves change only `position`.
                fingers_.push_back({p.id, p.position, p.position});
            } else if (p.phase == PointerPhase::Move) {
                if (it != fingers_.end()) {
                    // A move to the same place is dropped, so listeners see real motion only. The
                    // mouse also reports moves with no button held, as it has no finger entry
                    // then.
                    if (it->position == p.position) return;
                    it->position = p.position;
                } else if (p.id != kMouseId) {
                    return;  // a touch that never went down
                }
            } else {
                // An up or cancel without a matching press is dropped, for example when the finger
                // was already released by a switch to the background.
                if (it == fingers_.end()) return;
                fingers_.erase(it);
            }
            pointerEvents_.push_back(p);
            return;
        }
        case Event::Key:
            SetKey(e.text, e.down);
            return;
        case Event::Text:
            // Several commits in one frame are joined in order. Committed text ends the
            // composition, whereas a new composition replaces the previous one whole.
            text_ += e.text;
            composition_.clear();
            return;
        case Event::Composition:
            composition_ = e.text;
            return;
        case Event::Focus:
            focused_ = e.down;
            return;
        case Event::Resize:
            SetWindowSize(e.w, e.h);
            return;
        case Event::Stick:
            stick_ = e.stick;
            return;
        case Event::Action:
            SetAction(e.action, e.down);
            return;
        case Event::Quit:
            engine.Quit();
            return;
        case Event::Foreground: {
            // Ignoring repeats keeps the callbacks to one call per real change.
            if (foreground_ == e.down) return;
            foreground_ = e.down;
            if (!foreground_) {
                // Fingers do not survive a trip to the background: release them.
                for (const Finger& f : fingers_)
                    pointerEvents_.push_back({f.id, PointerPhase::Cancel, f.position});
                fingers_.clear();
                // Held keys are dropped without a key-up report, so GetKeyUp stays false for them,
                // even if their release arrives later.
                keys_.clear();
                for (bool& b : actions_) b = false;
                if (pauseInBackground && !pausedByUs_) {
                    // Saved before it is set to 0: a game running at 0.5 returns to 0.5.
                    // pausedByUs_ records that this pause is ours, so the way back restores the
                    // scale even if pauseInBackground was switched off meanwhile.
                    savedTimeScale_ = engine.time().timeScale;
                    engine.time().timeScale = 0;
                    pausedByUs_ = true;
                }
            } else if (pausedByUs_) {
                // Someone else may have changed the time scale meanwhile; then theirs stands.
                if (engine.time().timeScale == 0) engine.time().timeScale = savedTimeScale_;
                pausedByUs_ = false;
            }
            // Works on a copy, so a callback may change the list while it is being walked. By now
            // the foreground state, the released input and the time scale are already updated.
            auto callbacks = foregroundChanged;
            for (auto& cb : callbacks)
                if (cb) cb(foreground_);
            return;
        }
    }
}

// --- queries -----------------------------------------------------------------------------------

bool InputSystem::GetKey(const std::string& name) const {
    // Callers may use any case, because the name is normalised like the stored ones.
    return keys_.count(NormaliseKey(name)) > 0;
}
bool InputSystem::GetKeyDown(const std::string& name) const {
    return keysDown_.count(NormaliseKey(name)) > 0;
}
bool InputSystem::GetKeyUp(const std::string& name) const {
    return keysUp_.count(NormaliseKey(name)) > 0;
}
bool InputSystem::GetAction(InputAction action) const {
    return actions_[ActionIndex(action)];
}
bool InputSystem::GetActionDown(InputAction action) const {
    return actionsDown_[ActionIndex(action)];
}

float InputSystem::GetAxisRaw(const std::string& axis) const {
    // Looks in keys_ directly, so the names given here must be lower case.
    auto held = [this](const char* a, const char* b) { return keys_.count(a) || keys_.count(b); };
    float v = 0;
    if (axis == "Horizontal") {
        // Opposite keys cancel to 0, and "right" together with "d" still counts as 1. With "d"
        // held and the stick at 0.5 the sum is 1.5, which the final clamp brings to 1.
        v = static_cast<float>(held("right", "d")) - static_cast<float>(held("left", "a")) + stick_.x;
    } else if (axis == "Vertical") {
        v = static_cast<float>(held("up", "w")) - static_cast<float>(held("down", "s")) + stick_.y;
    } else {
        return 0;
    }
    return math::Clamp(v, -1, 1);
}

// The flag is set even without SDL video, where injected text takes the keyboard's place. An
// unfinished composition from earlier input is discarded.
void InputSystem::StartTextInput() {
    textInputActive_ = true;
    composition_.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputSystem::StopTextInput() {
    textInputActive_ = false;
    composition_.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace ng
