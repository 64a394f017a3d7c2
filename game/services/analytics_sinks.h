#pragma once
// The two sinks of the tracking front, on our own back end (analytics_service.h):
//  - FirebaseAnalytics, the analytics service: every general event, written to
//    <data>/analytics/events.jsonl and, when an endpoint is set, uploaded in batches;
//  - AFAnalytics, the attribution service: only the events marked for attribution, written to
//    <data>/analytics/attribution.jsonl and uploaded with the others (marked "list": "attribution").
// Both stamp each event with the wall time and this run's session id. Main thread only.
#include <memory>
#include <string>

#include "game/services/tracking_manager.h"

namespace Vexlo::Analytics {

class BatchUploader;
class EventLogFile;

// What both sinks share: the session and the uploader (null when no endpoint is configured).
struct AnalyticsBackend {
    std::string session;
    std::string folder;  // <data>/analytics
    std::shared_ptr<BatchUploader> uploader;

    static constexpr size_t kLogMaxBytes = 1u << 20;  // then the file rotates
    static constexpr int kLogKeepOld = 3;

    // The endpoint comes from the command line, else remote configuration, else the build settings;
    // empty: local files only.
    static std::shared_ptr<AnalyticsBackend> Create(const std::string& dataFolder,
                                                    const std::string& endpoint);
    ~AnalyticsBackend();
};

// The remote configuration key that may name an endpoint when neither the command line nor the
// build settings do.
inline constexpr const char* kRemoteEndpointKey = "analytics_url";

// The endpoint given on the command line (`--analytics URL`); wins over every other source.
void SetAnalyticsEndpointOverride(std::string url);
const std::string& AnalyticsEndpointOverride();
// The endpoint known at start: the command line's, else the build settings'; "" when neither names one.
std::string StartupAnalyticsEndpoint();
// The endpoint remote configuration names (kRemoteEndpointKey); "" before it has one.
std::string RemoteAnalyticsEndpoint();

class FirebaseAnalytics : public IAnalytic {
  public:
    explicit FirebaseAnalytics(std::shared_ptr<AnalyticsBackend> backend);
    ~FirebaseAnalytics() override;
    bool InitSuccess() const override { return inited_; }
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
    void ApplicationOnPause(bool) override {}

  private:
    std::shared_ptr<AnalyticsBackend> backend_;
    std::unique_ptr<EventLogFile> file_;
    bool inited_ = false;
};

class AFAnalytics : public IAnalytic {
  public:
    explicit AFAnalytics(std::shared_ptr<AnalyticsBackend> backend);
    ~AFAnalytics() override;
    bool InitSuccess() const override { return inited_; }
    // args: developer key, app id.
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) override;
    void ApplicationOnPause(bool) override {}
    // Ad revenue record (currency "USD").
    void LogAdRevenue(const std::string& networkName, const std::string& networkType, double revenue,
                      const std::map<std::string, std::string>& parameters);

  private:
    void Write(const std::string& eventName, const AnalyticsParams& parameters);
    std::shared_ptr<AnalyticsBackend> backend_;
    std::unique_ptr<EventLogFile> file_;
    std::string appId_;
    bool inited_ = false;
};

}  // namespace Vexlo::Analytics
