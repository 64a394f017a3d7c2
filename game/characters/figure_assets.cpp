/*
 * Requests the skeleton and graph of four figures so the shared cache holds them.
 */
#include "game/characters/figure_assets.h"

#include "engine/anim/anim_assets.h"

void PreloadFigureAssets() {
    ng::anim::AnimAssets& assets = ng::anim::AnimAssets::Shared();
    for (const char* name : {"survivor", "grabbo", "stilta", "clanko"}) {
        assets.Skeleton(name);
        assets.Graph(name);
    }
}
