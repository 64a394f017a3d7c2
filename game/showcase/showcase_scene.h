#pragma once
// The "Showcase" scene: every level under the night lighting with a survivor and the three
// monsters, then line-ups of figures playing every animation and wearing every skin, so art and
// animation can be judged without playing. One shot at a time:
//   tour   the camera follows a survivor running a path through the level past the monsters
//   stage  a line-up of figures side by side, each in its own light, labelled (animation, skin)
// A caption at the top names the level and the shot. Shots advance by themselves; Right, Space,
// Return or a tap go to the next one, Left to the previous one, P holds the current one.
//
// The plan is built from the skeleton data, so a new animation or skin shows up by itself (and
// tools/showcase.script, which screenshots every shot, must follow: its test counts the shots).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace ng {
class Engine;
class GameObject;
namespace render {
class Camera;
}
namespace ui {
class Canvas;
class Text;
}  // namespace ui
}  // namespace ng

class LevelController;

inline constexpr const char* kShowcaseScene = "Showcase";
// The survivors' skeleton; every other figure is a monster.
inline constexpr const char* kShowcaseSurvivor = "survivor";

struct ShowcaseFigure {
    std::string skeleton;            // content name: "survivor", "grabbo", "stilta", "clanko"
    std::vector<std::string> skins;  // mixed in order; empty: the data's default look
    std::string animation;
    std::string label;  // under the figure on stage: what it plays and wears, or who it is
    // A survivor hung at the monster's catch point, playing this animation (carry animations).
    std::string caughtAnimation;
};

struct ShowcaseShot {
    enum class Kind { Tour, Stage };
    Kind kind = Kind::Stage;
    int level = 1;         // "Levels/Level_<level>"
    std::string place;     // first caption line: the level and where it is
    std::string title;     // second caption line: what the shot shows
    std::string id;        // short name, used for screenshots ("level1_tour")
    float zoom = 2.4f;     // the camera's orthographicSize (a line-up steps back on narrow screens)
    float seconds = 3.0f;  // until the next shot comes by itself
    // Stage: the line-up, left to right. Tour: the runner first, then the monsters along the way.
    std::vector<ShowcaseFigure> figures;
};

// Every shot, in order: for each level its tour, then its share of the line-ups. Levels whose
// content does not load are left out (logged). In showcase_scene_plan.cpp.
std::vector<ShowcaseShot> BuildShowcasePlan();

// Runs a plan: builds each shot's level (kept while the next shot is on the same level), its
// figures, lights and labels, and moves the camera. Lives on the scene's director object; needs
// the scene's camera and canvas (Bind) and a PhysicsWorld for the level's walls.
class ShowcaseDirector : public ng::Component {
  public:
    void Bind(ng::render::Camera* camera, ng::ui::Canvas* canvas);
    // Replaces the plan (before start-up, or at any time: it restarts at the first shot).
    void SetPlan(std::vector<ShowcaseShot> plan);
    const std::vector<ShowcaseShot>& plan() const { return plan_; }

    void Next();
    void Previous();
    void Show(int index);
    // The shot on screen (-1 before the first is built) and the one asked for.
    int currentShot() const { return current_; }
    int wantedShot() const { return wanted_; }
    bool autoAdvance = true;
    // Figures and labels of the shot on screen.
    size_t figureCount() const { return figures_.size(); }

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

  private:
    struct Figure {
        ng::Handle<ng::GameObject> object;
        ng::Handle<ng::ui::Text> label;
        float height = 1;
    };
    bool EnsureLevel(int level);
    void BuildShot(const ShowcaseShot& shot);
    void BuildTour(const ShowcaseShot& shot);
    void BuildStage(const ShowcaseShot& shot);
    ng::GameObject* MakeFigure(const ShowcaseFigure& f, ng::Vec2 at, bool facingLeft, bool tour);
    void UpdateTour();
    void UpdateCaption();
    void PlaceLabels();
    // Where a line-up stands: feet position; view is the camera's box relative to the feet.
    ng::Vec2 StageSpot(float span, float height, ng::render::Bounds2 view);
    ng::Vec2 LevelStart() const;
    ng::Vec2 ClampToLevel(ng::Vec2 at) const;
    void ClearShot();
    void HandleInput();

    std::vector<ShowcaseShot> plan_;
    bool planSet_ = false;
    int current_ = -1, wanted_ = 0;
    float shotTime_ = 0;
    ng::Handle<ng::render::Camera> camera_;
    ng::Handle<ng::ui::Canvas> canvas_;
    ng::Handle<ng::ui::Text> title_, subtitle_, counter_;
    ng::Handle<ng::GameObject> level_, figureRoot_, labelRoot_;
    ng::Handle<LevelController> levelController_;
    int levelNumber_ = 0;
    std::vector<Figure> figures_;
    // Tour: the runner's path and where along it the runner is.
    std::vector<ng::Vec2> path_;
    float pathDone_ = 0;
    ng::Vec2 cameraAt_;
};

// Registers the "Showcase" scene (the level templates must be registered too).
void RegisterShowcaseScene(ng::Engine& engine);
