/*
 * Bends a hand's rope around walls on its way out and brings the hand back along those bends. The
 * line renderer's points are the working state: the first is home, the last is the hand, and
 * between them lie the bends, newest at index 1. While isRopeAnchored is set, a fixed step adds or
 * removes at most one bend. PullDragItem then walks the hand over the bends with a tween,
 * StartStraightRun passes it to the fixed steps through isPullDragItem, and ArriveHome clears the
 * state for the next shot.
 */
#include "game/characters/survivors/rope_wrap_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/characters/survivors/character_manager.h"
#include "game/characters/survivors/rope_control.h"
#include "game/characters/survivors/sight_line.h"
#include "game/match/key_level.h"

using ng::Vec2;
using ng::Vec3;

namespace {

// Shared by all controllers, so the missing layer is reported once and not once per hand.
bool gMissingLayerLogged = false;
// A new bend this close to the first one is the same corner seen again.
constexpr float kSameBend = 1e-3f;

// An unknown layer gives an empty mask, as shifting by a negative number is undefined.
uint32_t WrapMask() {
    const int layer = ng::Layers::NameToLayer(RopeWrapController::WRAPLAYERNAME);
    return layer < 0 ? 0u : 1u << layer;
}

// Shortens a vector but never lengthens it: (3, 4) limited to 1 becomes (0.6, 0.8), while a limit
// of 10 leaves it alone.
Vec2 ClampLength(Vec2 v, float maxLength) {
    const float l = v.Length();
    return l > maxLength && l > 0 ? v * (maxLength / l) : v;
}

}  // namespace

void RopeWrapController::ResetMissingLayerWarningForTests() {
    gMissingLayerLogged = false;
}

// Gives how far the rope turns at p1, by the law of cosines: 0 when it runs straight on, 180 when
// it doubles back. Sides 3 and 4 with 5 across give x = 0, so 90 degrees. The clamp keeps rounding
// from pushing x outside the range of acos, which would return NaN.
float RopeWrapController::BendAngle(Vec2 home, Vec2 p1, Vec2 p2) {
    const float a = Vec2::Distance(home, p1), b = Vec2::Distance(p1, p2), c = Vec2::Distance(home, p2);
    if (a < 1e-6f || b < 1e-6f) return 0;
    const float x = ng::math::Clamp((c * c - a * a - b * b) / (2 * a * b), -1.0f, 1.0f);
    return std::acos(x) * ng::kRad2Deg;
}

void RopeWrapController::OnCreate() {
    if (!ropeControl) ropeControl = GetComponent<RopeControl>();
    if (!ropeLineRenderer) ropeLineRenderer = GetComponent<ng::render::LineRenderer>();
    if (!ropeLineRenderer) ropeLineRenderer = gameObject().AddComponent<ng::render::LineRenderer>();
}

void RopeWrapController::OnStart() {
    ng::render::LineRenderer* line = ropeLineRenderer.Get();
    if (line) {
        // Read once here, so a later change of the line's width does not alter how far bends are
        // pushed off walls.
        pushOutIncrement = line->startWidth / 10.0f;
        const Vec3 home(Home(), transform().position().z);
        line->SetPositions({home, home});
    }
    if (ng::Layers::NameToLayer(WRAPLAYERNAME) < 0 && !gMissingLayerLogged) {
        gMissingLayerLogged = true;
        ng::log::Error(kMissingLayerMessage);
    }
}

// Without a home point the hand's own position serves, which makes the distance home 0.
Vec2 RopeWrapController::Home() const {
    if (ng::GameObject* home = startPos.Get()) return home->transform().position().xy();
    return transform().position().xy();
}

Vec2 RopeWrapController::HandPosition() const {
    return transform().position().xy();
}

// --- the line's phases ---------------------------------------------------------------------------

void RopeWrapController::RopeIsJustShot() {
    // A fresh rope: nothing left of the last throw's bends.
    RopeIsReleased();
    if (ng::render::LineRenderer* line = ropeLineRenderer.Get())
        line->SetPositions({Vec3(Home(), 0), Vec3(HandPosition(), 0)});
    oldAngle = currentAngle = 0;
    isRopeAnchored = true;
}

void RopeWrapController::RopeIsReleased() {
    isRopeAnchored = false;
    if (ng::render::LineRenderer* line = ropeLineRenderer.Get()) line->SetPositions({});
    pivotsAdded = 0;
    pivotSwingList.clear();
}

void RopeWrapController::PullDragItem() {
    // OnArrived sets this flag and ArriveHome clears it, so a pull-back can only start after a
    // landing.
    if (!checkAddPosline) return;
    engine().tweens().Kill(&gameObject());
    lstPosMove.clear();
    ng::render::LineRenderer* line = ropeLineRenderer.Get();
    // Works on a copy, since waypoints remove points from the line during the walk. The loop skips
    // both ends and runs backwards, giving the bends in the order the hand meets them.
    const std::vector<Vec3> pts = line ? line->positions() : std::vector<Vec3>{};
    for (int i = static_cast<int>(pts.size()) - 2; i >= 1; --i)
        lstPosMove.push_back(pts[static_cast<size_t>(i)]);
    // Even a single bend is followed: going straight from the far side would pass through its wall.
    if (lstPosMove.empty()) {
        StartStraightRun();
        return;
    }
    pathPoints_.assign(1, transform().position());
    pathPoints_.insert(pathPoints_.end(), lstPosMove.begin(), lstPosMove.end());
    // Running distance at each path point: a hand at (0, 0) with bends at (3, 0) and (3, 4) gives
    // 0, 3, 7. The tween value 5 then falls in the second segment at t = 0.5, which puts the hand
    // at (3, 2).
    pathLengths_.assign(1, 0.0f);
    for (size_t i = 1; i < pathPoints_.size(); ++i)
        pathLengths_.push_back(pathLengths_.back() +
                               Vec2::Distance(pathPoints_[i - 1].xy(), pathPoints_[i].xy()));
    pathReached_ = 0;
    // The tween is given this object as its target below, so the Kill calls that clear the hand's
    // movement find it too.
    ng::Handle<RopeWrapController> self(this);
    ng::tween::Value(
        engine(), 0, pathLengths_.back(), kPathSeconds,
        [self](float along) {
            RopeWrapController* w = self.Get();
            if (!w || w->pathPoints_.size() < 2) return;
            size_t seg = 1;
            while (seg + 1 < w->pathPoints_.size() && w->pathLengths_[seg] < along) ++seg;
            const float len = w->pathLengths_[seg] - w->pathLengths_[seg - 1];
            const float t = len > 0 ? ng::math::Clamp01((along - w->pathLengths_[seg - 1]) / len) : 1.0f;
            w->transform().SetPosition(Vec3::Lerp(w->pathPoints_[seg - 1], w->pathPoints_[seg], t));
            int reached = w->pathReached_;
            // A long frame can pass several bends at once, so each one is reported in turn. The
            // small tolerance lets the last bend count despite rounding.
            while (reached + 1 < static_cast<int>(w->pathPoints_.size()) &&
                   w->pathLengths_[static_cast<size_t>(reached + 1)] <= along + 1e-5f)
                w->OnPathWaypoint(++reached);
        })
        .SetEase(ng::Ease::Linear)
        .SetTarget(&gameObject(), gameObject().Token())
        .OnComplete([self] {
            if (RopeWrapController* w = self.Get()) w->StartStraightRun();
        });
}

void RopeWrapController::OnPathWaypoint(int index) {
    pathReached_ = index;
    ng::render::LineRenderer* line = ropeLineRenderer.Get();
    // Reaching the next bend leaves the last one behind.
    if (index >= 2 && line && line->positionCount() >= 3) {
        std::vector<Vec3> pts = line->positions();
        pts.erase(pts.end() - 2);
        line->SetPositions(std::move(pts));
    }
}

void RopeWrapController::StartStraightRun() {
    isPullDragItem = true;
    // The hand stands on the last bend it followed: the rope runs straight from home now.
    if (ng::render::LineRenderer* line = ropeLineRenderer.Get(); line && line->positionCount() > 2)
        line->SetPositions({line->positions().front(), line->positions().back()});
}

// --- physics steps -------------------------------------------------------------------------------

void RopeWrapController::OnFixedUpdate() {
    if (isRopeAnchored) WrapStep();
    if (isPullDragItem) HomeStep();
}

void RopeWrapController::WrapStep() {
    ng::render::LineRenderer* line = ropeLineRenderer.Get();
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    if (!line || !physics || line->positionCount() < 2) return;
    const Vec2 home = Home();
    // The survivor and the hand both move between steps, so the ends are refreshed before the wall
    // test uses them.
    line->SetPosition(0, Vec3(home, 0));
    line->SetPosition(line->positionCount() - 1, Vec3(HandPosition(), 0));
    const Vec2 p1 = line->GetPosition(1).xy();
    ng::RaycastHit2D hit;
    // Only the stretch from home to the nearest point is tested. A step that meets a wall here
    // does not try to unwrap.
    if (sight::WallBetween(*physics, home, p1, WrapMask(), &hit)) {
        rayToClosestPivotPoint = hit;
        Wrap(hit, home, p1);
        return;
    }
    rayToClosestPivotPoint = {};
    TryUnwrap(home);
}

void RopeWrapController::Wrap(const ng::RaycastHit2D& hit, Vec2 home, Vec2 p1) {
    ng::render::LineRenderer* line = ropeLineRenderer.Get();
    const std::vector<Vec2> corners = hit.collider->WorldVertices();
    if (corners.empty() || line->positionCount() - 2 >= kMaxBends) return;
    // The rope bends round the corner of the collider nearest to where the sight line hit it.
    Vec2 corner = corners.front();
    for (Vec2 c : corners)
        if ((c - hit.point).SqrLength() < (corner - hit.point).SqrLength()) corner = c;
    // Stores which way the rope turns here. With home (0, 0), corner (2, 0) and p1 (3, 1) the
    // cross product is 2, so side is true.
    const bool side = Vec2::Cross(p1 - corner, home - corner) > 0;
    // Set off from the corner, away from the centre of mass, so the rope does not lie on the wall
    // itself and hit it again at once.
    const Vec2 bend =
        corner + ClampLength(corner - hit.collider->BodyCenterOfMass(), kPushOutSteps * pushOutIncrement);
    std::vector<Vec3> pts = line->positions();
    if (pts.size() >= 3 && Vec2::Distance(bend, pts[1].xy()) < kSameBend) return;
    pts.insert(pts.begin() + 1, Vec3(bend, 0));
    line->SetPositions(std::move(pts));
    // One entry per bend: the back of this list belongs to index 1 of the line, so TryUnwrap must
    // remove both together.
    pivotSwingList.push_back(side);
    ++pivotsAdded;
}

void RopeWrapController::TryUnwrap(Vec2 home) {
    if (pivotsAdded < 1) return;
    ng::render::LineRenderer* line = ropeLineRenderer.Get();
    ng::PhysicsWorld* physics = engine().GetSystem<ng::PhysicsWorld>();
    const int count = line->positionCount();
    if (count >= 3) {
        const Vec2 p2 = line->GetPosition(2).xy();
        // The bend stays as long as a wall cuts the direct line from home to the point beyond it.
        if (sight::WallBetween(*physics, home, p2, WrapMask(), nullptr,
                               kUnwrapSight * Vec2::Distance(home, p2)))
            return;
    }
    if (count < 3) return;
    const Vec2 p1 = line->GetPosition(1).xy(), p2 = line->GetPosition(2).xy();
    oldAngle = currentAngle;
    currentAngle = BendAngle(home, p1, p2);
    // The turn shrinks towards 0 as the rope straightens and grows again once it has swung past,
    // so a growing angle is needed as well as the change of side below.
    if (!(currentAngle > oldAngle)) return;
    // The stored side was true for a positive cross product, so a match here means the sign has
    // flipped. If p2 in the example from Wrap moves to (3, -1), the product is -2, negative is
    // true and the bend goes.
    const bool negative = Vec2::Cross(p2 - p1, home - p1) < 0;
    if (pivotSwingList.empty() || negative != pivotSwingList.back()) return;
    --pivotsAdded;
    std::vector<Vec3> pts = line->positions();
    pts.erase(pts.begin() + 1);
    line->SetPositions(std::move(pts));
    pivotSwingList.pop_back();
}

void RopeWrapController::HomeStep() {
    const Vec2 home = Home();
    const Vec3 at = transform().position();
    const float d = Vec2::Distance(at.xy(), home);
    if (d > kHomeReach) {
        // The step is cut to the distance left, so the hand cannot overshoot home and swing back
        // and forth.
        const Vec2 step = (home - at.xy()) * (std::min(kHomeStep, d) / d);
        transform().SetPosition(Vec3(at.xy() + step, at.z));
        return;
    }
    ArriveHome();
}

void RopeWrapController::ArriveHome() {
    ng::Transform& t = transform();
    if (ng::GameObject* home = startPos.Get()) t.SetParent(&home->transform(), false);
    t.SetLocalPosition({});
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(0);
    RopeControl* rope = ropeControl.Get();
    CharacterManager* owner = rope ? rope->player.Get() : nullptr;
    // From here the hand can be fired again, and the next Draw hides the glove.
    if (rope) rope->isRopeShot = false;
    if (owner)
        if (KeyLevel* key = owner->keyDrop.Get()) {
            // The carried object is switched off, not destroyed, before the owner is told that the
            // drag is done.
            key->gameObject().SetActive(false);
            owner->CheckHandDragDone();
        }
    isRopeAnchored = false;
    isPullDragItem = false;
    checkAddPosline = false;
    if (owner) owner->isAttack = false;
    RopeIsReleased();
}

// --- drawing -------------------------------------------------------------------------------------

void RopeWrapController::OnLateUpdate() {
    Draw();
}

void RopeWrapController::Draw() {
    ng::render::LineRenderer* line = ropeLineRenderer.Get();
    if (!line) return;
    const int count = line->positionCount();
    // Fixed steps and frames run at different rates, so both ends are set again here to keep the
    // rope on the hand. The outline copies the points only after that.
    if (count >= 1) line->SetPosition(0, Vec3(Home(), 0));
    if (count >= 2) line->SetPosition(count - 1, Vec3(HandPosition(), 0));
    if (ng::render::LineRenderer* outline = ropeOutline.Get()) outline->AssignPositions(line->positions());
    ng::render::SpriteRenderer* g = glove.Get();
    if (!g) return;
    RopeControl* rope = ropeControl.Get();
    const bool out = rope && rope->isRopeShot;
    g->SetEnabled(out);
    if (!out) return;
    // Open on the way out, closed on the way back; without closed art the open one serves both
    // ways.
    const std::string& art = isRopeAnchored || gloveClosedArt.empty() ? gloveOpenArt : gloveClosedArt;
    if (!art.empty() && g->artName() != art) g->SetArt(art);
    // The glove points away from the rope's last stretch.
    const Vec2 from = count >= 2 ? line->GetPosition(count - 2).xy() : Home();
    const Vec2 dir = HandPosition() - from;
    // With almost no length there is no usable direction, so the glove keeps its last rotation.
    if (dir.SqrLength() > 1e-6f) {
        g->transform().SetRotation(ng::math::AngleDeg(dir));
        g->flipY = dir.x < 0;  // thumb up either way
    }
}
