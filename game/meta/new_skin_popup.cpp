/*
 * Offers one reward for one video: a locked skin when there is one, a diamond gift otherwise.
 * OnEnable calls ChooseSkin, and the sign of idSkin then decides which view is shown, whether the
 * win cycle starts and which reward the video pays. GetAdsButtonClick fixes that choice at the
 * click, grants it in the callback and ends in CloseClick, whose closing animation leads to Pop.
 * The routines "Close" and "Win" are stopped by name on each opening before they may start again.
 */
#include "game/meta/new_skin_popup.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/character_names.h"
#include "game/characters/mix_skin_manager.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/event_dispatcher.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/meta_roads.h"
#include "game/services/api.h"

namespace {

// Null is accepted, so a popup wired without one of its parts still opens. The template below does
// the same for a component through its object.
void SetShown(ng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
template <class C>
void SetShown(C* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

void NewSkinPopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    ng::Handle<NewSkinPopup> self(this);
    if (getAdsButton)
        getAdsButton->onClick.AddListener([self] {
            if (NewSkinPopup* p = self.Get()) p->GetAdsButtonClick();
        });
    if (closeButton)
        closeButton->onClick.AddListener([self] {
            if (NewSkinPopup* p = self.Get()) p->CloseClick();
        });
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (NewSkinPopup* p = self.Get()) p->Pop();
        });
}

void NewSkinPopup::ChooseSkin() {
    GameData* data = GameData::I();
    if (!data) return;
    // An offer that is still locked stays, so reopening this popup object does not change the
    // proposal. With no GameData idSkin keeps its value, at first -1, which means the gift.
    if (idSkin >= 0 && !data->CheckSkinUnlock(idSkin)) return;
    const std::vector<int32_t> locked = data->ListIdSkinLock();
    if (locked.empty()) {
        idSkin = -1;
        return;
    }
    std::vector<int32_t> fresh;
    for (int32_t id : locked)
        if (!data->IsSkinVictoryProgressDisplayed(id)) fresh.push_back(id);
    // With skins 3, 5 and 8 locked and 3 and 5 already offered, only 8 can be drawn. Once 8 is
    // marked too, nothing is fresh, the marks are cleared and all three are open again.
    if (fresh.empty()) {
        data->ClearSkinVictoryProgressDisplay();
        fresh = locked;
    }
    // The index relies on Range leaving out its upper end. fresh holds at least one id here,
    // because locked was not empty.
    idSkin = fresh[static_cast<size_t>(engine().random().Range(0, static_cast<int>(fresh.size())))];
    data->SetSkinVictoryProgressDisplay(idSkin);
}

void NewSkinPopup::OnEnable() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    valueItem = remote ? remote->GetGameRemote().DiamondGetInGift : 0;
    if (valueItemText) valueItemText->text = "+" + std::to_string(valueItem);
    SetShown(closeButton, false);
    SetShown(blockClickObj, false);
    StopRoutine("Close");
    StartRoutine(ShowCloseLater(), "Close");
    // Has to come before the two views and the dressing, which read idSkin.
    ChooseSkin();
    SetShown(itemRewardObj, idSkin < 0);
    SetShown(skinRewardObj, idSkin >= 0);
    // Stopped outside the condition, so a cycle from an earlier skin offer ends even when this
    // opening shows the gift.
    StopRoutine("Win");
    if (idSkin >= 0) {
        kit::Dress(characterSkeleton, idSkin, CharacterState::Idle);
        StartRoutine(WinCycle(), "Win");
    }
    if (animator) animator->OpenAnimator();
}

ng::Routine NewSkinPopup::WinCycle() {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("Wee");
    // The win pose is a name the figure may not have: then it keeps its idle and no cycle runs.
    const std::string& win = CharacterState::Win[static_cast<size_t>(
        engine().random().Range(0, static_cast<int>(CharacterState::Win.size())))];
    if (!characterSkeleton || !MixSkinManager::HasAnimation(characterSkeleton->skeleton, win)) co_return;
    while (true) {
        MixSkinManager::SetAnimation(characterSkeleton->skeleton, win, true);
        // Three plays of the win pose: one of 1.2 s gives a wait of 3.6 s. The floor of 0.3 s
        // keeps an animation reported with no length from leaving this endless loop without a real
        // wait.
        co_await ng::WaitRealSeconds{
            3 * std::max(0.3f, MixSkinManager::GetDurationOfAnimation(characterSkeleton->skeleton, win))};
        MixSkinManager::SetAnimation(characterSkeleton->skeleton, CharacterState::Idle, true);
        // Two to five idle plays before the next win pose, at least 0.6 s in all.
        const int loops = engine().random().Range(2, 6);
        co_await ng::WaitRealSeconds{static_cast<float>(loops) *
                                     std::max(0.3f, MixSkinManager::GetDurationOfAnimation(
                                                        characterSkeleton->skeleton, CharacterState::Idle))};
        if (AudioManager::Exists()) AudioManager::Instance()->Shot("Wee");
    }
}

ng::Routine NewSkinPopup::ShowCloseLater() {
    co_await ng::WaitRealSeconds{kCloseDelay};
    SetShown(closeButton, true);
}

// Works only once the close button is visible, so the three-second wait holds for this way out as
// well.
void NewSkinPopup::HandleSafeChoice() {
    if (closeButton && closeButton->gameObject().activeInHierarchy()) CloseClick();
}

void NewSkinPopup::CloseClick() {
    if (animator)
        animator->CloseAnimator();
    else
        Pop();
}

void NewSkinPopup::GetAdsButtonClick() {
    SetShown(blockClickObj, true);
    ng::Handle<NewSkinPopup> self(this);
    // Kept by value so the reward matches the skin on offer at the click, whatever idSkin holds
    // when the video ends.
    const int skin = idSkin;
    auto granted = [self, skin](bool earned) {
        NewSkinPopup* p = self.Get();
        if (!p) return;
        if (!earned) {
            SetShown(p->blockClickObj, false);
            return;
        }
        // From here the popup closes by itself. Stopping the wait and hiding the button take away
        // the manual close while the reward is being paid.
        p->StopRoutine("Close");
        SetShown(p->closeButton, false);
        GameData* data = GameData::I();
        if (skin >= 0) {
            if (data) {
                // The skin is unlocked before it is selected, and the event follows both, so
                // listeners read the final state.
                data->UnlockSkin(skin);
                data->SetSkinSelectedID(skin);
            }
            meta_roads::TrackSkinGet(skin, "ads", "new_skin_victory");
            meta_roads::TrackSkinUse(skin, "new_skin_victory");
            EventDispatcher::PostEvent(EventID::UpdateShopSkin, p, std::any());
            p->CloseClick();
            return;
        }
        meta_roads::TrackEarn(false, p->valueItem, "new_skin_victory");
        ng::Handle<NewSkinPopup> again(p);
        // The gift closes the popup only from the payment's callback, and the blocker stays up
        // until then.
        meta_roads::PayReward(false, p->valueItem, [again] {
            if (NewSkinPopup* q = again.Get()) q->CloseClick();
        });
    };
    const auto place = skin >= 0 ? AnalyticID::RewardPlaceID::GetSkinNewSkinVictory
                                 : AnalyticID::RewardPlaceID::GetDiamondNewSkinVictory;
    if (API::Exists())
        API::Instance()->ShowReward(granted, place);
    else
        granted(false);
}

ng::GameObject* NewSkinPopup::BuildTemplate(ng::Engine& e) {
    kit::PopupFrame f = kit::Frame(e, "NewSkinPopup", {760, 620}, "NEW SKIN!");
    ng::GameObject* body = f.body;
    ng::GameObject* skin =
        hud::Node(e, body, "skinRewardObj", {kit::kCentre, kit::kCentre, {0, 20}, {420, 380}});
    hud::Picture(e, skin, "rays", "meta/reward_rays", {kit::kCentre, kit::kCentre, {0, -20}, {370, 370}});
    hud::Picture(e, skin, "pedestal", "meta/pedestal", {kit::kCentre, kit::kCentre, {0, -120}, {260, 110}});
    hud::SkeletonPicture* figure =
        kit::Figure(e, skin, "characterSkeleton", {kit::kCentre, kit::kCentre, {0, 0}, {260, 300}});
    // Sits exactly where skinRewardObj does; OnEnable shows one of the two.
    ng::GameObject* gift =
        hud::Node(e, body, "itemRewardObj", {kit::kCentre, kit::kCentre, {0, 20}, {420, 380}});
    hud::Picture(e, gift, "rays", "meta/reward_rays", {kit::kCentre, kit::kCentre, {0, 10}, {370, 370}});
    hud::Picture(e, gift, "box", "meta/gift_box", {kit::kCentre, kit::kCentre, {0, 30}, {200, 200}});
    hud::Picture(e, gift, "diamond", "ui/icon_diamond", {kit::kCentre, kit::kCentre, {-50, -110}, {70, 70}});
    ng::ui::Text* value =
        hud::Label(e, gift, "valueItemText", "+0", 48, {kit::kCentre, kit::kCentre, {40, -110}, {160, 64}});
    ng::ui::Button* get = hud::PillButton(e, body, "getAdsButton", "yellow", "    GET IT",
                                          {{0.5f, 0}, kit::kCentre, {0, 66}, {320, 92}});
    hud::Picture(e, &get->gameObject(), "video", "meta/icon_video",
                 {{0, 0.5f}, kit::kCentre, {60, 4}, {60, 60}});
    ng::ui::Button* close = kit::CloseButton(e, body, "closeButton");
    // Alpha 0 makes it invisible, yet it is stretched over the root to take the touches while a
    // video is pending.
    ng::GameObject* block = hud::Stretched(e, f.root, "blockClickObj");
    block->AddComponent<ng::ui::Image>()->color = ng::Color{0, 0, 0, 0};

    auto* popup = f.root->AddComponent<NewSkinPopup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = f.animator;
    popup->characterSkeleton = figure;
    popup->getAdsButton = get;
    popup->closeButton = close;
    popup->valueItemText = value;
    popup->skinRewardObj = skin;
    popup->itemRewardObj = gift;
    popup->blockClickObj = block;
    return f.root;
}
