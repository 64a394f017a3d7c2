#include "game/automation/autoplay_tutorial.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/automation/script_driver.h"
#include "game/automation/tutorial_dump.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr float kNudge = 0.6f;  // seconds of stick towards a goal the walk stops short of

const Json& Field(const Json& t, const char* name) {
    static const Json none;
    return t.is_object() && t.contains(name) ? t[name] : none;
}

bool At(const Json& place, float& x, float& y) {
    if (!place.is_object() || !place.contains("x") || !place.contains("y")) return false;
    x = place["x"].get<float>();
    y = place["y"].get<float>();
    return true;
}

// Walks to `reach` + 0.8 short of the goal from the side (sx, sy), then pushes the stick towards it:
// the tutorial takes the stick away the moment the survivor gets there, so a walk to the goal
// itself would stop short.
std::string Approach(float gx, float gy, float sx, float sy, float reach) {
    const float d = reach + 0.8f;
    char text[256];
    std::snprintf(text, sizeof text,
                  "walk %.2f %.2f 30\nstick %.2f %.2f\nwait %.2f\nstick release\nwait 0.3\n",
                  static_cast<double>(gx + sx * d), static_cast<double>(gy + sy * d),
                  static_cast<double>(-sx), static_cast<double>(-sy), static_cast<double>(kNudge));
    return text;
}

}  // namespace

AutoplayTutorial::AutoplayTutorial(ng::Engine& engine) : engine_(engine) {}

AutoplayTutorial::~AutoplayTutorial() = default;

bool AutoplayTutorial::Run(const std::string& source) {
    action_ = std::make_unique<ScriptDriver>(engine_);
    action_->dumpProvider = [] {
        Json doc;
        AppendTutorialDump(doc);
        return doc;
    };
    return action_->BeginSource(source, "autoplay tutorial");
}

void AutoplayTutorial::OnFrame() {
    if (action_) {
        const ScriptDriver::Step step = action_->OnFrame();
        if (!step.quit) return;
        if (step.exitCode != 0)
            ng::log::Warning("Autoplay: tutorial action failed (" + action_->failure() + "); trying again");
        action_.reset();
    }
    Json doc;
    AppendTutorialDump(doc);
    if (!doc.contains("tutorial")) return;
    const Json& t = doc["tutorial"];
    const std::string step = t.value("step", "None");
    const int mode = t.value("mode", -1);
    // The third night's gate is opened, then walked through: two phases of one step.
    const Json& line = Field(t, "lineTutorialObj");
    const bool lineShown = line.is_object() && line.value("active", false);
    const std::string key = step + (step == "OpenGate" && lineShown ? "/out" : "");
    const double now = engine_.time().unscaledTime;
    if (key == actedOn_ && now - actedAt_ < kRetrySeconds) return;

    float x = 0, y = 0;
    std::string source;
    if (step == "GoToTarget") {
        // The goal of each night's first stretch, and the side it is walked up to from.
        if (mode == 0 && At(Field(t, "keyLevel"), x, y))
            source = Approach(x, y, -1, 0, 4.0f);
        else if (mode == 1 && At(Field(t, "missionIngameControl"), x, y))
            source = Approach(x, y, 0, -1, 1.2f);
        else if (mode == 2 && At(Field(t, "machineController"), x, y))
            source = Approach(x, y, -1, 0, 6.0f);
    } else if (step == "CarryHome" && At(Field(t, "targetKeyLevel"), x, y)) {
        source = Approach(x, y, 0, -1, 1.8f);
    } else if (step == "GoToGate" && At(Field(t, "gateTrans"), x, y)) {
        source = Approach(x, y, 0, 1, 5.0f);
    } else if (step == "PressButton" || step == "TouchMachine" || (step == "OpenGate" && !lineShown)) {
        const Json& hud = Field(t, "hud");
        const std::string button = hud.is_object() ? hud.value("highlighted", "") : "";
        source = "click " + (button.empty() ? std::string("attackHandButton") : button) + "\nwait 0.6\n";
    } else if (step == "OpenGate" && At(Field(t, "gateTrans"), x, y) && Field(t, "exitY").is_number()) {
        char text[96];
        std::snprintf(text, sizeof text, "walk %.2f %.2f 30\n", static_cast<double>(x),
                      static_cast<double>(t["exitY"].get<float>() - 0.4f));
        source = text;
    } else if (step == "SolveTask") {
        // The second night's tutorial task: the water jug.
        source = "click replaceBtn\nwait 1\n";
    }
    if (source.empty()) return;
    actedOn_ = key;
    actedAt_ = now;
    ng::log::Info("Autoplay: tutorial " + key);
    Run(source);
}
