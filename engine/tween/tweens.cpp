/*
 * Builds each ready-made animation as a FunctionTween: begin records the start state, apply writes
 * the value for progress p, and a distance function, where given, serves speed-based durations.
 * Begin and apply share the start state through a shared_ptr, because std::function copies its
 * captures. Transform tweens capture a raw Transform pointer and go through Targeted, which ties
 * them to the object's life.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"

namespace ng::tween {
namespace {

// Blends with start + (end - start) * p and does not clamp, so eases that overshoot carry the
// value past end: start 2, end 6 and p = 1.1 set 6.4. Distance is measured from the getter's value
// at start-up, after begin has run.
template <class V>
Tween& Generic(Engine& e, std::function<V()> get, std::function<void(V)> set, V end, float duration,
               std::function<float(V, V)> distance) {
    auto start = std::make_shared<V>();
    return e.tweens().Create<FunctionTween>(
        duration, [get, start] { *start = get(); },
        [set, start, end](float p) { set(*start + (end - *start) * p); },
        [get, end, distance] { return distance ? distance(get(), end) : 0.0f; });
}

// The target is the GameObject, not the Transform, so killing by target needs the object's
// address. The token lets Advance kill the tween before it calls a setter on a dead object.
Tween& Targeted(Tween& t, Transform& tr) {
    GameObject& o = tr.gameObject();
    return t.SetTarget(&o, o.Token());
}

}  // namespace

Tween& To(Engine& e, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Generic<float>(e, std::move(get), std::move(set), end, duration,
                          [](float a, float b) { return std::fabs(b - a); });
}
Tween& To(Engine& e, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    return Generic<Vec2>(e, std::move(get), std::move(set), end, duration,
                         [](Vec2 a, Vec2 b) { return Vec2::Distance(a, b); });
}
Tween& To(Engine& e, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return Generic<Vec3>(e, std::move(get), std::move(set), end, duration,
                         [](Vec3 a, Vec3 b) { return Vec3::Distance(a, b); });
}
Tween& To(Engine& e, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    // No distance function is given here, so a speed-based color tween gets a zero duration and
    // jumps to its end.
    auto start = std::make_shared<Color>();
    return e.tweens().Create<FunctionTween>(
        duration, [get, start] { *start = get(); },
        [set, start, end](float p) { set(Color::Lerp(*start, end, p)); });
}

Tween& Value(Engine& e, float from, float to, float duration, std::function<void(float)> onValue) {
    return e.tweens().Create<FunctionTween>(
        duration, nullptr, [from, to, onValue](float p) { onValue(from + (to - from) * p); },
        [from, to] { return std::fabs(to - from); });
}

// The wait is the tween's duration, not its delay. The empty apply is required, since
// FunctionTween calls apply_ unchecked. Chaining another OnComplete replaces onDone.
Tween& Delay(Engine& e, float seconds, std::function<void()> onDone) {
    return e.tweens()
        .Create<FunctionTween>(seconds, nullptr, [](float) {})
        .SetEase(Ease::Linear)
        .OnComplete(std::move(onDone));
}

Tween& Move(Transform& t, Vec3 target, float duration) {
    Transform* tp = &t;
    return Targeted(To(t.gameObject().engine(), std::function<Vec3()>([tp] { return tp->position(); }),
                       std::function<void(Vec3)>([tp](Vec3 v) { tp->SetPosition(v); }), target, duration),
                    t);
}

Tween& LocalMove(Transform& t, Vec3 target, float duration) {
    Transform* tp = &t;
    return Targeted(
        To(t.gameObject().engine(), std::function<Vec3()>([tp] { return tp->localPosition(); }),
           std::function<void(Vec3)>([tp](Vec3 v) { tp->SetLocalPosition(v); }), target, duration),
        t);
}

Tween& Scale(Transform& t, Vec3 target, float duration) {
    Transform* tp = &t;
    return Targeted(To(t.gameObject().engine(), std::function<Vec3()>([tp] { return tp->localScale(); }),
                       std::function<void(Vec3)>([tp](Vec3 v) { tp->SetLocalScale(v); }), target, duration),
                    t);
}

Tween& Scale(Transform& t, float uniform, float duration) {
    return Scale(t, Vec3{uniform, uniform, uniform}, duration);
}

// Degrees are blended as plain numbers with no wrap-around: from a reading of 350 to a target of
// 10 it turns back through 340 degrees, not forward 20.
Tween& Rotate(Transform& t, float degrees, float duration) {
    Transform* tp = &t;
    return Targeted(To(t.gameObject().engine(), std::function<float()>([tp] { return tp->rotation(); }),
                       std::function<void(float)>([tp](float v) { tp->SetRotation(v); }), degrees, duration),
                    t);
}

Tween& LocalRotate(Transform& t, float degrees, float duration) {
    Transform* tp = &t;
    return Targeted(
        To(t.gameObject().engine(), std::function<float()>([tp] { return tp->localRotation(); }),
           std::function<void(float)>([tp](float v) { tp->SetLocalRotation(v); }), degrees, duration),
        t);
}

// Draws a list of fading offsets at start-up, then blends from one to the next as p grows. A
// vibrato of 10 over 0.5 s makes 5 steps, and very short shakes still get one.
Tween& ShakePosition(Transform& t, float duration, Vec2 strength, int vibrato, float randomness) {
    Transform* tp = &t;
    Engine& e = t.gameObject().engine();
    struct State {
        Vec3 origin;
        std::vector<Vec2> offsets;
    };
    auto st = std::make_shared<State>();
    Random* rng = &e.random();
    const int steps = std::max(1, static_cast<int>(std::round(vibrato * duration)));
    return Targeted(
        e.tweens()
            .Create<FunctionTween>(
                duration,
                [tp, st, rng, steps, strength, randomness] {
                    st->origin = tp->localPosition();
                    st->offsets.clear();
                    float angle = rng->Range(0.0f, 360.0f);
                    for (int i = 0; i < steps; ++i) {
                        float fade = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
                        // Each direction is opposite the last, give or take randomness degrees, so
                        // the object swings across its origin.
                        angle += 180.0f + rng->Range(-randomness, randomness);
                        Vec2 dir = math::Rotate({1, 0}, angle);
                        st->offsets.push_back({dir.x * strength.x * fade, dir.y * strength.y * fade});
                    }
                    st->offsets.push_back({0, 0});
                },
                [tp, st](float p) {
                    // offsets holds steps + 1 entries: with 5 steps, p = 0.5 gives f = 2.5,
                    // halfway between offsets 2 and 3. p must not be negative, as f becomes an
                    // unsigned index.
                    float f = p * static_cast<float>(st->offsets.size() - 1);
                    size_t i = static_cast<size_t>(f);
                    if (i + 1 >= st->offsets.size()) {
                        tp->SetLocalPosition(st->origin);
                        return;
                    }
                    Vec2 o = Vec2::Lerp(st->offsets[i], st->offsets[i + 1], f - static_cast<float>(i));
                    tp->SetLocalPosition(st->origin + Vec3(o));
                })
            .SetEase(Ease::Linear),
        t);
}

Tween& PunchScale(Transform& t, Vec3 punch, float duration, int vibrato) {
    Transform* tp = &t;
    auto origin = std::make_shared<Vec3>();
    Engine& e = t.gameObject().engine();
    return Targeted(e.tweens()
                        .Create<FunctionTween>(
                            duration, [tp, origin] { *origin = tp->localScale(); },
                            [tp, origin, punch, vibrato](float p) {
                                // With vibrato 10 the sine makes 5 half-waves: p = 0.1 gives k =
                                // 0.9 and p = 0.3 gives -0.7. The (1 - p) factor brings k to 0 at
                                // the end, whatever the vibrato.
                                float k = std::sin(p * kPi * static_cast<float>(vibrato) * 0.5f) * (1 - p);
                                tp->SetLocalScale(*origin + punch * k);
                            })
                        .SetEase(Ease::Linear),
                    t);
}

Tween& Jump(Transform& t, Vec3 target, float jumpPower, int numJumps, float duration) {
    Transform* tp = &t;
    auto start = std::make_shared<Vec3>();
    numJumps = std::max(1, numJumps);
    Engine& e = t.gameObject().engine();
    return Targeted(e.tweens()
                        .Create<FunctionTween>(
                            duration, [tp, start] { *start = tp->position(); },
                            [tp, start, target, jumpPower, numJumps](float p) {
                                Vec3 base = Vec3::Lerp(*start, target, p);
                                // Phase runs from 0 to 1 within each hop. With 2 jumps, p = 0.25
                                // gives 0.5, the top of the first arc, and p = 0.5 gives 0, a
                                // landing.
                                float phase = std::fmod(p * static_cast<float>(numJumps), 1.0f);
                                if (p >= 1) phase = 0;
                                // 4 * phase * (1 - phase) peaks at 1, so jumpPower is the height
                                // above the straight line.
                                base.y += jumpPower * 4 * phase * (1 - phase);
                                tp->SetPosition(base);
                            })
                        .SetEase(Ease::Linear),
                    t);
}

Tween& Path(Transform& t, std::vector<Vec3> points, float duration, PathType type) {
    Transform* tp = &t;
    struct State {
        std::vector<Vec3> pts;
        std::vector<float> cumulative;
    };
    auto st = std::make_shared<State>();
    auto pts = std::make_shared<std::vector<Vec3>>(std::move(points));
    Engine& e = t.gameObject().engine();
    // cumulative[i] is the path length from the start to point i, which lets apply place the
    // object by distance travelled rather than by point count.
    auto build = [tp, st, pts] {
        st->pts.clear();
        st->pts.push_back(tp->position());
        for (auto& p : *pts) st->pts.push_back(p);
        st->cumulative.assign(1, 0.0f);
        for (size_t i = 1; i < st->pts.size(); ++i)
            st->cumulative.push_back(st->cumulative.back() + Vec3::Distance(st->pts[i - 1], st->pts[i]));
    };
    auto apply = [tp, st, type](float p) {
        const auto& P = st->pts;
        if (P.size() < 2) return;
        float total = st->cumulative.back();
        float d = math::Clamp01(p) * total;
        // Finds the segment holding distance d. With cumulative lengths 0, 2, 5 and p = 0.8, d is
        // 4, so seg is 2 and u is 2/3.
        size_t seg = 1;
        while (seg < P.size() - 1 && st->cumulative[seg] < d) ++seg;
        float segLen = st->cumulative[seg] - st->cumulative[seg - 1];
        // Repeated points make a zero-length segment, where u = 1 avoids dividing by zero.
        float u = segLen > 0 ? (d - st->cumulative[seg - 1]) / segLen : 1.0f;
        if (type == PathType::Linear) {
            tp->SetPosition(Vec3::Lerp(P[seg - 1], P[seg], u));
            return;
        }
        // The curve needs a neighbour on each side, so the end points are repeated where there is
        // none. It passes through p1 at u = 0 and p2 at u = 1, but u comes from straight-line
        // lengths, so speed can vary along bends.
        Vec3 p0 = P[seg > 1 ? seg - 2 : 0], p1 = P[seg - 1], p2 = P[seg],
             p3 = P[std::min(seg + 1, P.size() - 1)];
        float u2 = u * u, u3 = u2 * u;
        Vec3 r = (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
                  (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
                 0.5f;
        tp->SetPosition(r);
    };
    auto distance = [tp, pts] {
        float d = 0;
        Vec3 prev = tp->position();
        for (auto& p : *pts) {
            d += Vec3::Distance(prev, p);
            prev = p;
        }
        return d;
    };
    return Targeted(e.tweens().Create<FunctionTween>(duration, build, apply, distance), t);
}

}  // namespace ng::tween
