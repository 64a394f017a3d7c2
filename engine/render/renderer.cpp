#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"

namespace ng::render {

Renderer::Renderer() : sortingLayerValue_(SortingLayers::DefaultValue()) {}

Renderer::~Renderer() = default;

void Renderer::SetSortingLayer(const std::string& name) {
    sortingLayerName_ = name;
    sortingLayerValue_ = SortingLayers::ValueOf(name);
}

float Renderer::SortY() const { return transform().position().y + ySortOffset; }

void Renderer::OnEnable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->RegisterRenderer(this);
}

void Renderer::OnDisable() {
    if (auto* rs = engine().GetSystem<RenderSystem>()) rs->UnregisterRenderer(this);
}

}  // namespace ng::render
