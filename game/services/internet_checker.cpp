/*
 * Probes one address from time to time and keeps isHaveConnection up to date, opening the
 * no-internet popup when a probe fails. OnStart chooses the address, or waits for remote
 * configuration to supply one; OnUpdate then starts a probe, collects its result on a later frame
 * and schedules the next. The request runs on a worker thread, or as an asynchronous fetch in web
 * builds, and hands over its result through done_, answered_ and answer_.
 */
#include "game/services/internet_checker.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/http.h"
#ifdef __EMSCRIPTEN__
#include <utility>

#include "engine/platform/http_fetch.h"
#endif
#include "game/data/firebase_remote.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/global_ui_info.h"
#include "game/services/analytics_sinks.h"

namespace {
bool IsHttp(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

// The hook captures this object, and destroying a std::thread that is still joinable ends the
// program, so both are dealt with here too.
InternetChecker::~InternetChecker() {
    if (remoteHook_) FirebaseRemote::OnSetDataCompleted.Remove(remoteHook_);
    StopWorker();
}

void InternetChecker::OnCreate() {
    CheckInstance();
}

// The remote endpoint is considered only when the startup one is empty. An address of another
// scheme gives an empty result, which means no probing.
std::string InternetChecker::NeededAddress() {
    // Remote configuration is not among them: without it the bundled defaults serve.
    std::string analytics = Vexlo::Analytics::StartupAnalyticsEndpoint();
    if (analytics.empty()) analytics = Vexlo::Analytics::RemoteAnalyticsEndpoint();
    return IsHttp(analytics) ? analytics : std::string();
}

void InternetChecker::OnStart() {
    if (linkCheck.empty()) linkCheck = NeededAddress();
    if (!linkCheck.empty()) {
        Begin();
        return;
    }
    ng::log::Info("InternetChecker: nothing the game needs is on the network; not probing");
    // Remote configuration may still name an analytics endpoint: the game needs it from then on.
    remoteHook_ = FirebaseRemote::OnSetDataCompleted.Add([this] {
        // Later configuration updates change nothing once an address is set.
        if (!linkCheck.empty()) return;
        linkCheck = NeededAddress();
        if (!linkCheck.empty()) Begin();
    });
}

void InternetChecker::Begin() {
    if (!IsHttp(linkCheck)) {
        ng::log::Warning("InternetChecker: " + linkCheck + " is not an http or https address; not probing");
        linkCheck.clear();
        return;
    }
    ng::log::Info("InternetChecker: probing " + linkCheck);
    // Due now, so the next OnUpdate starts the first probe.
    nextProbe_ = engine().time().unscaledTime;
}

void InternetChecker::StartProbe() {
    // Must come before the flags are reset, because StopWorker sets cancel_. It also joins the old
    // thread, which could not be assigned over while joinable.
    StopWorker();
    done_ = false;
    cancel_ = false;
    const std::string url = linkCheck;
#ifdef __EMSCRIPTEN__
    probe_ = ng::platform::HttpGetAsync(url, kProbeTimeoutSeconds, kProbeMaxBytes,
                                        [this](ng::platform::HttpResponse r) {
                                            probe_ = 0;
                                            answered_ = r.status > 0;
                                            answer_ = r.ok ? r.body : r.error;
                                            done_ = true;
                                        });
    return;
#endif
    worker_ = std::thread([this, url] {
        const ng::platform::HttpResponse r =
            ng::platform::HttpGet(url, kProbeTimeoutSeconds, kProbeMaxBytes, &cancel_);
        {
            std::lock_guard lock(mutex_);
            // Any answer from the server counts, whatever its status: the network is there.
            answered_ = r.status > 0;
            answer_ = r.ok ? r.body : r.error;
        }
        // Set last, so that the result is complete when OnUpdate sees the flag.
        done_ = true;
    });
}

void InternetChecker::StopWorker() {
#ifdef __EMSCRIPTEN__
    ng::platform::CancelHttp(std::exchange(probe_, 0));
#endif
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void InternetChecker::OnUpdate() {
    if (linkCheck.empty()) return;
#ifdef __EMSCRIPTEN__
    const bool probing = probe_ != 0 || done_;
#else
    // A finished thread stays joinable until it is joined, so this holds until the answer has been
    // collected.
    const bool probing = worker_.joinable();
#endif
    if (probing) {
        if (!done_) return;
        if (worker_.joinable()) worker_.join();
        done_ = false;
        bool answered;
        std::string text;
        {
            std::lock_guard lock(mutex_);
            answered = answered_;
            text = answer_;
        }
        TakeAnswer(answered, text);
        // Counted from the answer, not from the start, so a slow probe is not followed at once by
        // another.
        nextProbe_ = engine().time().unscaledTime + timeCheck;
    }
    if (engine().time().unscaledTime >= nextProbe_) StartProbe();
}

void InternetChecker::TakeAnswer(bool answered, const std::string& text) {
    ++probesDone_;
    if (answered) {
        isHaveConnection = true;
        ng::log::Info("connection available " + text.substr(0, 100));
        return;
    }
    isHaveConnection = false;
    if (CanvasManager::IsInstanceValid() && !isOpenInternetPopup &&
        engine().HasTemplate(std::string(GlobalUIInfo::UIDefaultPath) + noInternetObject)) {
        // The flag is set only if the push succeeds; otherwise the next failed probe tries again.
        if (CanvasManager::Push(noInternetObject)) isOpenInternetPopup = true;
    }
    ng::log::Info("connection unavailable ");
}

void InternetChecker::OnDestroy() {
    if (remoteHook_) FirebaseRemote::OnSetDataCompleted.Remove(remoteHook_);
    remoteHook_ = 0;
    StopWorker();
}

bool InternetChecker::Connected() {
    // With no checker present, the game counts as connected.
    return !Exists() || Instance()->IsHaveConnection();
}
