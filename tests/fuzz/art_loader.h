#pragma once
// The art loader: any bytes as an SVG art file (checked, then rasterised small when the checks pass)
// and as a PNG picture (checked, then decoded as PNG when they pass).
// Also replayed by the unit tests over tests/fuzz/regressions/art_loader/.
#include <SDL2/SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/art_file.h"

inline int FuzzArtLoader(const uint8_t* data, size_t size) {
    if (size > ng::render::kMaxArtFileBytes) return 0;
    std::string error;
    ng::render::SvgArt art;
    art.text.assign(reinterpret_cast<const char*>(data), size);
    if (ng::render::CheckSvgText(art.text, "fuzz.svg", art.size, error)) {
        if (SDL_Surface* s = ng::render::RasteriseSvg(art, 48, 48, error)) SDL_FreeSurface(s);
    }
    const std::vector<uint8_t> bytes(data, data + size);
    if (ng::render::CheckPngBytes(bytes, "fuzz.png", error)) {
        // The header passed; keep the decoded picture small enough for the fuzzer's memory limit.
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
            if (SDL_Surface* s = IMG_LoadPNG_RW(rw)) SDL_FreeSurface(s);
            SDL_RWclose(rw);
        }
    }
    return 0;
}
