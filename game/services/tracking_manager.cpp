/*
 * Fans events out to two lists of sinks and writes each one to the log as well. OnStart fills the
 * lists, through the factory if one is set and otherwise with the default sinks, which share one
 * back end. OnUpdate compares the app's foreground and focus state with the last frame to report
 * leaving and returning. The free functions at the end are the entry for other code, and they only
 * log until OnStart has finished.
 */
#include "game/services/tracking_manager.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/input.h"
#include "game/data/firebase_remote.h"
#include "game/data/vexlo_settings.h"
#include "game/services/analytics_service.h"
#include "game/services/analytics_sinks.h"
#include "game/services/api.h"

namespace Vexlo::Analytics {

namespace {
std::string Line(const std::string& name, const AnalyticsParams& params) {
    // The parameters come from a map, so they print in key order whatever order the caller used:
    // "analytics: coin_earn placement=victory value=150".
    std::string line = "analytics: " + name;
    for (const auto& [key, value] : params) line += " " + key + "=" + ToText(value);
    return line;
}
}  // namespace

std::string ToText(const AnalyticsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    char buf[32];
    // %g keeps six significant digits, so 0.1234567 becomes 0.123457; the longest such text fits
    // well within the buffer.
    std::snprintf(buf, sizeof buf, "%g", std::get<double>(value));
    return buf;
}

void TrackingManager::OnCreate() {
    CheckInstance();
}

void TrackingManager::AddDefaultSinks() {
    const VexloSettings settings = LoadVexloSettings();
    afDevKey = settings.afDevKey;
    afAppID = settings.afAppID;
    // Created before the sinks, because each of them is constructed with a share of it.
    backend_ = AnalyticsBackend::Create(ng::platform::DataFolder(), StartupAnalyticsEndpoint());

    Analytics.clear();
    Analytics.push_back(std::make_unique<FirebaseAnalytics>(backend_));
    Analytics.back()->Init({});
    // An empty key is only logged; start-up goes on and the attribution sink is still added below.
    if (afDevKey.empty()) ng::log::Error("AF Key is empty ! Can't Publish this version ");
    LimitedAnalytics.clear();
    // This pointed into the list just cleared. Left set, it would dangle and also make ADDTracking
    // return without adding a new sink.
    attribution_ = nullptr;
    ADDTracking();

    if (!backend_->uploader) {
        // The endpoint may arrive with remote configuration.
        std::weak_ptr<AnalyticsBackend> weak = backend_;
        // The callback holds a weak reference so that the hook does not keep the back end alive
        // after OnDestroy. Once an uploader exists, a repeated completion changes nothing, and an
        // empty address leaves the hook waiting for a later one.
        remoteHook_ = FirebaseRemote::OnSetDataCompleted.Add([weak] {
            auto b = weak.lock();
            if (!b || b->uploader) return;
            const std::string url = RemoteAnalyticsEndpoint();
            if (url.empty()) return;
            BatchUploader::Options options;
            options.url = url;
            options.outboxDir = b->folder + "/outbox";
            options.session = b->session;
            b->uploader = std::make_shared<BatchUploader>(options);
            ng::log::Info("analytics: uploading to " + url + " (remote configuration)");
        });
    }
}

void TrackingManager::OnStart() {
    if (sinkFactory) {
        sinkFactory(*this);
    } else {
        AddDefaultSinks();
    }
    // Set only after the sinks are in place, since TrackGameEvent uses this flag to choose between
    // sending and just logging.
    isInited_ = true;
    if (auto* input = engine().GetSystem<ng::InputSystem>()) {
        // Taking the real state here keeps the first OnUpdate from reporting a change that
        // happened before the front started.
        sawFocus_ = input->hasFocus();
        sawForeground_ = input->inForeground();
    }
}

void TrackingManager::OnUpdate() {
    auto* input = engine().GetSystem<ng::InputSystem>();
    if (!input) return;
    const bool foreground = input->inForeground();
    const bool focus = input->hasFocus();
    if (sawForeground_ && !foreground) {
        // Sent before the pause call, so the sinks receive the event while they still count as
        // running. If focus is lost in the same frame, app_ignore follows after the pause.
        TrackEvent("app_left");
        for (auto& sink : Analytics) sink->ApplicationOnPause(true);
    } else if (!sawForeground_ && foreground) {
        for (auto& sink : Analytics) sink->ApplicationOnPause(false);
    }
    if (focus != sawFocus_) TrackEvent(focus ? "app_back" : "app_ignore");
    sawForeground_ = foreground;
    sawFocus_ = focus;
}

void TrackingManager::OnDestroy() {
    // A hook of 0 means none was registered, as when the back end had an uploader from the start
    // or a factory built the sinks.
    if (remoteHook_) FirebaseRemote::OnSetDataCompleted.Remove(remoteHook_);
    remoteHook_ = 0;
    // The sinks go first; the last owner of the back end spools what is still queued to disk.
    Analytics.clear();
    LimitedAnalytics.clear();
    // This does not own the sink, which died with the list above; once null, TrackAfRevenue does
    // nothing.
    attribution_ = nullptr;
    backend_.reset();
}

void TrackingManager::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, {});
}

void TrackingManager::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    ng::log::Info(Line(eventName, parameters));
    for (auto& sink : Analytics) sink->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
    TrackLimitedEvent(eventName, {});
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    // Limited events go to the attribution list alone, and are logged at debug level, unlike
    // general events.
    ng::log::Debug("attribution: " + Line(eventName, parameters));
    for (auto& sink : LimitedAnalytics) sink->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackCoinEarn(int value, const std::string& placement) {
    // The amount is sent as text rather than as a whole number, here and in the three currency
    // methods that follow.
    TrackEvent("coin_earn", {{"value", std::to_string(value)}, {"placement", placement}});
}
void TrackingManager::TrackCoinSpend(int value, const std::string& placement) {
    TrackEvent("coin_spend", {{"value", std::to_string(value)}, {"placement", placement}});
}
void TrackingManager::TrackDiamondEarn(int value, const std::string& placement) {
    TrackEvent("diamond_earn", {{"value", std::to_string(value)}, {"placement", placement}});
}
void TrackingManager::TrackDiamondSpend(int value, const std::string& placement) {
    TrackEvent("diamond_spend", {{"value", std::to_string(value)}, {"placement", placement}});
}
void TrackingManager::TrackSkinGet(int id, const std::string& type, const std::string& placement) {
    // Getting, using and previewing a skin share one event name; the key that holds the id
    // (get_skin, use_skin or preview_skin) tells them apart.
    TrackEvent("skin_tracking", {{"get_skin", std::to_string(id)}, {"type", type}, {"placement", placement}});
}
void TrackingManager::TrackSkinUse(int id, const std::string& placement) {
    TrackEvent("skin_tracking", {{"use_skin", std::to_string(id)}, {"placement", placement}});
}
void TrackingManager::TrackSkinPreview(int id, const std::string& placement) {
    TrackEvent("skin_tracking", {{"preview_skin", std::to_string(id)}, {"placement", placement}});
}

void TrackingManager::TrackAfRevenue(const std::string& networkName, const std::string& networkType,
                                     double revenue, const std::map<std::string, std::string>& parameters) {
    // Goes straight to the attribution sink, past both lists and the log. Without that sink, as
    // with a factory that does not call ADDTracking, the revenue is dropped silently.
    if (attribution_) attribution_->LogAdRevenue(networkName, networkType, revenue, parameters);
}

void TrackingManager::ADDTracking() {
    if (attribution_) return;
    auto sink = std::make_unique<AFAnalytics>(backend_);
    sink->Init({afDevKey, afAppID});
    // Taken before the move below empties the local pointer. The sink itself stays at the same
    // address, even when the vector grows.
    attribution_ = sink.get();
    LimitedAnalytics.push_back(std::move(sink));
}

}  // namespace Vexlo::Analytics

void TrackGameEvent(const std::string& name, const Vexlo::Analytics::AnalyticsParams& params) {
    using Vexlo::Analytics::TrackingManager;
    // Events sent too early are logged and not kept for later delivery.
    if (TrackingManager::Exists() && TrackingManager::Instance()->IsInited()) {
        TrackingManager::Instance()->TrackEvent(name, params);
        return;
    }
    ng::log::Info(Vexlo::Analytics::Line(name, params));
}

void LogAnalyticsEvent(const std::string& name,
                       std::initializer_list<std::pair<std::string, std::string>> params) {
    Vexlo::Analytics::AnalyticsParams p;
    // If a key appears twice, the later value wins; values all arrive at the sinks as text.
    for (const auto& [key, value] : params) p[key] = value;
    TrackGameEvent(name, p);
}
