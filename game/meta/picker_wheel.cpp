/*
 * Builds a prize wheel from reward entries, draws a winner by weight and turns the wheel until
 * that piece is at the pointer. SetData fills the pieces and lays out the slices on its first
 * call. Spin picks the winner before anything moves; OnUpdate turns the wheel to the angle already
 * fixed, with ticks and pointer kicks on the way, and EndSpin hands the winning piece to
 * onSpinEndEvent. Entries, pieces, views and listSpinAngle share one index, so their order must
 * stay the same.
 */
#include "game/meta/picker_wheel.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/audio_manager.h"
#include "game/meta/meta_popup_kit.h"

namespace {

float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : ng::math::Clamp01((v - a) / (b - a));
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Degrees folded into [0, 360).
float Fold(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

// --- one piece --------------------------------------------------------------------------------

void PieceController::Show(const RewardConfig& entry) {
    itemSpin = entry;
    // For a skin entry Value() is the skin id, which dresses the figure, so the label shows a word
    // in place of a number. A resource type other than Diamond gets the coin icon.
    const bool skin = entry.rewardType == RewardType::Skin;
    if (iconImage) {
        iconImage->gameObject().SetActive(!skin);
        iconImage->sprite = kit::CurrencyIcon(entry.itemResourceType != ItemResourceType::Diamond);
    }
    if (skinFigure) {
        skinFigure->gameObject().SetActive(skin);
        if (skin) kit::Dress(skinFigure, entry.Value(), "idle");
    }
    if (amountText) amountText->text = skin ? "皮肤" : std::to_string(entry.Value());
}

// --- the wheel --------------------------------------------------------------------------------

PickerWheel::PickerWheel() = default;
PickerWheel::~PickerWheel() = default;

void PickerWheel::PlayTick() {
    if (!AudioManager::Exists()) return;
    AudioManager* am = AudioManager::Instance();
    const ng::audio::Clip* clip = am->GetAudioClip(tickSound);
    if (!clip) return;
    // The source is made on the first tick that has a clip and then kept, so volume is read only
    // at that moment.
    if (!tickSource_) {
        ng::audio::AudioSystem* system = am->audioSystem();
        if (!system) return;
        tickSource_ = system->CreateSource("wheelTick", ng::audio::Group::SoundFX);
        tickSource_->SetVolume(volume);
    }
    tickSource_->PlayOneShot(clip);
}

// Returns the first index whose running sum reaches r01 times the total. Chances {10, 0, 30, 60}
// give sums 10, 10, 40, 100; r01 = 0.3 makes r 30, so index 2 wins. An empty list and a list of
// zeros both give 0.
int PickerWheel::PickIndex(const std::vector<float>& chances, double r01, double u01) {
    if (chances.empty()) return 0;
    double total = 0;
    std::vector<double> cumulative;
    std::vector<int> positive;
    for (size_t i = 0; i < chances.size(); ++i) {
        total += chances[i];
        cumulative.push_back(total);
        if (chances[i] > 0) positive.push_back(static_cast<int>(i));
    }
    const double r = r01 * total;
    int chosen = 0;
    for (size_t i = 0; i < cumulative.size(); ++i)
        if (cumulative[i] >= r) {
            chosen = static_cast<int>(i);
            break;
        }
    // A leading zero chance is hit when r is 0. {0, 5, 5} with r01 = 0 is then drawn again between
    // indices 1 and 2 at equal odds: u01 = 0.7 gives 1.4, cut to 1, so index 2. The min covers u01
    // = 1.
    if (chances[static_cast<size_t>(chosen)] <= 0 && !positive.empty())
        chosen = positive[std::min(positive.size() - 1,
                                   static_cast<size_t>(u01 * static_cast<double>(positive.size())))];
    return chosen;
}

int PickerWheel::GetRandomPieceIndex() {
    std::vector<float> chances;
    for (const WheelPiece& p : pieces) chances.push_back(p.Chance);
    const double r = engine().random().Value();
    const double u = engine().random().Value();
    return PickIndex(chances, r, u);
}

// _weight is the running sum up to and including each piece. PickIndex builds its own sums from
// Chance, so these fields do not affect the draw.
void PickerWheel::CalculateWeightsAndIndices() {
    accumulatedWeight = 0;
    nonZeroChancesIndices.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        accumulatedWeight += pieces[i].Chance;
        pieces[i]._weight = accumulatedWeight;
        pieces[i].Index = static_cast<int>(i);
        if (pieces[i].Chance > 0) nonZeroChancesIndices.push_back(static_cast<int>(i));
    }
}

void PickerWheel::SetData(const std::vector<RewardConfig>& entries) {
    entries_ = entries;
    pieces.clear();
    for (const RewardConfig& e : entries) {
        WheelPiece p;
        p.Chance = e.rate;
        pieces.push_back(p);
    }
    // The slices are made once, so wheelCircle must be set before the first call, and later calls
    // need the same number of entries: they only refresh what the pieces show.
    if (!laidOut_) {
        Layout(entries);
        laidOut_ = true;
        SetAngle(0);
    }
    for (size_t i = 0; i < listPieceController.size() && i < entries.size(); ++i)
        listPieceController[i]->Show(entries[i]);
    CalculateWeightsAndIndices();
    if (nonZeroChancesIndices.empty()) ng::log::Error("You can't set all pieces chance to zero");
}

void PickerWheel::Layout(const std::vector<RewardConfig>& entries) {
    if (!wheelCircle) return;
    ng::Engine& e = engine();
    const int n = static_cast<int>(entries.size());
    if (n < piecesMin || n > piecesMax)
        ng::log::Warning("PickerWheel: " + std::to_string(n) + " pieces, expected " +
                         std::to_string(piecesMin) + " to " + std::to_string(piecesMax));
    if (n == 0) return;
    pieceAngle = maxAngle / static_cast<float>(n);
    halfPieceAngle = pieceAngle / 2;
    // Fewer pieces get larger views: t is 1 at piecesMin, 0 at piecesMax, and stays within those
    // limits for counts outside the range.
    const float t =
        1 - InverseLerp(static_cast<float>(piecesMin), static_cast<float>(piecesMax), static_cast<float>(n));
    const ng::Vec2 pieceSize{Lerp(pieceMinSize.x, pieceMaxSize.x, t),
                             Lerp(pieceMinSize.y, pieceMaxSize.y, t)};
    listSpinAngle.clear();
    for (int i = 0; i < n; ++i) {
        // The slice: a disc filled over one piece's angle, counter-clockwise from the top.
        ng::GameObject* slice = hud::Stretched(e, wheelCircle, "slice" + std::to_string(i));
        auto* disc = slice->AddComponent<ng::ui::Image>();
        disc->sprite = listBgSpritePiece[static_cast<size_t>(i % 2) % listBgSpritePiece.size()];
        disc->type = ng::ui::Image::Type::Filled;
        disc->fillMethod = ng::ui::Image::FillMethod::Radial360;
        disc->fillOrigin = 2;
        disc->fillClockwise = false;
        disc->fillAmount = 1.0f / static_cast<float>(n);
        disc->raycastTarget = false;
        slice->transform().SetLocalRotation(static_cast<float>(i) * pieceAngle);
    }
    // Separate passes put all slices first in the child order, then the lines, then the pieces.
    // The pivot at a line's foot makes it turn about the wheel's centre.
    for (int i = 0; i < n; ++i) {
        ng::GameObject* line = hud::Node(e, wheelCircle, "line" + std::to_string(i),
                                         {kit::kCentre, {0.5f, 0}, {0, 0}, {10, radius}});
        line->AddComponent<ng::ui::Image>()->sprite = "meta/wheel_separator";
        line->GetComponent<ng::ui::Image>()->raycastTarget = false;
        line->transform().SetLocalRotation(static_cast<float>(i) * pieceAngle);
    }
    for (int i = 0; i < n; ++i) {
        ng::GameObject* holder = hud::Node(e, wheelCircle, "piece" + std::to_string(i),
                                           {kit::kCentre, kit::kCentre, {0, 0}, {0, 0}});
        // The holder turns about the centre and the view sits 0.6 of the radius up inside it,
        // which puts the view on the middle line of its slice. With 45-degree slices piece 5 is at
        // 247.5.
        const float angle = static_cast<float>(i) * pieceAngle + halfPieceAngle;
        holder->transform().SetLocalRotation(angle);
        ng::GameObject* view =
            hud::Node(e, holder, "view", {kit::kCentre, kit::kCentre, {0, radius * 0.6f}, pieceSize});
        auto* piece = view->AddComponent<PieceController>();
        piece->iconImage = hud::Picture(e, view, "iconImage", "ui/icon_coin",
                                        {kit::kCentre, kit::kCentre, {0, 26}, {70, 70}});
        piece->skinFigure = kit::Figure(e, view, "skin", {kit::kCentre, kit::kCentre, {0, 12}, {100, 110}});
        piece->skinFigure->gameObject().SetActive(false);
        piece->amountText = hud::Label(e, view, "amountText", "", 30,
                                       {kit::kCentre, kit::kCentre, {0, -40}, {pieceSize.x + 20, 40}});
        listPieceController.push_back(piece);
        // Angles past the half turn are stored as negative ones: 247.5 becomes -112.5.
        listSpinAngle.push_back(angle > 179.9f ? angle - 360 : angle);
    }
}

float PickerWheel::Angle() const {
    return wheelCircle ? wheelCircle->transform().localRotation() : 0;
}

void PickerWheel::SetAngle(float degrees) {
    if (wheelCircle) wheelCircle->transform().SetLocalRotation(degrees);
}

int PickerWheel::PieceUnderPointer() const {
    if (pieceAngle <= 0) return 0;
    // The pointer sits at the top: the piece whose span holds -angle.
    const float local = Fold(-(Angle() + angleCorrect));
    // With 45-degree slices and no correction, a wheel at 112.5 gives a local angle of 247.5, and
    // 247.5 / 45 is cut to piece 5. The remainder brings a quotient that rounds up to the piece
    // count back to 0. Layout must have filled listSpinAngle first.
    return static_cast<int>(local / pieceAngle) % static_cast<int>(listSpinAngle.size());
}

void PickerWheel::StartFX() {
    for (size_t i = 0; i < listPieceController.size(); ++i) {
        ng::Transform& t = listPieceController[i]->transform();
        // A tween still running from an earlier call is killed first, otherwise both would write
        // the scale. Piece 7 starts after 0.24 s and is full size at 0.44 s.
        engine().tweens().Kill(&t);
        t.SetLocalScale({0, 0, 1});
        ng::tween::Scale(t, 1.0f, 0.2f)
            .SetEase(ng::Ease::InOutBack)
            .SetDelay(0.1f + 0.02f * static_cast<float>(i))
            .SetUpdate(true);
    }
}

void PickerWheel::UpdateDisplay(int index) {
    if (index >= 0 && index < static_cast<int>(listPieceController.size()) &&
        index < static_cast<int>(entries_.size()))
        listPieceController[static_cast<size_t>(index)]->Show(entries_[static_cast<size_t>(index)]);
}

void PickerWheel::SetNotifText(const std::string& text) {
    if (notifText) notifText->text = text;
}

void PickerWheel::Spin() {
    if (_isSpinning || pieces.empty()) return;
    _isSpinning = true;
    if (onSpinStartEvent) onSpinStartEvent();
    CalculateWeightsAndIndices();
    if (nonZeroChancesIndices.empty()) ng::log::Error("You can't set all pieces chance to zero");
    const int index = GetRandomPieceIndex();
    spin_.index = index;
    spin_.elapsed = 0;
    spin_.from = Angle();
    // Two full turns for each second of spinDuration plus the way to the winner's middle; the
    // minus sign makes the turn clockwise. For a winner at -112.5, 4 s, maxAngle 360 and no
    // correction: -(-112.5 + 2880) = -2767.5, which folds to 112.5 and puts piece 5 at the top.
    spin_.to = -(listSpinAngle[static_cast<size_t>(index)] + angleCorrect +
                 2 * maxAngle * static_cast<float>(spinDuration));
    lastMark_ = spin_.from;
    steps_ = 0;
    ticks_ = 0;
}

void PickerWheel::OnUpdate() {
    const float dt = engine().time().unscaledDeltaTime;
    // The pointer's kick: out to 10 degrees and back, at 150 degrees a second.
    if (kickPhase_ != 0 && pointer) {
        // Phase 1 swings out, 2 swings back and 0 is rest; each way takes 1/15 s. This runs before
        // the _isSpinning check, so a kick begun by the last tick can still finish.
        kick_ += (kickPhase_ == 1 ? 1.0f : -1.0f) * 150.0f * dt;
        if (kickPhase_ == 1 && kick_ >= 10) {
            kick_ = 10;
            kickPhase_ = 2;
        } else if (kickPhase_ == 2 && kick_ <= 0) {
            kick_ = 0;
            kickPhase_ = 0;
        }
        pointer->transform().SetLocalRotation(kick_);
    }
    if (!_isSpinning) return;
    SpinTurn& s = spin_;
    s.elapsed += dt;
    const float u = ng::math::Clamp01(s.elapsed / static_cast<float>(spinDuration));
    SetAngle(s.from + (s.to - s.from) * ng::EaseEvaluate(ng::Ease::InOutQuart, u));
    // A mark every half piece; every second mark a piece passed the pointer.
    while (halfPieceAngle > 0 && std::fabs(Angle() - lastMark_) >= halfPieceAngle) {
        // lastMark_ moves by half a piece, not to the current angle, so the rest carries over to
        // the next frame. A fast frame of 100 degrees with marks every 22.5 passes four marks and
        // plays two ticks.
        lastMark_ += (Angle() < lastMark_ ? -1.0f : 1.0f) * halfPieceAngle;
        if (++steps_ % 2 == 0) {
            ++ticks_;
            PlayTick();
            kickPhase_ = 1;
        }
    }
    if (u >= 1) EndSpin(s.index);
}

void PickerWheel::EndSpin(int index) {
    _isSpinning = false;
    // Folding leaves the wheel looking the same but lets the next spin start from a small angle.
    SetAngle(Fold(Angle()));
    // Both handlers are cleared before the winner is reported, so they serve one spin, and the end
    // handler may set new ones and call Spin again.
    auto end = std::move(onSpinEndEvent);
    onSpinStartEvent = {};
    onSpinEndEvent = {};
    if (end && index < static_cast<int>(pieces.size())) end(pieces[static_cast<size_t>(index)]);
}
