/*
 * Keeps nine configuration records, each as a live and a default pointer, and fills them from a
 * bundled file and then from the remote service. OnCreate loads the defaults, starts the fetch and
 * starts a routine that waits for it. The fetch callback touches no record; it only logs,
 * activates the fetched values and sets a shared flag. Once the flag is set, the routine registers
 * the defaults with the service, reads every live record and has GameData load its assets.
 */
#include "game/data/firebase_remote.h"

#include <algorithm>
#include <ctime>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/data/remote_config_service.h"
#include "game/data/vexlo_settings.h"

namespace {

void DebugLog(const std::string& message) {
    ng::log::Info("Tag Vexlo log " + message);
}

// localtime_r fills a local buffer instead of the shared one localtime uses, which matters because
// the fetch callback calls this from the worker thread.
std::string LocalTimeText(RemoteConfigService::Clock::time_point t) {
    const std::time_t seconds = RemoteConfigService::Clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Calls f(live, default) for every pair, in the order of the remote keys.
template <class F>
void ForEachRecord(FirebaseRemote& r, F&& f) {
    // Each pair has its own record type, so f must be generic. A record added to the class needs a
    // line here; without it, construction, default loading, registration and remote reading would
    // all skip it.
    f(r.gameRemote, r.gameRemoteDF);
    f(r.spinConfig, r.spinConfigDF);
    f(r.iAPConfig, r.iAPConfigDF);
    f(r.dailyRewardConfig, r.dailyRewardConfigDF);
    f(r.skinConfig, r.skinConfigDF);
    f(r.selectModeConfig, r.selectModeConfigDF);
    f(r.dataConfig, r.dataConfigDF);
    f(r.gamePlayConfig, r.gamePlayConfigDF);
    f(r.boosterNormalConfig, r.boosterNormalConfigDF);
}

// Gives the record type behind a shared pointer. The callbacks take their arguments by reference,
// so decltype yields a reference type, and decay_t must strip it before element_type can be named.
template <class Ptr>
using RecordOf = typename std::decay_t<Ptr>::element_type;

}  // namespace

FirebaseRemote::FirebaseRemote() {
    // Gives every pointer an empty record at once, so neither is null even before OnCreate has
    // loaded anything.
    ForEachRecord(*this, [](auto& live, auto& df) {
        df = std::make_shared<RecordOf<decltype(df)>>();
        live = df;
    });
}

void FirebaseRemote::SetService(RemoteConfigService* service) {
    // Only stored here. OnCreate picks it up, so the call must come before that; a null pointer
    // selects the default instance.
    serviceForNewInstances_ = service;
}

void FirebaseRemote::OnCreate() {
    // When this fails, nothing below runs: no fetch starts and the records stay the empty ones
    // from the constructor.
    if (!CheckInstance()) return;
    service_ = serviceForNewInstances_ ? serviceForNewInstances_ : &RemoteConfigService::DefaultInstance();
    LoadDefaults();  // every live record is now its default, the same object
    // The address must be set before Init, which starts the fetch straight away. Init in turn
    // needs service_, as it returns without doing anything when that is null.
    service_->SetConfiguredUrl(LoadVexloSettings().remoteConfigUrl);
    // The shared service start-up (analytics) would call Init once the service is available; our
    // service is always available, so the fetch starts at once.
    Init();
    StartRoutine(WaitForFetch(fetchCompleted_), "WaitForFetch");
}

void FirebaseRemote::LoadDefaults() {
    const std::string path = ng::content::Path(kDefaultsFile);
    nlohmann::json doc;
    std::string error;
    bool ok = ng::content::LoadJson(path, doc, error);
    if (ok && !doc.is_object()) {
        error = path + ": expected an object";
        ok = false;
    }
    if (!ok) ng::log::Warning("FirebaseRemote: " + error + "; the defaults are empty records");

    // Collects the known keys during the pass, so that the loop at the end can report entries in
    // the file that no record uses.
    std::vector<std::string> keys;
    ForEachRecord(*this, [&](auto& live, auto& df) {
        using R = RecordOf<decltype(df)>;
        df = std::make_shared<R>();
        keys.push_back(R::kRemoteKey);
        if (ok) {
            auto it = doc.find(R::kRemoteKey);
            std::string recordError;
            if (it == doc.end()) {
                ng::log::Warning("FirebaseRemote: " + path + ": " + R::kRemoteKey +
                                 ": missing; empty record");
            } else if (!RecordFromJson(*it, *df, recordError)) {
                ng::log::Warning("FirebaseRemote: " + path + ": " + recordError + "; empty record");
            }
        }
        // Live and default now share one object, so a change made through one would show in the
        // other. GetRemoteData avoids this by building a separate copy.
        live = df;
    });
    if (ok) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
                ng::log::Warning("FirebaseRemote: " + path + ": " + it.key() + ": unknown key, ignored");
            }
        }
    }
}

void FirebaseRemote::Init() {
    if (initStarted_ || !service_) return;  // one pass per run
    initStarted_ = true;
    RemoteConfigService* service = service_;
    // The callback captures the flag's shared pointer and the service, not this object. The flag
    // therefore stays valid however long the fetch takes; the service is a plain pointer and must
    // outlive the fetch.
    std::shared_ptr<std::atomic<bool>> completed = fetchCompleted_;
    // Runs on the worker thread: only the log, the service and the flag.
    service->FetchAsync(
        std::chrono::seconds(0), [service, completed](RemoteConfigService::FetchTaskStatus task) {
            using Task = RemoteConfigService::FetchTaskStatus;
            // The task status is only logged. What happens next depends on the service's own fetch
            // status below.
            if (task == Task::Canceled)
                DebugLog("Fetch canceled.");
            else if (task == Task::Faulted)
                DebugLog("Fetch encountered an error.");
            else
                DebugLog("Fetch completed successfully!");

            const RemoteConfigService::FetchInfo info = service->Info();
            switch (info.lastFetchStatus) {
                case RemoteConfigService::LastFetchStatus::Success:
                    // Done only after a successful fetch, and before the flag is set, so the
                    // waiting routine reads the service after activation.
                    service->Activate();
                    DebugLog("Remote data loaded and ready (last fetch time " +
                             LocalTimeText(info.fetchTime) + ").");
                    break;
                case RemoteConfigService::LastFetchStatus::Failure:
                    if (info.lastFetchFailureReason == RemoteConfigService::FetchFailureReason::Throttled) {
                        DebugLog("Fetch throttled until " + LocalTimeText(info.throttledEndTime));
                    } else {
                        DebugLog("Fetch failed for unknown reason");
                    }
                    break;
                case RemoteConfigService::LastFetchStatus::Pending:
                    DebugLog("Latest Fetch call still pending.");
                    break;
            }
            // Set last and for every status, failures included. Otherwise the routine would wait
            // forever after a failed fetch and the defaults would never be registered.
            completed->store(true);
        });
}

// The flag is taken by value, so the coroutine holds its own share across the suspension; a
// reference could outlive what it refers to.
ng::Routine FirebaseRemote::WaitForFetch(std::shared_ptr<std::atomic<bool>> fetchCompleted) {
    // A named awaiter: g++ 12 mishandles temporaries with captures inside co_await expressions.
    const ng::WaitUntil fetched{[fetchCompleted] { return fetchCompleted->load(); }};
    co_await fetched;
    SetupDefaultConfig();
    // The bots' names come from the live configuration once it is here (read before, they were the
    // bundled defaults').
    if (GameData* data = GameData::I()) data->LoadAsset();
}

void FirebaseRemote::SetupDefaultConfig() {
    RemoteDefaultsMap defaults;
    ForEachRecord(*this, [&](auto&, auto& df) {
        using R = RecordOf<decltype(df)>;
        defaults[R::kRemoteKey] = RecordToText(*df);
    });
    // Subscribers get the map before it is moved into the service, after which its contents can no
    // longer be relied on. The service has the defaults before GetRemoteData asks it for each key.
    if (OnSetDefault.HasSubscribers()) OnSetDefault.Invoke(defaults);
    if (service_) service_->SetDefaults(std::move(defaults));
    GetRemoteData();
}

std::string FirebaseRemote::GetRemoteString(const std::string& key) const {
    try {
        std::string text = service_ ? service_->GetString(key) : std::string();
        // Removes carriage returns, so text with Windows line ends comes out with plain line
        // feeds. No service, an exception and an empty value all give an empty string, so callers
        // cannot tell them apart.
        std::erase(text, '\r');
        return text;
    } catch (const std::exception& e) {
        ng::log::Warning("FirebaseRemote: " + key + ": " + e.what());
        return {};
    }
}

void FirebaseRemote::GetRemoteData() {
    ForEachRecord(*this, [&](auto& live, auto& df) {
        using R = RecordOf<decltype(df)>;
        try {
            std::string text = service_ ? service_->GetString(R::kRemoteKey) : std::string();
            std::erase(text, '\r');
            DebugLog(std::string(" FirebaseRemote - key ") + R::kRemoteKey + ":" + text);
            if (text.empty()) {
                // The live pointer is null from here on, so readers must test it before use. The
                // return leaves only this callback, and the next record is still handled.
                live.reset();  // readers fall back to the default
                return;
            }
            // Members the remote value leaves out keep the bundled defaults rather than zero.
            auto next = std::make_shared<R>(*df);
            std::string error;
            if (!RecordFromText(text, *next, error)) {
                ng::log::Warning("FirebaseRemote: " + error + "; keeping the previous value");
                return;
            }
            // Replaces the pointer, not the object, so code still holding the old record keeps a
            // valid one with the old values.
            live = std::move(next);
        } catch (const std::exception& e) {
            // Caught for each record, so one failing key does not stop the others from being read.
            ng::log::Warning(std::string("FirebaseRemote: ") + R::kRemoteKey + ": " + e.what() +
                             "; keeping the previous value");
        }
    });
    if (OnSetDataCompleted.HasSubscribers()) OnSetDataCompleted.Invoke();
    getDataCompleted_ = true;
}
