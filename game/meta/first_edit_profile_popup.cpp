/*
 * Asks the player for a name and stores it only once the popup has closed. BuildTemplate makes the
 * object tree and fills the component's pointers, OnCreate ties the button, field and animator to
 * its methods, and OnStart and OnEnable put the saved name in the field. OK itself saves nothing:
 * it starts the close animation, whose end event runs OnClosed, and that saves a changed name and
 * pops the popup. Without an animator OK calls OnClosed directly.
 */
#include "game/meta/first_edit_profile_popup.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/data/game_clock.h"
#include "game/data/game_data.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/event_dispatcher.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/setting_popup.h"

void FirstEditProfilePopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    // The listeners keep a handle instead of this, so a callback that fires after the popup is
    // gone gets null and does nothing.
    ng::Handle<FirstEditProfilePopup> self(this);
    if (okButton)
        okButton->onClick.AddListener([self] {
            if (FirstEditProfilePopup* p = self.Get()) p->OkButtonClick();
        });
    if (inputField) {
        inputField->characterLimit = SettingPopup::kNameLimit;
        inputField->onEndEdit.AddListener([self](const std::string&) {
            if (FirstEditProfilePopup* p = self.Get()) p->OnEndEditInputField();
        });
    }
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (FirstEditProfilePopup* p = self.Get()) p->OnClosed();
        });
}

void FirstEditProfilePopup::OnStart() {
    GameData* data = GameData::I();
    if (!data) return;
    // FirstPlay turns true here and is tested first, so the first day is stamped once and later
    // openings leave it alone.
    if (!data->FirstPlay()) {
        data->SetFirstDay(GameClock::DayOfYear());
        data->SetFirstPlay(true);
    }
    if (inputField) inputField->SetText(data->PlayerName());
}

void FirstEditProfilePopup::OnEnable() {
    // Only an empty field is filled, so a name already typed survives the popup being disabled and
    // enabled again.
    if (GameData* data = GameData::I(); data && inputField && inputField->text().empty())
        inputField->SetText(data->PlayerName());
    kit::Dress(figure, GameData::I() ? GameData::I()->SkinSelectedID() : 0, "idle");
    if (animator) animator->OpenAnimator();
}

void FirstEditProfilePopup::OnEndEditInputField() {
    if (inputField && inputField->text().empty())
        if (GameData* data = GameData::I()) inputField->SetText(data->PlayerName());
}

void FirstEditProfilePopup::OkButtonClick() {
    // The field is read only in OnClosed, after the animation, so editing has to end first;
    // otherwise the name could still change while the popup closes.
    if (inputField) inputField->DeactivateInputField();
    if (animator) {
        animator->CloseAnimator();
    } else {
        OnClosed();
    }
}

void FirstEditProfilePopup::OnClosed() {
    GameData* data = GameData::I();
    // An empty or unchanged name is neither saved nor announced, but the popup is popped in every
    // case.
    if (data && inputField && !inputField->text().empty() && inputField->text() != data->PlayerName()) {
        data->SetPlayerName(inputField->text());
        // Posted after the name is stored, so a listener that reads GameData instead of the
        // event's value also finds the new name.
        EventDispatcher::PostEvent(EventID::UpdatePlayerInfo, this, std::any(inputField->text()));
    }
    Pop();
}

ng::GameObject* FirstEditProfilePopup::BuildTemplate(ng::Engine& e) {
    kit::PopupFrame f = kit::Frame(e, "FirstEditProfilePopup", {700, 470}, "WHAT'S YOUR NAME?");
    hud::SkeletonPicture* figure =
        kit::Figure(e, f.body, "figure", {kit::kCentre, kit::kCentre, {-230, 20}, {160, 190}});
    kit::InkLabel(e, f.body, "hint", "Your friends will see it in every night", 24,
                  {kit::kCentre, kit::kCentre, {60, 60}, {460, 40}});
    ng::GameObject* fieldObj =
        hud::Node(e, f.body, "inputField", {kit::kCentre, kit::kCentre, {60, -6}, {420, 76}});
    auto* back = fieldObj->AddComponent<ng::ui::Image>();
    back->sprite = "meta/name_field";
    back->type = ng::ui::Image::Type::Sliced;
    back->border = {30, 30, 30, 30};
    auto* field = fieldObj->AddComponent<ng::ui::InputField>();
    field->targetGraphic = back;
    field->textComponent =
        kit::InkLabel(e, fieldObj, "text", "", 34, {kit::kCentre, kit::kCentre, {0, 0}, {380, 60}});
    hud::Picture(e, fieldObj, "pen", "meta/icon_pen", {{1, 0.5f}, kit::kCentre, {-30, 0}, {36, 36}});
    ng::ui::Button* ok =
        hud::PillButton(e, f.body, "okButton", "green", "OK", {{0.5f, 0}, kit::kCentre, {0, 70}, {260, 84}});

    auto* popup = f.root->AddComponent<FirstEditProfilePopup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = f.animator;
    popup->inputField = field;
    popup->okButton = ok;
    popup->figure = figure;
    popup->SetBackButton(ok);  // OK is its way out (an empty field keeps the old name)
    return f.root;
}
