#pragma once
// What the match referee drives around it: the level, the characters, the HUD, the camera, the UI
// stack, the ads facade and the scene loader. GameController talks to them only through this seam,
// so its rules can be tested on their own and each side can change without the other.
// LiveMatchEnvironment (live_match_environment.cpp) binds it to the running game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace ng {
class GameObject;
}

// A survivor or a monster as the referee sees it.
class MatchActor {
  public:
    virtual ~MatchActor() = default;
    virtual bool IsActiveInMatch() const = 0;  // its scene object is active
    virtual void WinState() = 0;
    virtual void LoseState() = 0;
};

enum class MatchUiLayer { Background, Menu, Popup, AlwaysOnTop };

class MatchEnvironment {
  public:
    virtual ~MatchEnvironment() = default;

    // Services facade.
    virtual void HideBanner() = 0;
    // UI stack.
    virtual void InitUi(const std::string& resourcePrefix, const std::string& mainMenu) = 0;
    virtual void PushMenu(const std::string& identifier) = 0;
    virtual void CloseAllOnLayer(MatchUiLayer layer) = 0;
    // Level builder and level objects.
    virtual ng::GameObject* CreateLevel(const std::string& templateName) = 0;
    virtual bool IsTargetEndActive() = 0;
    virtual void SetTargetEndActive(bool active) = 0;
    virtual void RefreshTargetEndMarker() = 0;
    virtual void ShakeTrain() = 0;
    virtual void SetStateHolepipe() = 0;
    virtual std::vector<MatchActor*> Survivors() = 0;
    virtual std::vector<MatchActor*> Monsters() = 0;
    virtual ng::Vec3 StartPointPosition() = 0;
    virtual void PlayStartPointVictoryEffect() = 0;
    // Camera rig.
    virtual void ClearFollow() = 0;
    virtual void MoveCameraToPos(ng::Vec3 position, float speed, float delay, ng::Ease ease,
                                 std::function<void()> onArrived) = 0;
    virtual void ShakeCamera(int preset) = 0;
    // HUD.
    virtual int CurrentTimeCountdown() = 0;
    virtual void HideCollectedItemsPanel() = 0;
    virtual void ContinueCountDownTime() = 0;
    virtual void AddMoreTimeBooster() = 0;
    // Scene flow.
    virtual void ReloadMatchScene() = 0;
};

// The environment new match controllers use (the live game unless a test installs another).
std::shared_ptr<MatchEnvironment> MakeMatchEnvironment();
void SetMatchEnvironmentFactory(std::function<std::shared_ptr<MatchEnvironment>()> factory);
