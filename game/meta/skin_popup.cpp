/*
 * Runs a skin shop popup with three tabs: skins earned by rewarded ads or bought with diamonds, a
 * diamond roulette and a coin roulette. Ownership, balances and ad progress live in GameData and
 * prices in the remote config; CheckBtn derives prices and visible buttons from them. Taps arrive
 * as SkinClick events and lead to OnSkinclick, which marks the cell and dresses the preview
 * figure. Roulette takes the price and RunRoulette hands over the skin, with rolling_ blocking
 * closing, tab changes and further purchases in between. BuildTemplate creates the object tree and
 * connects its parts to the component.
 */
#include "game/meta/skin_popup.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/characters/character_names.h"
#include "game/characters/mix_skin_manager.h"
#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/popup_animator_controller.h"
#include "game/foundation/event_dispatcher.h"
#include "game/meta/item_skin_shop.h"
#include "game/meta/meta_popup_kit.h"
#include "game/meta/meta_roads.h"
#include "game/services/api.h"

namespace {

SkinConfig Config() {
    FirebaseRemote* remote = FirebaseRemote::Instance();
    return remote ? remote->GetSkinConfig() : SkinConfig{};
}

bool Owned(int id) {
    GameData* data = GameData::I();
    return data && data->CheckSkinUnlock(id);
}

void SetShown(ng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
template <class C>
void SetShown(C* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

void Post(EventID id, std::any param = {}) {
    EventDispatcher::PostEvent(id, nullptr, param);
}

// Picks the price step by the number of skins already owned on the page and stays on the last step
// once the list runs out. With prices {100, 200, 300}, owning 1 gives 200, and owning 5 is cut to
// index 2, which gives 300. An empty list gives 0 and never reaches the index.
int PriceAt(const std::vector<int32_t>& prices, int owned) {
    if (prices.empty()) return 0;
    return prices[static_cast<size_t>(std::min(owned, static_cast<int>(prices.size()) - 1))];
}

int OwnedIn(const std::vector<int32_t>& page) {
    return static_cast<int>(std::count_if(page.begin(), page.end(), [](int32_t id) { return Owned(id); }));
}

}  // namespace

std::vector<ItemSkinShop*>& SkinPopup::Page(int t) {
    return t == 0 ? itemSkinRamdomPage0 : t == 1 ? itemSkinRamdomPage1 : itemSkinRamdomPage2;
}

void SkinPopup::OnCreate() {
    if (!animator) animator = gameObject().GetComponent<PopupAnimatorController>();
    // The listeners hold a handle instead of this, because a button or animator callback may come
    // when the popup is already gone; Get() then gives null and the call is dropped.
    ng::Handle<SkinPopup> self(this);
    auto on = [self](ng::ui::Button* b, auto f) {
        if (b)
            b->onClick.AddListener([self, f] {
                if (SkinPopup* p = self.Get()) f(*p);
            });
    };
    on(randomButton, [](SkinPopup& p) { p.RandomClick(); });
    on(randomDiamondButton, [](SkinPopup& p) { p.RandomDiamondClick(); });
    on(adsGetButton, [](SkinPopup& p) { p.UnlockWithAds(); });
    on(unlockDiamondButton, [](SkinPopup& p) { p.UnlockWithDiamond(); });
    on(closeButton, [](SkinPopup& p) { p.CloseClick(); });
    for (int t = 0; t < 3; ++t)
        on(tabButtons[static_cast<size_t>(t)], [t](SkinPopup& p) { p.OpenTabClick(t); });
    if (animator)
        animator->SetEventEndAnimClosePopup([self] {
            if (SkinPopup* p = self.Get()) p->Pop();
        });
}

void SkinPopup::OnStart() {
    EventDispatcher::RegisterListener(EventID::SkinClick, EventListener(this, &SkinPopup::OnSkinClickEvent));
    listening_ = true;
    OpenTabClick(0);
    GameData* data = GameData::I();
    // OpenTabClick(0) has just dressed the figure in skin 0, so the equipped skin has to go on
    // after it.
    Dress(data ? data->SkinSelectedID() : 0);
}

void SkinPopup::OnDestroy() {
    if (listening_)
        EventDispatcher::RemoveListener(EventID::SkinClick,
                                        EventListener(this, &SkinPopup::OnSkinClickEvent));
    listening_ = false;
}

void SkinPopup::OnEnable() {
    rolling_ = false;
    CheckBtn();
    timeanim = 0;
    // PlayPreview skips an animation that is already recorded as playing. Clearing the record lets
    // the new cycle start its idle, and stopping the old routine first leaves one cycle at work
    // instead of two.
    currentAnimationState.clear();
    StopRoutine("Preview");
    StartRoutine(PreviewCycle(), "Preview");
    SetShown(che, false);
    if (animator) animator->OpenAnimator();
}

void SkinPopup::HandleSafeChoice() {
    if (!rolling_) CloseClick();
}

// The price is taken before the roulette runs and the skin is granted at its end, so the popup
// stays open in between. With an animator, Pop follows from the callback set in OnCreate; without
// one it is called at once.
void SkinPopup::CloseClick() {
    if (rolling_) return;
    if (animator)
        animator->CloseAnimator();
    else
        Pop();
}

void SkinPopup::OnSkinClickEvent(ng::Component*, const std::any& param) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a foreign
    // payload is ignored. The match is exact: a poster has to wrap an int32_t, which is why
    // RunRoulette casts before posting.
    if (const int32_t* id = std::any_cast<int32_t>(&param)) OnSkinclick(*id);
}

// --- prices and buttons --------------------------------------------------------------------------

void SkinPopup::CheckBtn() {
    // Recomputes what depends on ownership or the tab: the unlocked list, the roulette prices, the
    // visible page and the buttons. It needs tab and selectedSkin to be set already, and it has to
    // run after an unlock because the prices follow the number of owned skins.
    const SkinConfig c = Config();
    listSkinUnlocked.clear();
    for (int32_t id : c.ListTotalSkin)
        if (Owned(id)) listSkinUnlocked.push_back(id);
    // Config pages count from 1 and tabs from 0, so page3 is the coin tab 2 and page2 the diamond
    // tab 1. With 2 skins of page3 owned, the coin price is entry 2 of ListPirceRandom, or the
    // last entry if the list is shorter.
    coinRandom = PriceAt(c.ListPirceRandom, OwnedIn(c.ListSkinRandompage3));
    diamondRandom = PriceAt(c.ListPriceRandomDiamond, OwnedIn(c.ListSkinRandompage2));
    if (txtDiamondUnlock) txtDiamondUnlock->text = std::to_string(c.DiamondUnlockSkin);
    auto candidates = [](const std::vector<ItemSkinShop*>& page) {
        std::vector<ItemSkinShop*> out;
        for (ItemSkinShop* cell : page)
            if (cell && !Owned(cell->idSkin)) out.push_back(cell);
        return out;
    };
    for (int t = 0; t < 3; ++t) SetShown(scrollRects[static_cast<size_t>(t)], t == tab);
    if (tab == 0) {
        SetShown(randomButton, false);
        SetShown(randomDiamondButton, false);
        SetShown(adsGetButton, !Owned(selectedSkin));
        SetShown(unlockDiamondButton, !Owned(selectedSkin));
        return;
    }
    SetShown(adsGetButton, false);
    SetShown(unlockDiamondButton, false);
    SetShown(progressObject, false);
    itemSkinRamdom = Page(tab);
    skinCanRandom = candidates(itemSkinRamdom);
    if (tab == 1) {
        SetShown(randomButton, false);
        SetShown(randomDiamondButton, !skinCanRandom.empty());
        if (txtDiamondRandom) txtDiamondRandom->text = std::to_string(diamondRandom);
    } else {
        SetShown(randomDiamondButton, false);
        SetShown(randomButton, !skinCanRandom.empty());
        if (txtrandom) txtrandom->text = std::to_string(coinRandom);
    }
}

void SkinPopup::OpenTabClick(int t) {
    // A tab change during a roulette would swap itemSkinRamdom under the running routine, so it is
    // refused. The range test matters because Page treats any number other than 0 and 1 as the
    // last page.
    if (rolling_ || t < 0 || t > 2) return;
    tab = t;
    for (int i = 0; i < 3; ++i)
        if (ng::ui::Button* b = tabButtons[static_cast<size_t>(i)])
            if (auto* img = b->gameObject().GetComponent<ng::ui::Image>())
                img->sprite = i == t ? "meta/tab_on" : "meta/tab_off";
    std::vector<ItemSkinShop*>& page = Page(t);
    for (ItemSkinShop* cell : page) cell->Init();
    const int first = page.empty() ? 0 : page.front()->idSkin;
    if (t == 0) {
        SetShown(progressObject, false);
        MarkPage(page, first);
        selectedSkin = 0;
    } else {
        MarkPage(page, first);
        selectedSkin = first;
    }
    CheckBtn();
    Dress(selectedSkin);
}

void SkinPopup::MarkPage(const std::vector<ItemSkinShop*>& page, int id) {
    for (ItemSkinShop* cell : page)
        if (cell) cell->CheckSllectSkin(id);
}

void SkinPopup::OnSkinclick(int id) {
    selectedSkin = id;
    MarkPage(itemSkinRamdom, id);
    if (tab != 0) {
        SetShown(progressObject, false);
    } else {
        MarkPage(itemSkinRamdomPage0, id);
        if (Owned(id)) {
            SetShown(progressObject, false);
            SetShown(adsGetButton, false);
            SetShown(unlockDiamondButton, false);
        } else {
            SetShown(adsGetButton, true);
            SetShown(unlockDiamondButton, true);
            SetShown(progressObject, true);
            const SkinConfig c = Config();
            // An id outside SkinProgress needs one ad. If the entry is 3 and one ad has been
            // watched, the text reads "1/3" and the bar fills to about 0.33. Nothing saved counts
            // as 0, and a maximum of 0 gives an empty bar instead of a division by zero.
            const int max = id >= 0 && id < static_cast<int>(c.SkinProgress.size())
                                ? c.SkinProgress[static_cast<size_t>(id)]
                                : 1;
            GameData* data = GameData::I();
            const SkinProgressData* saved = data ? data->GetSkinAdsProgressData(id) : nullptr;
            const int current = saved ? saved->progress : 0;
            if (progressText) progressText->text = std::to_string(current) + "/" + std::to_string(max);
            if (progressValueFillImage)
                progressValueFillImage->SetFillAmount(
                    max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0);
        }
    }
    Dress(id);
}

// Unlocks before selecting, then reports both. Charging the player and posting the update events
// are left to the callers.
void SkinPopup::Equip(int skin, const std::string& type) {
    GameData* data = GameData::I();
    if (!data) return;
    data->UnlockSkin(skin);
    data->SetSkinSelectedID(skin);
    meta_roads::TrackSkinGet(skin, type, "skin_popup");
    meta_roads::TrackSkinUse(skin, "skin_popup");
}

// --- ways to a skin ------------------------------------------------------------------------------

void SkinPopup::UnlockWithAds() {
    if (tab != 0 || rolling_ || Owned(selectedSkin)) return;
    // The id is fixed when the ad is requested. The selection may have changed by the time the
    // reward callback runs, and the ad must count for the skin it was watched for.
    const int skin = selectedSkin;
    ng::Handle<SkinPopup> self(this);
    auto granted = [self, skin](bool earned) {
        SkinPopup* p = self.Get();
        GameData* data = GameData::I();
        // The callback can come late, so the conditions are tested again: the popup still exists,
        // the ad earned its reward, and the skin has not been unlocked meanwhile.
        if (!p || !earned || !data || Owned(skin)) return;
        const SkinProgressData* saved = data->GetSkinAdsProgressData(skin);
        SkinProgressData entry;
        entry.id = skin;
        entry.progress = (saved ? saved->progress : 0) + 1;
        data->SetSkinAdsProgressData(entry);
        data->Save();  // an ad watched is never lost, even when the app dies before the next change
        const SkinConfig c = Config();
        const int max = skin >= 0 && skin < static_cast<int>(c.SkinProgress.size())
                            ? c.SkinProgress[static_cast<size_t>(skin)]
                            : 1;
        // With 3 ads needed, the second one gives 2 < 3: the label becomes "2/3", the bar fills to
        // about 0.67 and the callback ends here. The third falls through and equips the skin.
        if (entry.progress < max) {
            if (p->progressText)
                p->progressText->text = std::to_string(entry.progress) + "/" + std::to_string(max);
            if (p->progressValueFillImage)
                p->progressValueFillImage->SetFillAmount(static_cast<float>(entry.progress) /
                                                         static_cast<float>(max));
            return;
        }
        // Equip comes first, because OnSkinclick and CheckBtn both ask Owned and would otherwise
        // show the skin as locked.
        p->Equip(skin, "ads");
        p->OnSkinclick(skin);
        p->CheckBtn();
        Post(EventID::UpdateShopSkin);
    };
    if (API::Exists()) API::Instance()->ShowReward(granted, AnalyticID::RewardPlaceID::UnlockSkinShop);
}

void SkinPopup::UnlockWithDiamond() {
    GameData* data = GameData::I();
    if (!data || rolling_ || Owned(selectedSkin)) return;
    const int price = Config().DiamondUnlockSkin;
    if (data->Diamond() < price) {
        meta_roads::ShowNotEnough(false);
        return;
    }
    data->SetDiamond(data->Diamond() - price);
    meta_roads::TrackSpend(false, price, "skin_popup");
    Equip(selectedSkin, "diamond");
    OnSkinclick(selectedSkin);
    CheckBtn();
    Post(EventID::UpdateData);
    Post(EventID::UpdateShopSkin);
}

void SkinPopup::RandomClick() {
    Roulette(true);
}
void SkinPopup::RandomDiamondClick() {
    Roulette(false);
}

void SkinPopup::Roulette(bool coins) {
    GameData* data = GameData::I();
    if (!data || rolling_) return;
    // Refreshes coinRandom and diamondRandom before the balance is tested, so the player is
    // charged by the current config and ownership.
    CheckBtn();
    const int price = coins ? coinRandom : diamondRandom;
    if ((coins ? data->Coin() : data->Diamond()) < price) {
        meta_roads::ShowNotEnough(coins);
        return;
    }
    SetShown(che, true);
    std::vector<ItemSkinShop*> candidates;
    for (ItemSkinShop* cell : Page(coins ? 2 : 1))
        if (cell && !Owned(cell->idSkin)) candidates.push_back(cell);
    if (candidates.empty()) {
        SetShown(che, false);
        return;
    }
    rolling_ = true;
    if (candidates.size() == 1) {
        // The last skin of a page is given, not sold.
        StartRoutine(RunRoulette(coins, 0, true), "Roulette");
        return;
    }
    // The winner is drawn up front and the roulette just acts it out. target is an index into the
    // candidates, and RunRoulette builds its list again with the same filter and order, so no skin
    // of the page may be unlocked in between.
    const int target = engine().random().Range(0, static_cast<int>(candidates.size()));
    if (coins)
        data->SetCoin(data->Coin() - price);
    else
        data->SetDiamond(data->Diamond() - price);
    meta_roads::TrackSpend(coins, price, "skin_popup");
    Post(EventID::UpdateData);
    StartRoutine(RunRoulette(coins, target, false), "Roulette");
}

ng::Routine SkinPopup::RunRoulette(bool coins, int target, bool single) {
    std::vector<ItemSkinShop*> candidates;
    for (ItemSkinShop* cell : Page(coins ? 2 : 1))
        if (cell && !Owned(cell->idSkin)) candidates.push_back(cell);
    const std::string type = coins ? "coin" : "diamond";
    auto shot = [](const char* name) {
        if (AudioManager::Exists()) AudioManager::Instance()->Shot(name);
    };
    if (single) {
        shot("NeatCollect");
        Equip(candidates.front()->idSkin, type);
    } else {
        // Two passes over every candidate, then the third stops on the target.
        const int steps = 2 * static_cast<int>(candidates.size()) + target;
        // With 4 candidates and target 2, steps is 10: the pulses visit 0 1 2 3 0 1 2 3 0 1, one
        // every timeRandomDelay seconds, and cell 2 comes next as the winner. The remainder brings
        // the index back to the first candidate after the last.
        for (int i = 0; i < steps; ++i) {
            shot("NeatCollect");
            candidates[static_cast<size_t>(i) % candidates.size()]->Pulse();
            co_await ng::WaitRealSeconds{timeRandomDelay};
        }
        ItemSkinShop* won = candidates[static_cast<size_t>(target)];
        won->StopPulse();
        Equip(won->idSkin, type);
        Post(EventID::SkinClick, std::any(static_cast<int32_t>(won->idSkin)));
        OnSkinclick(won->idSkin);
        Post(EventID::UpdateData);
        Post(EventID::UpdateShopSkin);
        co_await ng::NextFrame{};
    }
    shot("SuccessMarbles");
    shot("YeahMarbles");
    // The equipped id is read back from GameData because both branches end here, and Equip has
    // stored it in either of them.
    GameData* data = GameData::I();
    const int equipped = data ? data->SkinSelectedID() : 0;
    rolling_ = false;
    OnSkinclick(equipped);
    Post(EventID::SkinClick, std::any(static_cast<int32_t>(equipped)));
    MarkPage(itemSkinRamdom, equipped);
    Post(EventID::UpdateData);
    Post(EventID::UpdateShopSkin);
    SetShown(che, false);
    CheckBtn();
}

// --- preview -------------------------------------------------------------------------------------

void SkinPopup::Dress(int skin) {
    // Puts the recorded animation back on the newly dressed figure, so a change of skin during a
    // dance keeps the dance. The record is cleared because PlayPreview skips a name it already
    // holds, and the name is copied first so that clearing does not wipe it.
    kit::Dress(character, skin, "");
    const std::string playing = currentAnimationState.empty() ? CharacterState::Idle : currentAnimationState;
    currentAnimationState.clear();
    PlayPreview(playing, 0);
}

void SkinPopup::PlayPreview(const std::string& name, int) {
    if (!character || !character->skeleton || name == currentAnimationState) return;
    currentAnimationState = name;
    MixSkinManager::SetAnimation(character->skeleton, name, true);
}

ng::Routine SkinPopup::PreviewCycle() {
    while (true) {
        PlayPreview(CharacterState::Idle, 0);
        const int idleLoops = engine().random().Range(5, 11);
        float d = character && character->skeleton
                      ? MixSkinManager::GetDurationOfAnimation(character->skeleton, CharacterState::Idle)
                      : 0;
        // The wait is the clip length times the loops: 1.2 s and 7 loops give 8.4 s. A missing
        // skeleton or a zero length counts as 0.5 s per loop, which keeps this endless loop from
        // running without a pause.
        co_await ng::WaitRealSeconds{std::max(d, 0.5f) * static_cast<float>(idleLoops)};
        const std::string& dance = CharacterState::Dance[static_cast<size_t>(
            engine().random().Range(0, static_cast<int>(CharacterState::Dance.size())))];
        const int danceLoops = engine().random().Range(3, 6);
        PlayPreview(dance, 0);
        if (AudioManager::Exists()) AudioManager::Instance()->Shot("Wee");
        d = character && character->skeleton
                ? MixSkinManager::GetDurationOfAnimation(character->skeleton, dance)
                : 0;
        co_await ng::WaitRealSeconds{std::max(d, 0.5f) * static_cast<float>(danceLoops)};
        ++timeanim;
    }
}

// --- template ------------------------------------------------------------------------------------

namespace {

// price is written unconditionally, so it may not be null. For a 320 wide button the icon sits at
// -160 + 52 = -108 and the label is 320 - 90 = 230 wide.
ng::ui::Button* PriceButton(ng::Engine& e, ng::GameObject* parent, const std::string& name,
                            const char* colour, const std::string& icon, ng::Vec2 pos, ng::Vec2 size,
                            ng::ui::Text** price) {
    ng::ui::Button* b = hud::PillButton(e, parent, name, colour, "", {kit::kCentre, kit::kCentre, pos, size});
    hud::Picture(e, &b->gameObject(), "icon", icon,
                 {kit::kCentre, kit::kCentre, {-size.x / 2 + 52, 4}, {54, 54}});
    *price = hud::Label(e, &b->gameObject(), "price", "", 34,
                        {kit::kCentre, kit::kCentre, {24, 4}, {size.x - 90, 56}});
    return b;
}

}  // namespace

// Builds the parts first and connects them to the component at the end. OnCreate skips buttons
// that are null, so a pointer left unset here would give a button that does nothing.
ng::GameObject* SkinPopup::BuildTemplate(ng::Engine& e) {
    kit::PopupFrame f = kit::Frame(e, "SkinPopup", {1180, 680}, "SKINS");
    ng::GameObject* body = f.body;
    // The preview: the selected skin on its pedestal.
    hud::Picture(e, body, "pedestal", "meta/pedestal", {kit::kCentre, kit::kCentre, {-380, -70}, {280, 120}});
    hud::SkeletonPicture* figure =
        kit::Figure(e, body, "character", {kit::kCentre, kit::kCentre, {-380, 60}, {260, 300}});
    ng::GameObject* progress =
        hud::Node(e, body, "progressObject", {kit::kCentre, kit::kCentre, {-380, -150}, {300, 44}});
    hud::Picture(e, progress, "back", "meta/progress_back", {kit::kCentre, kit::kCentre, {0, 0}, {300, 44}})
        ->preserveAspect = false;
    ng::ui::Image* fill = hud::Picture(e, progress, "progressValueFillImage", "meta/progress_fill",
                                       {kit::kCentre, kit::kCentre, {0, 0}, {300, 44}});
    fill->preserveAspect = false;
    fill->type = ng::ui::Image::Type::Filled;
    fill->fillMethod = ng::ui::Image::FillMethod::Horizontal;
    ng::ui::Text* progressText =
        hud::Label(e, progress, "progressText", "0/0", 28, {kit::kCentre, kit::kCentre, {0, 2}, {300, 40}});

    ng::ui::Text* coinPrice = nullptr;
    ng::ui::Text* diamondPrice = nullptr;
    ng::ui::Text* unlockPrice = nullptr;
    ng::ui::Text* unused = nullptr;
    // Both roulette buttons share one place, because CheckBtn shows at most one of them. The two
    // buttons of tab 0 stand side by side over the same spot.
    ng::ui::Button* coinRoll =
        PriceButton(e, body, "randomButton", "green", "ui/icon_coin", {-380, -240}, {320, 92}, &coinPrice);
    ng::ui::Button* diamondRoll = PriceButton(e, body, "randomDiamondButton", "blue", "ui/icon_diamond",
                                              {-380, -240}, {320, 92}, &diamondPrice);
    ng::ui::Button* ads =
        PriceButton(e, body, "adsGetButton", "yellow", "meta/icon_video", {-478, -240}, {200, 88}, &unused);
    unused->text = "FREE";
    ng::ui::Button* unlock = PriceButton(e, body, "unlockDiamondButton", "blue", "ui/icon_diamond",
                                         {-270, -240}, {200, 88}, &unlockPrice);

    // Tabs and the three pages.
    const char* captions[3] = {"VIDEO", "GEMS", "COINS"};
    const char* icons[3] = {"meta/icon_video", "ui/icon_diamond", "ui/icon_coin"};
    std::array<ng::ui::Button*, 3> tabs{};
    std::array<ng::GameObject*, 3> pages{};
    std::array<std::vector<ItemSkinShop*>, 3> cells;
    const SkinConfig c = Config();
    const std::vector<int32_t>* lists[3] = {&c.ListSkinRandompage1, &c.ListSkinRandompage2,
                                            &c.ListSkinRandompage3};
    for (int t = 0; t < 3; ++t) {
        ng::GameObject* tabObj =
            hud::Node(e, body, "tab" + std::to_string(t),
                      {kit::kCentre, kit::kCentre, {-50.0f + t * 235.0f, 178}, {222, 92}});
        auto* img = tabObj->AddComponent<ng::ui::Image>();
        img->sprite = t == 0 ? "meta/tab_on" : "meta/tab_off";
        img->type = ng::ui::Image::Type::Sliced;
        img->border = {30, 30, 30, 30};
        tabs[static_cast<size_t>(t)] = tabObj->AddComponent<ng::ui::Button>();
        tabs[static_cast<size_t>(t)]->targetGraphic = img;
        hud::Picture(e, tabObj, "icon", icons[t], {kit::kCentre, kit::kCentre, {-66, 2}, {50, 50}});
        hud::Label(e, tabObj, "caption", captions[t], 28, {kit::kCentre, kit::kCentre, {26, 2}, {140, 44}});
        ng::GameObject* page = hud::Node(e, body, "scrollRect" + std::to_string(t),
                                         {kit::kCentre, kit::kCentre, {185, -70}, {660, 330}});
        auto* grid = page->AddComponent<ng::ui::GridLayoutGroup>();
        grid->cellSize = {150, 150};
        grid->cellSpacing = {14, 14};
        grid->constraint = ng::ui::GridLayoutGroup::Constraint::FixedColumnCount;
        // Four columns take 4 * 150 + 3 * 14 = 642 of the 660 width, and two rows take 314 of the
        // 330 height.
        grid->constraintCount = 4;
        grid->childAlignment = ng::ui::TextAnchor::UpperCenter;
        // A page gets at least one cell even when its list is empty. The page number passed to
        // Create counts from 1, like the config lists.
        const int count = std::max(1, static_cast<int>(lists[t]->size()));
        for (int i = 0; i < count; ++i)
            cells[static_cast<size_t>(t)].push_back(ItemSkinShop::Create(e, page, t + 1, i));
        pages[static_cast<size_t>(t)] = page;
    }
    ng::ui::Button* close = kit::CloseButton(e, body, "closeButton");
    // Stretched over the root and created after the body, this invisible image lies on top and
    // takes the clicks while shown.
    ng::GameObject* blocker = hud::Stretched(e, f.root, "che");
    blocker->AddComponent<ng::ui::Image>()->color = ng::Color{0, 0, 0, 0};

    auto* popup = f.root->AddComponent<SkinPopup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = f.animator;
    popup->character = figure;
    popup->che = blocker;
    popup->itemSkinRamdomPage0 = cells[0];
    popup->itemSkinRamdomPage1 = cells[1];
    popup->itemSkinRamdomPage2 = cells[2];
    popup->randomButton = coinRoll;
    popup->randomDiamondButton = diamondRoll;
    popup->adsGetButton = ads;
    popup->unlockDiamondButton = unlock;
    popup->closeButton = close;
    popup->tabButtons = tabs;
    popup->txtrandom = coinPrice;
    popup->txtDiamondRandom = diamondPrice;
    popup->txtDiamondUnlock = unlockPrice;
    popup->progressObject = progress;
    popup->progressText = progressText;
    popup->progressValueFillImage = fill;
    popup->scrollRects = pages;
    return f.root;
}
