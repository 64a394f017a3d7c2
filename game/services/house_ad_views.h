#pragma once
// The screens of the house ad back end, drawn by the game on a canvas of their own above every
// screen (but under the toast line): the loading cover shown before a full-screen ad, the
// full-screen ad card (rewarded video, interstitial, app-open), the banner strip in the bottom
// safe area and the small "rate us" prompt.
//
// Built once per run on an object kept across scene changes; HouseAdViews::Ensure finds or builds
// it. The card's content (a skin, a night or a monster of the game) rotates with every card shown.
// Widget objects are named for scripts: "btnCloseAd", "btnAdArt" (the card's art, a tap on it is the
// ad's click), "adCountdownText", "HouseBanner",
// "btnRateUs", "btnRateLater", "AdsLoading", "HouseAdCard", "RateUsPopup". Main thread only.
#include <string>
#include <vector>

#include "game/foundation/mono_singletons.h"

namespace ng::ui {
class Button;
class Image;
class Text;
}  // namespace ng::ui

class HouseAdViews : public ManualSingletonMono<HouseAdViews> {
  public:
    enum class CardKind { Rewarded, Interstitial, AppOpen };
    struct CardContent {
        std::string picture;  // art name
        std::string headline;
        std::string caption;
    };
    static constexpr int kSortingOrder = 900;  // the toast line draws at 1000

    ng::GameObject* loadingCover = nullptr;
    ng::GameObject* card = nullptr;
    ng::ui::Text* cardBadge = nullptr;  // "AD", "REWARDED VIDEO"
    ng::ui::Image* cardPicture = nullptr;
    ng::ui::Button* artButton = nullptr;  // the art's tap; ShowCard clears its listeners
    ng::ui::Text* cardHeadline = nullptr;
    ng::ui::Text* cardCaption = nullptr;
    ng::ui::Text* countdownText = nullptr;
    ng::ui::Image* progressFill = nullptr;
    ng::ui::Button* closeButton = nullptr;
    ng::GameObject* banner = nullptr;
    ng::ui::Button* bannerButton = nullptr;
    ng::ui::Text* bannerText = nullptr;
    ng::GameObject* rateUs = nullptr;
    ng::ui::Button* rateButton = nullptr;
    ng::ui::Button* laterButton = nullptr;

    static HouseAdViews* Ensure(ng::Engine& engine);
    // The screens if they were built in this engine, else null (never builds them, never searches).
    static HouseAdViews* Find(const ng::Engine& engine);

    // Shows the card with the next content of the rotation; returns what it shows. The art starts
    // with no tap listener, so a card's click never reaches the back end of an earlier card.
    CardContent ShowCard(CardKind kind);
    void HideCard();
    bool cardShowing() const;
    void ShowBanner(const std::string& text);
    void HideBanner();
    bool bannerShowing() const;
    void ShowLoading(bool on);
    void ShowRateUs(bool on);

    // The rotation of house content, in order (tests).
    static const std::vector<CardContent>& Rotation();

  private:
    void Build();
    size_t next_ = 0;
};
