/*
 * Builds a shop card for one skill and lets the player earn that skill by watching a rewarded
 * video. Create lays out the card and wires the try button; the owner then sets the skill with
 * SetItemInfo and calls UpdateItem, which fills in the texts and the picture. A tap goes through
 * TryButtonClick to the video service, and its answer returns to OnTryResult, which grants the
 * skill and records the event.
 */
#include "game/meta/booster_item_shop_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/match/game_controller.h"
#include "game/match/hud_builder.h"
#include "game/services/api.h"
#include "game/services/tracking_manager.h"

namespace {
constexpr ng::Vec2 kCentre{0.5f, 0.5f};
}

BoosterItemShopController* BoosterItemShopController::Create(ng::Engine& e, ng::GameObject* parent) {
    ng::GameObject* card = hud::Node(e, parent, "BoosterItem", {{0, 1}, {0, 1}, {}, {214, 320}});
    auto* bg = card->AddComponent<ng::ui::Image>();
    bg->sprite = "ui/panel";
    bg->type = ng::ui::Image::Type::Sliced;
    bg->border = {40, 40, 40, 40};
    bg->raycastTarget = false;
    auto* offer = card->AddComponent<BoosterItemShopController>();
    offer->titleText = hud::Label(e, card, "titleText", "", 26, {{0.5f, 1}, {0.5f, 1}, {0, -14}, {180, 64}});
    offer->titleText->bestFit = true;
    offer->titleText->minSize = 16;
    offer->titleText->maxSize = 26;
    offer->titleText->color = hud::kInk;
    offer->titleText->effect = ng::ui::Text::Effect::None;
    offer->skillIconImage =
        hud::Picture(e, card, "skillIconImage", "", {kCentre, kCentre, {0, 24}, {124, 124}});
    offer->valueItemText =
        hud::Label(e, card, "valueItemText", "", 34, {kCentre, kCentre, {52, -30}, {110, 48}});
    offer->valueItemText->color = hud::kDoneYellow;
    // The three buttons share the same rectangle, so no more than one may be active at a time; try
    // starts visible and the other two are switched off below.
    offer->tryButton =
        hud::PillButton(e, card, "tryButton", "blue", "TRY", {{0.5f, 0}, kCentre, {0, 56}, {190, 84}});
    offer->equipButton =
        hud::PillButton(e, card, "equipButton", "green", "EQUIP", {{0.5f, 0}, kCentre, {0, 56}, {190, 84}});
    offer->buyButton =
        hud::PillButton(e, card, "buyButton", "yellow", "BUY", {{0.5f, 0}, kCentre, {0, 56}, {190, 84}});
    offer->equipButton->gameObject().SetActive(false);
    offer->buyButton->gameObject().SetActive(false);
    // The listener holds a handle and not a raw pointer, so a click arriving after the card is
    // gone finds nothing and does nothing.
    ng::Handle<BoosterItemShopController> self(offer);
    offer->tryButton->onClick.AddListener([self] {
        if (BoosterItemShopController* o = self.Get()) o->TryButtonClick();
    });
    return offer;
}

void BoosterItemShopController::UpdateItem() {
    GameData* data = GameData::I();
    const SkillInfo* info = data ? data->skillInfoData.GetSkillInfo(itemInfo) : nullptr;
    // A missing row is not fatal: the card shows the enum's name as its title and an empty sprite
    // name, and the try button still works.
    if (!info)
        ng::log::Warning(std::string("BoosterItemShopController: no skill row for ") + ToString(itemInfo));
    if (titleText) titleText->text = info ? info->skillNameString : ToString(itemInfo);
    if (skillIconImage) {
        skillIconImage->sprite = info ? info->icon : "";
        // This must follow the general icon above, because it replaces it for the three monsters
        // only. Any other character, or a shop opened without a match controller, keeps the icon
        // from the skill row.
        if (itemInfo == SkillNameType::BoostSpeed && GameController::Exists()) {
            switch (GameController::Instance()->typeCharacter) {
                case TypeCharacter::GrabboMonster:
                    skillIconImage->sprite = grabboBoostSpeedSprite;
                    break;
                case TypeCharacter::StiltaMonster:
                    skillIconImage->sprite = stiltaBoostSpeedSprite;
                    break;
                case TypeCharacter::ClankoMonster:
                    skillIconImage->sprite = clankoBoostSpeedSprite;
                    break;
                default:
                    break;
            }
        }
    }
    if (valueItemText) {
        valueItemText->text.clear();
        // The text is emptied first, so a card reused for another skill does not keep the old
        // seconds. A configured value of 30 reads "+30s", and without the remote settings it reads
        // "+0s".
        if (itemInfo == SkillNameType::MoreTime) {
            FirebaseRemote* remote = FirebaseRemote::Instance();
            const int32_t seconds = remote ? remote->GetBoosterNormalConfig().MoreTimeBooster : 0;
            valueItemText->text = "+" + std::to_string(seconds) + "s";
        }
    }
    // Each refresh puts the card back to its untried state, so a try button hidden by OnTryResult
    // becomes available again.
    if (equipButton) equipButton->gameObject().SetActive(false);
    if (buyButton) buyButton->gameObject().SetActive(false);
    if (tryButton) tryButton->gameObject().SetActive(true);
}

void BoosterItemShopController::TryButtonClick() {
    API* api = API::Instance();
    if (!api) return;
    // The video's result comes through a callback that may outlive the card, so it too goes
    // through a handle; if the card has been destroyed by then, the result is dropped and no skill
    // is added.
    ng::Handle<BoosterItemShopController> self(this);
    api->ShowReward(
        [self](bool earned) {
            if (BoosterItemShopController* o = self.Get()) o->OnTryResult(earned);
        },
        AnalyticID::RewardPlaceID::TrySkill);
}

void BoosterItemShopController::OnTryResult(bool earned) {
    // A video that earned nothing leaves the try button in place, so the player can tap it again.
    if (!earned) return;
    if (tryButton) tryButton->gameObject().SetActive(false);
    // The skill goes to the running match; with no controller this step is skipped, but the button
    // stays hidden and the event is still sent.
    if (GameController::Exists()) GameController::Instance()->CheckSkillAdded(itemInfo);
    GameData* data = GameData::I();
    // Without game data the mode is reported as 0.
    TrackGameEvent("try_skill", {{"mode", std::int64_t{data ? static_cast<int>(data->CurrentNight()) : 0}},
                                 {"skill_name", std::string(ToString(itemInfo))}});
}
