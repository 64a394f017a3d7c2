/*
 * Draws textures, shapes and triangles through an SDL renderer that targets either a window or a
 * surface in memory. The factories build the renderer and return null on failure; each draw call
 * then sets the blend mode and colours it needs, so no draw relies on state left by the one
 * before. A stack of clip rectangles and an optional target texture decide where drawing lands,
 * and width(), height() and ReadPixels() follow that target. Present() ends a frame, and the
 * destructor releases what the factories made.
 */
#include "engine/render/graphics.h"

#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture_cache.h"

namespace ng::render {

// Pixels are stored row by row, four bytes each: in an image 10 wide, (3, 2) starts at byte (2 *
// 10 + 3) * 4 = 92. Coordinates outside the image give a default Pixel instead of reading out of
// bounds.
Image::Pixel Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::unique_ptr<Graphics> Graphics::CreateForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        log::Error("Graphics: no window to draw on");
        return nullptr;
    }
    std::unique_ptr<Graphics> g(new Graphics());
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    g->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!g->renderer_) {
        log::Warning(std::string("Graphics: no accelerated renderer (") + SDL_GetError() +
                     "), using the software renderer");
        g->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        g->software_ = true;
    }
    if (!g->renderer_) {
        log::Error(std::string("Graphics: no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    // The renderer's own flags are checked too, so software_ is also set when the first request
    // ended up with a software renderer.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(g->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        g->software_ = true;
    SDL_SetRenderDrawBlendMode(g->renderer_, SDL_BLENDMODE_BLEND);
    return g;
}

std::unique_ptr<Graphics> Graphics::CreateSoftware(int width, int height) {
    // Sizes below 1 are raised to 1, so the surface has at least one pixel.
    width = std::max(1, width);
    height = std::max(1, height);
    std::unique_ptr<Graphics> g(new Graphics());
    g->software_ = true;
    g->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!g->surface_) {
        log::Error(std::string("Graphics: cannot make a ") + std::to_string(width) + "x" +
                   std::to_string(height) + " surface: " + SDL_GetError());
        return nullptr;
    }
    g->renderer_ = SDL_CreateSoftwareRenderer(g->surface_);
    if (!g->renderer_) {
        log::Error(std::string("Graphics: no software renderer: ") + SDL_GetError());
        // Dropping g here runs the destructor, which frees the surface made above.
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(g->renderer_, SDL_BLENDMODE_BLEND);
    return g;
}

// The renderer goes first because a software renderer draws into surface_. The window belongs to
// the caller and is not destroyed here.
Graphics::~Graphics() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::string Graphics::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

// While a target is set this is the target's width, otherwise the output's in pixels, which can
// differ from the window's size on high-density displays. A failed query leaves 0, which
// ReadPixels() treats as nothing to read.
int Graphics::width() const {
    if (target_) return target_->width();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Graphics::height() const {
    if (target_) return target_->height();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SDL_BlendMode Graphics::ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Blend:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Modulate:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
    }
    // Reached only by a value outside the enumeration, which falls back to ordinary blending.
    return SDL_BLENDMODE_BLEND;
}

void Graphics::Clear(Color color) {
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    // RenderClear ignores the clip rect; a clipped clear fills the clip only.
    if (!clips_.empty() && !target_) {
        // Without blending the fill replaces the pixels, alpha included, as a real clear does. The
        // mode need not be restored, since the shape draws set their own.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_Rect r{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    SDL_RenderClear(renderer_);
}

// Tint, alpha and blend mode live on the SDL texture itself, not on the draw call. They have to be
// set before each draw, or a texture would keep the tint of its previous use.
void Graphics::ApplyTextureState(const Texture& texture, Color tint) const {
    SDL_Texture* t = texture.sdl();
    SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(t, ToByte(tint.a));
    SDL_SetTextureBlendMode(t, ToSdl(blend_));
}

// Draws src, or the whole texture without one, into dst. The pivot is in pixels from the corner of
// dst, and tint multiplies the texture's colours. Zero sizes draw nothing.
void Graphics::DrawTexture(const Texture& texture, std::optional<RectI> src, RectF dst, float angleDeg,
                           std::optional<Vec2> pivot, Color tint, bool flipX, bool flipY) {
    if (!texture.sdl() || dst.w == 0 || dst.h == 0) return;
    // Negative sizes mean mirrored drawing.
    if (dst.w < 0) {
        dst.x += dst.w;
        dst.w = -dst.w;
        flipX = !flipX;
        // The pivot has to stay at the same screen point once the corner moves: x 100 with w -10
        // and pivot 3 becomes x 90, w 10, pivot 7, and both mean screen x 97.
        if (pivot) pivot->x = dst.w - pivot->x;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
        flipY = !flipY;
        if (pivot) pivot->y = dst.h - pivot->y;
    }
    ApplyTextureState(texture, tint);
    SDL_Rect s;
    if (src) s = {src->x, src->y, src->w, src->h};
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    int flip = SDL_FLIP_NONE;
    if (flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (flipY) flip |= SDL_FLIP_VERTICAL;
    // Without rotation or flip the pivot has no effect, so the plain copy is enough.
    if (angleDeg == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture.sdl(), src ? &s : nullptr, &d);
        return;
    }
    SDL_FPoint c{0, 0};
    if (pivot) c = {pivot->x, pivot->y};
    // A null centre makes SDL rotate about the middle of dst.
    SDL_RenderCopyExF(renderer_, texture.sdl(), src ? &s : nullptr, &d, angleDeg, pivot ? &c : nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void Graphics::FillRect(RectF rect, Color color) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend_));
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void Graphics::DrawRect(RectF rect, Color color) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend_));
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderDrawRectF(renderer_, &r);
}

void Graphics::DrawLine(Vec2 a, Vec2 b, Color color) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend_));
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

// Converts the vertices to SDL's layout and draws them as triangles, taken three at a time through
// the indices, or in vertex order when there are none. A texture without an SDL handle is treated
// as no texture.
void Graphics::DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                            const Texture* texture) {
    if (vertices.empty()) return;
    // The buffer is a member so that its memory is reused from one call to the next.
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        scratch_[i].position = {v.position.x, v.position.y};
        scratch_[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        // SDL 2 rejects the whole call for a coordinate outside 0..1, even by rounding.
        scratch_[i].tex_coord = {math::Clamp01(v.uv.x), math::Clamp01(v.uv.y)};
    }
    SDL_Texture* t = nullptr;
    if (texture && texture->sdl()) {
        // White leaves the texture unchanged, because the colours already come with each vertex.
        ApplyTextureState(*texture, Color::White());
        t = texture->sdl();
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend_));
    }
    // The draw comes first in the condition and so runs on each call; only the warning is limited
    // to once per Graphics, to keep a failure repeated each frame from flooding the log.
    if (SDL_RenderGeometry(renderer_, t, scratch_.data(), static_cast<int>(scratch_.size()),
                           indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size())) != 0 &&
        !geometryWarned_) {
        geometryWarned_ = true;
        log::Warning(std::string("Graphics: geometry not drawn: ") + SDL_GetError());
    }
}

// A nested clip can only narrow its parent: inside 0, 0, 100, 100 a push of 80, 80, 50, 50 leaves
// 80, 80, 20, 20. Rectangles that do not meet give a zero size, which still takes a place on the
// stack, so each push needs its own PopClip().
void Graphics::PushClip(RectI rect) {
    if (!clips_.empty()) {
        const RectI& p = clips_.back();
        int x0 = std::max(p.x, rect.x), y0 = std::max(p.y, rect.y);
        int x1 = std::min(p.x + p.w, rect.x + rect.w), y1 = std::min(p.y + p.h, rect.y + rect.h);
        rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(rect);
    ApplyClip();
}

void Graphics::PopClip() {
    if (clips_.empty()) {
        log::Warning("Graphics: PopClip without PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

// Returns the narrowed rectangle, which may have zero size, not the off-output one that
// ApplyClip() gives SDL in that case.
std::optional<RectI> Graphics::currentClip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

void Graphics::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectI& c = clips_.back();
    // SDL treats an empty clip rect as "no clipping"; a 1x1 rect off the output clips everything.
    SDL_Rect r = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Null returns to the output. The pointer is kept and width() and height() read through it, so the
// texture must stay alive until the target is changed.
void Graphics::SetTarget(const Texture* target) {
    if (SDL_SetRenderTarget(renderer_, target ? target->sdl() : nullptr) != 0) {
        log::Warning(std::string("Graphics: cannot set the render target: ") + SDL_GetError());
        target_ = nullptr;
        return;
    }
    target_ = target;
    if (target) {
        // Lifts the clip when drawing moves to a texture; the stack itself is kept, and its top is
        // applied again on return to the output.
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        ApplyClip();
    }
}

// Reads the current target or the output, and returns an empty image on failure. For a window this
// belongs before Present(), after which the back buffer's contents are undefined.
Image Graphics::ReadPixels() {
    Image img;
    SDL_RenderFlush(renderer_);
    int w = width(), h = height();
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which is the layout
    // Image::At() indexes.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        log::Warning(std::string("Graphics: cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return img;
}

bool Graphics::SavePng(const std::string& path) {
    Image img = ReadPixels();
    if (img.empty()) return false;
    // The output's alpha is whatever the last blend left; a screenshot is opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    // The surface borrows the pixels without copying them, so img has to outlive it; freeing the
    // surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::Warning(std::string("Graphics: cannot wrap the pixels: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log::Warning("Graphics: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

// An in-memory surface has nothing to show on screen, but SDL may still hold queued draws; the
// flush makes them reach the surface.
void Graphics::Present() {
    if (!surface_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

}  // namespace ng::render
