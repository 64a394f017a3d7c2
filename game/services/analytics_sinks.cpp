/*
 * Turns tracked events into JSON records and hands them to the local log files and the shared
 * uploader. AnalyticsBackend::Create makes the session id and, for a non-empty endpoint, the
 * uploader; both sinks hold that backend, while each opens its own log file in Init. An event then
 * goes through Record, which stamps it, and Deliver, which appends it to the file and queues it
 * for upload. Until Init has run with a backend, events get no further than the debug log.
 */
#include "game/services/analytics_sinks.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/log.h"
#include "game/data/firebase_remote.h"
#include "game/data/vexlo_settings.h"
#include "game/services/analytics_service.h"

namespace Vexlo::Analytics {
namespace {

// A static inside the function is built on first use, so the override can be set at any point of
// startup.
std::string& EndpointOverride() {
    static std::string url;
    return url;
}

// Wall time in UTC with milliseconds, e.g. 2026-12-25T07:10:52.123Z.
std::string NowIso() {
    // Seconds and milliseconds come from one clock reading; two readings could fall on either side
    // of a second and give a time almost a second off.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// Not from the game's seeded generator: telemetry must not change what a seed plays.
std::string NewSessionId() {
    std::random_device rd;
    char buf[17];
    // Two 32-bit numbers padded to 8 hex digits make 16 characters, which with the terminator fill
    // the buffer: 0x1f and 0xabc give 0000001f00000abc.
    std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
    return buf;
}

nlohmann::json ToJson(const AnalyticsParams& params) {
    // Starting from an object makes an event without parameters carry {} instead of null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : params) {
        const std::string& key = entry.first;
        // Each value keeps its own JSON type, so a revenue stays a number while text is quoted.
        std::visit([&out, &key](const auto& v) { out[key] = v; }, entry.second);
    }
    return out;
}

nlohmann::json Record(const AnalyticsBackend& backend, const char* list, const std::string& name,
                      const AnalyticsParams& params) {
    // A braced list of pairs that all begin with a string becomes a JSON object. "list" tells the
    // two sinks' events apart once they share an upload batch.
    return {{"time", NowIso()},
            {"session", backend.session},
            {"list", list},
            {"name", name},
            {"params", ToJson(params)}};
}

void Deliver(AnalyticsBackend& backend, EventLogFile& file, nlohmann::json record) {
    // The file comes first, because the record is moved into the uploader on the next line.
    file.Append(record);
    if (backend.uploader) backend.uploader->Enqueue(std::move(record));
}

}  // namespace

void SetAnalyticsEndpointOverride(std::string url) {
    EndpointOverride() = std::move(url);
}
const std::string& AnalyticsEndpointOverride() {
    return EndpointOverride();
}

std::string StartupAnalyticsEndpoint() {
    // The build settings are loaded only when the command line gave no address.
    if (!EndpointOverride().empty()) return EndpointOverride();
    return LoadVexloSettings().analyticsUrl;
}

std::string RemoteAnalyticsEndpoint() {
    return FirebaseRemote::Exists() ? FirebaseRemote::Instance()->GetRemoteString(kRemoteEndpointKey) : "";
}

std::shared_ptr<AnalyticsBackend> AnalyticsBackend::Create(const std::string& dataFolder,
                                                           const std::string& endpoint) {
    auto backend = std::make_shared<AnalyticsBackend>();
    backend->session = NewSessionId();
    backend->folder = dataFolder + "/analytics";
    if (!endpoint.empty()) {
        BatchUploader::Options options;
        options.url = endpoint;
        // The folder does not depend on the session, so this run finds and sends batches that an
        // earlier one left.
        options.outboxDir = backend->folder + "/outbox";
        options.session = backend->session;
        backend->uploader = std::make_shared<BatchUploader>(options);
        ng::log::Info("analytics: uploading to " + endpoint);
    }
    return backend;
}

// Releasing the last reference to the uploader runs its destructor, which may wait up to 1.5 s for
// a final delivery.
AnalyticsBackend::~AnalyticsBackend() = default;

// ---- FirebaseAnalytics ----

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<AnalyticsBackend> backend)
    : backend_(std::move(backend)) {}
// Defined here because destroying the unique_ptr needs the full EventLogFile type, which the
// header only declares; the same holds for AFAnalytics.
FirebaseAnalytics::~FirebaseAnalytics() = default;

void FirebaseAnalytics::Init(const std::vector<std::string>&) {
    if (!backend_) return;
    file_ = std::make_unique<EventLogFile>(backend_->folder + "/events.jsonl", AnalyticsBackend::kLogMaxBytes,
                                           AnalyticsBackend::kLogKeepOld);
    // Set after file_ exists: TrackEvent relies on inited_ to mean that both the backend and the
    // file can be used.
    inited_ = true;
    ng::log::Info("FirebaseAnalytics Inited");
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, {});
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    if (parameters.empty()) ng::log::Debug("FirebaseAnalytics: " + eventName);
    for (const auto& [key, value] : parameters) {
        ng::log::Debug("FirebaseAnalytics: " + eventName + "- Parameters: " + key + "--" + ToText(value));
    }
    // Before the service is up an event reaches the program log only.
    if (!inited_) return;
    Deliver(*backend_, *file_, Record(*backend_, "analytics", eventName, parameters));
}

// ---- AFAnalytics ----

AFAnalytics::AFAnalytics(std::shared_ptr<AnalyticsBackend> backend) : backend_(std::move(backend)) {}
AFAnalytics::~AFAnalytics() = default;

void AFAnalytics::Init(const std::vector<std::string>& args) {
    if (!backend_) return;
    // Only the second argument is used. Without it appId_ is empty and Write leaves out the "app"
    // member.
    appId_ = args.size() > 1 ? args[1] : std::string();
    file_ = std::make_unique<EventLogFile>(backend_->folder + "/attribution.jsonl",
                                           AnalyticsBackend::kLogMaxBytes, AnalyticsBackend::kLogKeepOld);
    inited_ = true;
}

void AFAnalytics::TrackEvent(const std::string& eventName) {
    ng::log::Debug("AFAnalytics: " + eventName);
    Write(eventName, {});
}

void AFAnalytics::TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) {
    // The attribution service takes text values only.
    AnalyticsParams text;
    for (const auto& [key, value] : parameters) {
        text[key] = ToText(value);
        ng::log::Debug("AFAnalytics: " + eventName + "- Parameters: " + key + "--" + ToText(value));
    }
    Write(eventName, text);
}

void AFAnalytics::LogAdRevenue(const std::string& networkName, const std::string& networkType, double revenue,
                               const std::map<std::string, std::string>& parameters) {
    AnalyticsParams p;
    // The caller's parameters go in first, so the fixed fields below win when a key is the same: a
    // passed "currency" ends up as USD.
    for (const auto& [k, v] : parameters) p[k] = v;
    p["network"] = networkName;
    p["network_type"] = networkType;
    p["revenue"] = revenue;
    p["currency"] = std::string("USD");
    // Goes straight to Write, past the text conversion in TrackEvent, so the revenue is recorded
    // as a number.
    Write("ad_revenue", p);
}

void AFAnalytics::Write(const std::string& eventName, const AnalyticsParams& parameters) {
    if (!inited_) return;
    nlohmann::json record = Record(*backend_, "attribution", eventName, parameters);
    if (!appId_.empty()) record["app"] = appId_;
    Deliver(*backend_, *file_, std::move(record));
}

}  // namespace Vexlo::Analytics
