#pragma once
// BaseUIMenu: the base of every screen and popup on the UI stack (CanvasManager). A screen is made
// from its template on its first Push, then moves between open (active, on its layer's list) and
// cached (inactive, waiting for the next Push of its identifier).
//
// Templates name each widget's object after the field that holds it ("closeButton",
// "btnChoosePipkin"): that is how the automation driver finds widgets.
#include <any>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/foundation/mono_singletons.h"

namespace ng::ui {
class Button;
}

enum class eUILayer : int32_t { Background = 0, Menu = 1, Popup = 2, AlwaysOnTop = 3 };
constexpr int kUILayerCount = 4;
const char* ToString(eUILayer layer);

class BaseUIMenu : public ng::Component {
  public:
    eUILayer _UILayer = eUILayer::Menu;
    std::string UIIdentifier;
    float MenuActiveTime = 0;

    eUILayer UILayer() const { return _UILayer; }

    // Called on every open, after the screen is active. The base does nothing.
    virtual void Init(const std::vector<std::any>& initParams);
    // Closes this screen (it goes back to the cache).
    virtual void Pop();
    // The back key (Escape, the device's back key, the gamepad's B), when this is the top
    // screen. The base presses the first of the screen's back buttons that a tap could reach right
    // now (shown, interactable, not under a click blocker); with none it does nothing.
    virtual void HandleSafeChoice();

    // The buttons the back key presses on this screen: its close road (a screen with two forms
    // names one button of each). Screens without one (the main menus, popups whose only ways out
    // are choices) name none and the key does nothing.
    void SetBackButton(ng::ui::Button* button);
    void AddBackButton(ng::ui::Button* button);
    ng::ui::Button* backButton() const;  // the first one still alive

  private:
    std::vector<ng::Handle<ng::ui::Button>> backButtons_;
};

// Screens with a process-wide reference of their own (GamePlayMenu, HomeMenu, some task popups).
template <class T>
using SingletonUI = SingletonUIBase<T, BaseUIMenu>;
