/*
 * Builds the defeat popup and runs it from opening to the return home. OnEnable resets the view,
 * dresses the figure of the losing side, records the loss and opens the animator. For a survivor
 * caught by a known monster, ShowBossFear first hides the content and plays that monster's fear
 * animation, and EndFear brings the content back. Leaving goes from CloseButtonClick through the
 * interstitial and the close animation to EventEndAnimClosePopup; fearPlaying_ and closing_ guard
 * these two paths against running twice.
 */
#include "game/meta/lose_popup.h"

#include <string>
#include <string_view>

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/character_names.h"
#include "game/characters/mix_skin_manager.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_control.h"
#include "game/data/game_data.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/save_game_manager.h"
#include "game/match/game_controller.h"
#include "game/match/hud_builder.h"
#include "game/meta/result_popup_parts.h"
#include "game/services/api.h"

namespace {

constexpr ng::Vec2 kCentre{0.5f, 0.5f};
// The dimmed background has an alpha of 200/255, about 0.78. EndFear restores this same colour
// after the fear sequence has cleared it.
constexpr ng::Color kDim{0, 0, 0, 200.0f / 255.0f};
constexpr const char* kSurvivorSkeleton = "skeletons/survivor.json";

API* Services() {
    return API::Exists() ? API::Instance() : nullptr;
}

GameController* Referee() {
    return GameController::Exists() ? GameController::Instance() : nullptr;
}

// Other characters give None, for which MonsterSkeletonPath returns an empty path and Skeleton
// null, so OnEnable leaves the boss figure undressed.
BossType PlayedMonster(TypeCharacter t) {
    switch (t) {
        case TypeCharacter::GrabboMonster:
            return BossType::Grabbo;
        case TypeCharacter::StiltaMonster:
            return BossType::Stilta;
        case TypeCharacter::ClankoMonster:
            return BossType::Clanko;
        default:
            return BossType::None;
    }
}

// Figures come from the shared animation cache (read once per run, with the match's own).
ng::anim::SkeletonDataPtr Skeleton(std::string_view path) {
    constexpr std::string_view kDir = "skeletons/", kExt = ".json";
    // The strict size check also turns away "skeletons/.json", which has the right start and end
    // but no name between them.
    if (!path.starts_with(kDir) || !path.ends_with(kExt) || path.size() <= kDir.size() + kExt.size())
        return nullptr;
    // The cache is asked by bare name: "skeletons/grabbo.json" has 21 characters, less 10 for the
    // folder and 5 for the extension, which leaves the 6 of "grabbo".
    return ng::anim::AnimAssets::Shared().Skeleton(
        std::string(path.substr(kDir.size(), path.size() - kDir.size() - kExt.size())));
}

hud::SkeletonPicture* Figure(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                             const hud::Place& place) {
    ng::GameObject* o = hud::Node(e, parent, name, place);
    auto* graphic = o->AddComponent<ng::anim::SkeletonGraphic>();
    // Real time keeps the figure moving even when the game's time scale is zero.
    graphic->useUnscaledTime = true;
    auto* fig = o->AddComponent<hud::SkeletonPicture>();
    fig->skeleton = graphic;  // at once: a figure built hidden wakes only when first shown
    return fig;
}

}  // namespace

// Unknown types give an empty string, not null, because ShowBossFear reads the first character to
// test for a path.
const char* LosePopup::MonsterSkeletonPath(BossType type) {
    switch (type) {
        case BossType::Grabbo:
            return "skeletons/grabbo.json";
        case BossType::Stilta:
            return "skeletons/stilta.json";
        case BossType::Clanko:
            return "skeletons/clanko.json";
        default:
            return "";
    }
}

// Builds the whole tree in code and hands its parts to the LosePopup added on the root. Two links
// are not stored as fields: OnEnable finds "messageText" by name under the body, and the balance
// labels by their order under currencyObj. Renaming or reordering them here means changing
// OnEnable as well.
ng::GameObject* LosePopup::BuildTemplate(ng::Engine& e) {
    results::Frame f = results::BuildFrame(e, "LosePopup", {680, 500}, {0, 40});
    ng::ui::Image* title = results::Ribbon(e, f.body, "loseTitle", losePipkin, "DEFEAT", -8, {560, 140});
    hud::SkeletonPicture* survivor =
        Figure(e, f.body, "characterSkeleton", {kCentre, kCentre, {0, -10}, {240, 240}});
    hud::SkeletonPicture* boss = Figure(e, f.body, "bossSkeleton", {kCentre, kCentre, {0, -10}, {300, 260}});
    ng::ui::Text* message =
        hud::Label(e, f.body, "messageText", "", 28, {{0.5f, 1}, kCentre, {0, -124}, {560, 40}});
    message->color = hud::kInk;
    message->effect = ng::ui::Text::Effect::None;
    ng::ui::Button* next = hud::PillButton(e, f.body, "continueButton", "blue", "CONTINUE",
                                           {kCentre, kCentre, {0, -176}, {320, 92}});

    // The balances, top left.
    ng::GameObject* currency = hud::Node(e, f.root, "currencyObj", {{0, 1}, {0, 1}, {20, -20}, {330, 64}});
    auto* strip = hud::Picture(e, currency, "back", "ui/toast", {kCentre, kCentre, {0, 0}, {330, 64}});
    strip->preserveAspect = false;
    strip->type = ng::ui::Image::Type::Sliced;
    strip->border = {40, 40, 40, 40};
    hud::Picture(e, currency, "coinIcon", "ui/icon_coin", {{0, 0.5f}, kCentre, {36, 0}, {48, 48}});
    // Must stay ahead of the diamond label: OnEnable writes coins to the first text under
    // currencyObj and diamonds to the second.
    hud::Label(e, currency, "coinText", "", 30, {{0, 0.5f}, {0, 0.5f}, {66, 2}, {96, 48}},
               ng::ui::TextAnchor::MiddleLeft);
    hud::Picture(e, currency, "diamondIcon", "ui/icon_diamond", {{0.5f, 0.5f}, kCentre, {24, 0}, {48, 48}});
    hud::Label(e, currency, "diamondText", "", 30, {{0.5f, 0.5f}, {0, 0.5f}, {54, 2}, {96, 48}},
               ng::ui::TextAnchor::MiddleLeft);

    // Placed on the root rather than in the body, since the body is switched off while this figure
    // plays.
    hud::SkeletonPicture* fear =
        Figure(e, f.root, "fearBossSkeleton", {kCentre, kCentre, {0, 0}, {720, 640}});
    fear->gameObject().SetActive(false);

    auto* p = f.root->AddComponent<LosePopup>();
    p->_UILayer = eUILayer::Popup;
    p->animator = f.animator;
    p->continueButton = next;
    p->loseTitle = title;
    p->bgImage = f.background;
    p->contentObj = f.body;
    p->currencyObj = currency;
    p->characterSkeleton = survivor;
    p->bossSkeleton = boss;
    p->fearBossSkeleton = fear;
    return f.root;
}

// Wires the two callbacks through handles, so one that arrives after the popup is gone does
// nothing. The ribbon is chosen here, once, from the side played; without a referee the player
// counts as a survivor.
void LosePopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    ng::Handle<LosePopup> self(this);
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (LosePopup* p = self.Get()) p->EventEndAnimClosePopup();
        });
    if (continueButton)
        continueButton->onClick.AddListener([self] {
            if (LosePopup* p = self.Get()) p->CloseButtonClick();
        });
    if (fearBossSkeleton) fearBossSkeleton->gameObject().SetActive(false);
    GameController* gc = Referee();
    const bool survivor = !gc || !IsMonster(gc->typeCharacter);
    if (loseTitle) loseTitle->sprite = survivor ? losePipkin : loseBoss;
}

void LosePopup::OnEnable() {
    // The night's record and statistics are saved together, once, when this returns.
    SaveGameManager::Batch batch;
    // Both flags start afresh on each showing; a closing_ left true would make the continue button
    // dead.
    closing_ = false;
    fearPlaying_ = false;
    if (API* api = Services()) api->ShowBanner(BannerPosition::Bottom, AnalyticID::BannerPlaceID::None);
    GameData* data = GameData::I();
    if (currencyObj) {
        auto texts = currencyObj->GetComponentsInChildren<ng::ui::Text>();
        // Balances are written only when both labels and the game data are there; otherwise the
        // texts stay as they were.
        if (texts.size() >= 2 && data) {
            texts[0]->text = results::Abbreviate(data->Coin());
            texts[1]->text = results::Abbreviate(data->Diamond());
        }
    }
    // Puts back what a fear sequence may have left hidden. This has to come before ShowBossFear
    // below, which hides the same parts again.
    if (bgImage) bgImage->color = kDim;
    if (contentObj) contentObj->SetActive(true);
    if (currencyObj) currencyObj->SetActive(true);
    if (fearBossSkeleton) fearBossSkeleton->gameObject().SetActive(false);

    GameController* gc = Referee();
    // Without a referee the loss is shown as a survivor's.
    const TypeCharacter played = gc ? gc->typeCharacter : TypeCharacter::Pipkin;
    auto* message = contentObj ? contentObj->transform().Find("messageText") : nullptr;
    ng::ui::Text* messageText = message ? message->gameObject().GetComponent<ng::ui::Text>() : nullptr;
    if (!IsMonster(played)) {
        if (bossSkeleton) bossSkeleton->gameObject().SetActive(false);
        if (characterSkeleton) {
            characterSkeleton->gameObject().SetActive(true);
            if (ng::anim::SkeletonDataPtr d = Skeleton(kSurvivorSkeleton)) {
                // Skin 0 stands in when there is no game data.
                const int skin = data ? data->SkinSelectedID() : 0;
                MixSkinManager::SetSkeletonDataAsset(
                    characterSkeleton->skeleton, d,
                    {CharacterSkinPath::SkinCharacterPath + std::to_string(skin)});
                MixSkinManager::SetAnimation(characterSkeleton->skeleton, "lose", true);
            }
        }
        // No "Lose" sound in this branch: ShowBossFear plays it at once when there is nothing to
        // show, or EndFear plays it after the sequence.
        ShowBossFear();
    } else {
        if (characterSkeleton) characterSkeleton->gameObject().SetActive(false);
        const BossType monster = PlayedMonster(played);
        if (bossSkeleton) {
            bossSkeleton->gameObject().SetActive(true);
            if (ng::anim::SkeletonDataPtr d = Skeleton(MonsterSkeletonPath(monster))) {
                MixSkinManager::SetSkeletonDataAsset(bossSkeleton->skeleton, d, {"default"});
                // The last argument is the loop flag, so only Stilta repeats its "lose" animation;
                // the other monsters play theirs once.
                MixSkinManager::SetAnimation(bossSkeleton->skeleton, "lose", monster == BossType::Stilta);
            }
        }
        results::PlaySound("Lose");
    }
    if (messageText)
        messageText->text =
            IsMonster(played) ? "The survivors got away!" : "The night got the better of you.";

    LogAnalyticsEvent(results::NightEvent("Lose_Mode_"));
    // Runs on each enable, so showing the popup twice counts two lost nights.
    results::UpdateNightRecord([](NightGamePlayData& night) { night.CountLoseNights += 1; });
    if (animator) animator->OpenAnimator();
}

void LosePopup::ShowBossFear() {
    GameController* gc = Referee();
    ng::GameObject* player = gc ? gc->_charControl.Get() : nullptr;
    auto* control = player ? player->GetComponent<CharacterControl>() : nullptr;
    const BossType by = control ? control->deadByBossType : BossType::None;
    // Needs a referee, a player with a CharacterControl, and a killer that has a skeleton path. If
    // one is missing, the popup stays as OnEnable set it and only the sound plays.
    if (by == BossType::None || !*MonsterSkeletonPath(by)) {
        results::PlaySound("Lose");
        return;
    }
    fearPlaying_ = true;
    // The background is made fully transparent along with hiding the content, so the scene behind
    // is not dimmed during the fear animation.
    if (bgImage) bgImage->color = ng::Color{0, 0, 0, 0};
    if (contentObj) contentObj->SetActive(false);
    if (currencyObj) currencyObj->SetActive(false);
    if (fearBossSkeleton)
        if (ng::anim::SkeletonDataPtr d = Skeleton(MonsterSkeletonPath(by)))
            MixSkinManager::SetSkeletonDataAsset(fearBossSkeleton->skeleton, d, {"default"});
    // Stops a sequence still waiting from an earlier showing, which could otherwise start this
    // one's animation too early.
    StopRoutine("Fear");
    StartRoutine(FearSequence(by), "Fear");
}

// The type goes unused because ShowBossFear has already dressed the figure before starting this
// routine.
ng::Routine LosePopup::FearSequence(BossType) {
    co_await ng::WaitRealSeconds{kFearDelay};
    // Without a usable skeleton the fear animation could not report its end, so the sequence
    // finishes here; otherwise the content would stay hidden and HandleSafeChoice would stay
    // blocked.
    if (!fearBossSkeleton || !fearBossSkeleton->skeleton || !fearBossSkeleton->skeleton->valid()) {
        EndFear();
        co_return;
    }
    fearBossSkeleton->gameObject().SetActive(true);
    ng::Handle<LosePopup> self(this);
    MixSkinManager::SetAnimation(fearBossSkeleton->skeleton, "fear", false, 1, [self] {
        if (LosePopup* p = self.Get()) p->EndFear();
    });
    results::PlaySound("FearBoss");
}

// The flag lets the first call through and turns later ones into no-ops, so one sequence gives one
// "Lose" sound.
void LosePopup::EndFear() {
    if (!fearPlaying_) return;
    fearPlaying_ = false;
    if (bgImage) bgImage->color = kDim;
    if (contentObj) contentObj->SetActive(true);
    if (currencyObj) currencyObj->SetActive(true);
    if (fearBossSkeleton) fearBossSkeleton->gameObject().SetActive(false);
    results::PlaySound("Lose");
}

// Ignored during the fear sequence, while the continue button is hidden too.
void LosePopup::HandleSafeChoice() {
    if (!fearPlaying_) CloseButtonClick();
}

void LosePopup::CloseButtonClick() {
    // A second tap while the ad or the close animation runs is dropped; without this it would ask
    // for another interstitial. Only OnEnable clears the flag.
    if (closing_) return;
    closing_ = true;
    ng::Handle<LosePopup> self(this);
    // The ad's result is ignored: the popup closes whichever value comes back. The handle covers a
    // popup destroyed while the ad was up.
    auto close = [self](bool) {
        LosePopup* p = self.Get();
        if (!p) return;
        if (p->animator) {
            p->animator->CloseAnimator();
        } else {
            // No animator means no end-of-close event, so that step is called directly.
            p->EventEndAnimClosePopup();
        }
    };
    // Without the services there is no ad to wait for, and the popup closes straight away.
    if (API* api = Services()) {
        api->ShowFull(close, AnalyticID::InterPlaceID::Lose);
    } else {
        close(false);
    }
}

// Last step of closing, reached from the animator's end event or directly when there is no
// animator.
void LosePopup::EventEndAnimClosePopup() {
    Pop();
    results::LoadSceneHome(engine());
}
