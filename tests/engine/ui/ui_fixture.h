#pragma once
// A headless engine with input and UI systems and one root canvas at 1280 x 720 (scale 1), plus
// helpers to build widgets and to press fingers through the same queue a player's touches use.
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace ngtest {

class UiFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        input = engine.AddSystem<ng::InputSystem>(false);
        ui = engine.AddSystem<ng::ui::UISystem>(engine);
        input->SetWindowSize(1280, 720);
        canvasObject = engine.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<ng::ui::Canvas>();
        scaler = canvasObject->AddComponent<ng::ui::CanvasScaler>();
        ui->Layout();
    }

    // A child with a rectangle at an anchor point (parent's centre by default), in canvas units.
    ng::GameObject* Rect(const std::string& name, ng::GameObject* parent, ng::Vec2 pos, ng::Vec2 size,
                         ng::Vec2 anchor = {0.5f, 0.5f}) {
        ng::GameObject* o = engine.CreateObject(name, parent ? parent : canvasObject);
        ng::ui::EnsureRect(*o).Place(anchor, {0.5f, 0.5f}, pos, size);
        return o;
    }
    ng::ui::Image* Img(const std::string& name, ng::GameObject* parent, ng::Vec2 pos, ng::Vec2 size) {
        return Rect(name, parent, pos, size)->AddComponent<ng::ui::Image>();
    }

    // Window pixels (y down) of a canvas point given from the window's centre, y up.
    static ng::Vec2 Win(ng::Vec2 fromCentre) { return {640 + fromCentre.x, 360 - fromCentre.y}; }

    void Down(ng::Vec2 c, int id = 0) {
        input->InjectPointer(id, ng::PointerPhase::Down, Win(c));
        Frame();
    }
    void Move(ng::Vec2 c, int id = 0) {
        input->InjectPointer(id, ng::PointerPhase::Move, Win(c));
        Frame();
    }
    void Up(ng::Vec2 c, int id = 0) {
        input->InjectPointer(id, ng::PointerPhase::Up, Win(c));
        Frame();
    }
    void Tap(ng::Vec2 c, int id = 0) {
        Down(c, id);
        Up(c, id);
    }

    ng::InputSystem* input = nullptr;
    ng::ui::UISystem* ui = nullptr;
    ng::GameObject* canvasObject = nullptr;
    ng::ui::Canvas* canvas = nullptr;
    ng::ui::CanvasScaler* scaler = nullptr;
};

}  // namespace ngtest
