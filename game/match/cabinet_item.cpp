/*
 * Switches the hiding trigger between free and taken, reading the trigger's own enabled state so
 * that a repeated call replays neither picture nor sound.
 */
#include "game/match/cabinet_item.h"

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/match/level_support.h"

void CabinetItem::Init(bool free) {
    ng::Collider* box = mybox.Get();
    const bool enabled = box && box->enabled();
    if (free && !enabled) {
        if (box) box->SetEnabled(true);
        if (auto* s = sprDisplay.Get()) s->SetArt(openCabinet);
        level::PlayObjectSound(audioControl.Get(), "OpenCabinet");
    } else if (!free && enabled) {
        box->SetEnabled(false);
        if (auto* s = sprDisplay.Get()) s->SetArt(closeCabinet);
        level::PlayObjectSound(audioControl.Get(), "CloseCabinet");
    }
    // Set on each call, even when the trigger did not change.
    stateCabinet = !free;
}
