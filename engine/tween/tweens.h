#pragma once
// Ready-made tweens. Transform tweens target the transform's object: they die with it and
// TweenManager::Kill(&object) stops them. Widgets and sprites use To() with their own getter/setter.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace ng {
class Engine;
class Transform;
}  // namespace ng

namespace ng::tween {

// Generic: animates from getter() (read when the tween starts) to `end`.
Tween& To(Engine& e, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween& To(Engine& e, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween& To(Engine& e, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween& To(Engine& e, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// A value from `from` to `to`, handed to onValue each update.
Tween& Value(Engine& e, float from, float to, float duration, std::function<void(float)> onValue);
// Waits and then calls; a tween so it can be killed by target and placed in sequences.
Tween& Delay(Engine& e, float seconds, std::function<void()> onDone);

Tween& Move(Transform& t, Vec3 worldTarget, float duration);
Tween& LocalMove(Transform& t, Vec3 localTarget, float duration);
Tween& Scale(Transform& t, Vec3 target, float duration);
Tween& Scale(Transform& t, float uniform, float duration);
Tween& Rotate(Transform& t, float worldDegrees, float duration);
Tween& LocalRotate(Transform& t, float localDegrees, float duration);
// Shakes the local position around where it is, ending there. Strength in units, vibrato shakes
// per second, randomness 0..180 degrees of direction change.
Tween& ShakePosition(Transform& t, float duration, Vec2 strength, int vibrato = 10, float randomness = 90);
// Punch scale: springs the scale out and back.
Tween& PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10);
// Jumps to the world target in numJumps arcs of jumpPower height.
Tween& Jump(Transform& t, Vec3 worldTarget, float jumpPower, int numJumps, float duration);
enum class PathType { Linear, CatmullRom };
// Moves through the world points (starting from where the object is when the tween starts).
Tween& Path(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::Linear);

}  // namespace ng::tween
