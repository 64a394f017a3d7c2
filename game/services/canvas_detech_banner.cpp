/*
 * Moves or resizes a panel as banners come and go. Each BannerShowing event reaches ApplyBanner,
 * which also stores the state in a static shared by all panels, so OnEnable can apply it before
 * listening. Independently, OnLateUpdate scales the panel from its current height.
 */
#include "game/services/canvas_detech_banner.h"

#include <algorithm>
#include <any>

#include "engine/ui/rect_transform.h"
#include "game/data/game_data.h"
#include "game/foundation/event_dispatcher.h"

namespace {
bool AdsRemoved() {
    GameData* data = GameData::I();
    return data && data->RemoveAds();
}
}  // namespace

ng::ui::RectTransform* CanvasDetechBanner::Panel() {
    if (!rectTransform) rectTransform = &ng::ui::EnsureRect(gameObject());
    return rectTransform;
}

void CanvasDetechBanner::OnEnable() {
    ApplyBanner(isShowBanner);
    if (!listening_) {
        EventDispatcherExtension::RegisterListener(this, EventID::BannerShowing,
                                                   EventListener(this, &CanvasDetechBanner::OnBannerShowing));
        listening_ = true;
    }
    // Once the ads are removed the delayed return is switched off, and later hides give the room
    // back at once.
    keepPosition = keepPosition && !AdsRemoved();
}

void CanvasDetechBanner::OnDisable() {
    if (!listening_) return;
    EventDispatcherExtension::RemoveListener(this, EventID::BannerShowing,
                                             EventListener(this, &CanvasDetechBanner::OnBannerShowing));
    listening_ = false;
}

void CanvasDetechBanner::OnLateUpdate() {
    // Leaves the scale untouched, so a scale set from outside survives when fitHeight is 0.
    if (fitHeight <= 0) return;
    const float s = FitScale();
    Panel()->transform().SetLocalScale({s, s, 1});
}

float CanvasDetechBanner::FitScale() {
    if (fitHeight <= 0) return 1;
    ng::ui::RectTransform* panel = Panel();
    const float room = panel->RectIn(panel->ParentRect()).height;
    if (room <= 0) return 1;
    // With fitHeight 800 and 600 units of room the scale is 0.75; with 1000 units it is capped at
    // 1, so content is never enlarged.
    return std::min(1.0f, room / fitHeight);
}

void CanvasDetechBanner::OnBannerShowing(ng::Component*, const std::any& param) {
    // The pointer form of any_cast gives null for a payload that is not a bool, which then counts
    // as hidden.
    const bool* shown = std::any_cast<bool>(&param);
    ApplyBanner(shown && *shown);
}

void CanvasDetechBanner::ApplyBanner(bool shown) {
    isShowBanner = shown;
    ng::ui::RectTransform* panel = Panel();
    if (shown) {
        // A return still waiting from the last hide would otherwise take the room away under the
        // new banner.
        StopRoutine("Return");
        if (useForAnchor) {
            panel->SetAnchoredPosition(anchorPosBanner);
        } else {
            panel->SetOffsetMin({0, bottom});
            panel->SetOffsetMax({0, -top});
        }
        return;
    }
    if (useForAnchor) {
        panel->SetAnchoredPosition(anchorPosNormal);
    } else if (keepPosition) {
        StopRoutine("Return");
        StartRoutine(ReturnLater(), "Return");
    } else {
        BackToNormal();
    }
}

ng::Routine CanvasDetechBanner::ReturnLater() {
    co_await ng::WaitRealSeconds{kReturnDelay};
    BackToNormal();
}

void CanvasDetechBanner::BackToNormal() {
    if (!AdsRemoved()) return;
    Panel()->SetOffsetMin({0, 0});
    Panel()->SetOffsetMax({0, 0});
}
