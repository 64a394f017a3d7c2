#pragma once
// AddItemEffectManager: shows a reward and credits it icon by icon. A banner with the kind's icon
// and the amount grows at the reward spot, up to ten icons fly from it to the coin or diamond
// counter, and each one that lands adds its share to the balance (saved, UpdateData posted), with
// a sound and a haptic. Everything runs on real time, so it plays while the game is paused.
//
//   AddItemEffectManager::Instance()->ShowReward(ItemResourceType::Coin, 250, [] { ... });
//
// Process-wide (kept across scene changes), drawn on its own canvas above the screens. The
// counters a screen shows register themselves as the icons' targets (posCoinUI, posDiamondUI);
// without one the icons fly to the top corner where the counters usually sit. The banner and the
// icons are kept by the manager and reused (they go back by being deactivated). Several effects
// may run at once. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"
#include "game/data/enums.h"
#include "game/foundation/mono_singletons.h"

namespace ng::render {
class SpriteRenderer;
}
namespace ng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace ng::ui

// One flying screen icon.
class ItemShowUIController : public ng::Component {
  public:
    ng::ui::Image* icon = nullptr;

    void SetItem(const std::string& sprite);
    // The landing: grows by plusValue and fades out in 0.5 s, then MoveDone; at once without the effect.
    void SetEffectMoveDone(float endScale, float plusValue, bool effectMoveDone);
    // Stops its tweens, resets the look and goes back to the pool.
    void MoveDone();
};

// One flying world-space icon (in the level, under the camera).
class ItemShowSpriteController : public ng::Component {
  public:
    ng::render::SpriteRenderer* sprite = nullptr;

    void SetItem(const std::string& art);
    // The landing always animates: grows by plusValue and fades out in 0.5 s, then MoveDone.
    void SetEffectMoveDone(float endScale, float plusValue);
    void MoveDone();
};

// The banner of a reward: an icon with the amount.
class ItemRewardUIShow : public ng::Component {
  public:
    ng::ui::Image* icon = nullptr;
    ng::ui::Text* valueText = nullptr;
};

class AddItemEffectManager : public SceneSingleton<AddItemEffectManager> {
  public:
    enum class TypeEffect { Type1 = 0, Type2 = 1 };

    // The standard reward call's settings.
    static constexpr int kAmountItem = 10;
    static constexpr float kTimeBetween = 0.1f;
    static constexpr float kTimeMove = 1.0f;
    // Canvas units per unit of the icons' random spreads.
    static constexpr float kSpread = 160;

    ng::Handle<ng::ui::RectTransform> canvasUI;      // parent of the flying icons and the banner
    ng::Handle<ng::ui::RectTransform> posRewardUI;   // where the banner shows
    ng::Handle<ng::ui::RectTransform> posCoinUI;     // the coin counter on screen
    ng::Handle<ng::ui::RectTransform> posDiamondUI;  // the diamond counter on screen
    int countShowUI = 0;                             // effects running

    void OnCreate() override;

    // Shows and credits valueReward of a kind. Nothing at all happens for a value of 0 or less
    // (no icon, no credit, no callback). callBackOne runs as each icon lands, callBack once at
    // the end (about 0.2 s before the last icon lands with the standard settings).
    void ShowItemsUI(ItemResourceType itemType, int valueReward, int amountItem, float startScale,
                     float endScale, float timeBetween, float timeMove, ng::Ease easeMove,
                     TypeEffect typeEffect, std::function<void()> callBackOne, std::function<void()> callBack,
                     bool effectItemDone);
    // The standard reward call every screen makes.
    void ShowReward(ItemResourceType itemType, int valueReward, std::function<void()> callBack = {});
    // The banner lands its icons on `end` instead of the counter.
    void ShowItemsUIWithEndPos(ItemResourceType itemType, int valueReward, ng::ui::RectTransform* end,
                               std::function<void()> callBack);
    // No banner: icons start at `start` and land on the counter.
    void ShowItemsUIWithStartPos(ItemResourceType itemType, int valueReward, ng::ui::RectTransform* start,
                                 std::function<void()> callBack);
    // No banner, given ends; credits only with saveData.
    void ShowItemsUIWithPos(ItemResourceType itemType, int valueReward, ng::ui::RectTransform* start,
                            ng::ui::RectTransform* end, bool saveData, std::function<void()> callBack);

    // World-space icons between two world positions, turning as they fly; credits nothing. callBack
    // runs 1 s after the last launch.
    void ShowItemsSpriteToPos(ItemResourceType itemType, int valueReward, ng::Vec3 startPos, ng::Vec3 endPos,
                              std::function<void()> callBack);

    // The icons and banners in flight or showing (automation, tests).
    int ActiveIconCount() const;
    // The reward banners showing now.
    int ActiveBannerCount() const;

  private:
    struct Request;
    ng::Routine Run(std::shared_ptr<Request> r);
    ng::Routine RunSprites(ItemResourceType type, int count, ng::Vec3 start, ng::Vec3 end,
                           std::function<void()> callBack);
    ItemShowSpriteController* TakeSprite();
    void Launch(const std::shared_ptr<Request>& r, int index);
    void Land(const std::shared_ptr<Request>& r, ItemShowUIController* icon);
    ItemShowUIController* TakeIcon();
    ItemRewardUIShow* TakeBanner();
    void BuildCanvas();
    // A rectangle's centre in canvasUI's local units; fallback when it is gone.
    ng::Vec2 LocalOf(const ng::Handle<ng::ui::RectTransform>& rect, ng::Vec2 fallback) const;
    ng::Vec2 TargetFor(ItemResourceType type) const;
    std::string IconOf(ItemResourceType type) const;

    std::vector<ng::Handle<ItemShowUIController>> icons_;
    std::vector<ng::Handle<ItemRewardUIShow>> banners_;
    std::vector<ng::Handle<ItemShowSpriteController>> sprites_;  // live in the current scene
};
