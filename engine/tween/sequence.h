#pragma once
// Sequence: a tween made of tweens and callbacks placed on one timeline.
// Appended tweens run one after another, joined ones alongside the last appended.
// A tween placed in a sequence is driven by it and no longer by the manager.
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace ng {

class Sequence : public Tween {
  public:
    Sequence() : Tween(0) { SetEase(Ease::Linear); }

    Sequence& Append(Tween& t);
    Sequence& Join(Tween& t);
    Sequence& Insert(float atTime, Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float atTime, std::function<void()> f);

  protected:
    void Apply(float p) override;

  private:
    struct Entry {
        float start = 0;
        std::shared_ptr<Tween> tween;  // or
        std::function<void()> callback;
        bool fired = false;
    };
    void Place(float at, Tween& t);
    void Recompute();

    std::vector<Entry> entries_;
    float end_ = 0;
    float lastStart_ = 0;
    float lastTime_ = -1;
};

}  // namespace ng
