#pragma once
// Graphics: the drawing surface every pass draws with, a thin layer over one SDL_Renderer.
//
// Two kinds:
//   CreateForWindow(window)  an accelerated renderer on the window (the software renderer on the
//                            window when no accelerated one can be made). The window stays owned by
//                            the caller and must outlive the Graphics.
//   CreateSoftware(w, h)     SDL's software renderer drawing into a surface the Graphics owns;
//                            no display needed, output is identical run to run (screenshots, tests).
//
// Coordinates are output pixels, origin top-left, y down. Colours are 0..1 (ng::Color).
// Every draw call uses the current blend mode (SetBlendMode / ScopedBlend), Blend by default.
// Textures used here must come from this Graphics' renderer (TextureCache or Texture::Create*).
// Main thread only.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ng::render {

class Texture;

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectF&) const = default;
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool Overlaps(const RectF& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectI&) const = default;
};

// A vertex for DrawGeometry: position in output pixels, colour (multiplied with the texture),
// texture coordinates 0..1 (clamped; ignored without a texture). Textures do not wrap.
struct Vertex {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;
};

enum class BlendMode {
    None,      // dst = src
    Blend,     // dst = src * a + dst * (1 - a)
    Add,       // dst = src * a + dst
    Modulate,  // dst = src * dst
    Multiply,  // dst = src * dst + dst * (1 - a)
};

// Pixels read back from the output, 8-bit RGBA, row-major, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    bool empty() const { return width <= 0 || height <= 0; }
    // (r, g, b, a) 0..255 of one pixel; zeros outside the image.
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
    };
    Pixel At(int x, int y) const;
};

class Graphics {
  public:
    // Null (and a logged error) when no renderer at all can be made.
    static std::unique_ptr<Graphics> CreateForWindow(SDL_Window* window, bool vsync = false);
    static std::unique_ptr<Graphics> CreateSoftware(int width, int height);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The software renderer (headless surface, or the window fallback).
    bool isSoftware() const { return software_; }
    // Name SDL reports for the renderer ("opengl", "software", ...).
    std::string rendererName() const;

    // Output size in pixels (the window's drawable size on high-DPI screens), or the size of the
    // current render target while one is set.
    int width() const;
    int height() const;

    void Clear(Color color);
    // Draws src (texture pixels; whole texture when empty) into dst, rotated angleDeg clockwise on
    // screen about pivot (in dst pixels from dst's top-left; dst's centre when empty), tinted.
    void DrawTexture(const Texture& texture, std::optional<RectI> src, RectF dst, float angleDeg = 0,
                     std::optional<Vec2> pivot = std::nullopt, Color tint = Color::White(),
                     bool flipX = false, bool flipY = false);
    void FillRect(RectF rect, Color color);
    void DrawRect(RectF rect, Color color);
    void DrawLine(Vec2 a, Vec2 b, Color color);
    // Triangles; indices may be empty (then every three vertices make one triangle).
    void DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                      const Texture* texture = nullptr);

    // Clip rectangles nest: a pushed rect is intersected with the current one. Pop restores.
    void PushClip(RectI rect);
    void PopClip();
    std::optional<RectI> currentClip() const;

    void SetBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode blendMode() const { return blend_; }
    static SDL_BlendMode ToSdl(BlendMode mode);

    // Draws into a target texture (Texture::CreateTarget) until SetTarget(nullptr). Clip rects are
    // reset while a target is set.
    void SetTarget(const Texture* target);

    // Reads the whole output (flushes first). Empty on failure.
    Image ReadPixels();
    // Writes the output as PNG. False (and a logged warning) on failure.
    bool SavePng(const std::string& path);
    void Present();

  private:
    Graphics() = default;
    void ApplyClip();
    void ApplyTextureState(const Texture& texture, Color tint) const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // software headless target, owned
    bool software_ = false;
    BlendMode blend_ = BlendMode::Blend;
    std::vector<RectI> clips_;
    const Texture* target_ = nullptr;
    std::vector<SDL_Vertex> scratch_;
    bool geometryWarned_ = false;
};

// Sets a blend mode for a scope and restores the previous one.
class ScopedBlend {
  public:
    ScopedBlend(Graphics& g, BlendMode mode) : g_(g), previous_(g.blendMode()) { g.SetBlendMode(mode); }
    ~ScopedBlend() { g_.SetBlendMode(previous_); }
    ScopedBlend(const ScopedBlend&) = delete;
    ScopedBlend& operator=(const ScopedBlend&) = delete;

  private:
    Graphics& g_;
    BlendMode previous_;
};

// Colour to 0..255 with clamping.
inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace ng::render
