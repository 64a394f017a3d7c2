#pragma once
// Art files read from the content folder, which may be a modder's folder (--content-dir): every file
// is checked before a decoder sees it, because the decoders trust what they are given (a huge
// declared size allocates gigabytes, a number like 1e400 in a gradient crashes the rasteriser, and
// a file is decoded by what its bytes look like, not by its name).
//
// SVG art: a regular file named *.svg, at most kMaxArtFileBytes, UTF-8 text that starts with a tag,
// with a root <svg> that declares a size (width and height, or a viewBox) of at most kMaxArtSide on
// each side, and no number larger in magnitude than kMaxArtNumber. It is only ever rasterised at a
// size the caller gives (clamped to 1..kMaxRasterSide), never at its own size.
// PNG pictures: a regular file named *.png, at most kMaxArtFileBytes, with the PNG signature and a
// header of at most kMaxArtSide on each side; decoded as PNG only.
//
// Nothing here throws; failures come back as one line naming the file. Any thread (no SDL video).
#include <SDL2/SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ng::render {

constexpr size_t kMaxArtFileBytes = size_t{1} << 20;
constexpr float kMaxArtSide = 8192;
constexpr double kMaxArtNumber = 1e5;
constexpr int kMaxRasterSide = 2048;

struct SvgArt {
    std::string text;
    Vec2 size;  // the declared size in SVG pixels
};

// Checks SVG text already in memory (the rules above except the file's name and size). `name`
// names it in the error.
bool CheckSvgText(const std::string& text, const std::string& name, Vec2& declaredSize, std::string& error);
// Reads and checks one SVG art file.
bool ReadSvgArt(const std::string& path, SvgArt& out, std::string& error);
// The art rasterised to fit width x height (aspect kept), each clamped to 1..kMaxRasterSide. Null
// (and `error`) on failure; the caller frees the surface.
SDL_Surface* RasteriseSvg(const SvgArt& art, int width, int height, std::string& error);

// Checks PNG bytes: signature and header size. `name` names them in the error.
bool CheckPngBytes(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error);
// Reads, checks and decodes one PNG file. Null (and `error`) on failure; the caller frees it.
SDL_Surface* LoadPngFile(const std::string& path, std::string& error);

}  // namespace ng::render
