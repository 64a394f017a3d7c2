#pragma once
// Pieces the meta popups are built from, on top of the match screens' helpers (hud::): the dimmed
// root with its popup animator, the framed body with a title, a round close button, a switch, a
// currency amount, and a skin figure drawn from the survivor skeleton. Objects belong to the
// engine; returned pointers live as long as their objects.
#include <string>

#include "engine/anim/skeleton_data.h"
#include "game/match/hud_builder.h"

namespace ng::ui {
class Toggle;
}
class PopupAnimatorController;

namespace kit {

inline constexpr ng::Vec2 kCentre{0.5f, 0.5f};

struct PopupFrame {
    ng::GameObject* root = nullptr;  // stretched over the screen, dimmed, takes the touches
    ng::GameObject* body = nullptr;  // "Main": the framed card
    PopupAnimatorController* animator = nullptr;
    ng::ui::Text* title = nullptr;
};
// A popup root named `name` with a card of `size` under a title band.
PopupFrame Frame(ng::Engine& e, const std::string& name, ng::Vec2 size, const std::string& title);

// The round red close button at the card's top-right corner.
ng::ui::Button* CloseButton(ng::Engine& e, ng::GameObject* body, const std::string& name);

// A dark label for text on the cream card.
ng::ui::Text* InkLabel(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                       const std::string& text, int fontSize, const hud::Place& place,
                       ng::ui::TextAnchor alignment = ng::ui::TextAnchor::MiddleCenter);

// An on/off switch: a Toggle on the track picture; its child "offMark" (the grey track with the
// knob on the left) shows while the switch is off. The caller keeps the mark in step.
ng::ui::Toggle* Switch(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                       const hud::Place& place);
ng::GameObject* OffMark(ng::ui::Toggle* toggle);

// The picture of a currency amount ("ui/icon_coin" or "ui/icon_diamond").
std::string CurrencyIcon(bool coin);

// The survivor skeleton, loaded once per run (null and logged when the content is broken).
ng::anim::SkeletonDataPtr SurvivorSkeleton();
// A survivor figure in skin `skinId` playing `animation` looping (nothing when it lacks the name).
void Dress(hud::SkeletonPicture* figure, int32_t skinId, const std::string& animation);
// A figure object placed in parent.
hud::SkeletonPicture* Figure(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                             const hud::Place& place);

}  // namespace kit
