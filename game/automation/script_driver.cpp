/*
 * Plays a text script against the running game. The source is first parsed as a whole into
 * commands, and a single bad line stops the script before any command runs. After that OnFrame is
 * called once per frame and runs commands through RunCommand, which keeps its progress in phase_,
 * since_ and a few saved points, because a command may need several frames. Clicks, drags and the
 * stick become injected pointer events, so the game sees them as real input. Waiting commands look
 * again each frame until a widget turns up or a time limit ends the script with a failure.
 */
#include "game/automation/script_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/automation/dump.h"
#include "game/characters/survivors/character_control.h"
#include "game/data/game_clock.h"
#include "game/foundation/canvas_manager.h"
#include "game/match/game_controller.h"
#include "game/match/level_controller.h"
#include "game/match/single_joystick.h"

using ng::Vec2;
using Kind = ScriptCommand::Kind;

// --- parsing -----------------------------------------------------------------------------------

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word has to be a finite number: "2.5" passes, while "2.5s" stops strtof before the end
// and fails, as do "nan" and a value too large for a float. out may be written even when the
// result is false.
bool Number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Every whitespace character the word splitter knows, so that a line of only a vertical tab or a form
// feed is an empty line and not a command with no words.
constexpr const char* kWhitespace = " \t\r\n\v\f";

// An all-blank text gives an empty result. Blanks inside the text stay as they are.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(kWhitespace);
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(kWhitespace);
    return s.substr(a, b - a + 1);
}

}  // namespace

// Collects the errors of the whole source and does not stop at the first, so one run shows them
// all. A bad line adds an error and no command; a caller has to test the result before it uses the
// commands.
ScriptParseResult ParseScript(const std::string& source, const std::string& fileName) {
    ScriptParseResult r;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A # starts a comment wherever it stands, also inside the text of type or the value of
        // expect, so neither can contain one.
        const size_t hash = raw.find('#');
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        const auto w = Split(line);
        // Blank and comment lines have been counted already, so the numbers in messages match the
        // file.
        if (w.empty()) continue;
        auto error = [&](const std::string& m) {
            r.errors.push_back(fileName + ":" + std::to_string(lineNo) + ": " + m);
        };
        ScriptCommand c;
        c.line = lineNo;
        // Reads `count` numbers from word 1 on; false (and an error) if any is missing or bad.
        auto numbers = [&](size_t count, const char* usage) {
            // The count has to match exactly: "wait 1 2" is refused, not read as "wait 1".
            if (w.size() != count + 1) {
                error(std::string("expected ") + usage);
                return false;
            }
            for (size_t i = 1; i <= count; ++i) {
                float v;
                if (!Number(w[i], v)) {
                    error("\"" + w[i] + "\" is not a number (" + usage + ")");
                    return false;
                }
                c.numbers.push_back(v);
            }
            return true;
        };
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            c.kind = Kind::Wait;
            if (!numbers(1, "wait SECONDS")) continue;
            if (c.numbers[0] < 0) {
                error("wait needs a time of 0 or more seconds");
                continue;
            }
        } else if (cmd == "click") {
            c.kind = Kind::Click;
            if (w.size() != 2) {
                error("expected click WIDGET-NAME");
                continue;
            }
            c.text = w[1];
        } else if (cmd == "hold") {
            c.kind = Kind::Hold;
            float v = 0;
            if (w.size() != 3 || !Number(w[2], v) || v < 0) {
                error("expected hold WIDGET SECONDS (0 or more seconds)");
                continue;
            }
            c.text = w[1];
            c.numbers.push_back(v);
        } else if (cmd == "walk") {
            c.kind = Kind::Walk;
            if (w.size() != 3 && w.size() != 4) {
                error("expected walk X Y [SECONDS]");
                continue;
            }
            bool ok = true;
            for (size_t i = 1; i < w.size(); ++i) {
                float v = 0;
                if (!Number(w[i], v)) {
                    error("\"" + w[i] + "\" is not a number (walk X Y [SECONDS])");
                    ok = false;
                    break;
                }
                c.numbers.push_back(v);
            }
            if (!ok) continue;
            // Fills in the default limit, so RunCommand can read numbers[2] whether or not the
            // script gave a time.
            if (c.numbers.size() < 3) c.numbers.push_back(ScriptDriver::kWalkTimeout);
            if (c.numbers[2] <= 0) {
                error("walk needs a time limit above 0 seconds");
                continue;
            }
        } else if (cmd == "drag" && w.size() == 4) {
            // Has to be tested before the plain drag below. "drag A B 1" has four words and means
            // two widgets, while the form with coordinates has six. Any other count falls through
            // to the later branch, whose error names both forms.
            c.kind = Kind::DragWidget;
            float v = 0;
            if (!Number(w[3], v) || v < 0) {
                error("expected drag WIDGET1 WIDGET2 SECONDS (0 or more seconds)");
                continue;
            }
            c.text = w[1];
            c.value = w[2];
            c.numbers.push_back(v);
        } else if (cmd == "tap") {
            c.kind = Kind::Tap;
            if (!numbers(2, "tap X Y")) continue;
        } else if (cmd == "drag") {
            c.kind = Kind::Drag;
            if (!numbers(5, "drag X1 Y1 X2 Y2 SECONDS or drag WIDGET1 WIDGET2 SECONDS")) continue;
            if (c.numbers[4] < 0) {
                error("drag needs a time of 0 or more seconds");
                continue;
            }
        } else if (cmd == "stick") {
            if (w.size() == 2 && w[1] == "release") {
                c.kind = Kind::StickRelease;
            } else {
                c.kind = Kind::Stick;
                if (!numbers(2, "stick X Y or stick release")) continue;
                // Each axis is checked on its own, so 1 1 is allowed although that vector is
                // longer than 1.
                if (std::fabs(c.numbers[0]) > 1 || std::fabs(c.numbers[1]) > 1) {
                    error("stick X Y takes values from -1 to 1");
                    continue;
                }
            }
        } else if (cmd == "touch") {
            c.kind = Kind::Touch;
            const char* usage = "touch ID down|move|up X Y";
            float id = -1, x = 0, y = 0;
            // The id is read as a float and must equal its floor, which refuses 1.5. The range
            // test makes the cast to int below exact.
            if (w.size() != 5 || !Number(w[1], id) || id != std::floor(id) || id < 0 || id > 9 ||
                (w[2] != "down" && w[2] != "move" && w[2] != "up") || !Number(w[3], x) || !Number(w[4], y)) {
                error(std::string("expected ") + usage + " (ID 0-9)");
                continue;
            }
            c.finger = static_cast<int>(id);
            // These numbers index the table of pointer phases in RunCommand, so the two have to
            // keep the same order.
            c.phase = w[2] == "down" ? 0 : w[2] == "move" ? 1 : 2;
            c.numbers = {x, y};
        } else if (cmd == "key") {
            c.kind = Kind::Key;
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up")) {
                error("expected key NAME down|up");
                continue;
            }
            c.text = w[1];
            c.down = w[2] == "down";
        } else if (cmd == "screenshot" || cmd == "dump") {
            c.kind = cmd == "dump" ? Kind::Dump : Kind::Screenshot;
            if (w.size() != 2) {
                error("expected " + cmd + (cmd == "dump" ? " FILE" : " NAME"));
                continue;
            }
            c.text = w[1];
        } else if (cmd == "expect") {
            c.kind = Kind::Expect;
            if (w.size() < 3) {
                error("expected expect PATH VALUE");
                continue;
            }
            c.text = w[1];
            // Takes the rest of the line and not the split words, so blanks inside the value
            // survive. The search for the path starts after the six letters of the command: for
            // "expect c c d" it finds the c at position 7 and leaves "c d", where a search from 0
            // would stop at the c inside "expect".
            c.value = Trim(line.substr(line.find(w[1], line.find("expect") + 6) + w[1].size()));
        } else if (cmd == "clock") {
            c.kind = Kind::Clock;
            std::string why;
            // Checks the form alone, with 0 as the base time, and drops the result. The text is
            // kept and parsed again when the command runs, because the clock of that moment is not
            // known yet.
            if (w.size() != 2 || !GameClock::ParseSetting(w[1], 0, why)) {
                error("expected clock TIME (2027-01-31T09:00, +2d, +7h, -1d)");
                continue;
            }
            c.text = w[1];
        } else if (cmd == "type") {
            c.kind = Kind::Type;
            if (w.size() < 2) {
                error("expected type TEXT");
                continue;
            }
            // Everything after the command word, with the blanks between the words kept; blanks at
            // the two ends are lost.
            c.text = Trim(line.substr(line.find("type") + 4));
        } else if (cmd == "quit") {
            c.kind = Kind::Quit;
            if (w.size() != 1) {
                error("quit takes nothing after it");
                continue;
            }
        } else {
            error("unknown command \"" + cmd + "\"");
            continue;
        }
        // Reached just by lines that passed their checks, since each error above continues with
        // the next line.
        r.commands.push_back(std::move(c));
    }
    return r;
}

// --- running -----------------------------------------------------------------------------------

ScriptDriver::ScriptDriver(ng::Engine& engine) : ScriptDriver(engine, Options{}) {}

// Sets working defaults for the two hooks. The default dump holds the "ui" part alone, so paths
// such as "match" need another provider. The screenshot hook captures this and is therefore tied
// to the address of this driver.
ScriptDriver::ScriptDriver(ng::Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)) {
    dumpProvider = [] {
        nlohmann::ordered_json d;
        d["ui"] = DumpUi();
        return d;
    };
    screenshotter = [this](const std::string& path) {
        auto* rs = engine_.GetSystem<ng::render::RenderSystem>();
        return rs && rs->ok() && rs->SaveScreenshotNow(engine_, path);
    };
}

// Reads the script, up to kMaxScriptBytes, and hands it to BeginSource. On a read error it still
// marks the driver as started, so that OnFrame ends the run with exit code 2 and does not wait for
// a script.
bool ScriptDriver::Begin(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ng::platform::ReadAllBytes(path, bytes, &error, kMaxScriptBytes)) {
        started_ = true;
        parseExit_ = 2;
        failure_ = path + ": cannot read the script (" + error + ")";
        ng::log::Error("Script: " + failure_);
        return false;
    }
    return BeginSource(std::string(bytes.begin(), bytes.end()), path);
}

// Rewinds to the first command and its first phase. A false result means that the source has
// errors: they are logged one by one, joined with line breaks in failure_, and turned into exit
// code 2 by the next OnFrame.
bool ScriptDriver::BeginSource(const std::string& source, const std::string& name) {
    name_ = name;
    started_ = true;
    done_ = false;
    pc_ = 0;
    phase_ = 0;
    ScriptParseResult r = ParseScript(source, name);
    if (!r.ok()) {
        parseExit_ = 2;
        failure_.clear();
        for (const std::string& e : r.errors) {
            ng::log::Error("Script: " + e);
            failure_ += (failure_.empty() ? "" : "\n") + e;
        }
        return false;
    }
    parseExit_ = 0;
    commands_ = std::move(r.commands);
    ng::log::Info("Script: " + name + ", " + std::to_string(commands_.size()) + " commands");
    return true;
}

// Ends the script with exit code 1 and a message that names the script and line. The caller has to
// store the returned step in its out parameter, because OnFrame stops when it sees quit there.
ScriptDriver::Step ScriptDriver::Fail(const ScriptCommand& c, const std::string& message) {
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + message;
    ng::log::Error("Script failed: " + failure_);
    done_ = true;
    return {true, 1};
}

// Advances the script by one frame. Commands that need no input, such as dump and expect, run one
// after another in the same frame; one that is not finished is called again next frame. Running
// out of commands ends the script with code 0.
ScriptDriver::Step ScriptDriver::OnFrame() {
    if (!started_ || done_) return {done_, done_ && !failure_.empty() ? 1 : 0};
    if (parseExit_) {
        done_ = true;
        return {true, parseExit_};
    }
    while (pc_ < commands_.size()) {
        Step out;
        const bool finished = RunCommand(commands_[pc_], out);
        // Tested before finished, because a command that times out reports its failure through out
        // and returns false.
        if (out.quit) {
            done_ = true;
            return out;
        }
        if (!finished) return {};
        const Kind k = commands_[pc_].kind;
        // The phase is cleared together with the step to the next command: each command takes
        // phase_ 0 as its sign to set up its own start time and points.
        ++pc_;
        phase_ = 0;
        // Injected input is handled in the next frame's input phase: let it land before going on.
        if (k == Kind::Click || k == Kind::Tap || k == Kind::Drag || k == Kind::DragWidget ||
            k == Kind::Hold || k == Kind::Walk || k == Kind::Stick || k == Kind::StickRelease ||
            k == Kind::Touch || k == Kind::Key || k == Kind::Type)
            return {};
    }
    done_ = true;
    ng::log::Info("Script: " + name_ + " done");
    return {true, 0};
}

// Scales a point from the canvas's reference units to window pixels: with a scale factor of 0.5,
// (200, 100) becomes (100, 50). The canvas manager's canvas is preferred, then the UI system's
// main one; with neither, the point stays as it is.
Vec2 ScriptDriver::ReferenceToWindow(Vec2 ref) const {
    ng::ui::Canvas* canvas = nullptr;
    if (CanvasManager::IsInstanceValid()) canvas = CanvasManager::instance()->_UICanvas;
    if (!canvas)
        if (auto* ui = engine_.GetSystem<ng::ui::UISystem>()) canvas = ui->mainCanvas();
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    return ref * k;
}

namespace {

// Every live component from the widget up has started (listeners wired at start are there).
bool Started(const ng::GameObject& o) {
    // Climbs to the root, because a parent's component may be the one that wires the widget.
    // Disabled components are passed over: waiting for one of them to start could take forever.
    for (const ng::GameObject* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (c->isActiveAndEnabled() && !c->hasStarted()) return false;
    return true;
}

// All conditions for a press to have an effect, the cheap ones first. The RectTransform is
// required because WidgetPointer uses it untested. A widget without a Selectable can pass, since
// the interactable test applies just when there is one.
bool Clickable(ng::ui::UISystem* ui, ng::GameObject& o) {
    if (!o.activeInHierarchy() || !o.GetComponent<ng::ui::RectTransform>()) return false;
    if (!Started(o)) return false;
    const ng::ui::GroupState g = ng::ui::GroupStateOf(o);
    if (g.alpha <= 0 || !g.interactable || !g.blocksRaycasts) return false;
    if (auto* s = o.GetComponent<ng::ui::Selectable>(); s && !s->IsInteractable()) return false;
    return ui && ui->IsReachable(o);
}

// Depth first, parent before children. A match by name that cannot be clicked does not end the
// search, so a hidden widget does not block a usable one of the same name further on.
ng::GameObject* FindNamed(ng::ui::UISystem* ui, ng::GameObject& root, const std::string& name) {
    if (root.name() == name && Clickable(ui, root)) return &root;
    for (ng::GameObject* c : root.children())
        if (ng::GameObject* f = FindNamed(ui, *c, name)) return f;
    return nullptr;
}

}  // namespace

// Looks up "Name" or "Screen/Name". The split is at the last slash, so "A/B/C" means widget C in
// the screen whose identifier is "A/B". The result is for use in the same frame: callers look
// again each frame and keep the position, not the pointer.
ng::GameObject* ScriptDriver::FindClickable(const std::string& path) const {
    auto* ui = engine_.GetSystem<ng::ui::UISystem>();
    if (!ui) return nullptr;
    // A screen built since the last frame stands where its layout puts it only from the next
    // input phase: lay it out now, or the tap goes where the widget is not.
    ui->EnsureLaidOut();
    std::string identifier, name = path;
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
        identifier = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    // Top-most screens first, so a name shared by a menu and the popup over it means the popup.
    for (int l = kUILayerCount - 1; l >= 0; --l) {
        const auto screens = CanvasManager::OpenScreens(static_cast<eUILayer>(l));
        // Backwards through the list, so that of two screens in one layer the later one is tried
        // first.
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            if (!identifier.empty() && (*it)->UIIdentifier != identifier) continue;
            if (ng::GameObject* f = FindNamed(ui, (*it)->gameObject(), name)) return f;
        }
    }
    // A path with a screen is never satisfied from elsewhere: the widget is reported as missing
    // until that screen is open.
    if (!identifier.empty()) return nullptr;
    // Widgets outside the stack (a scene's own canvas, the toast).
    for (auto& o : engine_.objects())
        if (o->name() == name && !o->IsDestroyRequested() && Clickable(ui, *o)) return o.get();
    return nullptr;
}

// Turns a stick value into two window points: the centre of the stick's background and the place
// to push to. Input (1, 0) gives the middle of the right edge, as half the scaled size is one full
// push. False means that no ready, enabled stick exists.
bool ScriptDriver::StickTarget(Vec2 input, Vec2& centreWin, Vec2& targetWin) const {
    for (SingleJoystick* s : engine_.FindObjectsOfType<SingleJoystick>()) {
        if (!s->ready() || !s->isActiveAndEnabled()) continue;
        ng::ui::RectTransform& bg = s->bgImage->rectTransform();
        const Vec2 c = bg.WorldCenter();
        const ng::Vec3 scale = bg.transform().lossyScale();
        const Vec2 half{bg.size().x * 0.5f * scale.x, bg.size().y * 0.5f * scale.y};
        const Vec2 t = c + Vec2{input.x * half.x, input.y * half.y};
        auto* canvas = s->gameObject().GetComponentInParent<ng::ui::Canvas>();
        const float h = canvas ? canvas->rootCanvas()->screenSize().y : 0;
        // UI positions count y from the bottom and pointer positions from the top, hence the flip:
        // on a screen 1080 high, y 200 becomes 880.
        centreWin = {c.x, h - c.y};
        targetWin = {t.x, h - t.y};
        return true;
    }
    return false;
}

// The first call presses at the centre and a later one moves to the target, so a push takes at
// least two calls in separate frames. The finger stays down until ReleaseStick, also across script
// commands.
bool ScriptDriver::SteerStick(Vec2 input) {
    auto* in = engine_.GetSystem<ng::InputSystem>();
    Vec2 centre, target;
    if (!in || !StickTarget(input, centre, target)) return false;
    if (!stickDown_) {
        in->InjectPointer(kStickFinger, ng::PointerPhase::Down, centre);
        stickDown_ = true;
        stickPos_ = centre;
        // A drag starts only past the threshold: pass it on the way if the target is close.
        auto* ui = engine_.GetSystem<ng::ui::UISystem>();
        const float threshold = (ui ? ui->dragThreshold : 10) + 2;
        // With a drag threshold of 10 the limit is 12 pixels. A target 5 pixels to the right first
        // sends the finger 12 pixels right, which starts the drag, and the next call brings it
        // back to 5. When the target is the centre itself there is no direction to take, so x is
        // used.
        if (Vec2::Distance(centre, target) < threshold) {
            const Vec2 dir = target == centre ? Vec2{1, 0} : (target - centre).Normalized();
            stickPos_ = centre + dir * threshold;
            in->InjectPointer(kStickFinger, ng::PointerPhase::Move, stickPos_);
        }
        return true;
    }
    stickPos_ = target;
    in->InjectPointer(kStickFinger, ng::PointerPhase::Move, target);
    return true;
}

// Lifts the finger where it was last sent. With no finger down it sends nothing, so it can be
// called at any time.
void ScriptDriver::ReleaseStick() {
    auto* in = engine_.GetSystem<ng::InputSystem>();
    if (stickDown_ && in) in->InjectPointer(kStickFinger, ng::PointerPhase::Up, stickPos_);
    stickDown_ = false;
}

// The widget's centre in window pixels, with y flipped as in StickTarget. The widget must have a
// RectTransform; both searches check that before they return one.
Vec2 ScriptDriver::WidgetPointer(ng::GameObject& widget) const {
    const Vec2 world = widget.GetComponent<ng::ui::RectTransform>()->WorldCenter();
    auto* canvas = widget.GetComponentInParent<ng::ui::Canvas>();
    const float h = canvas ? canvas->rootCanvas()->screenSize().y : 0;
    return {world.x, h - world.y};
}

// Replaces each ${path} by its value from the dump: "${popups.SpinPopup.prizeButtons.0}" can
// become "getItRewardButton". Inserted text is not searched again for placeholders. On false, why
// holds the reason and out may be partly filled.
bool ScriptDriver::Expand(const std::string& text, std::string& out, std::string& why) const {
    out.clear();
    size_t at = 0;
    nlohmann::ordered_json dump;
    bool dumped = false;
    for (;;) {
        const size_t open = text.find("${", at);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open);
        if (close == std::string::npos) {
            why = "unclosed ${ in \"" + text + "\"";
            return false;
        }
        // The dump is taken at the first placeholder and shared by the rest, so plain names cost
        // no dump and all values come from one moment.
        if (!dumped) {
            dump = Dump();
            dumped = true;
        }
        const std::string path = text.substr(open + 2, close - open - 2);
        nlohmann::ordered_json scratch;
        const nlohmann::ordered_json* v = DumpLookup(dump, path, scratch);
        // A null counts as missing here, because it cannot name a widget; expect, in contrast, can
        // compare with null.
        if (!v || v->is_null()) {
            why = "no value at " + path + " in the dump";
            return false;
        }
        out += text.substr(at, open - at);
        // Strings go in without their quotes, other values as JSON text, so the number 3 becomes
        // "3".
        out += v->is_string() ? v->get<std::string>() : v->dump();
        at = close + 1;
    }
    out += text.substr(at);
    return true;
}

// A looser search than FindClickable: being active with an alpha above 0 is enough, and the widget
// need not take clicks. It looks in open screens alone and has no fallback to widgets outside
// them.
ng::GameObject* ScriptDriver::FindVisible(const std::string& path) const {
    std::string identifier, name = path;
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
        identifier = path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    // A std::function and not a plain lambda, because the search calls itself by name.
    std::function<ng::GameObject*(ng::GameObject&)> find = [&](ng::GameObject& o) -> ng::GameObject* {
        if (o.name() == name && o.activeInHierarchy() && o.GetComponent<ng::ui::RectTransform>() &&
            ng::ui::GroupStateOf(o).alpha > 0)
            return &o;
        for (ng::GameObject* ch : o.children())
            if (ng::GameObject* f = find(*ch)) return f;
        return nullptr;
    };
    for (int l = kUILayerCount - 1; l >= 0; --l) {
        const auto screens = CanvasManager::OpenScreens(static_cast<eUILayer>(l));
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            if (!identifier.empty() && (*it)->UIIdentifier != identifier) continue;
            if (ng::GameObject* f = find((*it)->gameObject())) return f;
        }
    }
    return nullptr;
}

// Without a provider the result is a null document, in which a path lookup is left to fail in the
// usual way.
nlohmann::ordered_json ScriptDriver::Dump() const {
    return dumpProvider ? dumpProvider() : nlohmann::ordered_json{};
}

// Runs one frame of a command. True means finished, false means call again next frame with the
// same command; a failure or quit is reported through out, whatever the return value. phase_ is 0
// on the first call and is advanced here as the command goes on.
bool ScriptDriver::RunCommand(const ScriptCommand& c, Step& out) {
    auto* input = engine_.GetSystem<ng::InputSystem>();
    // Unscaled time, so waits and time limits do not follow the game's time scale and still run
    // out while it is paused that way.
    const double now = engine_.time().unscaledTime;
    const bool needsInput = c.kind == Kind::Click || c.kind == Kind::Tap || c.kind == Kind::Drag ||
                            c.kind == Kind::DragWidget || c.kind == Kind::Hold || c.kind == Kind::Walk ||
                            c.kind == Kind::Stick || c.kind == Kind::StickRelease || c.kind == Kind::Touch ||
                            c.kind == Kind::Key || c.kind == Kind::Type;
    // Checked once for all input kinds, so the cases below use input without a test. A kind added
    // later that injects input has to be added to the list above.
    if (needsInput && !input) {
        out = Fail(c, "the game has no input system to send this to");
        return true;
    }
    // i is the index of the x value: point(0) uses numbers 0 and 1, point(2) uses numbers 2 and 3.
    auto point = [&](size_t i) { return ReferenceToWindow({c.numbers[i], c.numbers[i + 1]}); };
    switch (c.kind) {
        case Kind::Wait:
            if (phase_ == 0) {
                since_ = now;
                phase_ = 1;
            }
            // The small allowance keeps a rounding error in the clock from costing an extra frame.
            // "wait 0" is finished on its first call.
            return now - since_ >= c.numbers[0] - 1e-6;

        case Kind::Click:
            // Three phases: expand the name, look for the widget each frame until it can be
            // clicked, then release one frame after the press. The first two can fall in the same
            // frame. Placeholders are expanded once, so the name does not change while the command
            // waits.
            if (phase_ == 0) {
                since_ = now;
                phase_ = 1;
                std::string why;
                if (!Expand(c.text, widget_, why)) {
                    out = Fail(c, "click " + c.text + ": " + why);
                    return true;
                }
            }
            if (phase_ == 1) {
                ng::GameObject* target = FindClickable(widget_);
                if (!target) {
                    // The false return does not keep the command alive after a failure: Fail has
                    // set quit in out, and OnFrame acts on that first.
                    if (now - since_ > options_.clickTimeout)
                        out = Fail(c, "click " + widget_ + ": no visible, interactable widget named \"" +
                                          widget_ + "\" after " +
                                          std::to_string(static_cast<int>(options_.clickTimeout)) + " s");
                    return false;
                }
                pointer_ = WidgetPointer(*target);
                input->InjectPointer(kClickFinger, ng::PointerPhase::Down, pointer_);
                phase_ = 2;
                return false;
            }
            // Released at the saved point, even if the widget has moved or gone since the press.
            input->InjectPointer(kClickFinger, ng::PointerPhase::Up, pointer_);
            return true;

        case Kind::Hold:
            if (phase_ == 0) {
                since_ = now;
                phase_ = 1;
                std::string why;
                if (!Expand(c.text, widget_, why)) {
                    out = Fail(c, "hold " + c.text + ": " + why);
                    return true;
                }
            }
            if (phase_ == 1) {
                ng::GameObject* target = FindClickable(widget_);
                if (!target) {
                    if (now - since_ > options_.clickTimeout)
                        out = Fail(c, "hold " + widget_ + ": no visible, interactable widget named \"" +
                                          widget_ + "\"");
                    return false;
                }
                pointer_ = WidgetPointer(*target);
                input->InjectPointer(kClickFinger, ng::PointerPhase::Down, pointer_);
                // The clock restarts at the press, so the search does not shorten the hold: if the
                // widget turns up after 2 seconds, "hold X 1" still keeps the finger down for 1
                // second.
                since_ = now;
                phase_ = 2;
                return false;
            }
            if (now - since_ < c.numbers[0] - 1e-6) return false;
            input->InjectPointer(kClickFinger, ng::PointerPhase::Up, pointer_);
            return true;

        case Kind::DragWidget: {
            if (phase_ == 0) {
                since_ = now;
                phase_ = 1;
                std::string why;
                // Both names are expanded before the press, so a bad placeholder in the second
                // cannot leave a finger down.
                if (!Expand(c.text, widget_, why) || !Expand(c.value, widget2_, why)) {
                    out = Fail(c, "drag " + c.text + " " + c.value + ": " + why);
                    return true;
                }
            }
            if (phase_ == 1) {
                // The start may be a picture on a control (a slider's handle): visible is enough.
                ng::GameObject* a = FindVisible(widget_);
                ng::GameObject* b = FindVisible(widget2_);
                if (!a || !b) {
                    // Names the widget that is missing: the second if the first was found,
                    // otherwise the first.
                    if (now - since_ > options_.clickTimeout)
                        out = Fail(c, "drag: no visible widget named \"" + (a ? widget2_ : widget_) + "\"");
                    return false;
                }
                from_ = WidgetPointer(*a);
                to_ = WidgetPointer(*b);
                input->InjectPointer(kDragFinger, ng::PointerPhase::Down, from_);
                since_ = now;
                phase_ = 2;
                return false;
            }
            if (phase_ == 2) {
                // The share of the way covered, from the time since the press: 0.5 seconds into a
                // 2-second drag gives 0.25. A drag of 0 seconds gets 1 at once, which also avoids
                // dividing by zero.
                const double t = c.numbers[0] > 0 ? (now - since_) / c.numbers[0] : 1.0;
                input->InjectPointer(kDragFinger, ng::PointerPhase::Move,
                                     Vec2::Lerp(from_, to_, static_cast<float>(std::min(1.0, t))));
                // The move at t of 1 or more is clamped to the end point, and the release waits
                // for the next frame, so the game sees the finger arrive before it lifts.
                if (t >= 1) phase_ = 3;
                return false;
            }
            input->InjectPointer(kDragFinger, ng::PointerPhase::Up, to_);
            return true;
        }

        case Kind::Walk: {
            if (phase_ == 0) {
                since_ = now;
                phase_ = 1;
                // The path belongs to the driver and may be left over from an earlier walk, so it
                // is cleared before it could be followed.
                path_.clear();
                replanAt_ = now;
            }
            const Vec2 goal{c.numbers[0], c.numbers[1]};
            ng::GameObject* player = nullptr;
            // Where a referee exists its character is the one used, and if that is absent or
            // inactive the walk waits; the search by type is not tried then.
            if (GameController::Exists()) {
                if (ng::GameObject* p = GameController::Instance()->_charControl.Get();
                    p && p->activeInHierarchy())
                    player = p;
            } else if (auto* survivor = engine_.FindObjectOfType<CharacterControl>()) {
                player = &survivor->gameObject();  // the tutorial: no referee, one survivor
            }
            // The limit is tested first, also without a player, so waiting for a character ends
            // too. The stick is released before the failure, so the finger is not left down.
            if (now - since_ > c.numbers[2]) {
                ReleaseStick();
                const std::string at = player ? " (the player stands at " +
                                                    std::to_string(player->transform().position().x) + ", " +
                                                    std::to_string(player->transform().position().y) + ")"
                                              : " (no player character)";
                out = Fail(c, "walk: did not reach the point in time" + at);
                return true;
            }
            if (!player) return false;
            const Vec2 at = player->transform().position().xy();
            if (Vec2::Distance(at, goal) <= kWalkArrive) {
                ReleaseStick();
                return true;
            }
            // The route is planned again each second, because the player can drift off it or be
            // pushed. Without a level controller there is no grid, and the path is a straight line
            // to the goal.
            if (path_.empty() || now >= replanAt_) {
                path_.clear();
                if (LevelController::Exists()) {
                    const ng::nav::PathGrid& grid = LevelController::Instance()->pathGrid;
                    path_ = grid.Smooth(grid.FindPath(at, goal, true));
                }
                // Added whatever the grid returned, so the path is never empty and its last point
                // is the exact goal.
                path_.push_back(goal);
                pathIndex_ = 0;
                replanAt_ = now + 1.0;
            }
            // Passes over the points that are nearer than 0.35. The + 1 keeps the last point in
            // place, so pathIndex_ stays valid and the goal is left to the arrival test above.
            while (pathIndex_ + 1 < path_.size() && Vec2::Distance(at, path_[pathIndex_]) < 0.35f)
                ++pathIndex_;
            const Vec2 to = path_[pathIndex_] - at;
            const float d = Vec2::Distance(at, goal);
            // Slows down near the goal: at a distance of 0.4 the push is 0.4 / 0.8 + 0.35 = 0.85,
            // and from 0.52 on it is the full 1. The distance is to the goal, not to the next
            // point, so corners on the way do not slow the walk.
            const float push = std::clamp(d / 0.8f + 0.35f, 0.35f, 1.0f);
            // The result is not used: while no stick is active nothing is pushed, and the time
            // limit above ends the walk.
            SteerStick(to.Normalized() * push);
            return false;
        }

        case Kind::Tap:
            // Presses at the given point without looking for a widget, so it neither waits nor
            // fails when nothing is there. The point is saved so that press and release share it.
            if (phase_ == 0) {
                pointer_ = point(0);
                input->InjectPointer(kClickFinger, ng::PointerPhase::Down, pointer_);
                phase_ = 1;
                return false;
            }
            input->InjectPointer(kClickFinger, ng::PointerPhase::Up, pointer_);
            return true;

        case Kind::Drag: {
            // Worked out each frame from the script's numbers, so the points follow the canvas
            // scale if it changes during the drag.
            const Vec2 a = point(0), b = point(2);
            if (phase_ == 0) {
                input->InjectPointer(kDragFinger, ng::PointerPhase::Down, a);
                since_ = now;
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                const double t = c.numbers[4] > 0 ? (now - since_) / c.numbers[4] : 1.0;
                input->InjectPointer(kDragFinger, ng::PointerPhase::Move,
                                     Vec2::Lerp(a, b, static_cast<float>(std::min(1.0, t))));
                if (t >= 1) phase_ = 2;
                return false;
            }
            input->InjectPointer(kDragFinger, ng::PointerPhase::Up, b);
            return true;
        }

        case Kind::Stick: {
            if (phase_ == 0) {
                since_ = now;
                phase_ = 1;
            }
            // Read before SteerStick, which sets stickDown_ on a fresh press.
            const bool wasDown = stickDown_;
            if (!SteerStick({c.numbers[0], c.numbers[1]})) {
                // A missing stick is waited for as long as a widget is in click, since the stick
                // may appear later than the script asks for it.
                if (now - since_ > options_.clickTimeout)
                    out = Fail(c, "stick: no on-screen stick is active");
                return false;
            }
            // A fresh press lands first; the push follows on the next frame.
            if (!wasDown) return false;
            return true;
        }

        case Kind::StickRelease:
            ReleaseStick();
            return true;

        case Kind::Touch: {
            static constexpr ng::PointerPhase kPhases[] = {ng::PointerPhase::Down, ng::PointerPhase::Move,
                                                           ng::PointerPhase::Up};
            // One event per command, with no release added: a script has to send the up itself.
            // Adding the id to kTouchFinger0 keeps its ten fingers apart from each other.
            input->InjectPointer(kTouchFinger0 + c.finger, kPhases[c.phase], point(0));
            return true;
        }

        case Kind::Key:
            input->InjectKey(c.text, c.down);
            return true;

        case Kind::Screenshot: {
            namespace fs = std::filesystem;
            fs::path p = fs::path(options_.screenshotDir) / c.text;
            // "menu" becomes "menu.png", while a name that has an extension keeps it.
            if (!p.has_extension()) p += ".png";
            // The error code overload does not throw, and its result is not read: if the folder
            // could not be made, the write below fails and reports it.
            std::error_code ec;
            if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
            if (!screenshotter || !screenshotter(p.string()))
                out = Fail(c, "screenshot " + c.text + ": could not write " + p.string());
            return true;
        }

        case Kind::Dump: {
            // The name is used as given, relative to the working directory and not to the
            // screenshot folder. An existing file is emptied first.
            std::ofstream f(c.text, std::ios::binary | std::ios::trunc);
            if (!f) {
                out = Fail(c, "dump: cannot write " + c.text);
                return true;
            }
            f << Dump().dump(2) << "\n";
            // A file can open and the writing still fail, so the stream is tested a second time.
            if (!f) out = Fail(c, "dump: cannot write " + c.text);
            return true;
        }

        case Kind::Expect: {
            const nlohmann::ordered_json dump = Dump();
            nlohmann::ordered_json scratch;
            const nlohmann::ordered_json* got = DumpLookup(dump, c.text, scratch);
            if (!got) {
                out = Fail(c, "expect " + c.text + ": no such value in the dump");
                return true;
            }
            // The false turns exceptions off, so text that is not JSON comes back as discarded. 3
            // is read as a number and true as a bool, while a word like Coin becomes a string. A
            // string of digits in the dump therefore needs quotes in the script: 12 does not equal
            // "12".
            nlohmann::ordered_json want = nlohmann::ordered_json::parse(c.value, nullptr, false);
            if (want.is_discarded()) want = c.value;  // bare text
            bool same = *got == want;
            // Numbers may differ by one part in ten thousand, and by 0.0001 when the expected
            // value is below 1: for 200 the allowance is 0.02. This lets floats from the game
            // match rounded values in a script.
            if (!same && got->is_number() && want.is_number())
                same = std::fabs(got->get<double>() - want.get<double>()) <=
                       1e-4 * std::max(1.0, std::fabs(want.get<double>()));
            if (!same)
                out = Fail(c, "expect " + c.text + ": got " + got->dump() + ", expected " + want.dump());
            return true;
        }

        case Kind::Clock: {
            std::string why;
            // Parsed again with the game's present time as the base, so an offset such as +2d
            // counts from where the clock stands when the command runs.
            if (std::optional<std::time_t> t = GameClock::ParseSetting(c.text, GameClock::Now(), why))
                GameClock::Set(*t);
            return true;
        }

        case Kind::Type:
            input->InjectText(c.text);
            return true;

        case Kind::Quit:
            // Ends the run with code 0 at once; commands after it are not run.
            out = {true, 0};
            return true;
    }
    return true;
}
