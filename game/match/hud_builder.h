#pragma once
// Small helpers the match screens' templates are built with: a named UI object placed in its
// parent, with a picture, a label or a button on it. Objects belong to the engine (children of
// `parent`); the returned pointers live as long as their objects.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace ng {
class Engine;
class GameObject;
namespace anim {
class SkeletonGraphic;
}
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace ng

namespace hud {

// Where a rectangle sits: anchor point in the parent (0..1), own pivot, offset and size (canvas units).
struct Place {
    ng::Vec2 anchor{0.5f, 0.5f};
    ng::Vec2 pivot{0.5f, 0.5f};
    ng::Vec2 pos{};
    ng::Vec2 size{100, 100};
};

ng::GameObject* Node(ng::Engine& e, ng::GameObject* parent, const std::string& name, const Place& place);
// A child stretched over the whole parent.
ng::GameObject* Stretched(ng::Engine& e, ng::GameObject* parent, const std::string& name);
// A picture (art name; empty draws a colour block) that does not take touches.
ng::ui::Image* Picture(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                       const std::string& sprite, const Place& place, ng::Color color = ng::Color::White());
// A label with a dark outline, readable over the night.
ng::ui::Text* Label(ng::Engine& e, ng::GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, const Place& place,
                    ng::ui::TextAnchor alignment = ng::ui::TextAnchor::MiddleCenter);
// A button on a picture; with a pressed picture it swaps to it while held.
ng::ui::Button* PressButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                            const std::string& sprite, const std::string& pressedSprite, const Place& place);
// A pill button with a caption.
ng::ui::Button* PillButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                           const std::string& colour, const std::string& caption, const Place& place);

// A UI skeleton figure drawn in its rectangle, in the UI's order (the player's survivor on the role
// card). The figure is the SkeletonGraphic on the same object, made at creation; it animates on
// real time. Draws nothing until the skeleton has data. Takes no touches.
class SkeletonPicture : public ng::ui::Graphic {
  public:
    ng::anim::SkeletonGraphic* skeleton = nullptr;

    SkeletonPicture() { raycastTarget = false; }
    void OnCreate() override;
    void Draw(const ng::ui::DrawContext& ctx) override;
};

// Palette of the screens.
inline constexpr ng::Color kInk = ng::Color::Hex(0x2b2340);
inline constexpr ng::Color kCream = ng::Color::Hex(0xfff1d6);
inline constexpr ng::Color kWarmWhite = ng::Color::Hex(0xfffaf0);
inline constexpr ng::Color kDangerRed = ng::Color::Hex(0xff4d5e);
inline constexpr ng::Color kDoneYellow = ng::Color::Hex(0xffc93c);
inline constexpr ng::Color kShade = ng::Color::Hex(0x140f22, 0.55f);

}  // namespace hud
