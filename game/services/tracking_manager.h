#pragma once
// The analytics front. Every event of the game goes through TrackingManager, which fans it out to
// its sinks: the general list (the analytics service) and the limited list (the attribution
// service, which receives only the events the game marks for attribution).
//
//   Vexlo::Analytics::TrackingManager::Instance()->TrackCoinEarn(150, "victory");
//
// Lives on an object kept across scene changes (one per run). Main thread only; the sinks hand
// their slow work (disk, network) to worker threads of their own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "game/foundation/mono_singletons.h"

namespace Vexlo::Analytics {

// A parameter keeps its type: text, whole number or real number.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

std::string ToText(const AnalyticsValue& value);

struct AnalyticsBackend;
class AFAnalytics;

// What a sink offers the front.
class IAnalytic {
  public:
    virtual ~IAnalytic() = default;
    virtual bool InitSuccess() const = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    virtual void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

class TrackingManager : public SceneSingleton<TrackingManager> {
  public:
    std::vector<std::unique_ptr<IAnalytic>> Analytics;         // the general list
    std::vector<std::unique_ptr<IAnalytic>> LimitedAnalytics;  // the attribution list
    std::string afDevKey;
    std::string afAppID;

    bool IsInited() const { return isInited_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, const AnalyticsParams& parameters);
    void TrackLimitedEvent(const std::string& eventName);
    void TrackLimitedEvent(const std::string& eventName, const AnalyticsParams& parameters);

    void TrackCoinEarn(int value, const std::string& placement);
    void TrackCoinSpend(int value, const std::string& placement);
    void TrackDiamondEarn(int value, const std::string& placement);
    void TrackDiamondSpend(int value, const std::string& placement);
    void TrackSkinGet(int id, const std::string& type, const std::string& placement);
    void TrackSkinUse(int id, const std::string& placement);
    void TrackSkinPreview(int id, const std::string& placement);
    // Ad revenue for the attribution service, in US dollars.
    void TrackAfRevenue(const std::string& networkName, const std::string& networkType, double revenue,
                        const std::map<std::string, std::string>& parameters);
    void TrackAjustEvent(const std::string&) {}
    void TrackSingularEvent(const std::string&) {}
    // The attribution sink lives in the limited list; adds it when it is missing.
    void ADDTracking();

    // Builds the sinks the game runs with (set before the front starts; tests give their own).
    using SinkFactory = std::function<void(TrackingManager&)>;
    static inline SinkFactory sinkFactory;

    // The run's analytics back end (files, uploader); null until the front starts or with a factory.
    AnalyticsBackend* backend() const { return backend_.get(); }

  private:
    void AddDefaultSinks();
    std::shared_ptr<AnalyticsBackend> backend_;
    AFAnalytics* attribution_ = nullptr;
    int remoteHook_ = 0;
    bool isInited_ = false;
    bool sawFocus_ = true;
    bool sawForeground_ = true;
};

}  // namespace Vexlo::Analytics

// Short path for callers that only send an event: forwards to the front when it exists, else logs.
void TrackGameEvent(const std::string& name, const Vexlo::Analytics::AnalyticsParams& params = {});
