#pragma once
// The roads the meta popups take out of a screen: home, the currency rewards and the not-enough
// popup they hand over to. Each uses the full piece when the game has it and a plain stand-in
// otherwise (a balance credited at once, a toast).
#include <functional>
#include <string>

namespace meta_roads {

// Leaves for the home scene with a clean UI stack.
void LoadSceneHome();

// Pays `amount` coins (coin) or diamonds with the reward effect; `done` runs once everything is
// credited. The stand-in credits at once, saves and posts UpdateData.
void PayReward(bool coin, int amount, std::function<void()> done);

// Too little currency: the not-enough popup in its coin (true) or diamond form.
void ShowNotEnough(bool coin);

// Adds straight to the balance (no flying icons), saves and posts UpdateData.
void AddCurrency(bool coin, int amount);

// A plain analytics event (no parameters).
void TrackEvent(const std::string& name);
// Currency and skin reports of the analytics front ("coin_earn", "skin_tracking", ...).
void TrackEarn(bool coin, int value, const std::string& placement);
void TrackSpend(bool coin, int value, const std::string& placement);
void TrackSkinGet(int id, const std::string& type, const std::string& placement);
void TrackSkinUse(int id, const std::string& placement);
void TrackSkinPreview(int id, const std::string& placement);

}  // namespace meta_roads
