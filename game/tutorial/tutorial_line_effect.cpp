/*
 * Scrolls a line's texture by working out its offset afresh from the clock each frame.
 */
#include "game/tutorial/tutorial_line_effect.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"

void TutorialLineEffect::OnStart() {
    _renderer = gameObject().GetComponent<ng::render::LineRenderer>();
    if (_renderer) savedOffset = _renderer->textureOffset;
}

void TutorialLineEffect::OnUpdate() {
    if (!_renderer) return;
    // At 1 second with speed -1.5, x is -1.5, its floor -2 and the offset 0.5.
    const double x = static_cast<double>(engine().time().time) * scrollSpeed;
    _renderer->textureOffset = {static_cast<float>(x - std::floor(x)), savedOffset.y};
}
