#pragma once
// PickerWheel: a prize wheel of weighted pieces laid out around a circle. Spin() draws a piece by
// its weight, turns the wheel for spinDuration seconds (16 full turns, ease InOutQuart) so that
// it stops with the piece under the pointer at the top, ticks once per piece passing the pointer
// (on its own sound source, in the effects group) and kicks the pointer, then calls the end callback with the
// piece. Turns on real time, so a wheel in a paused match still turns.
//
// The piece views are made at the first SetData from the entries; later SetData calls refresh
// their content only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/data/enums.h"

namespace ng::audio {
class Source;
}
namespace ng::ui {
class Image;
class Text;
}  // namespace ng::ui
namespace hud {
class SkeletonPicture;
}

// One wheel entry: a skin (value = skin id) or an amount of coins or diamonds.
struct RewardConfig {
    RewardType rewardType = RewardType::Item;
    ItemResourceType itemResourceType = ItemResourceType::Coin;
    std::vector<int32_t> listRewardValue;
    float rate = 100;
    int32_t Value() const { return listRewardValue.empty() ? 0 : listRewardValue[0]; }
};

struct WheelPiece {
    float Chance = 100;
    int Index = 0;
    double _weight = 0;  // cumulative weight up to and including this piece
};

class PieceController : public ng::Component {
  public:
    ng::ui::Image* iconImage = nullptr;
    ng::ui::Image* bgImage = nullptr;
    ng::ui::Text* amountText = nullptr;
    hud::SkeletonPicture* skinFigure = nullptr;  // the skin prize, drawn from the skeleton
    RewardConfig itemSpin;

    void Show(const RewardConfig& entry);
};

class PickerWheel : public ng::Component {
  public:
    PickerWheel();
    ~PickerWheel() override;
    int spinDuration = 8;  // seconds
    float maxAngle = 360;
    float angleCorrect = 0;  // between the piece angles and the pointer (the pointer is at the top)
    float volume = 0.5f, pitch = 1;
    std::string tickSound = "SpinTick";
    std::vector<std::string> listBgSpritePiece{"meta/wheel_disc_a", "meta/wheel_disc_b"};
    ng::Vec2 pieceMinSize{81, 146}, pieceMaxSize{144, 213};
    int piecesMin = 2, piecesMax = 12;
    float pieceAngle = 0, halfPieceAngle = 0;
    double accumulatedWeight = 0;
    std::vector<int> nonZeroChancesIndices;
    std::vector<float> listSpinAngle;
    std::vector<PieceController*> listPieceController;
    std::vector<WheelPiece> pieces;

    ng::GameObject* wheelCircle = nullptr;  // turns; holds the slices, lines and pieces
    ng::GameObject* pointer = nullptr;      // kicks at each tick
    ng::ui::Text* notifText = nullptr;
    float radius = 250;  // canvas units

    std::function<void()> onSpinStartEvent;
    std::function<void(const WheelPiece&)> onSpinEndEvent;

    void SetData(const std::vector<RewardConfig>& entries);
    void Spin();
    // The pieces pop in one after another.
    void StartFX();
    void UpdateDisplay(int index);
    void SetNotifText(const std::string& text);
    bool IsSpinning() const { return _isSpinning; }
    // The wheel's angle now (degrees about the screen's axis).
    float Angle() const;
    void SetAngle(float degrees);
    // The piece under the pointer at the wheel's current angle.
    int PieceUnderPointer() const;
    // Turns done since the last spin started (ticks played), for tests and dumps.
    int ticks() const { return ticks_; }

    // The weighted draw: the first piece whose cumulative weight reaches r (0 <= r < 1 times the
    // total); a piece of chance 0 hands over to a uniform pick among the others (u in [0, 1)).
    static int PickIndex(const std::vector<float>& chances, double r01, double u01);
    int GetRandomPieceIndex();

    void OnUpdate() override;

  private:
    void Layout(const std::vector<RewardConfig>& entries);
    void CalculateWeightsAndIndices();
    void EndSpin(int index);
    // The tick has a source of its own: ticks come faster than the effects' repeat window at full
    // speed, and every piece passing the pointer is heard.
    void PlayTick();

    struct SpinTurn {
        float from = 0, to = 0, elapsed = 0;
        int index = 0;
    };
    SpinTurn spin_;
    std::unique_ptr<ng::audio::Source> tickSource_;
    bool _isSpinning = false;
    bool laidOut_ = false;
    std::vector<RewardConfig> entries_;
    float lastMark_ = 0;
    int steps_ = 0;
    int ticks_ = 0;
    float kick_ = 0;     // pointer angle
    int kickPhase_ = 0;  // 0 idle, 1 out, 2 back
};
