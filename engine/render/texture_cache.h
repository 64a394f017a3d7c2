#pragma once
// Texture: one SDL_Texture and its pixel size. Move-only; destroys its SDL texture. A texture
// belongs to the renderer of the Graphics that made it and must die before that Graphics.
//
// TextureCache: pictures by art name, rasterised from content/art/<name>.svg at the pixel size a
// caller asks for (rounded up to a size bucket so nearby sizes share one texture), and PNG files by
// path. Returned references stay valid until Clear() or the cache's destruction. A missing or broken
// picture logs one warning per name and returns a visible placeholder (magenta checks); nothing
// here throws or returns null. Main thread only.
//
// With a raster folder, every rasterised picture is also kept on disk there, keyed by a hash of
// the SVG's text and the raster size, so a later start reads the pixels instead of rasterising
// again. An entry made for other content or damaged on disk is rasterised anew and rewritten.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/graphics.h"

namespace ng::render {

class Graphics;

class Texture {
  public:
    Texture() = default;
    // Takes ownership of texture.
    Texture(SDL_Texture* texture, int width, int height)
        : texture_(texture), width_(width), height_(height) {}
    ~Texture();
    Texture(Texture&& o) noexcept;
    Texture& operator=(Texture&& o) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Copies the surface's pixels into a new texture (the caller keeps the surface). Empty texture
    // (and a logged warning) on failure.
    static Texture FromSurface(Graphics& g, SDL_Surface* surface);
    // A texture that can be drawn into (Graphics::SetTarget), cleared to transparent.
    static Texture CreateTarget(Graphics& g, int width, int height);

    SDL_Texture* sdl() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return texture_ != nullptr; }
    // Smooth (linear) or blocky (nearest) scaling.
    void SetLinearFilter(bool linear) const;

  private:
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

// A picture inside a texture: an atlas page (or a texture of its own) and its rectangle there.
struct SpriteFrame {
    const Texture* texture = nullptr;
    RectI rect;
};

enum class FrameFit { Smooth, Exact };

class TextureCache {
  public:
    // artDir defaults to content/art; rasterDir empty: no disk cache.
    explicit TextureCache(Graphics& graphics, std::string artDir = {}, std::string rasterDir = {});
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture rasterised to fit pixelWidth x pixelHeight (aspect kept, so one side may be
    // smaller), at the bucket size at or above the larger side. Sizes are clamped to 1..kMaxSize.
    const Texture& Get(const std::string& artName, int pixelWidth, int pixelHeight);
    // The same picture packed into a shared atlas page, so pictures drawn one after another share
    // one texture and the renderer can batch them. Large pictures get a texture of their own.
    // Smooth: rasterised at the size bucket, sampled smoothly (for any scale, rotation or zoom).
    // Exact: rasterised at exactly that size and sampled pixel for pixel, which is much cheaper to
    // draw; for unrotated pictures drawn at that size while the camera's zoom holds still.
    // Never returns a null texture (the placeholder stands in). Valid until Clear().
    SpriteFrame GetFrame(const std::string& artName, int pixelWidth, int pixelHeight,
                         FrameFit fit = FrameFit::Smooth);
    // The picture's shape as Get would give it, every pixel white with the picture's alpha: drawn
    // with a colour it paints that colour wherever the picture shows (the night's figures).
    const Texture& GetSilhouette(const std::string& artName, int pixelWidth, int pixelHeight);
    size_t atlasPageCount() const { return pages_.size(); }
    // A PNG file (absolute path, or relative to the content folder).
    const Texture& LoadPng(const std::string& path);
    // The picture's own size in SVG pixels (its width/height attributes, else its viewBox);
    // {0, 0} when the file is missing or has neither.
    Vec2 ArtSize(const std::string& artName);
    bool HasArt(const std::string& artName) const;

    // A soft round dot (white, alpha fading to the rim), for particles and glows.
    const Texture& SoftDot();
    const Texture& placeholder() const { return placeholder_; }
    bool IsPlaceholder(const Texture& t) const { return &t == &placeholder_; }

    // Forgets every texture and every failure (references returned earlier dangle afterwards).
    void Clear();
    size_t textureCount() const { return textures_.size(); }
    // Pictures rasterised from SVG and read back from the raster folder since the start.
    int rasterisedCount() const { return rasterised_; }
    int rasterReadCount() const { return rasterRead_; }

    static constexpr int kMaxSize = 2048;
    // Pages are filled one after another, so small pages waste little memory on the last one.
    static constexpr int kAtlasSize = 1024;
    static constexpr int kAtlasMaxEntry = 512;
    static constexpr int kAtlasPadding = 2;  // empty pixels around each picture: no bleeding
    // The bucket a size falls in: 8, 12, 16, 24, 32, 48 ... (steps of 1.5 and 1.33), capped at kMaxSize.
    static int Bucket(int pixels);

  private:
    struct AtlasPage {
        struct Shelf {
            int y, height, used;
        };
        Texture texture;
        bool smooth = true;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    static std::string SizeKey(const std::string& artName, int pixelWidth, int pixelHeight, int& bw, int& bh);
    SDL_Surface* Rasterise(const std::string& artName, int bw, int bh);
    bool Pack(SDL_Surface* surface, bool smooth, SpriteFrame& out);
    std::string ArtPath(const std::string& artName) const;
    void WarnOnce(const std::string& key, const std::string& message);
    SDL_Surface* ReadRaster(const std::string& path, uint64_t key, int bw, int bh);
    void WriteRaster(const std::string& path, uint64_t key, SDL_Surface* surface);

    Graphics& graphics_;
    std::string artDir_;
    std::string rasterDir_;
    Texture placeholder_;
    Texture softDot_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::unordered_map<std::string, SpriteFrame> frames_;
    std::unordered_map<std::string, Vec2> artSizes_;
    std::unordered_set<std::string> warned_;
    std::unordered_set<std::string> failed_;  // art names that could not be drawn
    std::vector<Uint32> padScratch_;
    int rasterised_ = 0;
    int rasterRead_ = 0;
};

}  // namespace ng::render
