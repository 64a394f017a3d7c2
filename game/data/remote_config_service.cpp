/*
 * Downloads a JSON object, flattens it to key and text pairs, and holds them until Activate makes
 * them visible to GetString. FetchAsync admits one fetch at a time through running_, then a worker
 * thread, or a deferred step in the browser build, goes through MayFetch, the transfer and
 * TakeResponse to EndFetch. mutex_ guards the addresses, the value maps and info_. It is released
 * before a callback runs, since the callback may call the service again.
 */
#include "game/data/remote_config_service.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/http.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/http_fetch.h"
#include "engine/platform/web_page.h"
#endif

namespace {
constexpr const char* kLogPrefix = "remote config: ";
}

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    // Built on first use, and destroyed at program exit, when the destructor ends a running fetch.
    static RemoteConfigService service;
    return service;
}

RemoteConfigService::~RemoteConfigService() {
#ifdef __EMSCRIPTEN__
    ng::platform::CancelHttp(pageFetch_);
#endif
    // Set before the joins: HttpGet watches this flag, and without it a join could last as long as
    // the transfer. Destroying a std::thread that is still joinable would terminate the program.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    if (retired_.joinable()) retired_.join();
}

void RemoteConfigService::SetConfiguredUrl(std::string url) {
    std::lock_guard lock(mutex_);
    configuredUrl_ = std::move(url);
}

void RemoteConfigService::SetOverrideUrl(std::string url) {
    std::lock_guard lock(mutex_);
    overrideUrl_ = std::move(url);
}

std::string RemoteConfigService::Url() const {
    std::lock_guard lock(mutex_);
    return overrideUrl_.empty() ? configuredUrl_ : overrideUrl_;
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheLifetime, FetchCallback onDone) {
    // exchange tests and sets in one step, so two threads calling together cannot both start a
    // fetch.
    if (running_.exchange(true)) {
        ng::log::Warning(std::string(kLogPrefix) + "a fetch is already running; this one is not started");
        if (onDone) onDone(FetchTaskStatus::Canceled);
        return;
    }
    // The previous worker has ended its fetch (running_ was false) but may still be in its
    // callback, or be this very thread when the callback asks for a new fetch.
    const auto self = std::this_thread::get_id();
    // A thread cannot join itself, hence the comparison with self.
    if (retired_.joinable() && retired_.get_id() != self) retired_.join();
    // Both slots must be free before they are assigned, as moving into a joinable std::thread
    // terminates the program. If worker_ is this thread, retired_ is not, so the line above has
    // already emptied it.
    if (worker_.joinable()) {
        if (worker_.get_id() == self)
            retired_ = std::move(worker_);  // joined later
        else
            worker_.join();
    }
    cancel_ = false;

    std::string url;
    bool cached = false;
    {
        std::lock_guard lock(mutex_);
        // The choice made in Url() is repeated because calling it here would lock the
        // non-recursive mutex_ twice.
        url = overrideUrl_.empty() ? configuredUrl_ : overrideUrl_;
        cached = cacheLifetime.count() > 0 && hasFetched_ && Clock::now() - info_.fetchTime < cacheLifetime;
        // A cached fetch keeps the earlier status: EndFetch does not touch info_, so Pending would
        // never be cleared.
        if (!cached) info_.lastFetchStatus = LastFetchStatus::Pending;
    }
#ifdef __EMSCRIPTEN__
    StartInPage(std::move(url), cached, std::move(onDone));
    return;
#endif
    // A cached result also goes through the thread, so onDone runs there as for a real fetch.
    // mutable allows the captured values to be moved on.
    worker_ = std::thread([this, url = std::move(url), cached, onDone = std::move(onDone)]() mutable {
        if (cached) {
            EndFetch(FetchTaskStatus::Completed, onDone);  // the cached values stand
        } else {
            RunFetch(std::move(url), std::move(onDone));
        }
    });
}

void RemoteConfigService::RunFetch(std::string url, FetchCallback onDone) {
    if (url.empty()) {
        TakeResponse(url, nullptr, onDone);
        return;
    }
    if (!MayFetch(url, onDone)) return;
    // Blocks without holding mutex_, so look-ups continue during the transfer.
    const ng::platform::HttpResponse response =
        ng::platform::HttpGet(url, kFetchTimeoutSeconds, kMaxDocumentBytes, &cancel_);
    TakeResponse(url, &response, onDone);
}

bool RemoteConfigService::MayFetch(const std::string& url, const FetchCallback& onDone) {
    bool throttled = false;
    {
        std::lock_guard lock(mutex_);
        throttled = Clock::now() < info_.throttledEndTime;
        if (throttled) {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        }
    }
    if (!throttled) return true;
    ng::log::Warning(std::string(kLogPrefix) + url + ": throttled; not fetched");
    EndFetch(FetchTaskStatus::Faulted, onDone);
    return false;
}

void RemoteConfigService::TakeResponse(const std::string& url, const ng::platform::HttpResponse* response,
                                       const FetchCallback& onDone) {
    // Records the failure and ends the fetch; fetched_ and active_ stay as they were. The caller
    // must return right after it, or the fetch would end twice.
    auto fail = [&](FetchFailureReason reason, const std::string& why) {
        ng::log::Warning(kLogPrefix + why);
        {
            std::lock_guard lock(mutex_);
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = reason;
        }
        EndFetch(cancel_ ? FetchTaskStatus::Canceled : FetchTaskStatus::Faulted, onDone);
    };

    std::map<std::string, std::string> values;
    if (response) {
        if (!response->ok) {
            if (response->status == 429) {
                // A wait of 0 is kept as 0; a negative one, such as -5, becomes -1 and selects
                // kDefaultThrottle, 60 seconds. Larger waits are capped.
                const long asked =
                    std::clamp(response->retryAfterSeconds, -1L, ng::platform::kMaxRetryAfterSeconds);
                const auto wait = asked >= 0 ? std::chrono::seconds(asked) : kDefaultThrottle;
                {
                    std::lock_guard lock(mutex_);
                    info_.throttledEndTime = Clock::now() + wait;
                }
                fail(FetchFailureReason::Throttled, response->error);
            } else {
                fail(FetchFailureReason::Error, response->error);
            }
            return;
        }

        // Exceptions are off because one leaving the worker thread would end the program; bad text
        // gives a discarded value instead.
        const nlohmann::json doc = nlohmann::json::parse(response->body, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded() || !doc.is_object()) {
            fail(FetchFailureReason::Error, url + ": the document is not a JSON object; nothing changes");
            return;
        }
        // {"a": "x", "b": 15} gives the texts x and 15. A null still gets an entry, so GetString
        // finds it before the default.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it->is_string())
                values[it.key()] = it->get<std::string>();
            else if (it->is_null())
                values[it.key()] = "";
            else
                values[it.key()] = it->dump();
        }
    }

    {
        std::lock_guard lock(mutex_);
        // The whole map is replaced, so a key missing from the new document also disappears from
        // the active values at the next Activate.
        fetched_ = std::move(values);
        fetchedUnactivated_ = true;
        hasFetched_ = true;
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Unknown;
        info_.fetchTime = Clock::now();
    }
    EndFetch(FetchTaskStatus::Completed, onDone);
}

#ifdef __EMSCRIPTEN__
void RemoteConfigService::StartInPage(std::string url, bool cached, FetchCallback onDone) {
    // The page has no threads: the transfer is the browser's, the rest runs between frames.
    ng::platform::web::RunSoon([this, url = std::move(url), cached, onDone = std::move(onDone)] {
        if (cached) {
            EndFetch(FetchTaskStatus::Completed, onDone);
        } else if (url.empty()) {
            TakeResponse(url, nullptr, onDone);
        } else if (MayFetch(url, onDone)) {
            pageFetch_ = ng::platform::HttpGetAsync(url, kFetchTimeoutSeconds, kMaxDocumentBytes,
                                                    [this, url, onDone](ng::platform::HttpResponse r) {
                                                        // Cleared first: the transfer is over, so the
                                                        // destructor must not cancel it by this number.
                                                        pageFetch_ = 0;
                                                        TakeResponse(url, &r, onDone);
                                                    });
        }
    });
}
#endif

// Each fetch admitted by FetchAsync must end here once; otherwise running_ stays true and later
// requests are canceled. Call it without holding mutex_.
void RemoteConfigService::EndFetch(FetchTaskStatus task, const FetchCallback& onDone) {
    running_ = false;  // before the callback: a caller may react to the end by fetching again
    if (onDone) onDone(task);
}

bool RemoteConfigService::Activate() {
    std::lock_guard lock(mutex_);
    if (!fetchedUnactivated_) return false;
    // A copy, so fetched_ stays; clearing the flag makes a second call return false until another
    // fetch succeeds.
    active_ = fetched_;
    fetchedUnactivated_ = false;
    return true;
}

void RemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

// Returns a copy, which a later Activate or SetDefaults on another thread cannot change.
std::string RemoteConfigService::GetString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

RemoteConfigService::FetchInfo RemoteConfigService::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}
