/*
 * Reads the build settings from a JSON document, driven by a table that pairs member names with
 * string fields. The loader with parameters fills a copy and hands it to `out` only after the last
 * check has passed. The one without parameters wraps it and turns a failure into a logged warning.
 */
#include "game/data/vexlo_settings.h"

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace {

// The pointer to member lets one loop check and fill the string fields, so a new string setting
// needs only a row in kTextFields.
struct TextField {
    const char* name;
    std::string VexloSettings::*member;
};
constexpr TextField kTextFields[] = {
    {"buildVersion", &VexloSettings::buildVersion},
    {"afDevKey", &VexloSettings::afDevKey},
    {"afAppID", &VexloSettings::afAppID},
    {"adAppKey", &VexloSettings::adAppKey},
    {"adsService", &VexloSettings::adsService},
    {"analyticsService", &VexloSettings::analyticsService},
    {"remoteConfigUrl", &VexloSettings::remoteConfigUrl},
    {"analyticsUrl", &VexloSettings::analyticsUrl},
};
// The one array member, kept out of the table and counted as known so that it draws no warning.
constexpr const char* kUnitIds = "appOpenAdUnitIds";

}  // namespace

bool LoadVexloSettings(const std::string& path, VexloSettings& out, std::string& error) {
    nlohmann::json doc;
    if (!ng::content::LoadJson(path, doc, error)) return false;
    if (!doc.is_object()) {
        error = path + ": expected an object";
        return false;
    }
    // Starting from `out` is what lets absent members keep their values.
    VexloSettings next = out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        bool known = key == kUnitIds;
        for (const TextField& f : kTextFields) {
            if (key != f.name) continue;
            known = true;
            if (!it->is_string()) {
                error = path + ": " + key + ": expected a string";
                return false;
            }
            next.*f.member = it->get<std::string>();
        }
        if (!known) ng::log::Warning(path + ": " + key + ": unknown member, ignored");
    }
    if (auto it = doc.find(kUnitIds); it != doc.end()) {
        const size_t n = next.appOpenAdUnitIds.size();
        // The length must match exactly: three ids fail the document instead of leaving the fourth
        // slot as it was.
        if (!it->is_array() || it->size() != n) {
            error = path + ": " + kUnitIds + ": expected an array of " + std::to_string(n) + " strings";
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            if (!(*it)[i].is_string()) {
                error = path + ": " + kUnitIds + "[" + std::to_string(i) + "]: expected a string";
                return false;
            }
            next.appOpenAdUnitIds[i] = (*it)[i].get<std::string>();
        }
    }
    out = std::move(next);
    return true;
}

VexloSettings LoadVexloSettings() {
    VexloSettings settings;
    std::string error;
    if (!LoadVexloSettings(ng::content::Path(kVexloSettingsFile), settings, error)) {
        ng::log::Warning("build settings: " + error + "; using empty settings");
    }
    return settings;
}
