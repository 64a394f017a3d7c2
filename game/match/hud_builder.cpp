/*
 * Builds the basic UI objects for the match screens, with a common look. Node makes the object and
 * places its rectangle; Picture, Label and PressButton add their components to it, and PillButton
 * restyles a PressButton. SkeletonPicture draws a skeleton figure during the UI draw, converting
 * its rectangle into pixels for the skeleton renderer.
 */
#include "game/match/hud_builder.h"

#include <cmath>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace hud {

ng::GameObject* Node(ng::Engine& e, ng::GameObject* parent, const std::string& name, const Place& place) {
    ng::GameObject* o = e.CreateObject(name, parent);
    ng::ui::EnsureRect(*o).Place(place.anchor, place.pivot, place.pos, place.size);
    return o;
}

ng::GameObject* Stretched(ng::Engine& e, ng::GameObject* parent, const std::string& name) {
    ng::GameObject* o = e.CreateObject(name, parent);
    ng::ui::EnsureRect(*o).Stretch();
    return o;
}

ng::ui::Image* Picture(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                       const std::string& sprite, const Place& place, ng::Color color) {
    auto* img = Node(e, parent, name, place)->AddComponent<ng::ui::Image>();
    img->sprite = sprite;
    img->color = color;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

ng::ui::Text* Label(ng::Engine& e, ng::GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, const Place& place, ng::ui::TextAnchor alignment) {
    auto* t = Node(e, parent, name, place)->AddComponent<ng::ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->alignment = alignment;
    t->color = kWarmWhite;
    t->effect = ng::ui::Text::Effect::Outline;
    t->effectColor = kInk;
    t->effectDistance = 2;
    t->raycastTarget = false;
    return t;
}

ng::ui::Button* PressButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                            const std::string& sprite, const std::string& pressedSprite, const Place& place) {
    ng::GameObject* o = Node(e, parent, name, place);
    auto* img = o->AddComponent<ng::ui::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    auto* b = o->AddComponent<ng::ui::Button>();
    b->targetGraphic = img;
    // Without a pressed picture the button keeps its default transition.
    if (!pressedSprite.empty()) {
        b->transition = ng::ui::Selectable::Transition::SpriteSwap;
        b->pressedSprite = pressedSprite;
    }
    return b;
}

ng::ui::Button* PillButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                           const std::string& colour, const std::string& caption, const Place& place) {
    ng::ui::Button* b = PressButton(e, parent, name, "ui/button_pill_" + colour,
                                    "ui/button_pill_" + colour + "_pressed", place);
    auto* img = b->gameObject().GetComponent<ng::ui::Image>();
    // Undoes PressButton's setting: a sliced pill has to fill its whole rectangle, and the borders
    // keep its ends from being stretched.
    img->preserveAspect = false;
    img->type = ng::ui::Image::Type::Sliced;
    img->border = {44, 44, 40, 40};
    auto* t =
        Label(e, &b->gameObject(), "caption", caption, 34, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, place.size});
    // A long caption shrinks from 34 down to 16 at the least, inside a box as large as the button.
    t->bestFit = true;
    t->maxSize = 34;
    t->minSize = 16;
    return b;
}

void SkeletonPicture::OnCreate() {
    Graphic::OnCreate();
    // A skeleton that is already assigned or attached is kept; a new one is added only when both
    // are lacking.
    if (!skeleton) skeleton = gameObject().GetComponent<ng::anim::SkeletonGraphic>();
    if (!skeleton) skeleton = gameObject().AddComponent<ng::anim::SkeletonGraphic>();
    skeleton->useUnscaledTime = true;
}

void SkeletonPicture::Draw(const ng::ui::DrawContext& ctx) {
    if (!skeleton || !skeleton->valid()) return;
    ng::Vec3 c[4];
    rectTransform().GetWorldCorners(c);  // window pixels, y up
    const float pr = ctx.pixelRatio;
    // Upright at its rectangle's place and size, even when a parent turns it (a prize on a wheel).
    const float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
    // Edge lengths do not change when the rectangle is turned, so the size survives a parent's
    // rotation.
    const float w = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y),
                h = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
    // The skeleton's rectangle counts y downwards, so the top edge is flipped: with screenHeight
    // 720, cy 100 and h 200 it lies at 520. The pixel ratio is applied last, to position and size
    // alike.
    const ng::render::RectF rect{(cx - w / 2) * pr, (ctx.screenHeight - cy - h / 2) * pr, w * pr, h * pr};
    const ng::Color tint = drawColor();
    // The alphas multiply, so the figure fades with its surroundings: 0.5 within a context of 0.5
    // draws at 0.25.
    skeleton->color = {tint.r, tint.g, tint.b, tint.a * ctx.alpha};
    skeleton->Draw(ctx.graphics, ctx.textures, rect);
}

}  // namespace hud
