#include "game/meta/backdrop.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/match/hud_builder.h"

void AddBackdrop(ng::Engine& e, ng::GameObject* parent, const std::string& art) {
    auto* fill = hud::Stretched(e, parent, "backgroundFill")->AddComponent<ng::ui::Image>();
    fill->sprite = "home/bg_fill";
    fill->raycastTarget = false;
    auto* picture = hud::Stretched(e, parent, "background")->AddComponent<ng::ui::Image>();
    picture->sprite = art;
    picture->preserveAspect = true;
    picture->raycastTarget = false;
}
