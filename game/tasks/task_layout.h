#pragma once
// The shared look of the task popups, for their templates: a dimmed screen, a device panel with a
// title strip and the leave button, the tutorial hand, and key buttons. Every control a player
// touches is at least kMinTouch reference units across (48 dp on a landscape phone). Widget objects
// are named after the fields that hold them, which is how scripts find them.
#include <string>

#include "engine/core/math.h"
#include "game/match/hud_builder.h"

namespace ng {
class Engine;
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace ng
class PopupAnimatorController;
class TaskPopup;
class TaskHand;

namespace tasklayout {

inline constexpr float kMinTouch = 96;
inline constexpr ng::Vec2 kCentre{0.5f, 0.5f};

// Palette of the task devices.
inline constexpr ng::Color kLitGreen = ng::Color::Hex(0x6bd66b);
inline constexpr ng::Color kWrongRed = ng::Color::Hex(0xff4d5e);
inline constexpr ng::Color kScreenInk = ng::Color::Hex(0x1f2a3a);
inline constexpr ng::Color kOffWhite = ng::Color::Hex(0xfffaf0);

struct Frame {
    ng::GameObject* root = nullptr;
    ng::GameObject* body = nullptr;  // "Main": the panel the popup animator scales
    PopupAnimatorController* animator = nullptr;
    ng::ui::Text* title = nullptr;
    ng::ui::Button* leave = nullptr;
};

// The popup's root and panel; size is the panel's.
Frame BuildFrame(ng::Engine& e, const std::string& name, const std::string& title,
                 ng::Vec2 size = {940, 600});
// A pointing tutorial hand (hidden until the opening ends) and its driver on the root.
TaskHand* TapHand(ng::Engine& e, const Frame& f, ng::GameObject* parent, ng::Vec2 pos);
// The skeleton hand loop.
TaskHand* SkeletonHand(ng::Engine& e, const Frame& f, ng::GameObject* parent, ng::Vec2 pos);
// A button showing a picture, tinted while pressed.
ng::ui::Button* KeyButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                          const std::string& sprite, const hud::Place& place);
// A flat text on the device (no outline), dark by default.
ng::ui::Text* DeviceText(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                         const std::string& text, int size, const hud::Place& place,
                         ng::Color color = kScreenInk);
// Hooks the popup to the frame's pieces; call after adding the popup component (last).
void Attach(TaskPopup* popup, const Frame& f, TaskHand* hand);

}  // namespace tasklayout
