#pragma once
// CanvasDetechBanner: makes a panel give room to the banner ad. While a banner shows
// (EventID::BannerShowing true) the panel either moves to anchorPosBanner (useForAnchor) or gets
// the lower offsets (0, bottom) and the upper offsets (0, -top). When the banner hides it moves back
// to anchorPosNormal (useForAnchor), else it returns (at once, or 0.5 s later with keepPosition);
// returning gives the room back only for a player who removed the ads, so a panel does not jump
// each time a banner comes and goes. Put it on a stretched panel that holds the screen's content.
// With fitHeight set, the panel also shrinks about its centre while it is shorter than that, so a
// tall popup card stays whole between the banner and the top of the screen.
// Lives on the panel; main thread only.
#include <any>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ng::ui {
class RectTransform;
}

class CanvasDetechBanner : public ng::Component {
  public:
    static constexpr float kReturnDelay = 0.5f;  // real seconds, with keepPosition
    static constexpr float kBannerRoom = 64;     // the house banner's height, canvas units

    ng::ui::RectTransform* rectTransform = nullptr;  // the panel; its own when not set
    float top = 0;
    float bottom = 0;
    ng::Vec2 anchorPosBanner;
    ng::Vec2 anchorPosNormal;
    bool useForAnchor = false;
    bool keepPosition = false;
    float fitHeight = 0;  // content height that must fit in the panel; 0: never scale
    // The last state a panel applied: a panel enabled later starts from it.
    static inline bool isShowBanner = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void ApplyBanner(bool shown);
    void BackToNormal();
    // The panel's scale that keeps fitHeight whole in it (1 when it fits or fitHeight is 0).
    float FitScale();

  private:
    void OnBannerShowing(ng::Component* sender, const std::any& param);
    ng::Routine ReturnLater();
    ng::ui::RectTransform* Panel();
    bool listening_ = false;
};
