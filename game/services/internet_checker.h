#pragma once
// InternetChecker: whether the device can reach the network. For now it never probes and reports
// a connection; the periodic probe and the no-internet popup come with the connectivity service.
// Process-wide; main thread only.
#include <string>

#include "game/foundation/mono_singletons.h"

class InternetChecker : public SceneSingleton<InternetChecker> {
  public:
    int timeCheck = 5;      // seconds between probes
    std::string linkCheck;  // the address probed
    ng::GameObject* noInternetObject = nullptr;

    void OnCreate() override;

    bool IsHaveConnection() const { return isHaveConnection; }
    void SetHaveConnection(bool value) { isHaveConnection = value; }
    bool IsOpenInternetPopup() const { return isOpenInternetPopup; }
    void SetOpenInternetPopup(bool value) { isOpenInternetPopup = value; }

    // The answer for anyone who asks before an instance exists too: connected unless one says not.
    static bool Connected();

  private:
    bool isHaveConnection = true;
    bool isOpenInternetPopup = false;
};
