/*
 * Turns SVG art and PNG files into SDL textures and keeps them by name and size. Get and
 * GetSilhouette give a picture its own texture, while GetFrame packs small ones into shared atlas
 * pages through Pack. All three go through Rasterise, which tries a raster file on disk before it
 * draws the SVG and writes the result back. Failures end in the placeholder texture, and failed_
 * stops bad art from being opened again until Clear. Returned references and frames point into the
 * cache, so they hold only until Clear or its destruction.
 */
#include "engine/render/texture_cache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/platform/cache_file.h"
#include "engine/platform/files.h"
#include "engine/render/art_file.h"
#include "engine/render/graphics.h"

namespace ng::render {

// --- Texture ---

Texture::~Texture() {
    // Has to run while the SDL renderer that made the texture still exists, because destroying a
    // renderer frees its textures too.
    if (texture_) SDL_DestroyTexture(texture_);
}

// The source is left empty so that its destructor does not destroy the texture now owned here.
Texture::Texture(Texture&& o) noexcept : texture_(o.texture_), width_(o.width_), height_(o.height_) {
    o.texture_ = nullptr;
    o.width_ = o.height_ = 0;
}

Texture& Texture::operator=(Texture&& o) noexcept {
    // Without this test, assigning a texture to itself would destroy the handle it is about to
    // keep.
    if (this != &o) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = o.texture_;
        width_ = o.width_;
        height_ = o.height_;
        o.texture_ = nullptr;
        o.width_ = o.height_ = 0;
    }
    return *this;
}

// Copies the pixels; the surface stays the caller's to free. A null surface or a failed upload
// gives an empty Texture, so callers test valid().
Texture Texture::FromSurface(Graphics& g, SDL_Surface* surface) {
    if (!surface) return {};
    SDL_Texture* t = SDL_CreateTextureFromSurface(g.renderer(), surface);
    if (!t) {
        log::Warning(std::string("Texture: cannot upload a surface: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return Texture(t, surface->w, surface->h);
}

// Sizes below 1 become 1. SDL leaves a new target's pixels undefined, so it is cleared to
// transparent, and the previous target is set again so that this can be called in the middle of
// drawing.
Texture Texture::CreateTarget(Graphics& g, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Texture* t =
        SDL_CreateTexture(g.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        log::Warning(std::string("Texture: cannot make a render target: ") + SDL_GetError());
        return {};
    }
    Texture tex(t, width, height);
    SDL_Texture* previous = SDL_GetRenderTarget(g.renderer());
    SDL_SetRenderTarget(g.renderer(), t);
    SDL_SetRenderDrawColor(g.renderer(), 0, 0, 0, 0);
    SDL_RenderClear(g.renderer());
    SDL_SetRenderTarget(g.renderer(), previous);
    return tex;
}

void Texture::SetLinearFilter(bool linear) const {
    if (texture_) SDL_SetTextureScaleMode(texture_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// --- TextureCache ---

namespace {

// Bump when the pixels written for the same picture and size change (format, conversion).
constexpr uint32_t kRasterFormat = 1;
// A raster folder past this is emptied when a cache is made on it.
constexpr uint64_t kRasterFolderBytes = uint64_t{64} << 20;

// A checkerboard of 4-pixel squares. The pitch is in bytes and may be wider than a row, hence the
// index by pitch / 4 rather than by kSize.
Texture MakePlaceholder(Graphics& g) {
    constexpr int kSize = 16;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    Uint32 dark = SDL_MapRGBA(s->format, 40, 0, 40, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) px[y * (s->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? magenta : dark;
    Texture t = Texture::FromSurface(g, s);
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

// An empty artDir means the content folder's art; an empty rasterDir turns the raster files on
// disk off.
TextureCache::TextureCache(Graphics& graphics, std::string artDir, std::string rasterDir)
    : graphics_(graphics),
      artDir_(artDir.empty() ? content::Path("art") : std::move(artDir)),
      rasterDir_(std::move(rasterDir)) {
    // Pictures at every size a window and zoom ever asked for pile up: start afresh past a bound.
    if (!rasterDir_.empty()) platform::PruneCacheFolder(rasterDir_, kRasterFolderBytes);
    placeholder_ = MakePlaceholder(graphics_);
}

TextureCache::~TextureCache() = default;

// Rounds up to a fixed step, so that a slowly changing zoom reuses one texture instead of making
// one per pixel size. 100 gives 128, and anything above 2048 gives kMaxSize.
int TextureCache::Bucket(int pixels) {
    static constexpr int kBuckets[] = {8,   12,  16,  24,  32,  48,   64,   96,  128,
                                       192, 256, 384, 512, 768, 1024, 1536, 2048};
    for (int b : kBuckets)
        if (pixels <= b) return b;
    return kMaxSize;
}

std::string TextureCache::ArtPath(const std::string& artName) const {
    return artDir_ + "/" + artName + ".svg";
}

// Refuses the same names as Rasterise, so ".." anywhere in a name counts as no art.
bool TextureCache::HasArt(const std::string& artName) const {
    if (artName.empty() || artName.find("..") != std::string::npos) return false;
    return platform::ProbeFile(ArtPath(artName), nullptr) == platform::FileState::Readable;
}

// The key decides, not the text: a second, different message under the same key stays silent.
// Clear does not forget the keys, so art that is tried again and fails again is not reported
// twice.
void TextureCache::WarnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) log::Warning(message);
}

// Buckets the longer side and derives the other from the requested aspect. 200 x 100 gives 256 x
// 128, and 100 x 200 gives 128 x 256. Both sides stay at least 1. If either size is zero or
// negative, the aspect counts as 1, so 0 x 0 gives 8 x 8.
std::string TextureCache::SizeKey(const std::string& artName, int pixelWidth, int pixelHeight, int& bw,
                                  int& bh) {
    int side = std::clamp(std::max(pixelWidth, pixelHeight), 1, kMaxSize);
    int bucket = Bucket(side);
    // The aspect the caller wants decides the fit box.
    float aspect = pixelHeight > 0 && pixelWidth > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f;
    bw = aspect >= 1 ? bucket : std::max(1, static_cast<int>(bucket * aspect + 0.5f));
    bh = aspect >= 1 ? std::max(1, static_cast<int>(bucket / aspect + 0.5f)) : bucket;
    return artName + "@" + std::to_string(bw) + "x" + std::to_string(bh);
}

// Returns an ARGB8888 surface that the caller must free, or null. Failures are stored by name
// without the size, so art that fails at one size is not tried at another until Clear.
SDL_Surface* TextureCache::Rasterise(const std::string& artName, int bw, int bh) {
    // A picture that failed once fails again: do not reopen it every frame.
    if (failed_.count(artName)) return nullptr;
    // Names are paths under the art folder; ".." would leave it.
    if (artName.empty() || artName.find("..") != std::string::npos) {
        WarnOnce(artName, "TextureCache: bad art name \"" + artName + "\"");
        failed_.insert(artName);
        return nullptr;
    }
    const std::string path = ArtPath(artName);
    // Only a missing file is handled here; other states go on to ReadSvgArt, which supplies the
    // reason for the message.
    if (platform::ProbeFile(path, nullptr) == platform::FileState::Missing) {
        WarnOnce(artName, "TextureCache: no art \"" + artName + "\" (" + path + ")");
        failed_.insert(artName);
        return nullptr;
    }
    SvgArt art;
    std::string error;
    if (!ReadSvgArt(path, art, error)) {
        WarnOnce(artName, "TextureCache: cannot draw art \"" + artName + "\": " + error);
        failed_.insert(artName);
        return nullptr;
    }
    // The key: the picture's text, the size, and what draws it (a newer rasteriser draws anew).
    std::string rasterPath;
    uint64_t key = 0;
    if (!rasterDir_.empty()) {
        constexpr uint64_t kImageVersion =
            SDL_IMAGE_MAJOR_VERSION << 16 | SDL_IMAGE_MINOR_VERSION << 8 | SDL_IMAGE_PATCHLEVEL;
        // The file name below holds only the art name and size, while the key covers the content.
        // Edited art therefore misses on the key and then overwrites its old file instead of
        // adding another.
        key = platform::Hash64(art.text);
        for (uint64_t v :
             {uint64_t{kRasterFormat}, static_cast<uint64_t>(bw), static_cast<uint64_t>(bh), kImageVersion})
            key = platform::HashCombine(key, v);
        rasterPath = rasterDir_ + "/" +
                     platform::CacheFileName(artName + "@" + std::to_string(bw) + "x" + std::to_string(bh)) +
                     ".px";
        // A hit skips the drawing, so rasterised_ counts only pictures really drawn.
        if (SDL_Surface* cached = ReadRaster(rasterPath, key, bw, bh)) return cached;
    }
    SDL_Surface* drawn = RasteriseSvg(art, bw, bh, error);
    if (!drawn) {
        WarnOnce(artName, "TextureCache: cannot draw art \"" + artName + "\": " + error);
        failed_.insert(artName);
        return nullptr;
    }
    ++rasterised_;
    // One pixel format from here on: the atlas pages and the raster files hold it.
    SDL_Surface* surface = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                               ? drawn
                               : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    // A conversion makes a second surface, so the original is freed only when the two differ. This
    // also covers a failed conversion, where surface is null.
    if (surface != drawn) SDL_FreeSurface(drawn);
    if (!surface) {
        WarnOnce(artName, "TextureCache: cannot convert art \"" + artName + "\": " + SDL_GetError());
        // Unlike the failures above, this one is not put in failed_, so the next call tries again.
        return nullptr;
    }
    if (!rasterPath.empty()) WriteRaster(rasterPath, key, surface);
    return surface;
}

// A raster file's payload: width, height (32 bits each), then the ARGB8888 rows, tightly packed.
SDL_Surface* TextureCache::ReadRaster(const std::string& path, uint64_t key, int bw, int bh) {
    std::vector<uint8_t> bytes;
    platform::CacheRead r = platform::ReadCacheFile(path, key, bytes);
    if (r != platform::CacheRead::Hit) {
        // A missing file is normal the first time a size is asked for, so only other reasons are
        // logged.
        if (r != platform::CacheRead::Missing)
            log::Info(std::string("TextureCache: raster file ") + platform::ToString(r) +
                      ", drawn again: " + path);
        return nullptr;
    }
    // A payload shorter than 8 bytes leaves both at 0, which the next test refuses. A picture of
    // 256 x 128 needs exactly 8 + 256 * 128 * 4 = 131080 bytes; one smaller than the bw x bh box
    // is accepted.
    uint32_t w = 0, h = 0;
    if (bytes.size() >= 8) {
        std::memcpy(&w, bytes.data(), 4);
        std::memcpy(&h, bytes.data() + 4, 4);
    }
    // The hash matched, so only a file written wrong lands here; still never trust its sizes.
    if (w == 0 || h == 0 || static_cast<int>(w) > bw || static_cast<int>(h) > bh ||
        bytes.size() != 8 + static_cast<size_t>(w) * h * 4) {
        log::Info("TextureCache: raster file of the wrong size, drawn again: " + path);
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const uint8_t* src = bytes.data() + 8;
    // Row by row, because the surface's pitch may be larger than the packed w * 4 bytes in the
    // file.
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    src + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
    ++rasterRead_;
    return s;
}

// Expects four bytes per pixel, which the conversion in Rasterise ensures. The padding SDL may add
// to rows is left out, so ReadRaster can derive the exact length from the two sizes.
void TextureCache::WriteRaster(const std::string& path, uint64_t key, SDL_Surface* surface) {
    const uint32_t w = static_cast<uint32_t>(surface->w), h = static_cast<uint32_t>(surface->h);
    std::vector<uint8_t> bytes(8 + static_cast<size_t>(w) * h * 4);
    std::memcpy(bytes.data(), &w, 4);
    std::memcpy(bytes.data() + 4, &h, 4);
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(bytes.data() + 8 + static_cast<size_t>(y) * w * 4,
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(w) * 4);
    // One key for all pictures: a folder that cannot be written gives a single warning, not one
    // per picture.
    std::string error;
    // Only a later start is slower without it.
    if (!platform::WriteCacheFile(path, key, bytes, &error))
        WarnOnce("raster-write", "TextureCache: cannot keep rasterised art: " + error);
}

// The texture has the bucket's size, not the requested one, so the caller scales it when drawing.
// The placeholder is returned but never stored under the key, which lets the art load after a
// Clear.
const Texture& TextureCache::Get(const std::string& artName, int pixelWidth, int pixelHeight) {
    int bw = 0, bh = 0;
    std::string key = SizeKey(artName, pixelWidth, pixelHeight, bw, bh);
    if (auto it = textures_.find(key); it != textures_.end()) return *it->second;
    SDL_Surface* surface = Rasterise(artName, bw, bh);
    if (!surface) return placeholder_;
    auto tex = std::make_unique<Texture>(Texture::FromSurface(graphics_, surface));
    SDL_FreeSurface(surface);
    if (!tex->valid()) {
        WarnOnce(artName, "TextureCache: cannot upload art \"" + artName + "\"");
        return placeholder_;
    }
    tex->SetLinearFilter(true);
    // Taken before the move: only the pointer moves into the map and the Texture stays where it
    // is, so the reference also survives later growth of the map.
    const Texture& ref = *tex;
    textures_[key] = std::move(tex);
    return ref;
}

// The same raster as Get with its colour turned white, so that only the shape in the alpha channel
// is left and a colour can be applied when drawing. The key prefix keeps it apart from the normal
// picture in textures_.
const Texture& TextureCache::GetSilhouette(const std::string& artName, int pixelWidth, int pixelHeight) {
    int bw = 0, bh = 0;
    std::string key = "silhouette:" + SizeKey(artName, pixelWidth, pixelHeight, bw, bh);
    if (auto it = textures_.find(key); it != textures_.end()) return *it->second;
    SDL_Surface* raw = Rasterise(artName, bw, bh);
    if (!raw) return placeholder_;
    SDL_Surface* surface = raw->format->format == SDL_PIXELFORMAT_ARGB8888
                               ? raw
                               : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (surface != raw) SDL_FreeSurface(raw);
    if (!surface) return placeholder_;
    if (SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < surface->h; ++y) {
            // Rows are found through the pitch in bytes. The OR sets red, green and blue to 255
            // and leaves alpha alone: 0x80102030 becomes 0x80ffffff.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) row[x] |= 0x00ffffffu;
        }
        SDL_UnlockSurface(surface);
    }
    auto tex = std::make_unique<Texture>(Texture::FromSurface(graphics_, surface));
    SDL_FreeSurface(surface);
    if (!tex->valid()) return placeholder_;
    tex->SetLinearFilter(true);
    const Texture& ref = *tex;
    textures_[key] = std::move(tex);
    return ref;
}

// Smooth frames use the size buckets and may be scaled; other fits are rasterised at the clamped
// pixel size asked for. The frame names a texture and the rectangle inside it.
SpriteFrame TextureCache::GetFrame(const std::string& artName, int pixelWidth, int pixelHeight,
                                   FrameFit fit) {
    int bw = 0, bh = 0;
    std::string key;
    bool smooth = fit == FrameFit::Smooth;
    if (smooth) {
        key = SizeKey(artName, pixelWidth, pixelHeight, bw, bh);
    } else {
        bw = std::clamp(pixelWidth, 1, kMaxSize);
        bh = std::clamp(pixelHeight, 1, kMaxSize);
        // The prefix is needed because an exact 128 x 128 and a bucket of 128 x 128 would
        // otherwise share a key, though their pages filter differently.
        key = "exact:" + artName + "@" + std::to_string(bw) + "x" + std::to_string(bh);
    }
    if (auto it = frames_.find(key); it != frames_.end()) return it->second;
    auto whole = [](const Texture& t) { return SpriteFrame{&t, {0, 0, t.width(), t.height()}}; };
    // Large pictures would use up a page, so they get a texture of their own through Get, which
    // applies the size buckets for either fit.
    if (std::max(bw, bh) > kAtlasMaxEntry) {
        SpriteFrame f = whole(Get(artName, pixelWidth, pixelHeight));
        // The placeholder is not remembered, or the art would stay missing in frames_ even if a
        // later Get succeeded.
        if (f.texture != &placeholder_) frames_[key] = f;
        return f;
    }
    SDL_Surface* surface = Rasterise(artName, bw, bh);
    if (!surface) return whole(placeholder_);
    SpriteFrame f;
    bool packed = Pack(surface, smooth, f);
    SDL_FreeSurface(surface);
    // Packing failed although the picture was drawn, so it falls back to its own texture. Nothing
    // is stored in frames_, so a later call tries to pack again.
    if (!packed) return whole(Get(artName, pixelWidth, pixelHeight));
    frames_[key] = f;
    return f;
}

// Copies the picture into an atlas page and reports where it landed. The surface stays the
// caller's; only a converted copy made here is freed, on each way out after it was made.
bool TextureCache::Pack(SDL_Surface* surface, bool smooth, SpriteFrame& out) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) return false;
    // Padding on both sides keeps linear filtering from mixing in the neighbouring picture at the
    // edges.
    int w = rgba->w + 2 * kAtlasPadding, h = rgba->h + 2 * kAtlasPadding;
    AtlasPage* page = nullptr;
    AtlasPage::Shelf* shelf = nullptr;
    // A shelf about as tall as the picture with room left, else a new shelf, else a new page.
    for (auto& p : pages_) {
        // The filter is set per texture, so smooth and exact pictures cannot share a page.
        if (p->smooth != smooth) continue;
        // The upper limit keeps low pictures from wasting tall shelves: for h = 32 a shelf may be
        // 32 to 32 + 10 + 4 = 46 high. The last test asks for enough width to the right of what is
        // used.
        for (auto& sh : p->shelves)
            if (sh.height >= h && sh.height <= h + h / 3 + 4 && kAtlasSize - sh.used >= w) {
                page = p.get();
                shelf = &sh;
                break;
            }
        if (shelf) break;
        // Shelves are stacked downwards and nextY is the first free row. A shelf keeps the height
        // of the picture that opened it.
        if (kAtlasSize - p->nextY >= h) {
            page = p.get();
            page->shelves.push_back({page->nextY, h, 0});
            page->nextY += h;
            shelf = &page->shelves.back();
            break;
        }
    }
    // A new page takes the first shelf without testing that the picture fits; that rests on
    // GetFrame sending only pictures up to kAtlasMaxEntry here.
    if (!shelf) {
        auto p = std::make_unique<AtlasPage>();
        SDL_Texture* t = SDL_CreateTexture(graphics_.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kAtlasSize, kAtlasSize);
        if (!t) {
            if (rgba != surface) SDL_FreeSurface(rgba);
            WarnOnce("atlas", std::string("TextureCache: cannot make an atlas page: ") + SDL_GetError());
            return false;
        }
        // No clearing pass: each picture is uploaded with its empty padding, and nothing outside
        // the padded rectangles is ever sampled.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // From here the page owns the SDL texture and destroys it with itself.
        p->texture = Texture(t, kAtlasSize, kAtlasSize);
        p->texture.SetLinearFilter(smooth);
        p->smooth = smooth;
        p->shelves.push_back({0, h, 0});
        p->nextY = h;
        // Pages are held by pointer, so the address of page->texture given out in frames stays the
        // same when pages_ grows.
        pages_.push_back(std::move(p));
        page = pages_.back().get();
        shelf = &page->shelves.back();
    }
    // r is the picture alone and goes into the frame; padded includes the border and is what gets
    // uploaded.
    SDL_Rect r{shelf->used + kAtlasPadding, shelf->y + kAtlasPadding, rgba->w, rgba->h};
    SDL_Rect padded{shelf->used, shelf->y, w, h};
    shelf->used += w;
    // Zero is transparent in ARGB8888, so the border is empty once the rows are copied into the
    // middle. The buffer is a member so that its memory is reused between calls.
    padScratch_.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&padScratch_[static_cast<size_t>(y + kAtlasPadding) * w + kAtlasPadding],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    // The last argument is the length of a scratch row in bytes, border included.
    int rc = SDL_UpdateTexture(page->texture.sdl(), &padded, padScratch_.data(), w * 4);
    if (rgba != surface) SDL_FreeSurface(rgba);
    if (rc != 0) return false;
    out = {&page->texture, {r.x, r.y, r.w, r.h}};
    return true;
}

// A path starting with '/' is used as it is; others are taken from the content folder. The full
// path is the key, so both spellings of one file share a texture. A failure is not remembered: the
// file is tried again on the next call, but the warning comes once.
const Texture& TextureCache::LoadPng(const std::string& path) {
    std::string full = !path.empty() && path[0] == '/' ? path : content::Path(path);
    std::string key = "png:" + full;
    if (auto it = textures_.find(key); it != textures_.end()) return *it->second;
    std::string error;
    SDL_Surface* surface = LoadPngFile(full, error);
    if (!surface) {
        WarnOnce(key, "TextureCache: cannot load picture " + error);
        return placeholder_;
    }
    auto tex = std::make_unique<Texture>(Texture::FromSurface(graphics_, surface));
    SDL_FreeSurface(surface);
    if (!tex->valid()) {
        WarnOnce(key, "TextureCache: cannot upload picture " + full);
        return placeholder_;
    }
    tex->SetLinearFilter(true);
    const Texture& ref = *tex;
    textures_[key] = std::move(tex);
    return ref;
}

// Reads the size from the SVG without drawing it. A bad name or unreadable file gives {0, 0}, and
// that is remembered too, so the file is not opened again until Clear.
Vec2 TextureCache::ArtSize(const std::string& artName) {
    if (auto it = artSizes_.find(artName); it != artSizes_.end()) return it->second;
    Vec2 size{};
    if (!artName.empty() && artName.find("..") == std::string::npos) {
        SvgArt art;
        std::string error;
        if (ReadSvgArt(ArtPath(artName), art, error)) size = art.size;
    }
    artSizes_[artName] = size;
    return size;
}

// Made on first use and then kept; Clear leaves it alone. If it cannot be made, the placeholder is
// returned and the next call tries again.
const Texture& TextureCache::SoftDot() {
    if (softDot_.valid()) return softDot_;
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return placeholder_;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1, so the dot is symmetric around the middle of the
            // even-sized picture.
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Squaring makes the edge fade out gently: half way out the alpha is 0.25, stored as
            // 63, and from the rim to the corners it is 0.
            float a = (1 - d) * (1 - d);
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(a * 255));
        }
    }
    softDot_ = Texture::FromSurface(graphics_, s);
    SDL_FreeSurface(s);
    softDot_.SetLinearFilter(true);
    return softDot_.valid() ? softDot_ : placeholder_;
}

// Ends the references and frames handed out so far, so callers must ask again afterwards. frames_
// goes along with pages_ and textures_ because it holds pointers into both. Emptying failed_ and
// artSizes_ lets changed or newly added art be read again. The placeholder, the soft dot and the
// list of given warnings stay.
void TextureCache::Clear() {
    frames_.clear();
    pages_.clear();
    failed_.clear();
    textures_.clear();
    artSizes_.clear();
}

}  // namespace ng::render
