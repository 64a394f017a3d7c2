#pragma once
// RenderSystem: owns the window (or, headless, a software surface), the Graphics, the texture cache
// and the choice of camera, and draws each frame in OnRender:
//   1. light map     the night's light map (Light2D, ShadowCaster2D), drawn first into its texture
//   2. world pass    renderers on screen, sorted by sorting layer, sortingOrder, y (ySort), age,
//                    then the light map multiplied over them
//   3. overlays      passes registered by other modules (the UI), lowest order first
//   4. present       (and any requested screenshot, saved just before)
// Headless it draws only in frames where a screenshot was requested, so headless runs stay fast;
// no frame is drawn at the end of which a new scene was loaded (it shows from its first update);
// visibility (OnBecameVisible/OnBecameInvisible) is worked out every frame in OnLateUpdate either way.
//
// Add it to the Engine before creating renderers, cameras or lights (they register on enable).
// It must outlive every Texture made from its Graphics: component-held textures die with their
// objects, which the Engine destroys before its systems. Main thread only.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/render/graphics.h"
#include "engine/render/light_pass.h"
#include "engine/render/renderer.h"
#include "engine/render/static_layer_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/visibility_index.h"

namespace ng {
class GameObject;
}

namespace ng::render {

class Camera;
class Renderer;
class Light2D;
class ShadowCaster2D;

struct RenderSettings {
    // No window: SDL's software renderer on a width x height surface.
    bool headless = true;
    // Window size in screen points (the drawable may have more pixels on high-DPI screens), or the
    // headless surface size in pixels.
    int width = 1280, height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
    bool resizable = true;
    std::string title = "Nightgrab";
    std::string artDir;  // empty: content/art
    // Where rasterised art is kept between runs (TextureCache); empty: nowhere.
    std::string rasterDir;
};

struct RenderStats {
    int renderersDrawn = 0;
    int lightsDrawn = 0;
    int castersUsed = 0;
    int overlays = 0;
    // Static layer cache: renderers drawn from it, chunks built this frame, whether it served.
    int renderersCached = 0;
    int chunksBuilt = 0;
    bool staticCacheUsed = false;
};

class RenderSystem : public System {
  public:
    explicit RenderSystem(RenderSettings settings = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // False when neither a window renderer nor a software one could be made; the system then
    // still tracks visibility but draws nothing.
    bool ok() const { return graphics_ != nullptr; }
    bool headless() const { return settings_.headless; }
    Graphics& graphics() { return *graphics_; }
    Graphics* graphicsOrNull() { return graphics_.get(); }
    TextureCache& textures() { return *textures_; }
    SDL_Window* window() const { return window_; }
    void SetFullscreen(bool fullscreen);
    // Output pixels per window point (2 on a typical high-DPI screen; 1 headless). Pointer events
    // arrive in points; cameras and the Graphics work in pixels.
    float PixelsPerPoint() const;

    // The camera that draws: the one set here, else the first enabled camera.
    Camera* camera() const;
    void SetCamera(Camera* camera);

    // A pass drawn after the world and the lights, in screen pixels. Passes with equal order run
    // in the order they were added. Returns an id for RemoveOverlayPass.
    int AddOverlayPass(int order, std::function<void(Graphics&)> pass);
    void RemoveOverlayPass(int id);

    // Saves a PNG of the next drawn frame (headless: makes the next OnRender draw).
    void RequestScreenshot(std::string path);
    // Draws the whole frame now into the Graphics without presenting (tools and tests).
    void DrawFrame(Engine& engine);
    // Draws and saves at once. False (and a log line) on failure.
    bool SaveScreenshotNow(Engine& engine, const std::string& path);

    // The night: ambient colour and the light map's resolution. Lighting is drawn while it is
    // enabled and the global switch is off.
    LightSettings& lighting() { return lightPass_.settings(); }
    // Lights the whole map (the map booster and the victory); no light map is drawn while on.
    void SetGlobalLight(bool on) { globalLight_ = on; }
    bool globalLight() const { return globalLight_; }

    // Renderers that hold still, drawn once into chunks (see StaticLayerCache).
    StaticCacheSettings& staticCache() { return staticCache_.settings(); }
    const StaticLayerCache& staticLayerCache() const { return staticCache_; }

    const RenderStats& lastFrameStats() const { return stats_; }
    // Frames drawn and presented by OnRender so far, and a call after each (start-up timing).
    uint64_t framesPresented() const { return framesPresented_; }
    std::function<void(Engine&)> framePresented;
    // Output-pixel rectangles the screen-edge arrows of WaypointMarker stay out of (the game's
    // HUD panels); the game refreshes them as its layout changes.
    std::vector<RectF> markerKeepOut;
    size_t rendererCount() const { return renderers_.size(); }

    void OnLateUpdate(Engine& engine) override;
    void OnRender(Engine& engine) override;

    // Registration, called by the components themselves on enable and disable.
    void RegisterRenderer(Renderer* r);
    void UnregisterRenderer(Renderer* r);
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    void RegisterLight(Light2D* l);
    void UnregisterLight(Light2D* l);
    void RegisterCaster(ShadowCaster2D* c);
    void UnregisterCaster(ShadowCaster2D* c);
    // The renderer's bounds meet the view of the last visibility pass.
    bool InView(const Renderer& r) const;

  private:
    void UpdateVisibility();
    void SortRenderers();
    void DeliverVisibility(GameObject* object, bool visible);

    RenderSettings settings_;
    SDL_Window* window_ = nullptr;
    bool ownsVideo_ = false;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<TextureCache> textures_;
    LightPass lightPass_;
    StaticLayerCache staticCache_;
    std::vector<char> redraw_;

    std::vector<Renderer*> renderers_;  // registration order
    VisibilityIndex listening_;         // those on objects that listen for visibility
    std::vector<std::pair<Renderer*, bool>> visibilityScratch_;
    bool listeningDirty_ = true;
    uint64_t listeningEpoch_ = 0;
    std::vector<Renderer*> sorted_;
    std::vector<Occluder> occluders_;
    bool sortDirty_ = true;
    uint64_t nextSeq_ = 1;
    std::unordered_map<GameObject*, int> visibleCount_;
    std::vector<std::pair<Handle<GameObject>, bool>> pendingEvents_;
    Bounds2 view_ = Bounds2::Empty();  // of the last visibility pass
    bool hasView_ = false;

    std::vector<Camera*> cameras_;
    Handle<Camera> explicitCamera_;
    std::vector<Light2D*> lights_;
    std::vector<ShadowCaster2D*> casters_;

    struct Overlay {
        int id;
        int order;
        std::function<void(Graphics&)> pass;
    };
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;

    std::vector<std::string> screenshotRequests_;
    bool globalLight_ = false;
    float lastPixelsPerUnit_ = 0;
    int lateSceneId_ = -1;
    uint64_t framesPresented_ = 0;
    RenderStats stats_;
};

}  // namespace ng::render
