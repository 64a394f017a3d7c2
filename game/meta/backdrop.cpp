#include "game/meta/backdrop.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/match/hud_builder.h"

namespace {
// The pictures are 2000 x 1200 with their 16:9 part (1600 x 900) in the middle; the canvas always
// shows the whole 1280 x 720 reference area, so that part fills it at 0.8 and the rest reaches
// into what a wider phone or a taller tablet shows beyond it.
constexpr ng::Vec2 kPictureSize{2000 * 0.8f, 1200 * 0.8f};
}  // namespace

void AddBackdrop(ng::Engine& e, ng::GameObject* parent, const std::string& art) {
    auto* fill = hud::Stretched(e, parent, "backgroundFill")->AddComponent<ng::ui::Image>();
    fill->sprite = "home/bg_fill";
    fill->raycastTarget = false;
    auto* picture =
        hud::Picture(e, parent, "background", art, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPictureSize});
    picture->raycastTarget = false;
}
