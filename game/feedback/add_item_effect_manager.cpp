/*
 * Shows rewards as icons that burst out of a start point and fly to a currency counter, and books
 * the amount as they land. The ShowItemsUI family fills a Request and starts Run, which paces the
 * launches; Launch sets up one icon's flight and Land credits its share and gives the feedback. A
 * separate path, RunSprites, flies sprites through the world and books nothing. Icons, banners and
 * sprites are pooled, and an inactive object is a free one. Tween callbacks hold handles, because
 * their objects can be gone before the tween ends.
 */
#include "game/feedback/add_item_effect_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/feedback/abbrevation_utility.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/vibration_manager.h"
#include "game/foundation/event_dispatcher.h"

namespace {

constexpr ng::Color kInk = ng::Color::Hex(0x2b2340);
constexpr float kBannerGrow = 0.2f;
constexpr float kBannerShrink = 0.2f;
constexpr float kSettle = 1.0f;  // after the last launch, before the banner goes
constexpr float kBannerStep = 124;  // a banner's height and a gap

ng::ui::RectTransform& Rect(ng::Component* c) {
    return ng::ui::EnsureRect(c->gameObject());
}

// Catmull-Rom through three points (the ends doubled), t in 0..1 over the whole path.
ng::Vec2 CatmullRom(ng::Vec2 a, ng::Vec2 b, ng::Vec2 c, float t) {
    // Doubling the ends gives both segments the four points the formula needs. The curve passes
    // through a at t = 0, b at 0.5 and c at 1.
    const ng::Vec2 pts[5] = {a, a, b, c, c};
    // Two segments share the range: t = 0.75 gives seg 1.5, so i = 1 and u = 0.5, halfway along
    // the stretch from b to c.
    const float seg = std::clamp(t, 0.0f, 1.0f) * 2;
    // At t = 1 seg is 2; the cap keeps i at 1 with u = 1, which yields c. Without it p3 would read
    // past the end of pts.
    const int i = std::min(1, static_cast<int>(seg));
    const float u = seg - static_cast<float>(i), u2 = u * u, u3 = u2 * u;
    const ng::Vec2 p0 = pts[i], p1 = pts[i + 1], p2 = pts[i + 2], p3 = pts[i + 3];
    auto axis = [&](float q0, float q1, float q2, float q3) {
        return 0.5f * (2 * q1 + (-q0 + q2) * u + (2 * q0 - 5 * q1 + 4 * q2 - q3) * u2 +
                       (-q0 + 3 * q1 - 3 * q2 + q3) * u3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

// Moves a rect to `end` and then calls `done`. Getter and setter go through a handle, so they do
// nothing once the rect is destroyed. The tween is targeted at the transform, the same key
// MoveDone uses to kill an icon's tweens.
void TweenAnchored(ng::ui::RectTransform* rt, ng::Vec2 end, float seconds, ng::Ease ease,
                   std::function<void()> done) {
    ng::Handle<ng::ui::RectTransform> h(rt);
    ng::tween::To(
        rt->engine(), [h] { return h ? h->anchoredPosition() : ng::Vec2{}; },
        [h](ng::Vec2 v) {
            if (h) h->SetAnchoredPosition(v);
        },
        end, seconds)
        .SetEase(ease)
        .SetUpdate(true)
        .SetTarget(&rt->gameObject().transform(), rt->gameObject().Token())
        .OnComplete(std::move(done));
}

}  // namespace

// --- icons --------------------------------------------------------------------------------------

void ItemShowUIController::SetItem(const std::string& sprite) {
    if (icon) icon->sprite = sprite;
}

// Ends an icon's flight. Without the effect it returns to the pool at once; otherwise it grows to
// endScale + plusValue while fading out, and the end of the growth returns it.
void ItemShowUIController::SetEffectMoveDone(float endScale, float plusValue, bool effectMoveDone) {
    if (!effectMoveDone) {
        MoveDone();
        return;
    }
    ng::Handle<ItemShowUIController> self(this);
    ng::tween::Scale(transform(), endScale + plusValue, 0.5f).SetUpdate(true).OnComplete([self] {
        if (ItemShowUIController* s = self.Get()) s->MoveDone();
    });
    if (icon) {
        ng::Handle<ng::ui::Image> img(icon);
        // The fade needs no completion of its own: it lasts 0.5 seconds like the growth, whose
        // completion calls MoveDone. Its target is the transform so that the Kill there covers it
        // too.
        ng::tween::To(
            engine(), [img] { return img ? img->color : ng::Color::White(); },
            [img](ng::Color c) {
                if (img) img->color = c;
            },
            ng::Color{1, 1, 1, 0}, 0.5f)
            .SetUpdate(true)
            .SetTarget(&transform(), gameObject().Token());
    }
}

// Returns the icon to the pool. TakeIcon resets neither scale nor colour, so without this a reused
// icon would still be transparent from its last fade. The kill comes first, so that no running
// tween, such as the one-second scale from Launch, writes to the icon after the reset.
// Deactivating it is what marks it free.
void ItemShowUIController::MoveDone() {
    engine().tweens().Kill(&transform());
    transform().SetLocalScale({1, 1, 1});
    if (icon) icon->color = ng::Color::White();
    gameObject().SetActive(false);
}

void ItemShowSpriteController::SetItem(const std::string& art) {
    if (sprite) sprite->SetArt(art);
}

// As for the UI icon, but the effect cannot be skipped.
void ItemShowSpriteController::SetEffectMoveDone(float endScale, float plusValue) {
    ng::Handle<ItemShowSpriteController> self(this);
    ng::tween::Scale(transform(), endScale + plusValue, 0.5f).SetUpdate(true).OnComplete([self] {
        if (ItemShowSpriteController* s = self.Get()) s->MoveDone();
    });
    if (!sprite) return;
    ng::Handle<ng::render::SpriteRenderer> r(sprite);
    ng::tween::To(
        engine(), [r] { return r ? r->color : ng::Color::White(); },
        [r](ng::Color c) {
            if (r) r->color = c;
        },
        ng::Color{1, 1, 1, 0}, 0.5f)
        .SetUpdate(true)
        .SetTarget(&transform(), gameObject().Token());
}

void ItemShowSpriteController::MoveDone() {
    engine().tweens().Kill(&transform());
    transform().SetLocalScale({1, 1, 1});
    // RunSprites spins its sprites by a random angle, so the rotation has to be undone as well
    // before reuse.
    transform().SetLocalRotation(0);
    if (sprite) sprite->color = ng::Color::White();
    gameObject().SetActive(false);
}

// --- manager ------------------------------------------------------------------------------------

struct AddItemEffectManager::Request {
    ItemResourceType type = ItemResourceType::None;
    int value = 0;
    int amount = AddItemEffectManager::kAmountItem;
    float startScale = 1, endScale = 1;
    float timeBetween = kTimeBetween, timeMove = kTimeMove;
    ng::Ease ease = ng::Ease::InOutQuad;
    TypeEffect effect = TypeEffect::Type2;
    std::function<void()> callBackOne, callBack;
    bool effectItemDone = true;
    bool banner = true;  // the variants without a banner start at `start`
    // When false, the icons fly as usual but Land changes no balance and posts no event.
    bool credit = true;
    // Handles, since a screen may close while its reward is running. An empty or inactive one
    // falls back to a default position.
    ng::Handle<ng::ui::RectTransform> start, end;
    // Filled while running.
    int count = 0, landed = 0;
    // Where the icons start, in the layer's local coordinates. Run sets it before the first
    // launch.
    ng::Vec2 origin;
};

void AddItemEffectManager::OnCreate() {
    if (!CheckInstance()) return;
    // A canvasUI that is already set is kept, and nothing is built.
    if (!canvasUI) BuildCanvas();
}

// Builds the overlay: a full-size layer that holds the reward spot and, later, the pooled icons
// and banners as siblings.
void AddItemEffectManager::BuildCanvas() {
    ng::GameObject& self = gameObject();
    auto* canvas = self.GetComponent<ng::ui::Canvas>();
    if (!canvas) canvas = self.AddComponent<ng::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "Top";
    canvas->sortingOrder = 900;  // above the screens and popups, under the toast line and the curtain
    if (canvas->isRootCanvas() && !self.GetComponent<ng::ui::CanvasScaler>())
        self.AddComponent<ng::ui::CanvasScaler>();
    ng::ui::EnsureRect(self).Stretch();
    ng::GameObject* layer = engine().CreateObject("canvasUI", &self);
    ng::ui::EnsureRect(*layer).Stretch();
    canvasUI = ng::Handle<ng::ui::RectTransform>(layer->GetComponent<ng::ui::RectTransform>());
    // Created before any icon or banner, so it is the layer's first child; the sibling index used
    // in Launch counts on that.
    ng::GameObject* spot = engine().CreateObject("posRewardUI", layer);
    ng::ui::EnsureRect(*spot).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {10, 10});
    posRewardUI = ng::Handle<ng::ui::RectTransform>(spot->GetComponent<ng::ui::RectTransform>());
}

// The item table decides. The fixed names serve only when there is no GameData or it has no row
// for the type.
std::string AddItemEffectManager::IconOf(ItemResourceType type) const {
    if (GameData* data = GameData::I())
        if (const ItemResourceInfo* info = data->itemResourceData.GetItemResourceInfo(type))
            return info->icon;
    switch (type) {
        case ItemResourceType::Coin:
            return "ui/icon_coin";
        case ItemResourceType::Diamond:
            return "ui/icon_diamond";
        default:
            return "ui/icon_star";
    }
}

// Converts the centre of a rect, possibly on another canvas, into the layer's coordinates. Icons
// are anchored at the layer's centre, so the result is used directly as their anchored position.
// The fallback covers a missing layer, a rect that is gone or not active in the hierarchy, and a
// failed conversion.
ng::Vec2 AddItemEffectManager::LocalOf(const ng::Handle<ng::ui::RectTransform>& rect,
                                       ng::Vec2 fallback) const {
    ng::ui::RectTransform* layer = canvasUI.Get();
    ng::ui::RectTransform* r = rect.Get();
    if (!layer || !r || !r->gameObject().activeInHierarchy()) return fallback;
    ng::Vec2 local;
    if (!layer->WorldToLocal(r->WorldCenter(), local)) return fallback;
    return local;
}

ng::Vec2 AddItemEffectManager::TargetFor(ItemResourceType type) const {
    // Without a counter on screen: the top of the screen, where the currency bar sits.
    const ng::Vec2 size = canvasUI ? canvasUI->size() : ng::Vec2{1280, 720};
    // For a 1280 x 720 layer the fallbacks are (490, 315) for diamonds and (240, 315) for the
    // rest. Types other than Diamond all share the coin position.
    if (type == ItemResourceType::Diamond)
        return LocalOf(posDiamondUI, {size.x * 0.5f - 150, size.y * 0.5f - 45});
    return LocalOf(posCoinUI, {size.x * 0.5f - 400, size.y * 0.5f - 45});
}

// Reuses the first inactive icon or creates one, so the pool grows to the largest number shown at
// once. The icon is returned active; otherwise the next call could hand out the same one again.
ItemShowUIController* AddItemEffectManager::TakeIcon() {
    for (const auto& h : icons_)
        if (ItemShowUIController* c = h.Get(); c && !c->gameObject().activeSelf()) {
            c->gameObject().SetActive(true);
            return c;
        }
    ng::GameObject* o =
        engine().CreateObject("ItemShowUIPrefab", canvasUI ? &canvasUI->gameObject() : &gameObject());
    ng::ui::EnsureRect(*o).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
    auto* img = o->AddComponent<ng::ui::Image>();
    img->preserveAspect = true;
    // Icons cross buttons on their way and must not catch their clicks.
    img->raycastTarget = false;
    auto* c = o->AddComponent<ItemShowUIController>();
    c->icon = img;
    icons_.emplace_back(c);
    return c;
}

// Pools like TakeIcon. A reused banner still has its last text, picture and scale, so Run sets all
// three again.
ItemRewardUIShow* AddItemEffectManager::TakeBanner() {
    for (const auto& h : banners_)
        if (ItemRewardUIShow* b = h.Get(); b && !b->gameObject().activeSelf()) {
            b->gameObject().SetActive(true);
            return b;
        }
    ng::GameObject* o =
        engine().CreateObject("ItemRewardUIShow", canvasUI ? &canvasUI->gameObject() : &gameObject());
    ng::ui::EnsureRect(*o).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 110});
    auto* bg = o->AddComponent<ng::ui::Image>();
    bg->sprite = "ui/toast";
    bg->type = ng::ui::Image::Type::Sliced;
    bg->border = {36, 36, 36, 36};
    bg->raycastTarget = false;
    ng::GameObject* iconObj = engine().CreateObject("icon", o);
    ng::ui::EnsureRect(*iconObj).Place({0, 0.5f}, {0, 0.5f}, {18, 0}, {84, 84});
    auto* icon = iconObj->AddComponent<ng::ui::Image>();
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    ng::GameObject* textObj = engine().CreateObject("valueText", o);
    ng::ui::EnsureRect(*textObj).Place({0, 0.5f}, {0, 0.5f}, {110, 2}, {170, 80});
    auto* text = textObj->AddComponent<ng::ui::Text>();
    text->fontSize = 48;
    text->bold = true;
    text->alignment = ng::ui::TextAnchor::MiddleLeft;
    text->color = ng::Color::Hex(0xfffaf0);
    text->effect = ng::ui::Text::Effect::Outline;
    text->effectColor = kInk;
    text->effectDistance = 2;
    text->raycastTarget = false;
    auto* b = o->AddComponent<ItemRewardUIShow>();
    b->icon = icon;
    b->valueText = text;
    banners_.emplace_back(b);
    return b;
}

int AddItemEffectManager::ActiveBannerCount() const {
    int n = 0;
    for (const auto& h : banners_)
        if (h && h->gameObject().activeSelf()) ++n;
    return n;
}

// Banners and world sprites count here too, not just UI icons, so 0 means that nothing from the
// three pools is showing.
int AddItemEffectManager::ActiveIconCount() const {
    int n = 0;
    for (const auto& h : icons_)
        if (h && h->gameObject().activeSelf()) ++n;
    for (const auto& h : banners_)
        if (h && h->gameObject().activeSelf()) ++n;
    for (const auto& h : sprites_)
        if (h && h->gameObject().activeSelf()) ++n;
    return n;
}

void AddItemEffectManager::ShowItemsUI(ItemResourceType itemType, int valueReward, int amountItem,
                                       float startScale, float endScale, float timeBetween, float timeMove,
                                       ng::Ease easeMove, TypeEffect typeEffect,
                                       std::function<void()> callBackOne, std::function<void()> callBack,
                                       bool effectItemDone) {
    // With nothing to pay the call ends here, and neither callback runs.
    if (valueReward <= 0) return;
    auto r = std::make_shared<Request>();
    r->type = itemType;
    r->value = valueReward;
    // At least one icon: the value is credited by landings, so with none launched it would never
    // be paid.
    r->amount = std::max(1, amountItem);
    r->startScale = startScale;
    r->endScale = endScale;
    r->timeBetween = timeBetween;
    r->timeMove = timeMove;
    r->ease = easeMove;
    r->effect = typeEffect;
    r->callBackOne = std::move(callBackOne);
    r->callBack = std::move(callBack);
    r->effectItemDone = effectItemDone;
    StartRoutine(Run(std::move(r)));
}

void AddItemEffectManager::ShowReward(ItemResourceType itemType, int valueReward,
                                      std::function<void()> callBack) {
    ShowItemsUI(itemType, valueReward, kAmountItem, 1, 1, kTimeBetween, kTimeMove, ng::Ease::InOutQuad,
                TypeEffect::Type2, nullptr, std::move(callBack), true);
}

// Keeps the banner and the crediting; only the destination differs from ShowReward.
void AddItemEffectManager::ShowItemsUIWithEndPos(ItemResourceType itemType, int valueReward,
                                                 ng::ui::RectTransform* end, std::function<void()> callBack) {
    if (valueReward <= 0) return;
    auto r = std::make_shared<Request>();
    r->type = itemType;
    r->value = valueReward;
    r->callBack = std::move(callBack);
    r->end = ng::Handle<ng::ui::RectTransform>(end);
    StartRoutine(Run(std::move(r)));
}

void AddItemEffectManager::ShowItemsUIWithStartPos(ItemResourceType itemType, int valueReward,
                                                   ng::ui::RectTransform* start,
                                                   std::function<void()> callBack) {
    // No end rect: the icons fly to the usual counter for their type.
    ShowItemsUIWithPos(itemType, valueReward, start, nullptr, true, std::move(callBack));
}

// Skips the banner, so the icons start at `start`, or at the layer's centre if that is missing or
// inactive. saveData decides whether the landings are credited.
void AddItemEffectManager::ShowItemsUIWithPos(ItemResourceType itemType, int valueReward,
                                              ng::ui::RectTransform* start, ng::ui::RectTransform* end,
                                              bool saveData, std::function<void()> callBack) {
    if (valueReward <= 0) return;
    auto r = std::make_shared<Request>();
    r->type = itemType;
    r->value = valueReward;
    r->callBack = std::move(callBack);
    r->banner = false;
    r->credit = saveData;
    r->start = ng::Handle<ng::ui::RectTransform>(start);
    r->end = ng::Handle<ng::ui::RectTransform>(end);
    StartRoutine(Run(std::move(r)));
}

// Runs one payout: the banner grows, the icons leave one by one, then comes a pause, the banner
// shrinks and callBack runs. The end is timed from the last launch and does not look at r->landed.
// The request is taken by value because the coroutine goes on after its caller has returned.
ng::Routine AddItemEffectManager::Run(std::shared_ptr<Request> r) {
    ++countShowUI;
    ng::Handle<ItemRewardUIShow> banner;
    if (r->banner) {
        // Rewards paid together (a night's coins and diamonds) stack their banners downwards
        // instead of covering each other.
        const int below = ActiveBannerCount();
        ItemRewardUIShow* b = TakeBanner();
        banner = ng::Handle<ItemRewardUIShow>(b);
        b->transform().SetAsLastSibling();
        // `below` was counted before this banner was taken, so the first one stays at the spot.
        // With the spot at (0, 60), a second banner goes to (0, -64).
        r->origin = LocalOf(posRewardUI, {0, 60}) - ng::Vec2{0, kBannerStep * static_cast<float>(below)};
        Rect(b).SetAnchoredPosition(r->origin);
        b->transform().SetLocalScale({0, 0, 1});
        if (b->icon) b->icon->sprite = IconOf(r->type);
        if (b->valueText) b->valueText->text = AbbrevationUtility::AbbreviateNumber(r->value);
        ng::tween::Scale(b->transform(), 1, kBannerGrow).SetEase(ng::Ease::OutQuad).SetUpdate(true);
        co_await ng::WaitRealSeconds{kBannerGrow};
    } else {
        r->origin = LocalOf(r->start, {0, 0});
    }
    // Never more icons than units, so each is worth at least 1: a value of 3 with 10 icons asked
    // for launches 3. It must be set before the first launch, because Land divides by it.
    r->count = std::min(r->amount, r->value);
    for (int i = 0; i < r->count; ++i) {
        Launch(r, i);
        co_await ng::WaitRealSeconds{r->timeBetween};
    }
    co_await ng::WaitRealSeconds{kSettle};
    // Looked up again after each wait, as the banner may have been destroyed meanwhile. The handle
    // is empty for requests without a banner.
    if (ItemRewardUIShow* b = banner.Get()) {
        ng::tween::Scale(b->transform(), 0, kBannerShrink).SetEase(ng::Ease::InOutBack).SetUpdate(true);
        co_await ng::WaitRealSeconds{kBannerShrink};
        if (ItemRewardUIShow* still = banner.Get()) {
            // The wait and the tween are timed separately. Killing the tween before the banner is
            // freed keeps a late step from shrinking it after another request has taken it.
            engine().tweens().Kill(&still->transform());
            still->gameObject().SetActive(false);
        }
    }
    // Lowered before callBack, so a callback that reads the count or starts another reward finds
    // this one finished.
    --countShowUI;
    if (r->callBack) r->callBack();
}

// Puts one icon at the origin and starts its flight, either by a burst and a straight run (Type2)
// or along a curve. Both ways end in `land`.
void AddItemEffectManager::Launch(const std::shared_ptr<Request>& r, int index) {
    (void)index;
    ItemShowUIController* icon = TakeIcon();
    icon->SetItem(IconOf(r->type));
    auto& rect = Rect(icon);
    rect.SetAnchoredPosition(r->origin);
    icon->transform().SetLocalScale({r->startScale, r->startScale, 1});
    // Second child: above the layer's spot, under the banner.
    icon->transform().SetSiblingIndex(1);
    // Worked out once at launch, so an icon does not follow a counter that moves later. If the
    // given end is inactive, the type's usual target takes its place.
    const ng::Vec2 target = r->end ? LocalOf(r->end, TargetFor(r->type)) : TargetFor(r->type);
    ng::Random& rng = engine().random();
    ng::tween::Scale(icon->transform(), r->endScale, 1.0f).SetEase(ng::Ease::Linear).SetUpdate(true);
    ng::Handle<AddItemEffectManager> self(this);
    ng::Handle<ItemShowUIController> h(icon);
    // Keeps the request alive by shared ownership but does not keep the manager or the icon alive,
    // so both are looked up again on landing.
    auto land = [self, h, r] {
        if (AddItemEffectManager* m = self.Get())
            if (ItemShowUIController* c = h.Get()) m->Land(r, c);
    };
    if (r->effect == TypeEffect::Type2) {
        // A random point up to kSpread to either side and up to half of that above or below the
        // origin.
        const ng::Vec2 burst = r->origin + ng::Vec2{rng.Range(-1.0f, 1.0f), rng.Range(-0.5f, 0.5f)} * kSpread;
        const float timeMove = r->timeMove;
        ng::Handle<ng::ui::RectTransform> rh(&rect);
        // The second tween starts when the first completes, so the flight takes 0.5 seconds plus
        // timeMove. Both legs have fixed easings; r->ease only affects the curved flight below.
        TweenAnchored(&rect, burst, 0.5f, ng::Ease::OutBack, [rh, target, timeMove, land] {
            if (ng::ui::RectTransform* rt = rh.Get())
                TweenAnchored(rt, target, timeMove, ng::Ease::InBack, land);
        });
        return;
    }
    // The curve's middle point: up to two spreads to the side and up to 30% of the way to the
    // target's height. From y = 60 to y = 315 that is a rise of 0 to 76.5.
    const ng::Vec2 bend = r->origin + ng::Vec2{rng.Range(-2.0f, 2.0f) * kSpread,
                                               rng.Range(0.0f, 0.3f * (target.y - r->origin.y))};
    const ng::Vec2 from = r->origin;
    ng::Handle<ng::ui::RectTransform> rh(&rect);
    ng::tween::Value(engine(), 0, 1, r->timeMove,
                     [rh, from, bend, target](float t) {
                         if (rh) rh->SetAnchoredPosition(CatmullRom(from, bend, target, t));
                     })
        .SetEase(r->ease)
        .SetUpdate(true)
        .SetTarget(&icon->transform(), icon->gameObject().Token())
        .OnComplete(land);
}

// Runs once for each icon that arrives: it books the share, tells the listeners, starts the end
// effect and plays sound and vibration.
void AddItemEffectManager::Land(const std::shared_ptr<Request>& r, ItemShowUIController* icon) {
    ++r->landed;
    if (r->credit) {
        // Whole-number shares, with the remainder on the last icon to land, so the sum is exact:
        // 25 over 10 icons gives nine times 2 and then 7.
        int worth = r->value / r->count;
        if (r->landed == r->count) worth += r->value % r->count;
        if (GameData* data = GameData::I()) {
            // Only coins and diamonds have a balance to raise here. For other types the event
            // below is still posted, but nothing is added.
            if (r->type == ItemResourceType::Coin) data->SetCoin(data->Coin() + worth);
            if (r->type == ItemResourceType::Diamond) data->SetDiamond(data->Diamond() + worth);
        }
        // Posted after the balance is set, so that listeners read the new amount.
        EventDispatcherExtension::PostEvent(this, EventID::UpdateData);
    }
    // Runs after the share is booked, and also for requests that are not credited.
    if (r->callBackOne) r->callBackOne();
    icon->SetEffectMoveDone(1, 0.2f, r->effectItemDone);
    if (AudioManager::Exists()) {
        const char* sound = r->type == ItemResourceType::Diamond ? "CollectDiamond"
                            : r->type == ItemResourceType::Coin  ? "CollectCoin"
                                                                 : "PopCollect";
        AudioManager::Instance()->Shot(sound);
    }
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
}

// World sprites can vanish with their scene, so dead handles are removed first. That is also why
// the loop below uses the pointer without a null check.
ItemShowSpriteController* AddItemEffectManager::TakeSprite() {
    std::erase_if(sprites_, [](const ng::Handle<ItemShowSpriteController>& h) { return !h; });
    for (const auto& h : sprites_)
        if (ItemShowSpriteController* c = h.Get(); !c->gameObject().activeSelf()) {
            c->gameObject().SetActive(true);
            return c;
        }
    // In the scene, not kept across loads: world icons belong to the level they fly over.
    ng::GameObject* o = engine().CreateObject("ItemShowSpritePrefab");
    auto* r = o->AddComponent<ng::render::SpriteRenderer>();
    r->SetSize({0.6f, 0.6f});
    r->SetSortingLayer("Effects");
    auto* c = o->AddComponent<ItemShowSpriteController>();
    c->sprite = r;
    sprites_.emplace_back(c);
    return c;
}

// Display only: no balance is changed and no event is posted. The value just limits the number of
// sprites, so a reward of 2 shows at most 2.
void AddItemEffectManager::ShowItemsSpriteToPos(ItemResourceType itemType, int valueReward, ng::Vec3 startPos,
                                                ng::Vec3 endPos, std::function<void()> callBack) {
    if (valueReward <= 0) return;
    StartRoutine(
        RunSprites(itemType, std::min(kAmountItem, valueReward), startPos, endPos, std::move(callBack)));
}

// The world counterpart of Run, without a banner. Positions and callback are taken by value, since
// they are used after the caller has returned.
ng::Routine AddItemEffectManager::RunSprites(ItemResourceType type, int count, ng::Vec3 start, ng::Vec3 end,
                                             std::function<void()> callBack) {
    ++countShowUI;
    ng::Random& rng = engine().random();
    for (int i = 0; i < count; ++i) {
        ItemShowSpriteController* icon = TakeSprite();
        icon->SetItem(IconOf(type));
        icon->transform().SetPosition(start);
        icon->transform().SetLocalScale({1, 1, 1});
        const ng::Vec3 burst = start + ng::Vec3{rng.Range(-1.0f, 1.0f), rng.Range(-0.5f, 0.5f), 0};
        // The spin spans both legs of the flight, the 0.5 second burst and the run to the end.
        ng::tween::LocalRotate(icon->transform(), rng.Range(-180.0f, 180.0f), 0.5f + kTimeMove)
            .SetUpdate(true);
        ng::Handle<ItemShowSpriteController> h(icon);
        ng::tween::Move(icon->transform(), burst, 0.5f)
            .SetEase(ng::Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([h, end] {
                // The sprite may have been destroyed during the burst, so the handle is checked
                // before the second leg and once more on arrival.
                ItemShowSpriteController* c = h.Get();
                if (!c) return;
                ng::tween::Move(c->transform(), end, kTimeMove)
                    .SetEase(ng::Ease::InBack)
                    .SetUpdate(true)
                    .OnComplete([h] {
                        // Grows to 1.5 while fading, then returns to the pool through MoveDone.
                        if (ItemShowSpriteController* done = h.Get()) done->SetEffectMoveDone(1, 0.5f);
                    });
            });
        co_await ng::WaitRealSeconds{kTimeBetween};
    }
    co_await ng::WaitRealSeconds{kSettle};
    --countShowUI;
    if (callBack) callBack();
}
