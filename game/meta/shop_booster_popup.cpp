/*
 * Shows the booster offers before a match and starts the countdown on the way out. BuildTemplate
 * creates one offer controller per skill and hands them to the popup, and each OnEnable pairs them
 * by index with listSkillInfo and refreshes them. Both ways of closing, with an animator or
 * without, end in OnClosed, which starts the countdown and pops the popup.
 */
#include "game/meta/shop_booster_popup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/match/game_controller.h"
#include "game/match/game_play_menu.h"
#include "game/match/hud_builder.h"
#include "game/meta/booster_item_shop_controller.h"

namespace {
constexpr ng::Vec2 kCentre{0.5f, 0.5f};
}

void ShopBoosterPopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    if (animator) {
        ng::Handle<ShopBoosterPopup> self(this);
        // The end of the animation leads to OnClosed and not straight to Pop, because the
        // countdown has to start as well.
        animator->SetEventEndAnimClosePopup([self] {
            if (ShopBoosterPopup* p = self.Get()) p->OnClosed();
        });
    }
    if (closeButton) {
        ng::Handle<ShopBoosterPopup> self(this);
        closeButton->onClick.AddListener([self] {
            if (ShopBoosterPopup* p = self.Get()) p->CloseButtonClick();
        });
    }
}

void ShopBoosterPopup::OnEnable() {
    GameController::listSkillAdded.clear();
    // A mismatch is logged and the loop stops at the shorter list: with 2 offers for 3 skills, the
    // first two are set up and the third skill is not shown.
    if (listItem.size() != listSkillInfo.size())
        ng::log::Warning("ShopBoosterPopup: " + std::to_string(listItem.size()) + " offers for " +
                         std::to_string(listSkillInfo.size()) + " skills");
    for (size_t i = 0; i < listItem.size() && i < listSkillInfo.size(); ++i) {
        if (!listItem[i]) continue;
        // The skill is assigned first, so that the update works on this opening's skill.
        listItem[i]->SetItemInfo(listSkillInfo[i]);
        listItem[i]->UpdateItem();
    }
    if (animator) animator->OpenAnimator();
}

void ShopBoosterPopup::CloseButtonClick() {
    if (animator) {
        animator->CloseAnimator();
    } else {
        OnClosed();
    }
}

// Without a valid match menu there is no countdown to start, and the popup simply pops.
void ShopBoosterPopup::OnClosed() {
    if (GamePlayMenu::IsInstanceValid()) GamePlayMenu::I()->StartCountdown();
    Pop();
}

ng::GameObject* ShopBoosterPopup::BuildTemplate(ng::Engine& e) {
    ng::GameObject* root = e.CreateObject("ShopBoosterPopup");
    ng::ui::EnsureRect(*root).Stretch();
    root->AddComponent<ng::ui::Image>()->color = hud::kShade;  // dims the match and takes its touches
    auto* anim = root->AddComponent<PopupAnimatorController>();
    ng::GameObject* body = hud::Node(e, root, "Main", {kCentre, kCentre, {0, 0}, {1010, 600}});
    auto* frame = body->AddComponent<ng::ui::Image>();
    frame->sprite = "ui/popup_frame";
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {60, 60, 140, 70};
    hud::Label(e, body, "title", "BOOSTERS", 42, {{0.5f, 1}, kCentre, {0, -50}, {600, 60}});
    ng::ui::Text* hint = hud::Label(e, body, "hint", "Watch a video to try a booster this night", 24,
                                    {{0.5f, 1}, kCentre, {0, -122}, {900, 36}});
    hint->color = hud::kInk;
    hint->effect = ng::ui::Text::Effect::None;

    ng::GameObject* row = hud::Node(e, body, "offers", {kCentre, kCentre, {0, -14}, {920, 320}});
    auto* layout = row->AddComponent<ng::ui::HorizontalLayoutGroup>();
    // Three offers have two gaps, 42 units in all, which leaves 878 of the row's 920, or about 292
    // for each offer.
    layout->spacing = 21;
    layout->childAlignment = ng::ui::TextAnchor::MiddleCenter;

    std::vector<BoosterItemShopController*> offers;
    // listSkillInfo starts as a copy of the same list, so the two sizes compared in OnEnable agree
    // unless one is changed later.
    const size_t offered = kOfferedSkills.size();  // one offer per skill of the layout
    for (size_t i = 0; i < offered; ++i) offers.push_back(BoosterItemShopController::Create(e, row));
    // The object is named closeButton although it reads PLAY!, and analytics goes by that name: a
    // press is reported as Button_close.
    ng::ui::Button* play =
        hud::PillButton(e, body, "closeButton", "green", "PLAY!", {{0.5f, 0}, kCentre, {0, 48}, {300, 84}});

    // Last, so that its offers and its animator are awake when it first opens.
    auto* popup = root->AddComponent<ShopBoosterPopup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = anim;
    popup->listItem = offers;
    popup->closeButton = play;
    popup->SetBackButton(play);  // the back key plays, as the shop's one way out
    return root;
}
