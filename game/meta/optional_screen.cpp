/*
 * Checks for a template before opening a screen. ScreenRegistered is also false when there is no
 * engine, so PushIfRegistered then returns null, and callers must accept a null result.
 */
#include "game/meta/optional_screen.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/runtime.h"

bool ScreenRegistered(const std::string& identifier) {
    return HasGameEngine() && GameEngine().HasTemplate(std::string(GlobalUIInfo::UIDefaultPath) + identifier);
}

BaseUIMenu* PushIfRegistered(const std::string& identifier, const std::vector<std::any>& initParams) {
    if (!ScreenRegistered(identifier)) {
        ng::log::Info(identifier + " is not there yet: skipped");
        return nullptr;
    }
    return CanvasManager::Push(identifier, initParams);
}
