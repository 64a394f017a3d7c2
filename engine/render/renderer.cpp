/*
 * Supplies what renderers share: a sorting rank looked up from a band name, a y key for sorting, a
 * base fingerprint for the static layer cache, and registration with the RenderSystem on enable
 * and disable.
 */
#include "engine/render/renderer.h"

#include "engine/core/fingerprint.h"
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"

namespace ng::render {

Renderer::Renderer() : sortingLayerValue_(SortingLayers::DefaultValue()) {}

Renderer::~Renderer() = default;

void Renderer::SetSortingLayer(const std::string& name) {
    // The rank is looked up once, here, so a new band must be added before a renderer names it. An
    // unknown name is kept as given but sorts with the rank of "Default".
    sortingLayerName_ = name;
    sortingLayerValue_ = SortingLayers::ValueOf(name);
}

float Renderer::SortY() const {
    return transform().position().y + ySortOffset;
}

uint64_t Renderer::Mix(uint64_t hash, const void* data, size_t size) {
    return MixFingerprint(hash, data, size);
}

uint64_t Renderer::BaseSignature() const {
    uint64_t h = kFingerprintSeed;
    h = MixValue(h, sortingLayerValue_);
    h = MixValue(h, sortingOrder);
    h = MixValue(h, ySort);
    h = MixValue(h, ySortOffset);
    Affine2 xf = transform().LocalToWorld();
    // Copied to bare floats so the hash sees the six matrix values and nothing else of Affine2.
    float m[6] = {xf.a, xf.b, xf.c, xf.d, xf.tx, xf.ty};
    return Mix(h, m, sizeof(m));
}

bool Renderer::isVisible() const {
    if (gameObject().listensForVisibility()) return visible_;
    auto* rs = engine().GetSystem<RenderSystem>();
    return rs && rs->InView(*this);
}

void Renderer::OnEnable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->RegisterRenderer(this);
}

void Renderer::OnDisable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->UnregisterRenderer(this);
}

}  // namespace ng::render
