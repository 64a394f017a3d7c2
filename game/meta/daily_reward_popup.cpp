/*
 * Runs a seven-day reward calendar: decides whether today can be claimed, draws the cards and pays
 * out. The state lives in GameData, where IndexOfDayDaily is both the number of days claimed this
 * week and the zero-based day that comes next. Opening folds a finished week back to 0 and then
 * draws cards and buttons from that index. ClaimReward pays, stores the date, advances the index
 * and redraws while the popup closes. The static rules can be asked without a popup, for instance
 * to decide whether to open it on the home screen.
 */
#include "game/meta/daily_reward_popup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_clock.h"
#include "game/data/game_data.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/feedback/toast_mgr.h"
#include "game/foundation/event_dispatcher.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/meta_roads.h"
#include "game/services/api.h"

namespace {

const char* const kDayNames[DailyRewardPopup::kDays] = {"第一天", "第二天", "第三天", "第四天",
                                                        "第五天", "第六天", "第七天"};

// Falls back to a default-built record when there is no remote, so the callers need no null test.
DailyRewardConfig Config() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    return remote ? remote->GetDailyRewardConfig() : DailyRewardConfig{};
}

// Without game data a skin counts as not owned.
bool Owned(int32_t skin) {
    GameData* data = GameData::I();
    return data && data->CheckSkinUnlock(skin);
}

std::string Plus(int v) {
    return "+" + std::to_string(v);
}

// For a GameObject* this overload wins over the template below, since both match exactly and a
// non-template is preferred; the template therefore handles components. Both ignore null, so a
// popup may lack some of its pieces.
void SetShown(ng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
template <class C>
void SetShown(C* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

// What a calendar day pays: a skin (-1 for none) and x-fold coins and diamonds.
struct DayPay {
    int32_t skin = -1;
    int coins = 0;
    int diamonds = 0;
};

// Works out the pay without changing any state; the index is zero-based. Only currency is
// multiplied: with x at 2 and a DailyGiftDay2 of 100, index 1 pays 200 coins, but a skin is still
// a single skin. The answer depends on ownership, so it has to be taken before the skin is
// unlocked.
DayPay PayOf(int index, int x, const DailyRewardConfig& c) {
    DayPay p;
    switch (index) {
        case 0:
            p.diamonds = x * c.DailyGiftDay1;
            break;
        case 1:
            p.coins = x * c.DailyGiftDay2;
            break;
        case 2:
            // Days 3 and 5 pay either the skin or coins in its place, never both.
            if (!Owned(c.DailySkinDay3))
                p.skin = c.DailySkinDay3;
            else
                p.coins = x * c.DailyGiftDay3;
            break;
        case 3:
            p.coins = x * c.DailyGiftDay4;
            break;
        case 4:
            if (!Owned(c.DailySkinDay5))
                p.skin = c.DailySkinDay5;
            else
                p.coins = x * c.DailyGiftDay5;
            break;
        case 5:
            p.diamonds = x * c.DailyGiftDay6;
            break;
        default:
            // The last day pays coins and diamonds in either case. Owning the skin already only
            // switches to the other pair of amounts. This branch also takes any index outside 0 to
            // 5.
            if (!Owned(c.DailySkinDay7)) {
                p.skin = c.DailySkinDay7;
                p.coins = x * c.DailyGiftDay7;
                p.diamonds = x * c.DiamonDay7;
            } else {
                p.coins = x * c.DailyGiftDay7HadSkin;
                p.diamonds = x * c.DiamonDay7HadSkin;
            }
            break;
    }
    return p;
}

}  // namespace

// --- rules ------------------------------------------------------------------------------------

bool DailyRewardPopup::CanClaimToday() {
    return CanClaimOn(GameClock::DayOfYear());
}

// The argument only matters for records without a stored date; otherwise the clock is read here
// and `today` is ignored. Missing game data means no claim.
bool DailyRewardPopup::CanClaimOn(int today) {
    GameData* data = GameData::I();
    if (!data) return false;
    // The calendar day of the last claim tells days apart across years, and a clock set back
    // (before it) from a new day. A record from before it was kept has only the day of the year.
    const int32_t last = data->DayClamRewardDate();
    // With 20000 stored, day 20001 can be claimed, while 20000 (already taken) and 19999 (clock
    // set back) cannot.
    if (last != 0) return GameClock::DayNumber(GameClock::Now()) > last;
    // An inequality, not "greater than", so that day 1 after day 365 counts as new.
    return today != data->DayClamReward();
}

// Folds anything outside 0 to 6 to 0, so the 7 left by a finished week reads as day one even
// before Init has stored the fold.
int DailyRewardPopup::CurrentDayIndex() {
    GameData* data = GameData::I();
    const int i = data ? data->IndexOfDayDaily() : 0;
    return i < 0 || i >= kDays ? 0 : i;
}

bool DailyRewardPopup::ShouldOpenOnHome() {
    return ShouldOpenOnHome(GameClock::DayOfYear());
}

// An index of 7, left by the seventh claim, still passes the check below, while 8 or more is
// refused.
bool DailyRewardPopup::ShouldOpenOnHome(int today) {
    GameData* data = GameData::I();
    if (!data || !CanClaimOn(today)) return false;
    // After the seventh claim a new day starts the next week (the index folds back when it opens).
    if (data->IndexOfDayDaily() > kDays) return false;
    // On the first day the popup waits until exactly one game has been played. OnEnable stores
    // that day, so before the first opening the comparison uses whatever the record holds.
    if (data->FirstDay() == today) return data->CountGamePlay() == 1;
    return true;
}

// --- popup ------------------------------------------------------------------------------------

void DailyRewardPopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    ng::Handle<DailyRewardPopup> self(this);
    // Binds a button to a method through a handle, so a click after the popup is gone does
    // nothing. Missing buttons are skipped.
    auto on = [self](ng::ui::Button* b, void (DailyRewardPopup::*f)()) {
        if (b)
            b->onClick.AddListener([self, f] {
                if (DailyRewardPopup* p = self.Get()) (p->*f)();
            });
    };
    on(claim, &DailyRewardPopup::ClickClaimButton);
    on(claimX2, &DailyRewardPopup::ClickClaimX2Button);
    on(noThanks, &DailyRewardPopup::ClickNoThanksButton);
    on(closeButton, &DailyRewardPopup::CloseButtonClick);
    // The popup leaves the stack when the closing animation ends, so code that closes it calls
    // CloseAnimator and pops by itself only when there is no animator.
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (DailyRewardPopup* p = self.Get()) p->Pop();
        });
}

// All buttons start hidden and Init brings back the ones that fit today; without game data they
// stay hidden. Clearing claiming_ lets the same instance be claimed from again when it is
// reopened.
void DailyRewardPopup::OnEnable() {
    claiming_ = false;
    SetShown(claim, false);
    SetShown(claimX2, false);
    SetShown(noThanks, false);
    SetShown(closeButton, false);
    // Day() grows with each claim, so until the first claim every opening moves the first day to
    // today, and afterwards it stays fixed.
    if (GameData* data = GameData::I(); data && data->Day() == 0) data->SetFirstDay(GameClock::DayOfYear());
    Init();
    if (animator) animator->OpenAnimator();
}

// While only the x2 button shows, before the delayed "No, thanks" appears, none of the three
// branches applies and the key does nothing.
void DailyRewardPopup::HandleSafeChoice() {
    // The back key takes the plain claim when one is offered, otherwise it closes.
    if (claim && claim->gameObject().activeInHierarchy())
        ClickClaimButton();
    else if (noThanks && noThanks->gameObject().activeInHierarchy())
        ClickNoThanksButton();
    else if (closeButton && closeButton->gameObject().activeInHierarchy())
        CloseButtonClick();
}

void DailyRewardPopup::Init() {
    GameData* data = GameData::I();
    if (!data) return;
    // Done only on opening, so that after the seventh claim the index stays at 7 and all seven
    // cards keep their ticks while the popup closes.
    if (data->IndexOfDayDaily() > kDays - 1) data->SetIndexOfDayDaily(0);
    Refresh();
}

// Redraws the whole calendar from stored state and is called on opening and again after a claim.
// It uses the raw index, not CurrentDayIndex, because 7 must mean "all claimed" here.
void DailyRewardPopup::Refresh() {
    GameData* data = GameData::I();
    if (!data) return;
    const int index = data->IndexOfDayDaily();
    const DailyRewardConfig c = Config();
    // During a claim the buttons stay as ClaimReward left them. Since today is then already taken,
    // ShowButtons would bring up the close button in the middle of the closing animation.
    if (!claiming_) ShowButtons();

    for (int i = 0; i < kDays; ++i)
        if (dayTxts[i]) dayTxts[i]->text = kDayNames[i];
    // The zeros fill the slots of days 3, 5 and 7, which the loop below skips because their text
    // depends on whether the skin is owned.
    const int plain[kDays] = {c.DailyGiftDay1, c.DailyGiftDay2, 0, c.DailyGiftDay4, 0, c.DailyGiftDay6, 0};
    for (int i : {0, 1, 3, 5})
        if (valueReward[i]) valueReward[i]->text = Plus(plain[i]);
    // Skin days ahead show the skin until it is owned, then its coins.
    auto skinDay = [&](int i, int32_t skin, int coins, hud::SkeletonPicture* figure,
                       ng::GameObject* coinView) {
        // A day already passed keeps its picture. Otherwise claiming the day 3 skin, which makes
        // it owned, would at once swap the figure for coins the player did not get.
        if (index > i) return;
        const bool owned = Owned(skin);
        SetShown(figure, !owned);
        if (!owned) kit::Dress(figure, skin, "idle");
        SetShown(coinView, owned);
        if (valueReward[i]) valueReward[i]->text = owned ? Plus(coins) : "";
    };
    skinDay(2, c.DailySkinDay3, c.DailyGiftDay3, skinDay3, coinDay3);
    skinDay(4, c.DailySkinDay5, c.DailyGiftDay5, skinDay5, coinDay5);
    const bool owned7 = Owned(c.DailySkinDay7);
    SetShown(skinDay7, !owned7);
    if (!owned7) kit::Dress(skinDay7, c.DailySkinDay7, "idle");
    SetShown(coinDay7, true);
    // With the skin still on offer the coins sit 40 to the right to leave room for the figure;
    // once it is owned they move to the middle. The amount label below follows by the same 40.
    if (coinDay7 && owned7)
        ng::ui::EnsureRect(*coinDay7).SetAnchoredPosition({0, 0});
    else if (coinDay7)
        ng::ui::EnsureRect(*coinDay7).SetAnchoredPosition({40, 0});
    if (valueReward[6])
        ng::ui::EnsureRect(valueReward[6]->gameObject()).SetAnchoredPosition({owned7 ? 0.0f : 40.0f, 30});
    if (valueReward[6]) valueReward[6]->text = Plus(owned7 ? c.DailyGiftDay7HadSkin : c.DailyGiftDay7);
    if (valueDiamondDay7) valueDiamondDay7->text = Plus(owned7 ? c.DiamonDay7HadSkin : c.DiamonDay7);

    const bool today = CanClaimToday();
    // With index 2 and today open, days 1 and 2 are ticked and day 3 glows. After that claim the
    // index is 3: three ticks, and no glow until tomorrow.
    for (int i = 0; i < kDays; ++i) {
        SetShown(claimeds[i], i < index);
        SetShown(canGets[i], i == index && today);
    }
}

// Chooses between three states: only close when today is taken, only the plain claim on a skin
// day, or the x2 claim with "No, thanks" following later. The pending timer is stopped first, as
// it could otherwise reveal "No, thanks" in a state that does not offer it.
void DailyRewardPopup::ShowButtons() {
    StopRoutine("NoThanks");
    SetShown(noThanks, false);
    if (!CanClaimToday()) {
        SetShown(claim, false);
        SetShown(claimX2, false);
        SetShown(closeButton, true);
        return;
    }
    SetShown(closeButton, false);
    const DailyRewardConfig c = Config();
    const int index = CurrentDayIndex();
    // On these two days the pay is a skin alone, which x2 would not increase, so no video is
    // offered. Day 7 is left out because its coins and diamonds do double.
    const bool skinDay = (index == 2 && !Owned(c.DailySkinDay3)) || (index == 4 && !Owned(c.DailySkinDay5));
    SetShown(claim, skinDay);
    SetShown(claimX2, !skinDay);
    if (!skinDay) StartRoutine(ShowNoThanksLater(), "NoThanks");
}

// Waits in real time, so a paused game does not hold the button back. The name "NoThanks" given at
// the start must match the one passed to StopRoutine.
ng::Routine DailyRewardPopup::ShowNoThanksLater() {
    co_await ng::WaitRealSeconds{kNoThanksDelay};
    SetShown(noThanks, true);
}

void DailyRewardPopup::ClickClaimButton() {
    StopRoutine("NoThanks");
    ClaimReward(1);
}

// The check here keeps an ad from starting for nothing. ClaimReward repeats it, because the state
// may change while the video plays. An unearned video leaves the buttons as they were, so the
// player can choose again, and without the API the click does nothing.
void DailyRewardPopup::ClickClaimX2Button() {
    if (claiming_ || !CanClaimToday()) return;
    ng::Handle<DailyRewardPopup> self(this);
    auto granted = [self](bool earned) {
        DailyRewardPopup* p = self.Get();
        // The reward needs the popup: if it is gone when the video ends, nothing is paid.
        if (!p || !earned) return;
        p->StopRoutine("NoThanks");
        SetShown(p->noThanks, false);
        p->ClaimReward(2);
    };
    if (API::Exists()) API::Instance()->ShowReward(granted, AnalyticID::RewardPlaceID::X2DailyReward);
}

void DailyRewardPopup::CloseButtonClick() {
    if (animator)
        animator->CloseAnimator();
    else
        Pop();
}

// Pays today's reward with its currency multiplied by x, then records the claim. The day and its
// pay are read first, since unlocking the skin and advancing the index would change both answers.
void DailyRewardPopup::ClaimReward(int x) {
    GameData* data = GameData::I();
    // One claim a day, however the buttons were reached.
    if (!data || claiming_ || !CanClaimToday()) return;
    // Must be set before the Refresh at the end, which leaves the buttons alone only while this is
    // true.
    claiming_ = true;
    const int index = CurrentDayIndex();
    // Counts from one: index 0 is logged as "daily_reward_day1".
    const std::string placement = "daily_reward_day" + std::to_string(index + 1);
    const DayPay pay = PayOf(index, x, Config());
    if (pay.coins > 0) {
        // The bool selects the currency: true for coins, false for diamonds.
        meta_roads::AddCurrency(true, pay.coins);
        meta_roads::TrackEarn(true, pay.coins, placement);
    }
    if (pay.diamonds > 0) {
        meta_roads::AddCurrency(false, pay.diamonds);
        meta_roads::TrackEarn(false, pay.diamonds, placement);
    }
    // Zero is a valid skin id, and -1 stands for none. The skin is unlocked and selected before
    // the event goes out, so listeners that read GameData find the new choice.
    if (pay.skin >= 0) {
        data->UnlockSkin(pay.skin);
        data->SetSkinSelectedID(pay.skin);
        EventDispatcher::PostEvent(EventID::UpdateSkin, this, std::any(pay.skin));
        meta_roads::TrackSkinGet(pay.skin, "free", placement);
        meta_roads::TrackSkinUse(pay.skin, placement);
    }
    // One reading of the clock serves both records, so they cannot land on different sides of
    // midnight.
    const std::time_t now = GameClock::Now();
    data->SetDayClamReward(GameClock::DayOfYear(now));
    data->SetDayClamRewardDate(static_cast<int32_t>(GameClock::DayNumber(now)));
    // The seventh claim takes this from 6 to 7, which Init folds to 0 on the next opening. The
    // Day() counter below is not folded.
    data->SetIndexOfDayDaily(data->IndexOfDayDaily() + 1);
    data->SetDay(data->Day() + 1);
    SetShown(claim, false);
    SetShown(claimX2, false);
    SetShown(noThanks, false);
    ToastMgr::Show(kClaimToast);
    if (animator) animator->CloseAnimator();
    Refresh();  // the marks move on while it closes; a finished week folds back at the next opening
    // No animator means no end callback, so the popup is popped here, last, after the redraw has
    // finished with its members.
    if (!animator) Pop();
}

// --- template ---------------------------------------------------------------------------------

namespace {

// The parts of one card that BuildTemplate hands on to the popup's arrays.
struct DayCard {
    ng::GameObject* root = nullptr;
    ng::ui::Text* name = nullptr;
    ng::ui::Text* value = nullptr;
    ng::GameObject* canGet = nullptr;
    ng::GameObject* claimed = nullptr;
};

// The order of creation sets the layers: glow at child 0, name at 1, amount at 2, claimed cover at
// 3. BuildTemplate inserts its pictures at 2, so a child added or moved before the amount would
// put them on the wrong layer.
DayCard MakeCard(ng::Engine& e, ng::GameObject* parent, int i, ng::Vec2 pos, ng::Vec2 size) {
    DayCard c;
    c.root = hud::Node(e, parent, "day" + std::to_string(i + 1), {kit::kCentre, kit::kCentre, pos, size});
    auto* back = c.root->AddComponent<ng::ui::Image>();
    back->sprite = "meta/day_card";
    back->type = ng::ui::Image::Type::Sliced;
    back->border = {40, 40, 70, 40};
    back->raycastTarget = false;
    c.canGet = hud::Stretched(e, c.root, "canGet");
    auto* glow = c.canGet->AddComponent<ng::ui::Image>();
    glow->sprite = "meta/day_card_today";
    glow->type = ng::ui::Image::Type::Sliced;
    glow->border = {40, 40, 70, 40};
    glow->raycastTarget = false;
    c.name = hud::Label(e, c.root, "dayTxt", "", 24, {{0.5f, 1}, kit::kCentre, {0, -24}, {size.x - 20, 36}});
    c.value =
        hud::Label(e, c.root, "valueReward", "", 30, {{0.5f, 0}, kit::kCentre, {0, 30}, {size.x - 10, 40}});
    c.claimed = hud::Stretched(e, c.root, "claimed");
    auto* grey = c.claimed->AddComponent<ng::ui::Image>();
    grey->sprite = "meta/day_card_claimed";
    grey->type = ng::ui::Image::Type::Sliced;
    grey->border = {40, 40, 70, 40};
    // Slightly see-through, so the reward still shows faintly under the tick.
    grey->color = ng::Color{1, 1, 1, 0.85f};
    grey->raycastTarget = false;
    hud::Picture(e, c.claimed, "tick", "ui/icon_tick", {kit::kCentre, kit::kCentre, {0, -6}, {84, 84}});
    return c;
}

ng::GameObject* CoinView(ng::Engine& e, ng::GameObject* parent, const std::string& name, bool coin,
                         ng::Vec2 pos) {
    ng::GameObject* v = hud::Node(e, parent, name, {kit::kCentre, kit::kCentre, pos, {90, 90}});
    hud::Picture(e, v, "icon", kit::CurrencyIcon(coin), {kit::kCentre, kit::kCentre, {0, 0}, {76, 76}});
    return v;
}

}  // namespace

ng::GameObject* DailyRewardPopup::BuildTemplate(ng::Engine& e) {
    kit::PopupFrame f = kit::Frame(e, "DailyRewardPopup", {1100, 650}, "DAILY REWARD");
    ng::GameObject* body = f.body;
    const ng::Vec2 small{196, 184};
    std::array<DayCard, kDays> cards;
    // Columns are 230 apart, at x -345, -115, 115 and 345. The second row reuses the first two,
    // and the day 7 card, 426 wide around 230, spans 17 to 443, just the width of columns three
    // and four.
    for (int i = 0; i < 4; ++i) cards[i] = MakeCard(e, body, i, {-345.0f + i * 230.0f, 102}, small);
    for (int i = 4; i < 6; ++i) cards[i] = MakeCard(e, body, i, {-345.0f + (i - 4) * 230.0f, -96}, small);
    cards[6] = MakeCard(e, body, 6, {230, -96}, {426, 184});
    // Pictures sit above the card and its today glow, under the amount and the claimed cover.
    for (int i : {0, 1, 3, 5})
        CoinView(e, cards[i].root, "icon", !(i == 0 || i == 5), {0, 4})->transform().SetSiblingIndex(2);
    auto skinFigure = [&](int i, ng::Vec2 pos) {
        hud::SkeletonPicture* fig =
            kit::Figure(e, cards[i].root, "skin", {kit::kCentre, kit::kCentre, pos, {120, 130}});
        fig->transform().SetSiblingIndex(2);
        return fig;
    };
    auto coinView = [&](int i, ng::Vec2 pos) {
        ng::GameObject* v = CoinView(e, cards[i].root, "coin", true, pos);
        v->transform().SetSiblingIndex(2);
        return v;
    };
    // Figure and coins both go in at index 2, so the coins, added second, push the figure up one
    // layer and lie behind it. On days 3 and 5 they share the same spot, and Refresh shows one of
    // them.
    hud::SkeletonPicture* skin3 = skinFigure(2, {0, 0});
    ng::GameObject* coin3 = coinView(2, {0, 4});
    hud::SkeletonPicture* skin5 = skinFigure(4, {0, 0});
    ng::GameObject* coin5 = coinView(4, {0, 4});
    hud::SkeletonPicture* skin7 = skinFigure(6, {-120, 0});
    ng::GameObject* coin7 = coinView(6, {40, 0});
    // Day 7's diamonds sit beside its coins, with their own amount.
    ng::GameObject* diamond7 = CoinView(e, coin7, "diamond", false, {110, 0});
    // The diamond is a child of the day 7 coins, so it moves and hides together with them, and
    // Refresh only has to shift the coins.
    ng::ui::Text* diamondValue =
        hud::Label(e, diamond7, "valueDiamondDay7", "", 26, {{0.5f, 0}, kit::kCentre, {0, -16}, {120, 36}});

    // The two claim buttons share one place because ShowButtons shows at most one of them.
    ng::ui::Button* claim =
        hud::PillButton(e, body, "claim", "green", "CLAIM", {{0.5f, 0}, kit::kCentre, {0, 66}, {300, 88}});
    ng::ui::Button* claimX2 = hud::PillButton(e, body, "claimX2", "yellow", "   x2 CLAIM",
                                              {{0.5f, 0}, kit::kCentre, {0, 66}, {320, 88}});
    hud::Picture(e, &claimX2->gameObject(), "video", "meta/icon_video",
                 {{0, 0.5f}, kit::kCentre, {56, 4}, {56, 56}});
    ng::ui::Button* noThanks = hud::PillButton(e, body, "noThanks", "blue", "No, thanks",
                                               {{1, 0}, kit::kCentre, {-170, 66}, {230, 70}});
    ng::ui::Button* close = kit::CloseButton(e, body, "closeButton");

    // Last, so that every piece is awake when it first opens.
    auto* popup = f.root->AddComponent<DailyRewardPopup>();
    for (int i = 0; i < kDays; ++i) {
        popup->dayTxts[i] = cards[i].name;
        popup->valueReward[i] = cards[i].value;
        popup->canGets[i] = cards[i].canGet;
        popup->claimeds[i] = cards[i].claimed;
    }
    popup->skinDay3 = skin3;
    popup->coinDay3 = coin3;
    popup->skinDay5 = skin5;
    popup->coinDay5 = coin5;
    popup->skinDay7 = skin7;
    popup->coinDay7 = coin7;
    popup->valueDiamondDay7 = diamondValue;
    popup->claim = claim;
    popup->claimX2 = claimX2;
    popup->noThanks = noThanks;
    popup->closeButton = close;
    popup->_UILayer = eUILayer::Popup;
    popup->animator = f.animator;
    return f.root;
}
