/*
 * Plays a list of shots, each showing figures in a level either as a line-up on clear floor or as
 * a run along a path with monsters beside it. Input, taps and the timer change only wanted_;
 * OnUpdate sees that it differs from current_, clears the old shot, swaps the level if needed and
 * builds the new one. The builders and UpdateTour write cameraAt_, and OnLateUpdate moves the
 * camera there before it places the labels. The director needs the canvas from Bind by the time
 * OnStart runs, or it makes no captions or labels.
 */
#include "game/showcase/showcase_scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/anim_assets.h"
#include "engine/anim/bone_follower.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/waypoint_marker.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/characters/character_animation_controller.h"
#include "game/match/level_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/target_key_level.h"
#include "game/match/target_move_end_level.h"

using ng::GameObject;
using ng::Vec2;

namespace {

// Also the test for what counts as a monster: a figure with a different skeleton gets monster
// spacing, light and captions.
constexpr const char* kSurvivor = kShowcaseSurvivor;
// Line-up figures are half-way through their animations this long into the shot, when
// tools/showcase.script takes its picture: a one-frame contact shows the action, not its start.
constexpr float kPoseAt = 0.6f;
// Used both to move the runner and to work out how far it gets within a shot, so the monsters are
// placed along the stretch it covers.
constexpr float kRunSpeed = 3.6f;  // tour runner, units per second
// Figures stand at most this far apart (a few survivors, many, monsters); closer when the view is
// narrow. A long line-up finds no clear floor in the busier levels.
constexpr float kSurvivorSpacing = 1.8f, kCrowdSpacing = 1.45f, kMonsterSpacing = 3.3f;
// Closest they may stand: a survivor's width, a monster's reaching arm.
constexpr float kSurvivorReach = 1.0f, kMonsterReach = 3.1f;

const ng::Color kInk = ng::Color::Hex(0x2b2340);
const ng::Color kWarmWhite = ng::Color::Hex(0xfffaf0);
const ng::Color kSurvivorLight = ng::Color::Hex(0xfff1d6);
// Monsters get a cold light that is none of their glow colours.
const ng::Color kMonsterLight = ng::Color::Hex(0xc6d8ff);

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

float PathLength(const std::vector<Vec2>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += Vec2::Distance(path[i - 1], path[i]);
    return length;
}

// The point at a distance along the path, and the direction there.
Vec2 AlongPath(const std::vector<Vec2>& path, float distance, Vec2* direction = nullptr) {
    // Walks the segments, taking each length off the distance until the rest fits. On the path
    // (0,0), (3,0), (3,4) a distance of 5 leaves 2 after the first segment, half of the second,
    // which gives (3,2) heading up. A distance past the end stops at the last point.
    if (path.empty()) return {};
    for (size_t i = 1; i < path.size(); ++i) {
        const float step = Vec2::Distance(path[i - 1], path[i]);
        if (distance <= step || i + 1 == path.size()) {
            if (direction) *direction = (path[i] - path[i - 1]).Normalized();
            // Two equal points in a row give a step of 0; the check avoids dividing by it and
            // takes the later point.
            return Vec2::Lerp(path[i - 1], path[i], step > 0 ? std::min(1.0f, distance / step) : 1.0f);
        }
        distance -= step;
    }
    // Reached only with a single point, which has no direction of its own, so the result faces
    // right.
    if (direction) *direction = {1, 0};
    return path.front();
}

ng::ui::Text* Label(ng::Engine& e, GameObject* parent, const std::string& name, int fontSize, Vec2 anchor,
                    Vec2 pivot, Vec2 pos, Vec2 size, ng::ui::TextAnchor alignment) {
    GameObject* o = e.CreateObject(name, parent);
    ng::ui::EnsureRect(*o).Place(anchor, pivot, pos, size);
    auto* t = o->AddComponent<ng::ui::Text>();
    t->fontSize = fontSize;
    t->bold = true;
    t->alignment = alignment;
    t->color = kWarmWhite;
    t->effect = ng::ui::Text::Effect::Outline;
    t->effectColor = kInk;
    t->effectDistance = 2;
    t->wrap = false;
    // Text must not catch touches, or a tap on a caption would not reach the full-screen button
    // behind it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

void ShowcaseDirector::Bind(ng::render::Camera* camera, ng::ui::Canvas* canvas) {
    camera_ = camera;
    canvas_ = canvas;
}

void ShowcaseDirector::SetPlan(std::vector<ShowcaseShot> plan) {
    plan_ = std::move(plan);
    planSet_ = true;
    // An index of -1 matches no shot, so the next update builds shot 0 even if shot 0 of the
    // former plan was showing. planSet_ keeps OnStart from replacing this plan with the built-in
    // one.
    current_ = -1;
    wanted_ = 0;
}

void ShowcaseDirector::Next() {
    // Only the wish changes here. Several presses within one frame move it several steps, and
    // OnUpdate then builds just the last one. After the final shot it wraps to the first.
    if (!plan_.empty()) wanted_ = (wanted_ + 1) % static_cast<int>(plan_.size());
}

void ShowcaseDirector::Previous() {
    if (!plan_.empty())
        wanted_ = (wanted_ + static_cast<int>(plan_.size()) - 1) % static_cast<int>(plan_.size());
}

void ShowcaseDirector::Show(int index) {
    // An index outside the plan is ignored and the present wish stays.
    if (index >= 0 && index < static_cast<int>(plan_.size())) wanted_ = index;
}

void ShowcaseDirector::OnStart() {
    if (!planSet_) plan_ = BuildShowcasePlan();
    if (plan_.empty()) ng::log::Warning("showcase: nothing to show");
    ng::ui::Canvas* canvas = canvas_.Get();
    // Without a canvas the shots still play, but with no captions, no labels and no tap to step
    // on.
    if (!canvas) return;
    ng::Engine& e = engine();
    GameObject* root = &canvas->gameObject();
    // A tap anywhere steps on; the captions and labels above it let touches through.
    GameObject* tap = e.CreateObject("btnNext", root);
    ng::ui::EnsureRect(*tap).Stretch();
    auto* catcher = tap->AddComponent<ng::ui::Image>();
    // The image is there to give the button an area; alpha 0 keeps it unseen, and the None
    // transition below keeps the button from tinting it.
    catcher->color = ng::Color::Hex(0x000000, 0);
    auto* button = tap->AddComponent<ng::ui::Button>();
    button->targetGraphic = catcher;
    button->transition = ng::ui::Selectable::Transition::None;
    // A handle instead of this, because the button sits under the canvas and may outlive the
    // director; the listener then finds null and does nothing.
    ng::Handle<ShowcaseDirector> self(this);
    button->onClick.AddListener([self] {
        if (ShowcaseDirector* d = self.Get()) d->Next();
    });
    // A dim band under the caption, so it reads over lit floors and figures alike.
    GameObject* band = e.CreateObject("CaptionBand", root);
    ng::ui::EnsureRect(*band).Place({0.5f, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    band->GetComponent<ng::ui::RectTransform>()->SetAnchors({0, 1}, {1, 1});
    auto* shade = band->AddComponent<ng::ui::Image>();
    shade->color = ng::Color::Hex(0x140f22, 0.55f);
    shade->raycastTarget = false;
    // Figure labels get their own parent under the canvas, apart from the figures, which live in
    // the world. MakeFigure makes no labels when this parent is absent.
    labelRoot_ = e.CreateObject("Labels", root);
    ng::ui::EnsureRect(*labelRoot_.Get()).Stretch();
    using ng::ui::TextAnchor;
    title_ = Label(e, root, "Place", 30, {0, 1}, {0, 1}, {28, -20}, {900, 40}, TextAnchor::UpperLeft);
    subtitle_ = Label(e, root, "Shot", 22, {0, 1}, {0, 1}, {28, -60}, {900, 32}, TextAnchor::UpperLeft);
    counter_ = Label(e, root, "Counter", 22, {1, 1}, {1, 1}, {-28, -24}, {420, 32}, TextAnchor::UpperRight);
    ng::ui::Text* hint =
        Label(e, root, "Hint", 16, {1, 1}, {1, 1}, {-28, -58}, {420, 26}, TextAnchor::UpperRight);
    hint->text = "tap or \xE2\x86\x92 next    \xE2\x86\x90 back    P hold";
    hint->color = ng::Color::Hex(0xfff1d6, 0.8f);
}

void ShowcaseDirector::HandleInput() {
    ng::InputSystem* input = engine().GetSystem<ng::InputSystem>();
    if (!input) return;
    if (input->GetKeyDown("Right") || input->GetKeyDown("Space") || input->GetKeyDown("Return")) Next();
    if (input->GetKeyDown("Left")) Previous();
    if (input->GetKeyDown("P")) autoAdvance = !autoAdvance;
}

void ShowcaseDirector::OnUpdate() {
    HandleInput();
    if (plan_.empty()) return;
    // A change of level takes two frames. In the first, the figures and the old level are
    // destroyed and current_ stays as it was, so this branch is entered again in the next frame,
    // where the new level is built. ClearShot then runs a second time on empty lists, which does
    // no harm.
    if (wanted_ != current_) {
        ClearShot();
        const ShowcaseShot& shot = plan_[static_cast<size_t>(wanted_)];
        if (!EnsureLevel(shot.level)) return;  // the old level goes first, the new one comes next frame
        current_ = wanted_;
        shotTime_ = 0;
        BuildShot(shot);
        UpdateCaption();
        return;
    }
    const ShowcaseShot& shot = plan_[static_cast<size_t>(current_)];
    // Unscaled time, so slowing or stopping the game clock does not hold the show.
    shotTime_ += engine().time().unscaledDeltaTime;
    if (shot.kind == ShowcaseShot::Kind::Tour) UpdateTour();
    // The time keeps counting while auto-advance is off, so switching it back on after the shot's
    // length has passed steps on in that same frame. In a plan of one shot, Next wraps to the same
    // index and the shot simply stays.
    if (autoAdvance && shotTime_ >= shot.seconds) Next();
}

void ShowcaseDirector::OnLateUpdate() {
    // Runs after the updates have settled cameraAt_. The camera moves first because the labels are
    // projected through it and would otherwise trail by a frame. Its own z is kept.
    if (ng::render::Camera* cam = camera_.Get())
        cam->transform().SetPosition({cameraAt_.x, cameraAt_.y, cam->transform().position().z});
    PlaceLabels();
}

bool ShowcaseDirector::EnsureLevel(int level) {
    // The result tells OnUpdate whether it may build the shot now: true to go on, false when the
    // old level was only just destroyed and the call must be repeated next frame.
    if (levelNumber_ == level) return true;
    if (GameObject* old = level_.Get()) {
        engine().Destroy(old);
        level_ = {};
        return false;
    }
    // Recorded before the build is tried, so that a level that fails to build is not tried again
    // for each further shot that uses it.
    levelNumber_ = level;
    // Dropped so that no shot reads the former level's grid or start point; if the new level fails
    // to build, the shots fall back to the origin.
    levelController_ = {};
    const std::string path = "Levels/Level_" + std::to_string(level);
    GameObject* root = engine().Instantiate(path);
    if (!root) {
        ng::log::Warning("showcase: " + path + " did not build; its shots show no level");
        return true;
    }
    level_ = root;
    // No match runs here: the level's guide arrows would point the viewer at nothing to do.
    for (ng::render::WaypointMarker* m : root->GetComponentsInChildren<ng::render::WaypointMarker>(true))
        m->SetEnabled(false);
    if (auto* lc = root->GetComponent<LevelController>()) {
        // Must happen before BuildShot, which follows in the same frame and searches this grid for
        // floor and for the runner's path.
        lc->ScanPathGrid();
        levelController_ = lc;
    }
    return true;
}

void ShowcaseDirector::ClearShot() {
    // Lights and caught survivors are children of the figures, so destroying this one root takes
    // them all.
    if (GameObject* f = figureRoot_.Get()) engine().Destroy(f);
    figureRoot_ = {};
    // The labels hang under the canvas and not under the figure root, so each is destroyed by
    // itself, before the list that holds their handles is cleared.
    for (Figure& f : figures_)
        if (ng::ui::Text* t = f.label.Get()) engine().Destroy(&t->gameObject());
    figures_.clear();
    path_.clear();
}

void ShowcaseDirector::BuildShot(const ShowcaseShot& shot) {
    ng::log::Debug("showcase: " + std::to_string(current_ + 1) + "/" + std::to_string(plan_.size()) + " " +
                   shot.id);
    figureRoot_ = engine().CreateObject("Figures");
    // The shot's own zoom; BuildStage may widen it afterwards for a narrow screen.
    if (ng::render::Camera* cam = camera_.Get()) cam->orthographicSize = shot.zoom;
    if (auto* rs = engine().GetSystem<ng::render::RenderSystem>()) {
        rs->lighting().enabled = true;
        rs->SetGlobalLight(false);
    }
    if (shot.kind == ShowcaseShot::Kind::Tour)
        BuildTour(shot);
    else
        BuildStage(shot);
}

// Builds one figure with its light, the survivor it holds if any, and its label. On a tour the
// figure gets no label, a wider light, and an animation that starts from its beginning instead of
// being moved ahead.
GameObject* ShowcaseDirector::MakeFigure(const ShowcaseFigure& f, Vec2 at, bool facingLeft, bool tour) {
    ng::Engine& e = engine();
    auto data = ng::anim::AnimAssets::Shared().Skeleton(f.skeleton);
    GameObject* o = e.CreateObject(f.skeleton, figureRoot_.Get());
    o->transform().SetPosition({at.x, at.y, 0});
    auto* skeleton = o->AddComponent<ng::anim::SkeletonRenderer>();
    skeleton->SetSkeletonData(data);
    skeleton->ySort = true;
    auto* anim = o->AddComponent<CharacterAnimationController>();
    anim->characterSkeleton = skeleton;
    if (!f.skins.empty()) anim->SetSkin(f.skins);
    anim->SetAnimation(f.animation, true);
    if (facingLeft) anim->SetScaleSkeletonX(-1);
    const ng::anim::Animation* clip = data ? data->FindAnimation(f.animation) : nullptr;
    // Starts the clip at the point from which it will be half-way when the picture is taken. For a
    // clip of 1 s that is 1.5 - 0.6 = 0.9; 0.6 s later it stands at 1.5, which is 0.5 into the
    // next round. Using 1.5 lengths rather than 0.5 keeps the difference from going negative. An
    // empty clip is skipped, as fmod by 0 gives no number.
    if (!tour && clip && clip->duration > 0)
        skeleton->UpdateNow(
            std::fmod(clip->duration * 1.5f - std::fmod(kPoseAt, clip->duration), clip->duration));

    const bool monster = f.skeleton != kSurvivor;
    const float height = data ? data->height : 1.0f;
    GameObject* lightObject = e.CreateObject("Light", o);
    // The figure's origin is at its feet, so this puts the light a little below the middle of the
    // body.
    lightObject->transform().SetLocalPosition({0, height * 0.45f, 0});
    auto* light = lightObject->AddComponent<ng::render::Light2D>();
    light->color = monster ? kMonsterLight : kSurvivorLight;
    // On stage each figure stands in its own pool of light; on tour the lights reach farther.
    const float reach = tour ? 1.6f : 1.0f;
    light->innerRadius = (monster ? 0.9f : 0.5f) * reach;
    light->outerRadius = (monster ? 3.0f : 1.7f) * reach;
    light->intensity = tour ? 1.0f : 0.85f;

    if (!f.caughtAnimation.empty()) {
        GameObject* hang = e.CreateObject("Caught", o);
        auto* follower = hang->AddComponent<ng::anim::BoneFollower>();
        follower->SetTarget(skeleton, "catch");
        // Moves the holder to the bone at once, rather than waiting for the follower's own update.
        follower->Follow();
        GameObject* caught = e.CreateObject(kSurvivor, hang);
        auto* cs = caught->AddComponent<ng::anim::SkeletonRenderer>();
        cs->SetSkeletonData(ng::anim::AnimAssets::Shared().Skeleton(kSurvivor));
        cs->sortingOrder = 1;  // in front of the hand that holds it
        auto* ca = caught->AddComponent<CharacterAnimationController>();
        ca->characterSkeleton = cs;
        ca->SetSkin({"Char/A0"});
        ca->SetAnimation(f.caughtAnimation, true);
        if (facingLeft) ca->SetScaleSkeletonX(-1);
        // Held by the raised hand: move the figure so that hand is in the monster's grip.
        skeleton->UpdateNow(0);
        follower->Follow();
        cs->UpdateNow(0);
        // Starts at the holder itself, so if neither hand bone is found the offset below is zero
        // and the survivor stays where it is.
        Vec2 grip = hang->transform().position().xy(), hand;
        float handTurn = 0, best = -1e30f;
        for (const char* bone : {"hand_left", "hand_right"})
            if (cs->GetBoneWorld(bone, hand, handTurn) && hand.y > best) {
                // Keeps the higher of the two hands, which is taken as the raised one.
                best = hand.y;
                grip = hand;
            }
        // Shifts the survivor so that the hand lands on the holder: with the holder at (5, 3) and
        // the hand at (4.8, 4.2) the offset is (0.2, -1.2).
        const Vec2 offset = hang->transform().position().xy() - grip;
        caught->transform().SetLocalPosition({offset.x, offset.y, 0});
    }

    Figure fig;
    fig.object = o;
    fig.height = height;
    if (!tour && labelRoot_.Get()) {
        ng::ui::Text* t = Label(e, labelRoot_.Get(), "Label", 20, {0, 0}, {0.5f, 1}, {}, {280, 56},
                                ng::ui::TextAnchor::UpperCenter);
        t->text = f.label;
        fig.label = t;
    }
    figures_.push_back(fig);
    return o;
}

Vec2 ShowcaseDirector::LevelStart() const {
    // Gives the world origin when there is no level controller or the level has no start point.
    if (LevelController* lc = levelController_.Get())
        if (TargetKeyLevel* start = lc->startPoint.Get()) return start->transform().position().xy();
    return {};
}

namespace {

float OverlapArea(const ng::render::Bounds2& a, const ng::render::Bounds2& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    // Both sides must be positive: two boxes apart in both directions give two negative numbers
    // whose product would look like an overlap. Boxes that only touch count as 0.
    return w > 0 && h > 0 ? w * h : 0.0f;
}

}  // namespace

// Looks for the best cell on which to centre a line-up and returns the point at the middle of its
// lower edge, for the feet. The view is given relative to the feet. Falls back to the level's
// start when there is no grid or no place is wide enough.
Vec2 ShowcaseDirector::StageSpot(float span, float height, ng::render::Bounds2 view) {
    const Vec2 start = LevelStart();
    LevelController* lc = levelController_.Get();
    if (!lc || lc->pathGrid.CellCount() == 0) return start;
    const ng::nav::PathGrid& grid = lc->pathGrid;
    const float node = grid.NodeSize();
    // What stands or lies in the level besides floors and walls (props, mats, spots, vents,
    // cabinets, doors): a line-up in front of them reads as clutter.
    std::vector<ng::render::Bounds2> clutter;
    if (GameObject* level = level_.Get())
        for (GameObject* group : level->children()) {
            if (group->name() == "Floors" || group->name() == "Walls") continue;
            for (ng::render::Renderer* r : group->GetComponentsInChildren<ng::render::Renderer>()) {
                ng::render::Bounds2 b;
                if (r->GetWorldBounds(b)) clutter.push_back(b);
            }
        }
    const Vec2 mapHalf{static_cast<float>(grid.Width()) * node * 0.5f,
                       static_cast<float>(grid.Depth()) * node * 0.5f};
    const ng::render::Bounds2 map{grid.Centre() - mapHalf, grid.Centre() + mapHalf};
    // Cells needed on each side of the middle one, rounded up. A span of 5.4 with cells of 0.5
    // gives 6, so 13 cells in a row must be clear.
    const int half = static_cast<int>(std::ceil(span * 0.5f / node));
    const float viewArea = view.size().x * view.size().y;
    // The figures stand on walkable cells with one clear row below (no wall in front of their
    // feet) and, at best, clear rows up to their height. Among those: least clutter where the
    // figures and their labels are, then least clutter and void in the view, then nearest the start.
    const int tall = static_cast<int>(std::ceil(height / node));
    // The strictest demand goes first, and the first pass that finds a place ends the search, even
    // if a looser one could score better. The last pass asks only for the row of the feet and the
    // one below.
    for (int rows : {tall, 1, 0}) {
        bool found = false;
        float best = 1e30f;
        ng::nav::Cell bestCell;
        for (int y = 0; y < grid.Depth(); ++y)
            for (int x = 0; x < grid.Width(); ++x) {
                bool clear = true;
                for (int dy = -1; dy <= rows && clear; ++dy)
                    for (int dx = -half; dx <= half && clear; ++dx)
                        clear = grid.IsWalkable(ng::nav::Cell{x + dx, y + dy});
                if (!clear) continue;
                const Vec2 feet = grid.CellToWorld({x, y}) - Vec2{0, node * 0.5f};
                const float w = (static_cast<float>(half) + 0.5f) * node;
                // Reaches 1.2 cells below the feet to take in the labels, and up to the height of
                // the tallest figure.
                const ng::render::Bounds2 strip{feet - Vec2{w, 1.2f * node}, feet + Vec2{w, height}};
                const ng::render::Bounds2 seen{feet + view.min, feet + view.max};
                float stripClutter = 0, viewClutter = 0;
                for (const ng::render::Bounds2& b : clutter) {
                    stripClutter += OverlapArea(strip, b);
                    viewClutter += OverlapArea(seen, b);
                }
                // The part of the view that falls outside the map; 0 when the whole view lies
                // within it.
                const float voidArea = viewArea - OverlapArea(seen, map);
                // Lower is better. A square unit of clutter behind the figures weighs 100 times as
                // much as one elsewhere in the view, while 20 units of distance from the start add
                // only 1, so distance mostly settles near ties.
                const float score =
                    stripClutter * 100 + viewClutter + voidArea + Vec2::Distance(feet, start) * 0.05f;
                // On equal scores the cell found first stays, so the same level and view give the
                // same place each time.
                if (score >= best) continue;
                best = score;
                bestCell = {x, y};
                found = true;
            }
        if (found) {
            ng::log::Debug("showcase: line-up " + std::to_string(span) + " wide, clear " +
                           std::to_string(rows) + " rows up, score " + std::to_string(best));
            return grid.CellToWorld(bestCell) - Vec2{0, node * 0.5f};
        }
    }
    return start;
}

void ShowcaseDirector::BuildStage(const ShowcaseShot& shot) {
    const size_t n = shot.figures.size();
    // With no figures there is nothing to space out, and the divisions by n below would fail.
    if (n == 0) return;
    bool monsters = false;
    float height = 1;
    for (const ShowcaseFigure& f : shot.figures) {
        // One monster is enough to give the whole line-up the wider monster spacing.
        monsters |= f.skeleton != kSurvivor;
        if (auto data = ng::anim::AnimAssets::Shared().Skeleton(f.skeleton))
            height = std::max(height, data->height);
    }
    const float maxSpacing = monsters ? kMonsterSpacing : n > 4 ? kCrowdSpacing : kSurvivorSpacing;
    ng::render::Camera* cam = camera_.Get();
    const float aspect = cam ? cam->aspect() : 16.0f / 9.0f;
    // A narrow screen squeezes the line-up down to what the figures' reach allows, then the camera
    // steps back instead (a tablet shows the monsters smaller but whole).
    const float minSpacing = monsters ? kMonsterReach : kSurvivorReach;
    // The view is 2 * zoom * aspect wide and the line-up may fill 92% of it. Three monsters on a
    // 4:3 screen need 3 * 3.1 / (0.92 * 2 * 1.333), about 3.79, so a shot zoom of 3 is raised to
    // that. The spacing below then comes out at 3.1, the least allowed.
    const float zoom = std::max(shot.zoom, static_cast<float>(n) * minSpacing / (0.92f * 2 * aspect));
    if (cam) cam->orthographicSize = zoom;
    const float viewWidth = 2 * zoom * aspect;
    const float spacing = std::min(maxSpacing, viewWidth * 0.92f / static_cast<float>(n));
    // Feet a little below the middle: room for the labels under them and the caption above.
    const Vec2 lift{0, zoom * 0.4f};
    const Vec2 viewHalf{viewWidth * 0.5f, zoom};
    // The view passed here is relative to the feet: at zoom 5 it runs from 3 below them to 7
    // above. The camera is placed with the same lift, so the place is judged by what will be seen.
    const Vec2 spot = StageSpot(spacing * static_cast<float>(n), height, {lift - viewHalf, lift + viewHalf});
    for (size_t i = 0; i < n; ++i) {
        // Centres the row on the spot: four figures 1.8 apart stand at -2.7, -0.9, 0.9 and 2.7.
        const float offset = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * spacing;
        MakeFigure(shot.figures[i], spot + Vec2{offset, 0}, false, false);
    }
    cameraAt_ = spot + lift;
}

namespace {

// Where a monster waits near a point of the runner's way: walkable, with room around it for its
// arms and its height (walls cutting across a tall figure cut its light too), off the way itself,
// away from the other monsters, and near the point.
Vec2 MonsterSpot(const ng::nav::PathGrid& grid, const std::vector<Vec2>& path, Vec2 near,
                 const std::vector<Vec2>& taken) {
    // Scores the walkable cells up to six away in each direction and keeps the lowest. If none is
    // walkable, the point asked for is returned as it is.
    const ng::nav::Cell centre = grid.WorldToCell(near);
    float best = 1e30f;
    Vec2 spot = near;
    constexpr int kRadius = 6;
    for (int y = centre.y - kRadius; y <= centre.y + kRadius; ++y)
        for (int x = centre.x - kRadius; x <= centre.x + kRadius; ++x) {
            if (!grid.IsWalkable(ng::nav::Cell{x, y})) continue;
            // Counts blocked cells in a window 5 wide and 6 high, from one row below the feet to
            // four above. They add cost but do not rule a cell out, so a cramped level still gets
            // its monsters.
            int blocked = 0;
            for (int dy = -1; dy <= 4; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    blocked += grid.IsWalkable(ng::nav::Cell{x + dx, y + dy}) ? 0 : 1;
            const Vec2 p = grid.CellToWorld({x, y});
            // In the way: the runner would pass through it, or behind its tall figure.
            bool inTheWay = false;
            const float length = PathLength(path);
            for (float d = 0; d <= length && !inTheWay; d += 0.5f) {
                // The runner's position relative to this cell, sampled every half unit. The box
                // reaches farther up than down because a runner passing above the feet would be
                // hidden behind the tall figure.
                const Vec2 q = AlongPath(path, d) - p;
                inTheWay = std::fabs(q.x) < 1.6f && q.y > -1.2f && q.y < 3.4f;
            }
            float crowd = 0;
            // Monsters closer than 4 units push each other apart: at 1 unit the cost is 30, from 4
            // units on it is nothing.
            for (Vec2 t : taken) crowd += std::max(0.0f, 4.0f - Vec2::Distance(p, t)) * 10;
            // The view is wider than tall: a monster off to the side stays in it longer.
            const float away = std::fabs(p.x - near.x) + std::fabs(p.y - near.y) * 3;
            const float score = static_cast<float>(blocked) * 3 + away + (inTheWay ? 20.0f : 0.0f) + crowd;
            if (score < best) {
                best = score;
                spot = p;
            }
        }
    return spot;
}

}  // namespace

void ShowcaseDirector::BuildTour(const ShowcaseShot& shot) {
    // The first figure is the runner, and the rest are the monsters along its way.
    if (shot.figures.empty()) return;
    const Vec2 start = LevelStart();
    // Run from the start towards the end point, or the farthest mission spot.
    Vec2 goal = start;
    if (LevelController* lc = levelController_.Get()) {
        if (TargetMoveEndLevel* end = lc->targetMoveEnd.Get()) {
            goal = end->transform().position().xy();
        } else {
            for (const auto& m : lc->listMissionIngame)
                if (MissionInGameController* spot = m.Get()) {
                    const Vec2 p = spot->transform().position().xy();
                    // Farthest in a straight line from the start, not by walking distance. With no
                    // mission spot the goal stays at the start.
                    if (Vec2::Distance(p, start) > Vec2::Distance(goal, start)) goal = p;
                }
        }
        path_ = lc->pathGrid.Smooth(lc->pathGrid.FindPath(start, goal, true));
    }
    // At least one point is always left, since path_.front() is read below. With just that one,
    // UpdateTour leaves the runner standing.
    if (path_.empty()) path_ = {start};
    pathDone_ = 0;
    MakeFigure(shot.figures[0], path_.front(), false, true);
    // The monsters wait beside the way, facing it.
    const float reach = std::min(PathLength(path_), kRunSpeed * shot.seconds);
    const LevelController* lc = levelController_.Get();
    std::vector<Vec2> taken;
    for (size_t i = 1; i < shot.figures.size(); ++i) {
        Vec2 dir{1, 0};
        // With a runner and three monsters they fall at 0.4, 0.6 and 0.8 of that stretch, which
        // leaves the beginning free.
        const Vec2 on = AlongPath(
            path_, reach * (0.2f + 0.8f * static_cast<float>(i) / static_cast<float>(shot.figures.size())),
            &dir);
        const Vec2 at = lc ? MonsterSpot(lc->pathGrid, path_, on, taken) : on;
        // Recorded at once, so that the next monster keeps its distance from this one.
        taken.push_back(at);
        MakeFigure(shot.figures[i], at, on.x < at.x, true);
    }
    // Set directly, so the shot opens on the runner instead of gliding over from the last one.
    cameraAt_ = ClampToLevel(path_.front());
}

Vec2 ShowcaseDirector::ClampToLevel(Vec2 at) const {
    const LevelController* lc = levelController_.Get();
    const ng::render::Camera* cam = camera_.Get();
    if (!lc || !cam || lc->pathGrid.CellCount() == 0) return at;
    // Keep the view on the map rather than the void around it (centred when the map is smaller).
    const ng::nav::PathGrid& grid = lc->pathGrid;
    const Vec2 mapHalf{static_cast<float>(grid.Width()) * grid.NodeSize() * 0.5f,
                       static_cast<float>(grid.Depth()) * grid.NodeSize() * 0.5f};
    const Vec2 viewHalf{cam->orthographicSize * cam->aspect(), cam->orthographicSize};
    auto clamp = [](float v, float centre, float room) {
        // The room is how far the camera may move from the map's centre: a map half 20 wide with a
        // view half 12.8 wide leaves 7.2 to each side. When the view is larger the room is
        // negative, and std::clamp must not be given a lower bound above the upper one.
        return room <= 0 ? centre : std::clamp(v, centre - room, centre + room);
    };
    return {clamp(at.x, grid.Centre().x, mapHalf.x - viewHalf.x),
            clamp(at.y, grid.Centre().y, mapHalf.y - viewHalf.y)};
}

void ShowcaseDirector::UpdateTour() {
    // A single-point path has nothing to run along.
    if (figures_.empty() || path_.size() < 2) return;
    GameObject* runner = figures_.front().object.Get();
    if (!runner) return;
    const float dt = engine().time().unscaledDeltaTime;
    const float length = PathLength(path_);
    auto* anim = runner->GetComponent<CharacterAnimationController>();
    // The distance is capped at the length, so the frame that arrives still counts as running and
    // the idle animation starts on the one after.
    if (pathDone_ >= length) {
        if (anim) anim->SetAnimation("idle", true);
    } else {
        pathDone_ = std::min(length, pathDone_ + kRunSpeed * dt);
    }
    Vec2 dir{1, 0};
    const Vec2 p = AlongPath(path_, pathDone_, &dir);
    runner->transform().SetPosition({p.x, p.y, 0});
    // On a nearly vertical stretch the runner keeps its last facing, so tiny sideways changes do
    // not flip it back and forth.
    if (anim && std::fabs(dir.x) > 0.1f) anim->SetScaleSkeletonX(dir.x < 0 ? -1.0f : 1.0f);
    // The camera glides after the runner, a little ahead of it.
    const Vec2 target = p + dir * 1.5f + Vec2{0, 0.5f};
    // The exponential makes the glide independent of the frame rate: towards a still target about
    // 63% of the gap closes in 0.4 s, whether in few frames or many. The result is clamped after
    // the step, so the stored position stays within the level's limits too.
    cameraAt_ = ClampToLevel(Vec2::Lerp(cameraAt_, target, 1.0f - std::exp(-2.5f * dt)));
}

void ShowcaseDirector::UpdateCaption() {
    if (current_ < 0) return;
    const ShowcaseShot& shot = plan_[static_cast<size_t>(current_)];
    if (ng::ui::Text* t = title_.Get()) t->text = shot.place;
    std::string sub = shot.title;
    if (shot.kind == ShowcaseShot::Kind::Tour) {
        std::vector<std::string> who;
        // On a tour the figures have no labels, so the subtitle names them: survivors by label,
        // monsters with their animation added.
        for (const ShowcaseFigure& f : shot.figures)
            who.push_back(f.skeleton == kSurvivor ? f.label : f.label + " " + f.animation);
        sub += ":  " + Join(who, ",  ");
    }
    if (ng::ui::Text* t = subtitle_.Get()) t->text = sub;
    if (ng::ui::Text* t = counter_.Get())
        t->text = std::to_string(current_ + 1) + " / " + std::to_string(plan_.size());
}

void ShowcaseDirector::PlaceLabels() {
    const ng::render::Camera* cam = camera_.Get();
    const ng::ui::Canvas* canvas = canvas_.Get();
    if (!cam || !canvas || canvas->scaleFactor() <= 0) return;
    // Camera pixels to canvas units (bottom-left origin): the canvas may count window points.
    const Vec2 screen = canvas->screenSize();
    // The lower limit of 1 avoids dividing by zero while the camera has no size yet.
    const float sx = screen.x / static_cast<float>(std::max(1, cam->screenWidth()));
    const float sy = screen.y / static_cast<float>(std::max(1, cam->screenHeight()));
    for (Figure& f : figures_) {
        ng::ui::Text* t = f.label.Get();
        GameObject* o = f.object.Get();
        // Tour figures have no label and are passed over here.
        if (!t || !o) continue;
        // A point slightly below the feet; the label's pivot is at its top centre, so the text
        // hangs down from there.
        const Vec2 px = cam->WorldToScreen(o->transform().position() - ng::Vec3{0, 0.12f, 0});
        // With a camera 2000 pixels wide, a canvas screen of 1000 and a scale factor of 2, pixel
        // 1500 becomes 750 and then 375 canvas units. The height is turned over because the labels
        // are anchored at the bottom left.
        const Vec2 at{px.x * sx / canvas->scaleFactor(), (screen.y - px.y * sy) / canvas->scaleFactor()};
        if (auto* rect = t->gameObject().GetComponent<ng::ui::RectTransform>()) rect->SetAnchoredPosition(at);
    }
}

void RegisterShowcaseScene(ng::Engine& engine) {
    engine.RegisterScene(kShowcaseScene, [](ng::Engine& e) {
        // Added only when the engine has none yet, so opening the scene again does not add a
        // second one.
        if (!e.GetSystem<ng::PhysicsWorld>()) e.AddSystem<ng::PhysicsWorld>();
        GameObject* cameraObject = e.CreateObject("Main Camera");
        // This depth lasts, because the director changes only x and y afterwards.
        cameraObject->transform().SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<ng::render::Camera>();
        camera->orthographicSize = 7.2f;  // the match's; every shot sets its own
        GameObject* canvasObject = e.CreateObject("Canvas");
        auto* canvas = canvasObject->AddComponent<ng::ui::Canvas>();
        canvasObject->AddComponent<ng::ui::CanvasScaler>();
        ng::ui::EnsureRect(*canvasObject);
        // Bind comes right after the component is added, so the director has its camera and canvas
        // before it builds the captions.
        e.CreateObject("Showcase")->AddComponent<ShowcaseDirector>()->Bind(camera, canvas);
    });
}
