#pragma once
// The figures' skeletons and state graphs, loaded into the shared animation cache ahead of the
// match: a scene that builds characters loads them while its curtain is up, not in the night's
// first frames. Names that are already cached cost nothing.
void PreloadFigureAssets();
