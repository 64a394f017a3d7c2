/*
 * Keeps one process-wide engine pointer; access while it is null throws, and setting null clears
 * it.
 */
#include "game/foundation/runtime.h"

#include <stdexcept>

namespace {
ng::Engine* g_engine = nullptr;
}

ng::Engine& GameEngine() {
    if (!g_engine) throw std::logic_error("GameEngine used before SetGameEngine");
    return *g_engine;
}
bool HasGameEngine() {
    return g_engine != nullptr;
}
void SetGameEngine(ng::Engine* engine) {
    g_engine = engine;
}
