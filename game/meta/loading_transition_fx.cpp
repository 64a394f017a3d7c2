/*
 * Builds and runs a full-screen curtain whose opacity is tweened in and out, with a progress bar
 * tweened separately. ActiveLoading resets the bar, picks a runner and starts the in animation;
 * DisableLoading starts the out one. Both go through Play, which sets the state and, at the end,
 * calls the matching End method, and that runs the stored callback. The fade and the bar are
 * separate tweens with separate targets, so killing one leaves the other running.
 */
#include "game/meta/loading_transition_fx.h"

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/characters/character_names.h"
#include "game/characters/mix_skin_manager.h"
#include "game/data/game_data.h"
#include "game/data/vexlo_settings.h"
#include "game/match/hud_builder.h"
#include "game/meta/backdrop.h"

#ifndef NG_APP_VERSION
// Used only when the build does not define the macro itself.
#define NG_APP_VERSION "0.0.0"
#endif

namespace {

constexpr ng::Vec2 kCentre{0.5f, 0.5f};
constexpr ng::Color kNight = ng::Color::Hex(0x2a2250);

ng::anim::SkeletonDataPtr SurvivorSkeleton() {
    return ng::anim::AnimAssets::Shared().Skeleton("survivor");
}

}  // namespace

// The switch has no default, so a compiler can warn when a new state is left out; a value outside
// the enum gives an empty string.
const char* LoadingTransitionFX::ToString(State s) {
    switch (s) {
        case State::Hidden:
            return "Hidden";
        case State::In:
            return "In";
        case State::Shown:
            return "Shown";
        case State::Out:
            return "Out";
    }
    return "";
}

void LoadingTransitionFX::OnCreate() {
    // When CheckInstance() refuses this object, nothing is built on it. Otherwise only the panel
    // is switched off, not the object that carries this component.
    if (!CheckInstance()) return;
    // A panel assigned beforehand skips Build, which also leaves group_ null; Play then ends its
    // animations at once.
    if (!panel) Build();
    UpdateVersionText();
    if (panel) panel->SetActive(false);
}

void LoadingTransitionFX::Build() {
    ng::Engine& e = engine();
    ng::GameObject& self = gameObject();
    auto* canvas = self.GetComponent<ng::ui::Canvas>();
    if (!canvas) canvas = self.AddComponent<ng::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "Top";
    canvas->sortingOrder = 2000;  // over everything, the toast line included
    // Only a root canvas gets a scaler; one nested under another canvas is left without.
    if (canvas->isRootCanvas() && !self.GetComponent<ng::ui::CanvasScaler>())
        self.AddComponent<ng::ui::CanvasScaler>();
    ng::ui::EnsureRect(self).Stretch();

    panel = hud::Stretched(e, &self, "LoadingPanel");
    group_ = panel->AddComponent<ng::ui::CanvasGroup>();
    auto* shade = panel->AddComponent<ng::ui::Image>();
    shade->color = kNight;  // takes every touch while the curtain shows
    AddBackdrop(e, panel, "home/loading_bg");
    hud::Picture(e, panel, "logo", "home/logo", {kCentre, kCentre, {0, 190}, {560, 220}});
    ng::GameObject* runner =
        hud::Node(e, panel, "characterSkeleton", {kCentre, kCentre, {0, -20}, {220, 230}});
    characterSkeleton = runner->AddComponent<hud::SkeletonPicture>();
    hud::Picture(e, panel, "barBack", "ui/bar_back", {kCentre, kCentre, {0, -180}, {624, 44}})
        ->preserveAspect = false;
    // The 600 by 30 fill sits centred in the 624 by 44 back, leaving a rim of 12 at the sides and
    // 7 above and below.
    auto* fill =
        hud::Picture(e, panel, "fillProgressImage", "ui/bar_fill", {kCentre, kCentre, {0, -180}, {600, 30}});
    fill->preserveAspect = false;
    fill->type = ng::ui::Image::Type::Filled;
    fill->fillMethod = ng::ui::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fillProgressImage = fill;
    hud::Label(e, panel, "loadingText", "LOADING...", 30, {kCentre, kCentre, {0, -235}, {400, 44}});
    versionText = hud::Label(e, panel, "versionText", "", 20, {{1, 0}, {1, 0}, {-24, 14}, {520, 30}},
                             ng::ui::TextAnchor::LowerRight);
}

void LoadingTransitionFX::UpdateVersionText() {
    if (!versionText) return;
    // Static, so the settings are loaded on the first call and reused for the rest of the run.
    // Version 0.0.0 with build 12 reads "Version 0.0.0(12)".
    static const VexloSettings settings = LoadVexloSettings();
    versionText->text = std::string("Version ") + NG_APP_VERSION + "(" + settings.buildVersion + ")";
}

// Both lists must have entries, since an index is drawn from each. The chosen names are stored
// before the figure is checked, so the accessors report them even when there is no skeleton to
// dress.
void LoadingTransitionFX::RandomSkinCharacter() {
    ng::Random& rng = engine().random();
    const auto& skins = GameData::ListIdSkin;
    runnerSkin_ = CharacterSkinPath::SkinCharacterPath +
                  std::to_string(skins[rng.Range(0, static_cast<int>(skins.size()))]);
    const auto& runs = CharacterState::Run;
    runnerAnimation_ = runs[rng.Range(0, static_cast<int>(runs.size()))];
    if (!characterSkeleton || !characterSkeleton->skeleton) return;
    if (const ng::anim::SkeletonDataPtr data = SurvivorSkeleton()) {
        MixSkinManager::SetSkeletonDataAsset(characterSkeleton->skeleton, data, {runnerSkin_});
        MixSkinManager::SetAnimation(characterSkeleton->skeleton, runnerAnimation_, true, 1);
    }
}

float LoadingTransitionFX::fillAmount() const {
    return fillProgressImage ? fillProgressImage->fillAmount : 0;
}

void LoadingTransitionFX::ActiveLoading(std::function<void()> callBack) {
    if (panel) panel->SetActive(true);
    RandomSkinCharacter();
    // Replaces a callback still waiting from an earlier call, which then does not run.
    callBackEndAnimInEvent = std::move(callBack);
    if (fillProgressImage) {
        // A bar tween still running would write its own value over the 0 set next.
        engine().tweens().Kill(fillProgressImage);
        fillProgressImage->fillAmount = 0;
    }
    Play(kInState);
}

void LoadingTransitionFX::FillLoading(float percent, float speed, std::function<void()> callBack) {
    // Without a bar the callback runs at once, so a caller that waits for it still goes on.
    if (!fillProgressImage) {
        if (callBack) callBack();
        return;
    }
    // The new tween starts from the current fill, because its getter reads the image. At speed 2,
    // going from 0.2 to 0.8 takes 0.3 seconds.
    engine().tweens().Kill(fillProgressImage);
    ng::Handle<ng::ui::Image> img(fillProgressImage);
    ng::tween::To(
        engine(), [img] { return img ? img->fillAmount : 0.0f; },
        [img](float v) {
            if (img) img->SetFillAmount(v);
        },
        percent, speed)
        .SetSpeedBased()
        .SetEase(ng::Ease::InOutQuad)
        .SetUpdate(true)
        .SetTarget(fillProgressImage, fillProgressImage->Token())
        .OnComplete(std::move(callBack));
}

void LoadingTransitionFX::DisableLoading(std::function<void()> callBack) {
    callBackEndAnimOutEvent = std::move(callBack);
    Play(kOutState);
}

// A name other than kInState counts as the out animation. The std::string makes this a comparison
// of text; two const char* would compare addresses.
void LoadingTransitionFX::Play(const char* stateName) {
    const bool in = std::string(stateName) == kInState;
    const int id = ++playId_;
    state_ = in ? State::In : State::Out;
    if (panel) panel->SetActive(true);
    // With no group to fade, the end is reported straight away, so the callback runs before Play
    // returns.
    if (!group_) {
        in ? EndLoadingInAnimEvent() : EndLoadingOutAnimEvent();
        return;
    }
    engine().tweens().Kill(group_);
    // The in animation starts from nothing; the out one from wherever the curtain stands.
    if (in) group_->alpha = 0;
    ng::Handle<ng::ui::CanvasGroup> g(group_);
    ng::Handle<LoadingTransitionFX> self(this);
    ng::tween::To(
        engine(), [g] { return g ? g->alpha : 0.0f; },
        [g](float a) {
            if (g) g->alpha = a;
        },
        in ? 1.0f : 0.0f, in ? kInSeconds : kOutSeconds)
        .SetEase(in ? ng::Ease::OutQuad : ng::Ease::InQuad)
        .SetUpdate(true)
        .SetTarget(group_, group_->Token())
        .OnComplete([self, id, in] {
            LoadingTransitionFX* fx = self.Get();
            // An end belonging to an earlier Play is dropped. If DisableLoading interrupts the in
            // animation, playId_ goes from 1 to 2, and an end carrying 1 can no longer mark the
            // curtain as shown.
            if (!fx || fx->playId_ != id) return;
            in ? fx->EndLoadingInAnimEvent() : fx->EndLoadingOutAnimEvent();
        });
}

void LoadingTransitionFX::EndLoadingInAnimEvent() {
    // The state is set first, so the callback already sees Shown and a DisableLoading call made
    // from it is not overwritten afterwards.
    state_ = State::Shown;
    if (callBackEndAnimInEvent) callBackEndAnimInEvent();
}

void LoadingTransitionFX::EndLoadingOutAnimEvent() {
    state_ = State::Hidden;
    // Hidden before the callback runs; the other way round, a callback that calls ActiveLoading
    // would have its panel switched off again.
    if (panel) panel->SetActive(false);
    if (callBackEndAnimOutEvent) callBackEndAnimOutEvent();
}
