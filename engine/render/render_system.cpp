#include "engine/render/render_system.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_caster2d.h"

namespace ng::render {

RenderSystem::RenderSystem(RenderSettings settings) : settings_(std::move(settings)) {
    if (!settings_.headless) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                log::Error(std::string("RenderSystem: no video: ") + SDL_GetError() + "; drawing headless");
                settings_.headless = true;
            } else {
                ownsVideo_ = true;
            }
        }
    }
    if (!settings_.headless) {
        // A 2D renderer draws in order and never tests depth: no depth or stencil planes (SDL
        // asks for 16 bits of depth by default, a screen's worth of memory kept for nothing).
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
        if (settings_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, settings_.width), std::max(1, settings_.height), flags);
        if (!window_) {
            log::Error(std::string("RenderSystem: no window: ") + SDL_GetError() + "; drawing headless");
            settings_.headless = true;
        } else {
            graphics_ = Graphics::CreateForWindow(window_, settings_.vsync);
        }
    }
    if (settings_.headless) graphics_ = Graphics::CreateSoftware(settings_.width, settings_.height);
    if (graphics_)
        textures_ = std::make_unique<TextureCache>(*graphics_, settings_.artDir, settings_.rasterDir);
}

RenderSystem::~RenderSystem() {
    // Textures before the renderer, the renderer before the window.
    lightPass_.Release();
    staticCache_.Release();
    textures_.reset();
    graphics_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderSystem::SetFullscreen(bool fullscreen) {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    settings_.fullscreen = fullscreen;
}

float RenderSystem::PixelsPerPoint() const {
    if (!window_ || !graphics_) return 1.0f;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(graphics_->width()) / static_cast<float>(ww) : 1.0f;
}

// --- registration ---

void RenderSystem::RegisterRenderer(Renderer* r) {
    if (r->registered_) return;
    r->registered_ = true;
    r->seq_ = nextSeq_++;
    r->visible_ = false;
    renderers_.push_back(r);
    sortDirty_ = true;
    listeningDirty_ = true;
}

void RenderSystem::UnregisterRenderer(Renderer* r) {
    if (!r->registered_) return;
    r->registered_ = false;
    staticCache_.Forget(r);
    renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), r), renderers_.end());
    listening_.Remove(r);
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), r), sorted_.end());
    if (r->visible_) {
        r->visible_ = false;
        GameObject* o = &r->gameObject();
        auto it = visibleCount_.find(o);
        if (it != visibleCount_.end() && --it->second <= 0) {
            visibleCount_.erase(it);
            // Told at the next visibility pass, if the object is still around then.
            if (!o->IsDestroyRequested()) pendingEvents_.emplace_back(Handle<GameObject>(o), false);
        }
    }
}

void RenderSystem::RegisterCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::UnregisterCamera(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

void RenderSystem::RegisterLight(Light2D* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}

void RenderSystem::UnregisterLight(Light2D* l) {
    lights_.erase(std::remove(lights_.begin(), lights_.end(), l), lights_.end());
}

void RenderSystem::RegisterCaster(ShadowCaster2D* c) {
    if (std::find(casters_.begin(), casters_.end(), c) == casters_.end()) casters_.push_back(c);
}

void RenderSystem::UnregisterCaster(ShadowCaster2D* c) {
    casters_.erase(std::remove(casters_.begin(), casters_.end(), c), casters_.end());
}

Camera* RenderSystem::camera() const {
    if (Camera* c = explicitCamera_.Get(); c && c->isActiveAndEnabled()) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderSystem::SetCamera(Camera* camera) {
    explicitCamera_ = Handle<Camera>(camera);
}

int RenderSystem::AddOverlayPass(int order, std::function<void(Graphics&)> pass) {
    int id = nextOverlayId_++;
    Overlay o{id, order, std::move(pass)};
    // Stable by order: after every pass with an order not above this one.
    auto it = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int ord, const Overlay& x) { return ord < x.order; });
    overlays_.insert(it, std::move(o));
    return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
        overlays_.end());
}

void RenderSystem::RequestScreenshot(std::string path) {
    screenshotRequests_.push_back(std::move(path));
}

// --- visibility ---

void RenderSystem::DeliverVisibility(GameObject* object, bool visible) {
    if (!object->activeInHierarchy() || object->IsDestroyRequested()) return;
    // Copy: a callback may add components.
    std::vector<Handle<Component>> comps;
    comps.reserve(object->components().size());
    for (auto& c : object->components()) comps.emplace_back(c.get());
    for (auto& h : comps) {
        Component* c = h.Get();
        if (!c || c->IsDestroyRequested()) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

void RenderSystem::UpdateVisibility() {
    Camera* cam = camera();
    if (cam && graphics_) cam->SetScreenSize(graphics_->width(), graphics_->height());
    Bounds2 view = cam ? cam->ViewBounds() : Bounds2::Empty();
    view_ = view;
    hasView_ = cam != nullptr;
    std::vector<std::pair<Handle<GameObject>, bool>> events = std::move(pendingEvents_);
    pendingEvents_.clear();
    auto set = [&](Renderer* r, bool now) {
        if (now == r->visible_) return;
        r->visible_ = now;
        GameObject* o = &r->gameObject();
        int& count = visibleCount_[o];
        count += now ? 1 : -1;
        if (now && count == 1) events.emplace_back(Handle<GameObject>(o), true);
        if (!now && count <= 0) {
            visibleCount_.erase(o);
            events.emplace_back(Handle<GameObject>(o), false);
        }
    };
    // Only listening objects are followed (the rest cost nothing here, see InView); the index is
    // made again when renderers come or go or an object starts or stops listening.
    if (listeningDirty_ || listeningEpoch_ != GameObject::VisibilityListenersEpoch()) {
        listeningDirty_ = false;
        listeningEpoch_ = GameObject::VisibilityListenersEpoch();
        listening_.Clear();
        for (Renderer* r : renderers_) {
            if (r->gameObject().listensForVisibility())
                listening_.Add(r);
            else
                set(r, false);
        }
    }
    // Those whose visibility may have changed, applied in registration order (the order events
    // and per-object counts have always followed).
    visibilityScratch_.clear();
    listening_.Collect(cam != nullptr, view, visibilityScratch_);
    std::erase_if(visibilityScratch_, [](const auto& c) { return c.second == c.first->visible_; });
    std::sort(visibilityScratch_.begin(), visibilityScratch_.end(),
              [](const auto& a, const auto& b) { return a.first->seq_ < b.first->seq_; });
    for (const auto& [r, now] : visibilityScratch_) set(r, now);
    // Callbacks run after the walk: they may enable, disable or destroy renderers.
    for (auto& [h, visible] : events)
        if (GameObject* o = h.Get()) DeliverVisibility(o, visible);
}

bool RenderSystem::InView(const Renderer& r) const {
    Bounds2 b;
    return r.registered_ && hasView_ && r.GetWorldBounds(b) && view_.Overlaps(b);
}

void RenderSystem::OnLateUpdate(Engine& engine) {
    UpdateVisibility();
    lateSceneId_ = engine.activeSceneId();
}

// --- drawing ---

void RenderSystem::SortRenderers() {
    sorted_ = renderers_;
    constexpr float kFlat = std::numeric_limits<float>::infinity();
    struct Key {
        int layer, order;
        float y;
        uint64_t seq;
    };
    std::vector<std::pair<Key, Renderer*>> keyed;
    keyed.reserve(sorted_.size());
    for (Renderer* r : sorted_)
        keyed.push_back(
            {{r->sortingLayerValue(), r->sortingOrder, r->ySort ? r->SortY() : kFlat, r->seq_}, r});
    // Flat renderers (no ySort) draw first in their layer and order; y-sorted ones from the top
    // of the world (large y) down, so lower ones cover higher ones.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const Key& x = a.first;
        const Key& y = b.first;
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.y != y.y) return x.y > y.y;
        return x.seq < y.seq;
    });
    for (size_t i = 0; i < keyed.size(); ++i) sorted_[i] = keyed[i].second;
    sortDirty_ = false;
}

void RenderSystem::DrawFrame(Engine& engine) {
    if (!graphics_) return;
    stats_ = {};
    Graphics& g = *graphics_;
    Camera* cam = camera();
    g.SetBlendMode(BlendMode::Blend);
    if (!cam) {
        g.Clear(Color::Black());
    } else {
        cam->SetScreenSize(g.width(), g.height());
        bool night = lightPass_.settings().enabled && !globalLight_;
        // Sorting keys move every frame (y sort, layers, orders), so sort every frame.
        SortRenderers();
        if (night) {
            lightPass_.DrawMap(g, *cam, lights_, casters_, stats_);
            lightPass_.LightFigures(g, *cam, *textures_, sorted_);
        }
        Bounds2 view = cam->ViewBounds();
        float ppu = cam->pixelsPerUnit();
        RenderContext ctx{g, *cam, *textures_, ppu, engine.time().unscaledTime, ppu == lastPixelsPerUnit_};
        lastPixelsPerUnit_ = ppu;
        occluders_.clear();
        for (size_t i = 0; i < sorted_.size(); ++i) {
            Bounds2 b;
            if (sorted_[i]->GetOpaqueBox(b) && view.Overlaps(b)) occluders_.push_back({b, i});
        }
        ctx.occluders = occluders_;
        const StaticCacheSettings& cache = staticCache_.settings();
        bool cacheOn = cache.enabled && (!g.isSoftware() || cache.onSoftware);
        // Chunks are opaque over the whole view, background included: with the view on the whole
        // output, clearing under them would fill every pixel once more for nothing.
        const RectF& vp = cam->viewportRect;
        const bool clearFirst = !cacheOn || !ctx.settled || vp != RectF{0, 0, 1, 1};
        if (clearFirst) g.Clear(cam->backgroundColor);
        bool cached = false;
        if (cacheOn) {
            staticCache_.Track(sorted_, ppu, cam->backgroundColor);
            // While the zoom moves every frame would rebuild every chunk: draw directly.
            if (ctx.settled)
                cached = staticCache_.Draw(g, *cam, *textures_, ctx.time, sorted_, occluders_, redraw_);
            stats_.chunksBuilt = staticCache_.chunksBuiltLastFrame();
        }
        if (!clearFirst && !cached) g.Clear(cam->backgroundColor);  // nothing was drawn yet
        stats_.staticCacheUsed = cached;
        std::span<const StaticLayerCache::ClipRedraw> clips = staticCache_.redrawClips();
        size_t clip = 0;
        for (size_t i = 0; i < sorted_.size(); ++i) {
            Renderer* r = sorted_[i];
            Bounds2 b;
            if (!r->GetWorldBounds(b) || !view.Overlaps(b)) continue;
            if (cached && !redraw_[i]) {
                ++stats_.renderersCached;
                for (; clip < clips.size() && clips[clip].drawIndex < i; ++clip) {
                }
                for (; clip < clips.size() && clips[clip].drawIndex == i; ++clip) {
                    g.PushClip(clips[clip].clip);
                    g.SetBlendMode(BlendMode::Blend);
                    ctx.drawIndex = i;
                    r->Draw(ctx);
                    g.PopClip();
                }
                continue;
            }
            g.SetBlendMode(BlendMode::Blend);
            ctx.drawIndex = i;
            r->Draw(ctx);
            ++stats_.renderersDrawn;
        }
        g.SetBlendMode(BlendMode::Blend);
        if (night) lightPass_.Composite(g);
    }
    g.SetBlendMode(BlendMode::Blend);
    for (size_t i = 0; i < overlays_.size(); ++i) {
        // A pass may remove passes; copy the callable.
        auto pass = overlays_[i].pass;
        if (pass) pass(g);
        ++stats_.overlays;
        g.SetBlendMode(BlendMode::Blend);
    }
}

bool RenderSystem::SaveScreenshotNow(Engine& engine, const std::string& path) {
    if (!graphics_) {
        log::Warning("RenderSystem: no renderer, no screenshot " + path);
        return false;
    }
    DrawFrame(engine);
    return graphics_->SavePng(path);
}

void RenderSystem::OnRender(Engine& engine) {
    if (!graphics_) return;
    // A scene loaded at the end of this frame has not started nor been laid out yet: its first
    // frame is drawn after its first update, so no half-built screen is ever shown.
    const int lateScene = std::exchange(lateSceneId_, -1);
    if (lateScene >= 0 && engine.activeSceneId() != lateScene) return;
    bool wantShot = !screenshotRequests_.empty();
    if (settings_.headless && !wantShot) return;
    DrawFrame(engine);
    if (wantShot) {
        auto requests = std::move(screenshotRequests_);
        screenshotRequests_.clear();
        for (const std::string& path : requests) {
            if (graphics_->SavePng(path)) log::Info("RenderSystem: screenshot " + path);
        }
    }
    graphics_->Present();
    ++framesPresented_;
    if (framePresented) framePresented(engine);
}

}  // namespace ng::render
