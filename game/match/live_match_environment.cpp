// Binds the match referee to the running game. Each call goes to the part that owns it; parts that
// are not in the game yet answer with a neutral value and a debug line, so a match still runs.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/foundation/runtime.h"
#include "game/match/match_environment.h"

namespace {

class LiveMatchEnvironment : public MatchEnvironment {
public:
    void HideBanner() override { ng::log::Debug("match: no banner to hide"); }
    void InitUi(const std::string& prefix, const std::string& mainMenu) override {
        ng::log::Debug("match: UI stack " + prefix + mainMenu);
    }
    void PushMenu(const std::string& identifier) override { ng::log::Info("match: open " + identifier); }
    void CloseAllOnLayer(MatchUiLayer) override {}
    ng::GameObject* CreateLevel(const std::string& templateName) override {
        ng::Engine& e = GameEngine();
        if (!e.HasTemplate(templateName)) {
            ng::log::Error("match: no level template \"" + templateName + "\"");
            return nullptr;
        }
        ng::GameObject* level = e.Instantiate(templateName);
        if (level) {
            level->transform().SetPosition({0, 0, 0});
            level->transform().SetRotation(0);
        }
        return level;
    }
    bool IsTargetEndActive() override { return false; }
    void SetTargetEndActive(bool) override {}
    void RefreshTargetEndMarker() override {}
    void ShakeTrain() override {}
    void SetStateHolepipe() override {}
    std::vector<MatchActor*> Survivors() override { return {}; }
    std::vector<MatchActor*> Monsters() override { return {}; }
    ng::Vec3 StartPointPosition() override { return {}; }
    void PlayStartPointVictoryEffect() override {}
    void ClearFollow() override {}
    void MoveCameraToPos(ng::Vec3, float, float, ng::Ease, std::function<void()> onArrived) override {
        if (onArrived) onArrived();
    }
    void ShakeCamera(int) override {}
    int CurrentTimeCountdown() override { return 0; }
    void HideCollectedItemsPanel() override {}
    void ContinueCountDownTime() override {}
    void AddMoreTimeBooster() override {}
    void ReloadMatchScene() override { GameEngine().LoadScene("GamePlayMenu"); }
};

std::function<std::shared_ptr<MatchEnvironment>()>& Factory() {
    static std::function<std::shared_ptr<MatchEnvironment>()> f;
    return f;
}

}  // namespace

std::shared_ptr<MatchEnvironment> MakeMatchEnvironment() {
    if (Factory()) return Factory()();
    return std::make_shared<LiveMatchEnvironment>();
}

void SetMatchEnvironmentFactory(std::function<std::shared_ptr<MatchEnvironment>()> factory) {
    Factory() = std::move(factory);
}
