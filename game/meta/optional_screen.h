#pragma once
// Screens of the meta shell that arrive one by one (daily reward, profile, shops, settings):
// pushing one whose template is not registered yet logs and skips, checked at run time, so the
// caller's road goes on and the screen starts working the moment it is registered.
#include <any>
#include <string>
#include <vector>

class BaseUIMenu;

// Whether a screen with that identifier can be opened.
bool ScreenRegistered(const std::string& identifier);
// Pushes the screen when it is registered; otherwise logs "<identifier> is not there yet" and
// returns null.
BaseUIMenu* PushIfRegistered(const std::string& identifier, const std::vector<std::any>& initParams = {});
