#pragma once
// FirebaseRemote: holds the remotely configured records, each as a live record and a default.
//
// Defaults come from content/config/remote_defaults.json at creation. The live record starts as
// the very same object as its default, is replaced by a parsed copy when remote values are read,
// and is null when the remote value of its key is empty. Read through the Get* accessors: the
// live record, or the default when the live one is empty.
//
// One pass per run: created -> fetch (worker thread) -> IsFirebaseFetchCompleted (polled once a
// frame by a routine) -> defaults handed to the service, values read -> IsFirebaseGetDataCompleted.
// Everything but the fetch completion runs on the main thread.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/remote_records.h"
#include "game/foundation/mono_singletons.h"

class RemoteConfigService;

// key -> value text: the defaults handed to the remote configuration service.
using RemoteDefaultsMap = std::map<std::string, std::string>;

// A process-wide list of callbacks. Callbacks run in the order added; one may remove itself (or
// others) while running, the current call still reaches everyone subscribed when it began.
template <class... Args>
class RemoteHook {
  public:
    using Callback = std::function<void(Args...)>;
    int Add(Callback callback) {
        subscribers_.push_back({++lastId_, std::move(callback)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
    }
    bool HasSubscribers() const { return !subscribers_.empty(); }
    void Invoke(Args... args) const {
        const auto copy = subscribers_;
        for (const auto& s : copy) s.second(args...);
    }
    void Clear() { subscribers_.clear(); }

  private:
    std::vector<std::pair<int, Callback>> subscribers_;
    int lastId_ = 0;
};

class FirebaseRemote : public SceneSingleton<FirebaseRemote> {
  public:
    // Live / default pairs, in the order defaults are gathered and values read.
    std::shared_ptr<GameRemote> gameRemote, gameRemoteDF;
    std::shared_ptr<SpinConfig> spinConfig, spinConfigDF;
    std::shared_ptr<IAPConfig> iAPConfig, iAPConfigDF;
    std::shared_ptr<DailyRewardConfig> dailyRewardConfig, dailyRewardConfigDF;
    std::shared_ptr<SkinConfig> skinConfig, skinConfigDF;
    std::shared_ptr<SelectModeConfig> selectModeConfig, selectModeConfigDF;
    std::shared_ptr<DataConfig> dataConfig, dataConfigDF;
    std::shared_ptr<GamePlayConfig> gamePlayConfig, gamePlayConfigDF;
    std::shared_ptr<BoosterNormalConfig> boosterNormalConfig, boosterNormalConfigDF;

    // Other modules add their own default entries (key -> JSON text) to the map.
    static inline RemoteHook<RemoteDefaultsMap&> OnSetDefault;
    // Remote values can be read.
    static inline RemoteHook<> OnSetDataCompleted;

    static constexpr const char* kDefaultsFile = "config/remote_defaults.json";

    // The service instances created from now on use; null means RemoteConfigService::DefaultInstance().
    // The service must outlive the instances that use it.
    static void SetService(RemoteConfigService* service);

    // Live record, or the default when the live one is empty.
    const GameRemote& GetGameRemote() const { return gameRemote ? *gameRemote : *gameRemoteDF; }
    const SpinConfig& GetSpinConfig() const { return spinConfig ? *spinConfig : *spinConfigDF; }
    const IAPConfig& GetIAPConfig() const { return iAPConfig ? *iAPConfig : *iAPConfigDF; }
    const DailyRewardConfig& GetDailyRewardConfig() const {
        return dailyRewardConfig ? *dailyRewardConfig : *dailyRewardConfigDF;
    }
    const SkinConfig& GetSkinConfig() const { return skinConfig ? *skinConfig : *skinConfigDF; }
    const SelectModeConfig& GetSelectModeConfig() const {
        return selectModeConfig ? *selectModeConfig : *selectModeConfigDF;
    }
    const DataConfig& GetDataConfig() const { return dataConfig ? *dataConfig : *dataConfigDF; }
    const GamePlayConfig& GetGamePlayConfig() const {
        return gamePlayConfig ? *gamePlayConfig : *gamePlayConfigDF;
    }
    const BoosterNormalConfig& GetBoosterNormalConfig() const {
        return boosterNormalConfig ? *boosterNormalConfig : *boosterNormalConfigDF;
    }

    // The fetch has ended, in any way.
    bool IsFirebaseFetchCompleted() const { return fetchCompleted_->load(); }
    // The live records have been read.
    bool IsFirebaseGetDataCompleted() const { return getDataCompleted_; }

    // Starts the fetch (cache lifetime zero: every run fetches anew).
    void Init();
    // Hands the defaults (with other modules' entries) to the service, then reads the values.
    void SetupDefaultConfig();
    // Reads every key into its live record.
    void GetRemoteData();
    // The remote text under a key of another module ("" when there is none or no service).
    std::string GetRemoteString(const std::string& key) const;

    FirebaseRemote();  // every pair starts as one empty record, until the defaults load
    void OnCreate() override;

  private:
    ng::Routine WaitForFetch(std::shared_ptr<std::atomic<bool>> fetchCompleted);
    void LoadDefaults();

    static inline RemoteConfigService* serviceForNewInstances_ = nullptr;
    RemoteConfigService* service_ = nullptr;
    // Shared with the fetch completion, which may run after this component is gone.
    std::shared_ptr<std::atomic<bool>> fetchCompleted_ = std::make_shared<std::atomic<bool>>(false);
    bool getDataCompleted_ = false;
    bool initStarted_ = false;
};
