#pragma once
// InternetChecker: whether the network the game needs can be reached. Every timeCheck seconds of
// real time it asks linkCheck on a worker thread; the answer is taken up on the main thread. A
// failed probe during play pauses the game under the no-internet popup ("Popup/InternetPopUp",
// shown at most once at a time) until a later probe succeeds and the player continues.
//
// What is probed follows the back ends in use: the analytics endpoint when one is set (on the
// command line, in the build settings, or later by remote configuration). Without one (house ads,
// local analytics) nothing the game needs is on the network, so nothing is probed and the device
// counts as connected: an offline player is never blocked. Process-wide; main thread only (but for
// the worker it owns).
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "game/foundation/mono_singletons.h"

class InternetChecker : public SceneSingleton<InternetChecker> {
  public:
    static constexpr const char* kPopupIdentifier = "Popup/InternetPopUp";
    static constexpr double kProbeTimeoutSeconds = 5.0;
    static constexpr size_t kProbeMaxBytes = 16 * 1024;

    int timeCheck = 5;      // seconds between probes
    std::string linkCheck;  // the address probed; empty: chosen from the back ends at start
    std::string noInternetObject = kPopupIdentifier;  // the popup shown when a probe fails

    ~InternetChecker() override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool IsHaveConnection() const { return isHaveConnection; }
    void SetHaveConnection(bool value) { isHaveConnection = value; }
    bool IsOpenInternetPopup() const { return isOpenInternetPopup; }
    void SetOpenInternetPopup(bool value) { isOpenInternetPopup = value; }
    int probesDone() const { return probesDone_; }

    // The answer for anyone who asks before an instance exists too: connected unless one says not.
    static bool Connected();
    // The address the back ends in use need (empty: none).
    static std::string NeededAddress();

  private:
    void Begin();
    void StartProbe();
    void TakeAnswer(bool answered, const std::string& text);
    void StopWorker();

    bool isHaveConnection = true;
    bool isOpenInternetPopup = false;
    double nextProbe_ = 0;
    int probesDone_ = 0;
    int remoteHook_ = 0;
    std::thread worker_;
#ifdef __EMSCRIPTEN__
    int probe_ = 0;  // the page's transfer in flight (it has no threads)
#endif
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    bool answered_ = false;
    std::string answer_;
};
