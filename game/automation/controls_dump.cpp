/*
 * Takes one reading of the on-screen controls for the dump. The stick's fields come from the first
 * joystick found, while the buttons are gathered by object name. Points go through ScriptPoint on
 * the way out, which turns window pixels into canvas units with y flipped.
 */
#include "game/automation/controls_dump.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "game/match/control_button_player.h"
#include "game/match/single_joystick.h"

using Json = nlohmann::ordered_json;

namespace {

// World (window pixels, y up) to script coordinates, rounded to a tenth of a unit.
Json ScriptPoint(const ng::Component& c, ng::Vec2 world) {
    auto* canvas = c.gameObject().GetComponentInParent<ng::ui::Canvas>();
    ng::ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // With a scale of 2 and a screen 1600 high, world (300, 1000) becomes x 150, y 300. Without a
    // root canvas the scale is 1 and the height 0, so y comes out negated.
    const float k = root && root->scaleFactor() > 0 ? root->scaleFactor() : 1.0f;
    const float h = root ? root->screenSize().y : 0;
    auto tenth = [](float v) { return std::round(v * 10) / 10; };
    return Json{{"x", tenth(world.x / k)}, {"y", tenth((h - world.y) / k)}};
}

}  // namespace

void AppendControlsDump(ng::Engine& engine, Json& doc) {
    auto sticks = engine.FindObjectsOfType<SingleJoystick>();
    auto buttons = engine.FindObjectsOfType<ControlButtonPlayer>();
    if (sticks.empty() && buttons.empty()) return;
    Json out;
    if (!sticks.empty()) {
        const SingleJoystick& s = *sticks.front();
        Json j;
        j["mode"] = ToString(s.mode());
        j["deadZone"] = s.settings().deadZone;
        j["size"] = s.settings().size;
        const Json at = ScriptPoint(s, s.WorldCentre()), home = ScriptPoint(s, s.HomeWorldCentre());
        j["x"] = at["x"];
        j["y"] = at["y"];
        j["homeX"] = home["x"];
        j["homeY"] = home["y"];
        // Compares the rounded points, so an offset that disappears in rounding to a tenth still
        // counts as home.
        j["atHome"] = at == home;
        j["shown"] = s.isActiveAndEnabled() && s.shown();
        j["held"] = s.held();
        const ng::Vec3 in = s.GetInput();
        j["input"] = {in.x, in.y};
        out["joystick"] = j;
    }
    Json presses = Json::object();
    // Buttons that share an object name share one entry, and the last one visited sets its count.
    for (ControlButtonPlayer* b : buttons) presses[b->gameObject().name()] = b->pressCount;
    out["presses"] = presses;
    doc["controls"] = out;
}
