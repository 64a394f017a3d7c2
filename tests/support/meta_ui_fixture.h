/*
 * Registers two screens as templates, then creates the scene canvas and starts the stack on the
 * home menu. Pressing btnSetting pushes the popup, whose Init starts the opening animation.
 * Closing runs in two steps: the button or a safe choice starts the closing animation, and the
 * callback at its end pops the screen. The templates must be registered before the stack asks for
 * them by path.
 */
#pragma once
// A scene with the UI stack and a few screens built from code: a home menu with a button that
// opens a settings popup, and the popup (animated open and close) with its own buttons.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/canvas_manager.h"

namespace ngtest {

// The two counters let a test tell a request to go back from a close that has finished.
struct TestPopup : BaseUIMenu {
    PopupAnimatorController* anim = nullptr;
    int closedCallbacks = 0, backs = 0;
    void Init(const std::vector<std::any>&) override {
        anim = gameObject().GetComponent<PopupAnimatorController>();
        // Set before the animator is started, so the popup is ready for a close from the first
        // frame on.
        anim->eventEndAnimClosePopup = [this] {
            ++closedCallbacks;
            Pop();
        };
        anim->OpenAnimator();
    }
    // Does not pop by itself, so backs can run ahead of closedCallbacks while the animation plays.
    void HandleSafeChoice() override {
        ++backs;
        anim->CloseAnimator();
    }
};

class MetaUiFixture : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        CanvasManager::ResetForTests();
        engine.Destroy(canvasObject);  // the stack brings its own canvas
        Frame();
        engine.RegisterTemplate("Prefabs/UI/MainUI/HomeMenu", [](ng::Engine& e) {
            ng::GameObject* o = e.CreateObject("HomeMenu");
            ng::ui::EnsureRect(*o).Stretch();
            o->AddComponent<BaseUIMenu>();
            Label(e, o, "title", "NIGHT 1", {0, 250});
            ButtonOn(e, o, "btnSetting", {500, 280})->onClick.AddListener([] {
                CanvasManager::Push("Popup/SettingPopup");
            });
            ButtonOn(e, o, "closeButton", {-500, 280});  // same name as the popup's
            return o;
        });
        engine.RegisterTemplate("Prefabs/UI/Popup/SettingPopup", [](ng::Engine& e) {
            ng::GameObject* o = e.CreateObject("SettingPopup");
            ng::ui::EnsureRect(*o).Stretch();
            auto* dim = o->AddComponent<ng::ui::Image>();
            dim->color = ng::Color{0, 0, 0, 0.5f};
            o->AddComponent<TestPopup>()->_UILayer = eUILayer::Popup;
            ng::GameObject* body = e.CreateObject("Main", o);
            ng::ui::EnsureRect(*body).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 400});
            body->AddComponent<ng::ui::Image>()->sprite = "ui/popup_frame";
            Label(e, body, "caption", "Settings", {0, 150});
            // The animator is looked up at the click, not here, since it is added to the root only
            // after this button is built.
            ButtonOn(e, body, "closeButton", {250, 150})->onClick.AddListener([o] {
                o->GetComponent<PopupAnimatorController>()->CloseAnimator();
            });
            o->AddComponent<PopupAnimatorController>();
            return o;
        });
        manager = CanvasManager::CreateSceneCanvas(engine);
        // The root and the path join to the template name registered above,
        // Prefabs/UI/MainUI/HomeMenu. The pushed Popup/SettingPopup is found under the same root.
        CanvasManager::Init("Prefabs/UI/", "MainUI/HomeMenu");
        Frame();
    }
    void TearDown() override {
        CanvasManager::ResetForTests();
        UiFixture::TearDown();
    }
    // The position is an offset from the parent's centre. The caller adds its own listener to the
    // returned button.
    static ng::ui::Button* ButtonOn(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                                    ng::Vec2 pos) {
        ng::GameObject* b = e.CreateObject(name, parent);
        ng::ui::EnsureRect(*b).Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, {120, 80});
        b->AddComponent<ng::ui::Image>()->sprite = "ui/button_round";
        return b->AddComponent<ng::ui::Button>();
    }
    static void Label(ng::Engine& e, ng::GameObject* parent, const std::string& name, const std::string& text,
                      ng::Vec2 pos) {
        ng::GameObject* t = e.CreateObject(name, parent);
        ng::ui::EnsureRect(*t).Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, {400, 60});
        t->AddComponent<ng::ui::Text>()->text = text;
    }
    CanvasManager* manager = nullptr;
};

}  // namespace ngtest
