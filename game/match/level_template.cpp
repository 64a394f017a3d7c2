/*
 * Turns a LevelData into a tree of scene objects and registers the templates a match creates from.
 * BuildLevelObject makes the root and its LevelController, then runs one step per kind of content;
 * each step hangs its objects under the root, and those the match must find again are also stored
 * in the controller. The registered level templates load their data on first use and pass it to
 * BuildLevelObject. ConfigureMatchPool separately lists which characters and objects the pool
 * holds, by template path.
 */
#include "game/match/level_template.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/art_file.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/polygon_renderer.h"
#include "engine/render/shadow_caster2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/waypoint_marker.h"
#include "engine/tween/tweens.h"
#include "game/characters/monsters/boss_manager.h"
#include "game/characters/survivors/character_manager.h"
#include "game/data/game_data.h"
#include "game/feedback/character_audio_controller.h"
#include "game/foundation/pooling_manager.h"
#include "game/match/cabinet_item.h"
#include "game/match/door_object.h"
#include "game/match/holepipe_control.h"
#include "game/match/key_level.h"
#include "game/match/level_controller.h"
#include "game/match/level_support.h"
#include "game/match/machine_controller.h"
#include "game/match/mission_in_game_controller.h"
#include "game/match/occlusion_shadow_caster.h"
#include "game/match/target_key_level.h"
#include "game/match/target_move_end_level.h"

using ng::GameObject;
using ng::Vec2;
using ng::render::SpriteRenderer;

namespace {

constexpr const char* kShakeClip = "Shake";

// One row of the colour table; style is compared with LevelData::wallStyle, and the two colours go
// to the top and the front face of the wall polygon.
struct WallLook {
    const char* style;
    unsigned top, face;
};
// The wall tiles' colours, so the drawn walls match the art of their style.
constexpr WallLook kWallLooks[] = {
    {"office_carpet", 0x5e5a7c, 0xcdc4af},  {"school_lino", 0x566a6a, 0xafcda8},
    {"hospital_tiles", 0x5a6e7c, 0xd3e5ea}, {"warehouse_concrete", 0x5f5a66, 0xcd9376},
    {"train_platform", 0x585a70, 0xdcd6c5}, {"train_carriage", 0x4f6478, 0xbec9d4},
};
constexpr float kWallFace = 0.45f;
// A prop at least this long, whose picture would be stretched this many times, is a row.
constexpr float kRowLength = 3.0f;
constexpr float kRowStretch = 2.5f;

// The position is in world space, not an offset from the parent: callers pass the parent's own
// centre again to put a child exactly on it. Left out, it places the object at the map centre.
GameObject* Child(ng::Engine& e, const std::string& name, GameObject* parent, Vec2 at = {}) {
    GameObject* o = e.CreateObject(name, parent);
    o->transform().SetPosition({at.x, at.y, 0});
    return o;
}

// The defaults suit things that stand up and are sorted by y among the characters. Flat things
// pass the "Floor" layer and ySort false, and are stacked by sortingOrder instead.
SpriteRenderer* Picture(GameObject* o, const std::string& art, Vec2 size, const char* layer = "Default",
                        bool ySort = true) {
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetArt(art);
    s->SetSize(size);
    s->SetSortingLayer(layer);
    s->ySort = ySort;
    return s;
}

// A marker under its target, hidden until a rule shows it.
GameObject* Marker(ng::Engine& e, GameObject* target, float height) {
    GameObject* m = e.CreateObject("Waypoint", target);
    // The height is in world units above the target, so taller targets pass more: 1.0 for a vent,
    // 2.0 for the exit door.
    m->AddComponent<ng::render::WaypointMarker>()->worldOffset = {0, height};
    m->SetActive(false);
    return m;
}

ng::BoxCollider2D* Trigger(GameObject* o, Vec2 size) {
    auto* c = o->AddComponent<ng::BoxCollider2D>(size);
    c->SetTrigger(true);
    return c;
}

// Joins a kind and the map's object id, so ("Vent", 7) gives "Vent_7" and a scene object can be
// traced back to its entry in the level.
std::string Id(const char* what, int id) {
    return std::string(what) + "_" + std::to_string(id);
}

void BuildFloors(ng::Engine& e, GameObject* root, const LevelData& l) {
    GameObject* group = Child(e, "Floors", root);
    // Rooms are stacked in file order, a later one over an earlier one where they overlap. What
    // lies on the floor uses orders 100 and 101, so the rooms stay beneath it as long as a map has
    // no more than 100 of them.
    int order = 0;
    for (const LevelFloor& f : l.floors) {
        GameObject* o = Child(e, f.name.empty() ? Id("Floor", f.id) : f.name, group, f.box.Centre());
        SpriteRenderer* s = Picture(o, "tiles/floor_" + f.floorStyle, f.box.Size(), "Floor", false);
        s->drawMode = ng::render::SpriteDrawMode::Tiled;
        s->tileSize = {1, 1};
        s->sortingOrder = order++;
    }
}

void BuildWalls(ng::Engine& e, GameObject* root, const LevelData& l) {
    // The first row is the fallback: a style that matches no row is drawn in the office_carpet
    // colours.
    WallLook look = kWallLooks[0];
    for (const WallLook& w : kWallLooks)
        if (l.wallStyle == w.style) look = w;
    GameObject* group = Child(e, "Walls", root);
    for (const LevelWall& w : l.walls) {
        Vec2 c{};
        float minY = 1e9f;
        for (Vec2 p : w.points) {
            c += p;
            minY = std::min(minY, p.y);
        }
        // The object stands at the average of its corners and the shape is stored relative to
        // that. Corners (0,0), (4,0), (4,2), (0,2) give c = (2,1) and local corners from (-2,-1)
        // to (2,1). The max keeps a wall without points from dividing by zero.
        c = c / static_cast<float>(std::max<size_t>(1, w.points.size()));
        std::vector<Vec2> local;
        for (Vec2 p : w.points) local.push_back(p - c);
        GameObject* o = Child(e, Id("Wall", w.id), group, c);
        o->SetTag("Wall");
        o->SetLayer(ng::PhysicsLayers::kWall);
        // Collider and shadow come before the drawn check below, so an invisible blocker still
        // stops movement and casts a shadow.
        o->AddComponent<ng::PolygonCollider2D>(local);
        auto* caster = o->AddComponent<ng::render::ShadowCaster2D>();
        caster->SetShape(local);
        if (!w.drawn) continue;  // under a solid prop or the train, which are drawn instead
        // The picture stands at the same point as the wall, so the same local corners fit the
        // collider, the shadow and the drawn polygon.
        GameObject* view = Child(e, "Picture", o, c);
        auto* poly = view->AddComponent<ng::render::PolygonRenderer>();
        poly->SetShape(local);
        poly->ySort = true;
        // Moves the sorting line from the centre to the wall's lowest corner. In the example above
        // minY is 0 and c.y is 1, so the offset is -1.
        poly->ySortOffset = minY - c.y;
        poly->topColor = ng::Color::Hex(look.top);
        poly->faceColor = ng::Color::Hex(look.face);
        poly->faceHeight = kWallFace;
        poly->outlineColor = ng::Color::Hex(0x2b2340);
        poly->outlineWidth = 0.05f;
        view->AddComponent<OcclusionShadowCaster>()->shadow = caster;
    }
}

// Width over height of a picture, read from its SVG's size (0 when unknown); kept per name.
float ArtAspect(const std::string& art) {
    // Shared by all levels for the life of the program. Failed reads are stored as 0 too, so a
    // missing picture is not looked for again at each prop.
    static std::map<std::string, float> known;
    auto it = known.find(art);
    if (it != known.end()) return it->second;
    float aspect = 0;
    ng::render::SvgArt file;
    std::string error;
    // A name containing ".." could point outside the art folder, so it is not made into a path and
    // keeps aspect 0, which leaves its prop untiled.
    if (art.find("..") == std::string::npos &&
        ng::render::ReadSvgArt(ng::content::Path("art/" + art + ".svg"), file, error))
        aspect = file.size.x / file.size.y;
    known[art] = aspect;
    return aspect;
}

// Props get a picture and no collider; what blocks movement under one is an undrawn wall in the
// level data.
void BuildProps(ng::Engine& e, GameObject* root, const LevelData& l) {
    GameObject* group = Child(e, "Props", root);
    for (const LevelProp& p : l.props) {
        GameObject* o = Child(e, Id("Prop", p.id), group, p.position);
        o->transform().SetRotation(p.rotation);
        SpriteRenderer* s = Picture(o, p.picture, p.size);
        // Sorts the prop by its bottom edge, half its height below the centre.
        s->ySortOffset = -p.size.y * 0.5f;
        // A long row of one piece of furniture (shelves, lockers) repeats the picture along it
        // instead of stretching it thin; a tiled picture cannot turn, so only unrotated ones.
        const float art = ArtAspect(p.picture);
        const bool wide = p.size.x >= p.size.y;
        const float longSide = wide ? p.size.x : p.size.y, shortSide = wide ? p.size.y : p.size.x;
        // An unknown aspect or a side of zero must stop here, since the lines below divide by
        // both. Rotations of 0, 180 or -360 leave no remainder and go on; a prop turned by 90
        // keeps one stretched picture.
        if (art <= 0 || shortSide <= 0 || longSide < kRowLength ||
            std::fmod(std::fabs(p.rotation), 180.0f) != 0)
            continue;
        // How many times longer the prop is than its picture would be at the prop's short side. A
        // 6 x 1 prop with art of aspect 1.5 gives 6 / 1.5 = 4; a 1 x 6 prop with the same art
        // gives 6 * 1.5 = 9.
        const float stretch = wide ? (p.size.x / p.size.y) / art : (p.size.y / p.size.x) * art;
        if (stretch < kRowStretch) continue;
        // Rounding to whole pieces makes them fill the long side with none cut off. The 6 x 1 prop
        // gets 4 tiles of 1.5 x 1; a stretch of 4.4 also gives 4, each a tenth longer than its
        // art. The limit of 2.5 means at least 3 pieces.
        const float count = std::round(stretch);
        s->drawMode = ng::render::SpriteDrawMode::Tiled;
        s->tileSize = wide ? Vec2{p.size.x / count, p.size.y} : Vec2{p.size.x, p.size.y / count};
    }
}

void BuildTrain(ng::Engine& e, GameObject* root, const LevelData& l, LevelController& lc) {
    if (l.train.empty()) return;
    GameObject* group = Child(e, "Train", root);
    for (const LevelTrainPart& t : l.train) {
        GameObject* o = Child(e, Id("Train", t.id), group, t.box.Centre());
        if (!t.animated) {
            // The track lies on the floor and repeats along its length.
            SpriteRenderer* s = Picture(o, t.picture, t.box.Size(), "Floor", false);
            s->drawMode = ng::render::SpriteDrawMode::Tiled;
            // Square tiles as wide as the part is high: a 20 x 2 track repeats its picture 10
            // times. This assumes a track that runs along x.
            s->tileSize = {t.box.Size().y, t.box.Size().y};
            s->sortingOrder = 100;
            continue;
        }
        Picture(o, t.picture, t.box.Size())->ySortOffset = -t.box.Size().y * 0.5f;
        auto* anim = o->AddComponent<LevelAnimator>();
        // The shake loops without end, so it runs until LevelAnimator::OnDisable kills the
        // object's tweens.
        anim->AddClip(kShakeClip, [](LevelAnimator& a) {
            ng::tween::ShakePosition(a.transform(), 0.6f, {0.06f, 0.04f}, 18).SetLoops(-1);
        });
        // Naming the clip here makes enabling the animator enough to start the shake; the
        // controller's list is how the match reaches every moving part.
        anim->enableClip = kShakeClip;
        lc.listTrainAnimator.emplace_back(anim);
    }
}

// Each cabinet is two objects: a solid body on the wall layer, and a child trigger in front of it
// that carries the CabinetItem. They are separate because the two boxes differ in place and size,
// and only one of them blocks.
void BuildCabinets(ng::Engine& e, GameObject* root, const LevelData& l) {
    GameObject* group = Child(e, "Cabinets", root);
    for (const LevelCabinet& c : l.cabinets) {
        const Vec2 size = c.box.Size();
        GameObject* o = Child(e, Id("Cabinet", c.id), group, c.box.Centre());
        o->SetTag(CabinetItem::kTag);
        o->SetLayer(ng::PhysicsLayers::kWall);  // solid, and it hides what stands behind it
        o->AddComponent<ng::BoxCollider2D>(size);
        // Placed on the middle of the box's bottom edge. With the pivot at the picture's foot, the
        // cabinet rises from there and is sorted by that edge.
        GameObject* look = Child(e, "Picture", o, {c.box.Centre().x, c.box.min.y});
        // The picture is at least 4/3 as high as it is wide, whatever the depth of the box: a 1.5
        // x 1 cabinet is drawn 1.5 x 2. The collider keeps the size of the box.
        SpriteRenderer* s =
            Picture(look, "objects/cabinet_closed", {size.x, std::max(size.y, size.x * 4.0f / 3.0f)});
        s->pivot = {0.5f, 0.0f};
        GameObject* t = Child(e, "Trigger", o, c.trigger.Centre());
        t->SetTag(CabinetItem::kTag);
        auto* box = Trigger(t, c.trigger.Size());
        auto* cabinet = t->AddComponent<CabinetItem>();
        cabinet->sprDisplay = s;
        cabinet->mybox = box;
        cabinet->audioControl = t->AddComponent<CharacterAudioController>();
    }
}

void BuildVents(ng::Engine& e, GameObject* root, const LevelData& l, LevelController& lc) {
    GameObject* group = Child(e, "Vents", root);
    for (const LevelVent& v : l.vents) {
        GameObject* o = Child(e, Id("Vent", v.id), group, v.position);
        o->SetTag(HolepipeControl::kTag);
        Trigger(o, v.trigger.Size());
        auto* vent = o->AddComponent<HolepipeControl>();
        // The first picture comes from the vent's own closeState, so the component has to be added
        // before its picture.
        vent->holepipe = Picture(o, vent->closeState, v.trigger.Size(), "Floor", false);
        vent->holepipe->sortingOrder = 100;
        vent->audioController = o->AddComponent<CharacterAudioController>();
        vent->wayholepoint = Marker(e, o, 1.0f);
        Child(e, "Exit", o, v.exit);
        lc.holepipelist.emplace_back(vent);
    }
}

// A spot has two pictures: a flat one on the floor at full trigger size, and a y-sorted one on a
// child at 85 percent, so 1.7 wide over a trigger of 2. The controller is given the second as its
// missionSprite.
void BuildMissionSpots(ng::Engine& e, GameObject* root, const LevelData& l, LevelController& lc) {
    GameObject* group = Child(e, "MissionSpots", root);
    for (const LevelMissionSpot& m : l.missionSpots) {
        GameObject* o = Child(e, Id("Mission", m.id), group, m.position);
        o->SetTag(MissionInGameController::kTag);
        auto* box = Trigger(o, m.trigger.Size());
        Picture(o, "objects/mission_spot", m.trigger.Size(), "Floor", false)->sortingOrder = 100;
        GameObject* pic = Child(e, "Picture", o, m.position);
        SpriteRenderer* s = Picture(pic, "objects/mission_spot", m.trigger.Size() * 0.85f);
        auto* spot = o->AddComponent<MissionInGameController>();
        spot->missionIngameName = m.missionIngameName;
        spot->randomMission = m.randomMission;
        spot->missionSprite = s;
        spot->myBox = box;
        spot->waypoint = Marker(e, o, 1.4f);
        spot->moveToTarget = Child(e, "MoveToTarget", o, m.moveToTarget);
        ng::Handle<MissionInGameController> h(spot);
        // Visibility events reach the object that holds the picture, here the child, while the
        // controller sits on the parent. The relay carries them up, and the handle makes a late
        // event do nothing once the controller is gone.
        pic->AddComponent<VisibilityRelay>()->onVisibility = [h](bool visible) {
            if (MissionInGameController* c = h.Get()) c->OnPictureVisibility(visible);
        };
        // Appended in file order, which listMissionIngame has to keep.
        lc.listMissionIngame.emplace_back(spot);
    }
}

void BuildDoors(ng::Engine& e, GameObject* root, const LevelData& l) {
    GameObject* group = Child(e, "Doors", root);
    for (const LevelDoor& d : l.doors) {
        const Vec2 size = d.closed.Size();
        // The longer side of the closed box tells which way the door runs; a square box counts as
        // running along x.
        const bool across = size.x >= size.y;
        const float length = across ? size.x : size.y, thickness = across ? size.y : size.x;
        GameObject* o = Child(e, Id("Door", d.id), group, d.closed.Centre());
        auto* door = o->AddComponent<DoorObject>();
        door->isVertical = d.kind == DoorKind::Folding;
        door->audioSource = o->AddComponent<CharacterAudioController>();
        // Point1 and Point2 mark the centres of the panel's closed and open boxes. They belong to
        // the door object rather than the panel, so moving the panel leaves them in place.
        door->point1 = Child(e, "Point1", o, d.closed.Centre());
        door->point2 = Child(e, "Point2", o, d.open.Centre());
        // The panel's local y runs along the door, so its height is the door's length: a folding
        // panel stands at its hinge and grows from it, a sliding one is centred.
        const Vec2 hinge = d.open.Centre();
        GameObject* panel = Child(e, "Panel", o, door->isVertical ? hinge : d.closed.Centre());
        // Direction of the door's length. For a folding door it runs from the hinge to the closed
        // centre, so the level must give the open and closed boxes different centres.
        const Vec2 along =
            door->isVertical ? (d.closed.Centre() - hinge).Normalized() : (across ? Vec2{1, 0} : Vec2{0, 1});
        // Takes off 90 degrees because the panel's local y, not its x, must point along the door.
        // A door along x has angle 0 and is turned by -90.
        panel->transform().SetRotation(ng::math::AngleDeg(along) - 90.0f);
        panel->SetLayer(ng::PhysicsLayers::kWall);
        const Vec2 leaf{thickness, length};
        // Moves the box half a length away from the hinge. With a folding door 2 long, its hinge
        // at (-1,0) and its closed centre at (0,0), the local offset (0,1) turns by -90 into
        // (1,0), which puts the collider on the closed centre.
        const Vec2 offset = door->isVertical ? Vec2{0, length * 0.5f} : Vec2{};
        door->myBox = panel->AddComponent<ng::BoxCollider2D>(leaf, offset);
        panel->AddComponent<ng::render::ShadowCaster2D>()->SetBox(leaf, offset);
        SpriteRenderer* s = Picture(
            panel, door->isVertical ? "objects/door_folding_closed" : "objects/door_sliding_closed", leaf);
        // The pivot at the foot does for the picture what the offset does for the collider and the
        // shadow: all three grow from the hinge and turn with it.
        if (door->isVertical) s->pivot = {0.5f, 0.0f};
        s->ySortOffset = -thickness * 0.5f;
        door->door = panel;
        // Switches hang under the door object and not under the panel, so they stay on the wall
        // while the panel moves.
        for (const LevelDoorSwitch& sw : d.switches) {
            GameObject* so = Child(e, Id("Switch", sw.id), o, sw.position);
            so->SetTag(DoorObject::kArmedTag);
            so->SetLayer(ng::PhysicsLayers::kItem);
            // The trigger is wider than the picture: a radius of 0.35 against a half width of
            // 0.25.
            so->AddComponent<ng::CircleCollider2D>(0.35f)->SetTrigger(true);
            SpriteRenderer* look = Picture(so, "objects/switch_off", {0.5f, 0.5f}, "Default", false);
            look->sortingOrder = 1;  // over the wall it is fixed to
            door->switchDoor.emplace_back(look);
        }
    }
}

// Builds the mat where the objectives are delivered, with its hidden display of collected pieces,
// its particle burst and its hidden win effect. TargetKeyLevel is given a reference to each of
// them.
void BuildStartPoint(ng::Engine& e, GameObject* root, const LevelData& l, LevelController& lc) {
    const LevelArea& a = l.startPoint;
    const Vec2 size = a.box.Size();
    GameObject* o = Child(e, "StartPoint", root, a.position);
    Trigger(o, size);
    Picture(o, "objects/start_mat", size, "Floor", false)->sortingOrder = 100;
    auto* start = o->AddComponent<TargetKeyLevel>();
    start->waystartpoint = Marker(e, o, 1.6f);

    // The delivery display: one holder per collectable set, each piece on its own spot of the mat.
    GameObject* display = Child(e, "Target", o, a.position);
    start->target = display;
    GameData* data = GameData::I();
    // Without game data there are no sets, which also keeps the loop below from using the null
    // pointer.
    const size_t sets = data ? data->itemsIngameData.listItemIngame.size() : 0;
    for (size_t k = 0; k < sets; ++k) {
        GameObject* holder = Child(e, "Set_" + std::to_string(k), display, a.position);
        const auto& pieces = data->itemsIngameData.listItemIngame[k].items;
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Three columns and two rows, as fractions of the mat. On a 4 x 3 mat piece 0 lies at
            // (-1.2, 0.66) from the centre and piece 4 at (0, -0.66). The layout has room for six
            // pieces; a seventh would land on piece 3.
            const float col = static_cast<float>(i % 3) - 1.0f, row = i < 3 ? 0.22f : -0.22f;
            GameObject* p = Child(e, "Piece_" + std::to_string(i), holder,
                                  a.position + Vec2{col * size.x * 0.3f, row * size.y});
            Picture(p, pieces[i], {0.55f, 0.55f}, "Floor", false)->sortingOrder = 101;
            p->SetActive(false);
        }
        // Pieces and holder are both switched off, so a piece shows only once its set's holder and
        // the piece itself are active.
        holder->SetActive(false);
        // Added for every set, even one without pieces, so that index k here is the same set as
        // index k in listItemIngame.
        start->listPartPar.emplace_back(holder);
    }

    GameObject* fx = Child(e, "Collect", o, a.position);
    auto* burst = fx->AddComponent<ng::render::ParticleEmitter>();
    burst->SetSortingLayer("Effects");
    // With no play on enable, no looping and a rate of 0, the emitter gives off nothing by itself;
    // particles have to be asked for through start->collect.
    burst->settings.playOnEnable = false;
    burst->settings.looping = false;
    burst->settings.rateOverTime = 0;
    burst->settings.speedMin = 1.5f;
    burst->settings.speedMax = 3.0f;
    burst->settings.colorOverLife = {{0, ng::Color::Hex(0xfff3a0)}, {1, ng::Color::Hex(0xffc94a, 0)}};
    burst->settings.blend = ng::render::BlendMode::Add;
    start->collect = burst;

    GameObject* vfx = Child(e, "VfxWin", o, a.position);
    Picture(Child(e, "Glow", vfx, a.position), "objects/start_glow", size * 1.6f, "Effects", false);
    GameObject* icon = Child(e, "IconWin", vfx, a.position + Vec2{0, 0.4f});
    icon->transform().SetLocalScale({0, 0, 1});  // grows to its size after the delay
    start->spr_iconwin = Picture(icon, "objects/start_glow", {12, 12}, "Effects", false);
    // The glow and the icon are children of this object, so switching it on or off shows or hides
    // the whole win effect.
    vfx->SetActive(false);
    start->vfx_winstartpoint = vfx;
    lc.startPoint = start;
}

void BuildEndPoint(ng::Engine& e, GameObject* root, const LevelData& l, LevelController& lc) {
    // A level without an end area gets no EndPoint object, and lc.targetMoveEnd keeps its initial
    // value.
    if (!l.endPoint) return;
    const LevelArea& a = *l.endPoint;
    GameObject* o = Child(e, "EndPoint", root, a.position);
    o->SetTag(TargetMoveEndLevel::kTag);
    Trigger(o, a.box.Size());
    // The door picture takes its width from the area and is 1.25 times as high, so 2 x 2.5 for an
    // area 2 wide. The pivot stands its foot on the area's centre, while the trigger still covers
    // the area itself.
    SpriteRenderer* s = Picture(o, "objects/exit_door", {a.box.Size().x, a.box.Size().x * 1.25f});
    s->pivot = {0.5f, 0.0f};
    auto* end = o->AddComponent<TargetMoveEndLevel>();
    end->wayarrow = Marker(e, o, 2.0f);
    lc.targetMoveEnd = end;
}

// The first five objects are empty parents at the map centre that the controller receives by
// pointer. The machine and monster positions follow as one object per marker, listed in file
// order.
void BuildPoints(ng::Engine& e, GameObject* root, const LevelData& l, LevelController& lc) {
    lc.key_point = Child(e, "KeyPoint", root);
    lc.character_point = Child(e, "CharacterPoint", root);
    lc.targetchar_point = Child(e, "TargetCharPoint", root);
    lc.boss_point = Child(e, "BossPoint", root);
    lc.pointMachine = Child(e, "PointMachine", root);
    GameObject* machines = Child(e, "MachineSpawns", root);
    for (const LevelMarker& m : l.machines)
        lc.posInstanceMachine.emplace_back(Child(e, Id("Pos", m.id), machines, m.position));
    GameObject* spawns = Child(e, "MonsterSpawns", root);
    for (const LevelMarker& m : l.monsterSpawns)
        lc.posInstanceBossGrabbo.emplace_back(Child(e, Id("Pos", m.id), spawns, m.position));
}

}  // namespace

// Builds the whole level and returns its root. The steps set component fields after AddComponent,
// so any new step belongs between BeginBuild and EndBuild with the others.
GameObject* BuildLevelObject(ng::Engine& e, const LevelData& l) {
    e.BeginBuild();
    GameObject* root = e.CreateObject(l.name.empty() ? "Level" : l.name);
    // Added before the steps run, because several of them fill its lists and pointers.
    auto* lc = root->AddComponent<LevelController>();
    lc->levelName = l.name;
    lc->pathGrid = ng::nav::PathGrid(l.pathGridWidth, l.pathGridDepth, 1.0f, {0, 0});
    lc->pathClearance = l.pathClearance;
    lc->cellSize = l.cellSize;
    lc->viewRadius = l.viewRadius;
    lc->machineTemplate = MachineController::kTemplate;
    // Each step reads only the level data and makes its own group; none looks up what another step
    // built.
    BuildFloors(e, root, l);
    BuildWalls(e, root, l);
    BuildProps(e, root, l);
    BuildTrain(e, root, l, *lc);
    BuildCabinets(e, root, l);
    BuildVents(e, root, l, *lc);
    BuildMissionSpots(e, root, l, *lc);
    BuildDoors(e, root, l);
    BuildStartPoint(e, root, l, *lc);
    BuildEndPoint(e, root, l, *lc);
    BuildPoints(e, root, l, *lc);
    e.EndBuild();
    return root;
}

void RegisterLevelTemplates(ng::Engine& engine) {
    // Template numbers start at 1 and include the last, so each number up to kLevelTemplateCount
    // needs its level file when that template is used.
    for (int n = 1; n <= kLevelTemplateCount; ++n) {
        const std::string name = "Levels/Level_" + std::to_string(n);
        // The content is read on first use and kept for later matches.
        auto cache = std::make_shared<std::optional<LevelData>>();
        // The lambda holds the cache by shared pointer, so copies of the function share one loaded
        // level, and each of the templates has its own.
        engine.RegisterTemplate(name, [name, cache](ng::Engine& e) -> GameObject* {
            if (!*cache) {
                LevelData data;
                std::string error;
                // Loads into a local because a failed load leaves its output in an unspecified
                // state. The cache then stays empty: this call returns null and the next one tries
                // the file again.
                if (!LoadLevelData(name, data, error)) {
                    ng::log::Error("level template \"" + name + "\" not built: " + error);
                    return nullptr;
                }
                *cache = std::move(data);
            }
            return BuildLevelObject(e, **cache);
        });
    }
}

// Must run before anything is created from these names: the pool entries and the controller's
// machineTemplate hold only template paths.
void RegisterMatchTemplates(ng::Engine& engine) {
    RegisterLevelTemplates(engine);
    KeyLevel::RegisterTemplate(engine);
    MachineController::RegisterTemplate(engine);
    engine.RegisterTemplate(LevelController::kTargetMarkerTemplate,
                            [](ng::Engine& e) { return e.CreateObject("TargetCharAI"); });
    RegisterSurvivorTemplates(engine);
    RegisterMonsterTemplates(engine);
}

void ConfigureMatchPool(PoolingManager& pool) {
    // The pool's display name is derived from its kind, and each entry gets a single template
    // path.
    auto entry = [](NamePrefabPool kind, const std::string& path, int32_t count) {
        return PoolingInfo{ToString(kind), kind, {path}, count};
    };
    // Assigning replaces whatever the pool listed before, so a second call does not double the
    // entries. The key count is taken from the first element of NightTargetObjects.
    pool.gameObjectPoolingInfo = {
        entry(NamePrefabPool::KeyLevel, KeyLevel::kTemplate, GameData::NightTargetObjects[0]),
        entry(NamePrefabPool::Character_Control, kCharacterControlTemplate, 1),
        entry(NamePrefabPool::Character_AI, kCharacterAITemplate, LevelController::kBotCount),
    };
    // One object for each monster in both its Control and its AI form. These six follow the three
    // entries above, nine in all.
    for (NamePrefabPool kind : {NamePrefabPool::BossGrabbo_Control, NamePrefabPool::BossGrabboAI,
                                NamePrefabPool::BossStiltaAI, NamePrefabPool::BossStilta_Control,
                                NamePrefabPool::BossClanko_Control, NamePrefabPool::BossClankoAI})
        pool.gameObjectPoolingInfo.push_back(entry(kind, MonsterTemplatePath(kind), 1));
}
