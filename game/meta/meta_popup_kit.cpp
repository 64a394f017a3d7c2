/*
 * Builds the shared pieces of the meta popups: a framed card on a dimmed root, buttons, labels, a
 * switch and a survivor figure. Callers start with Frame, hang further children on the body it
 * returns, then add their own popup component to the root. A figure takes two steps: Figure places
 * a SkeletonPicture, and Dress gives it skeleton, skin and animation, so one figure can be dressed
 * again for another skin.
 */
#include "game/meta/meta_popup_kit.h"

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/character_names.h"
#include "game/characters/mix_skin_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/services/canvas_detech_banner.h"

namespace kit {

namespace {
constexpr float kCardMargin = 28;  // above and below a card: the close button's overhang and a gap
}  // namespace

PopupFrame Frame(ng::Engine& e, const std::string& name, ng::Vec2 size, const std::string& title) {
    PopupFrame f;
    f.root = e.CreateObject(name);
    ng::ui::EnsureRect(*f.root).Stretch();
    f.root->AddComponent<ng::ui::Image>()->color = hud::kShade;  // dims what is behind and takes its touches
    f.animator = f.root->AddComponent<PopupAnimatorController>();
    // The card sits in a room that keeps it above the banner ad, shrunk a little when the screen
    // is too short for it; the close button stands out of the card's top by a third of its size.
    ng::GameObject* room = hud::Stretched(e, f.root, "bannerRoom");
    auto* detech = room->AddComponent<CanvasDetechBanner>();
    detech->bottom = CanvasDetechBanner::kBannerRoom;
    // A card 620 high asks for 676 units, 28 above and 28 below, so the fit counts the part of the
    // close button outside the card.
    detech->fitHeight = size.y + 2 * kCardMargin;
    f.body = hud::Node(e, room, "Main", {kCentre, kCentre, {0, 0}, size});
    f.animator->mainContentRect = &ng::ui::EnsureRect(*f.body);
    auto* frame = f.body->AddComponent<ng::ui::Image>();
    frame->sprite = "ui/popup_frame";
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {60, 60, 140, 70};
    f.title = hud::Label(e, f.body, "title", title, 42, {{0.5f, 1}, kCentre, {0, -50}, {size.x - 200, 60}});
    return f;
}

// The centre is 22 units in from the corner on both axes and half the size is 44, so the button
// reaches 22 units past the top and right edges. Keep that overhang within kCardMargin.
ng::ui::Button* CloseButton(ng::Engine& e, ng::GameObject* body, const std::string& name) {
    ng::ui::Button* b =
        hud::PressButton(e, body, name, "meta/button_round_red", "meta/button_round_red_pressed",
                         {{1, 1}, kCentre, {-22, -22}, {88, 88}});
    hud::Picture(e, &b->gameObject(), "icon", "ui/icon_close", {kCentre, kCentre, {0, 3}, {44, 44}});
    return b;
}

ng::ui::Text* InkLabel(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                       const std::string& text, int fontSize, const hud::Place& place,
                       ng::ui::TextAnchor alignment) {
    ng::ui::Text* t = hud::Label(e, parent, name, text, fontSize, place, alignment);
    t->color = hud::kInk;
    t->effect = ng::ui::Text::Effect::None;
    return t;
}

ng::ui::Toggle* Switch(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                       const hud::Place& place) {
    ng::GameObject* o = hud::Node(e, parent, name, place);
    auto* track = o->AddComponent<ng::ui::Image>();
    track->sprite = "meta/switch_on";
    track->preserveAspect = true;
    auto* toggle = o->AddComponent<ng::ui::Toggle>();
    toggle->targetGraphic = track;
    ng::GameObject* off = hud::Stretched(e, o, "offMark");
    auto* mark = off->AddComponent<ng::ui::Image>();
    mark->sprite = "meta/switch_off";
    mark->preserveAspect = true;
    // The mark covers the track, so it has to let touches through to the toggle underneath.
    mark->raycastTarget = false;
    return toggle;
}

// Finds the mark among the direct children by the name Switch gave it, so the two strings must
// stay equal. A null toggle gives null.
ng::GameObject* OffMark(ng::ui::Toggle* toggle) {
    if (!toggle) return nullptr;
    for (ng::GameObject* c : toggle->gameObject().children())
        if (c->name() == "offMark") return c;
    return nullptr;
}

std::string CurrencyIcon(bool coin) {
    return coin ? "ui/icon_coin" : "ui/icon_diamond";
}

ng::anim::SkeletonDataPtr SurvivorSkeleton() {
    return ng::anim::AnimAssets::Shared().Skeleton("survivor");
}

// Sets the skeleton data first and the animation after it, since the animation is looked up in
// that data. A null figure, a figure without a skeleton or missing survivor data changes nothing;
// an empty animation name sets the skin and starts no animation.
void Dress(hud::SkeletonPicture* figure, int32_t skinId, const std::string& animation) {
    if (!figure || !figure->skeleton) return;
    const ng::anim::SkeletonDataPtr data = SurvivorSkeleton();
    if (!data) return;
    MixSkinManager::SetSkeletonDataAsset(figure->skeleton, data,
                                         {CharacterSkinPath::SkinCharacterPath + std::to_string(skinId)});
    if (!animation.empty()) MixSkinManager::SetAnimation(figure->skeleton, animation, true);
}

hud::SkeletonPicture* Figure(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                             const hud::Place& place) {
    return hud::Node(e, parent, name, place)->AddComponent<hud::SkeletonPicture>();
}

}  // namespace kit
