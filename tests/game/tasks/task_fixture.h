#pragma once
// A second-night match with the task popups registered, counting every completed mission, for the
// mini-task tests.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "game/foundation/event_dispatcher.h"
#include "game/match/hud_fixture.h"

namespace tasktest {

struct Completions : ng::Component {
    std::vector<MissionIngameName> got;
    void On(ng::Component*, const std::any& p) { got.push_back(std::any_cast<MissionIngameName>(p)); }
};

class TaskFixture : public hudtest::HudFixture {
  protected:
    Completions* done = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        StartNight();
    }
    // Counts completions and starts the night as a survivor; a test that shapes the window first
    // calls it from its own SetUp.
    void StartNight() {
        done = engine.CreateObject("completions")->AddComponent<Completions>();
        EventDispatcher::RegisterListener(EventID::MissionCompleled, EventListener(done, &Completions::On));
        PlayAsSurvivor(ModeGameType::Night2);
    }
    template <class P>
    P* OpenTask(const char* identifier) {
        auto* p = dynamic_cast<P*>(CanvasManager::Push(identifier));
        EXPECT_NE(p, nullptr) << identifier;
        Run(0.4);  // the open animation
        return p;
    }
};

}  // namespace tasktest
