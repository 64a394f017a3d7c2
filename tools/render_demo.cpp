// render_demo: builds small scenes with the renderer and writes headless screenshots.
//
//   render_demo --out DIR [--size WxH] [--level Levels/Level_1] [--accelerated] [--light-divisor N]
//
// --accelerated draws through the window renderer (OpenGL; set SDL_VIDEODRIVER=offscreen without a
// display) to see the light map as the game shows it, at its reduced resolution.
//
// Writes DIR/sandbox_night.png (two lights, walls casting shadows, props, figures, particles,
// a guide line, a marker at the edge), sandbox_global.png (the global light switch) and, for a
// level that loads, level_<n>_overview.png and level_<n>_start.png (its floors, walls and props).
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/polygon_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_caster2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/render/waypoint_marker.h"
#include "game/match/level_data.h"

using namespace ng;
using namespace ng::render;

namespace {

// A figure from a parts file (content/art/.../parts.json) in its setup pose, drawn as one
// renderer so its parts never interleave with another figure's.
class Figure : public Renderer {
  public:
    // One picture of the figure. The pivot is in pixels of the art, while size and setup are in
    // world units before the figure's scale is applied.
    struct Part {
        std::string art;
        Vec2 pivotPx, size, setup;
        // Lower values are drawn first and so end up behind.
        int order;
    };
    std::vector<Part> parts;
    float scale = 1;

    // Adds the file's visible parts to the list, sorted for drawing. It returns false when the
    // file cannot be read, which is logged, or when no part is left to draw.
    bool Load(const std::string& partsFile, TextureCache& textures) {
        nlohmann::json j;
        std::string err;
        if (!content::LoadJson(content::Path(partsFile), j, err)) {
            log::Warning(err);
            return false;
        }
        // The first part of each slot is the one shown in the setup pose.
        std::vector<std::string> hidden;
        // The slots table is optional. A slot that lists three names keeps the first and hides the
        // other two.
        if (j.contains("slots") && j["slots"].is_object())
            for (auto& [slot, names] : j["slots"].items())
                for (size_t i = 1; i < names.size(); ++i) hidden.push_back(names[i].get<std::string>());
        for (auto& [name, p] : j["parts"].items()) {
            if (std::find(hidden.begin(), hidden.end(), name) != hidden.end()) continue;
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            if (name.rfind("grabhand", 0) == 0) continue;  // on the ropes, not the body
            // The order may be missing and then counts as 0; the other fields have to be there.
            Part part{p["file"],
                      {p["pivot"][0], p["pivot"][1]},
                      {p["size"][0], p["size"][1]},
                      {p["setup"]["x"], p["setup"]["y"]},
                      p.value("order", 0)};
            parts.push_back(part);
        }
        // Parts that share an order have no fixed sequence among themselves, so overlapping ones
        // need different values.
        std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.order < b.order; });
        (void)textures;
        return !parts.empty();
    }
    // A fixed box that does not look at the parts. At scale 1 it is 3 units wide and reaches from
    // 0.4 below the root to 2.8 above it, so a larger figure needs a larger scale or other numbers
    // here.
    bool GetWorldBounds(Bounds2& out) const override {
        Vec2 p = transform().position().xy();
        out = Bounds2::FromCenterSize(p + Vec2{0, 1.2f * scale}, Vec2{3, 3.2f} * scale);
        return true;
    }
    // Places the parts one by one around the root, in list order. A negative x scale mirrors the
    // figure, which has to flip the setup offset, the pivot and the picture together, or the parts
    // would come apart.
    void Draw(RenderContext& ctx) override {
        Vec2 root = transform().position().xy();
        float sx = transform().lossyScale().x < 0 ? -1.0f : 1.0f;
        for (const Part& p : parts) {
            Vec2 artPx = ctx.textures.ArtSize(p.art);
            // Skips art that has no size, which also keeps the pivot's division by the width below
            // from dividing by zero.
            if (artPx.x <= 0) continue;
            float w = p.size.x * scale * ctx.pixelsPerUnit, h = p.size.y * scale * ctx.pixelsPerUnit;
            // The added 1 makes up for the cut to whole pixels: a width of 63.4 asks for 64, not
            // 63.
            const Texture& tex = ctx.textures.Get(p.art, static_cast<int>(w + 1), static_cast<int>(h + 1));
            Vec2 at = ctx.camera.WorldToScreen(Vec3(root + Vec2{p.setup.x * sx, p.setup.y} * scale));
            // Takes the pivot from art pixels to drawn pixels. A pivot at 32 in art 128 wide,
            // drawn 64 wide, lands at 16.
            float px = p.pivotPx.x / artPx.x * w, py = p.pivotPx.y / artPx.y * h;
            // Measured from the other edge when mirrored: with a width of 64, 16 becomes 48.
            if (sx < 0) px = w - px;
            // The rectangle is shifted back by the pivot, so that the pivot itself falls on the
            // computed screen point.
            ctx.graphics.DrawTexture(tex, std::nullopt, {at.x - px, at.y - py, w, h}, 0, Vec2{px, py},
                                     Color::White(), sx < 0, false);
        }
    }
};

// Position is where the pivot goes, and size is in world units whatever the art's own pixels are.
GameObject* Sprite(Engine& e, const std::string& art, Vec2 pos, Vec2 size, const std::string& layer,
                   bool ySort, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = e.CreateObject(art);
    o->transform().SetPosition({pos.x, pos.y, 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetArt(art);
    s->SetSize(size);
    s->pivot = pivot;
    s->SetSortingLayer(layer);
    s->ySort = ySort;
    // Moves the sorting height from the pivot to the bottom edge. A sprite 2 units high with its
    // pivot in the middle gets -1, and one with its pivot at the bottom gets 0.
    if (ySort) s->ySortOffset = -pivot.y * size.y;
    return o;
}

// Turns two corners into a centre and a size. From {-12, -7} to {12, 7} gives a floor of 24 by 14
// around the origin, filled with tiles of one unit.
GameObject* Floor(Engine& e, const std::string& art, Vec2 min, Vec2 max) {
    GameObject* o = Sprite(e, art, (min + max) * 0.5f, max - min, "Floor", false);
    auto* s = o->GetComponent<SpriteRenderer>();
    s->drawMode = SpriteDrawMode::Tiled;
    s->tileSize = {1, 1};
    s->blend = BlendMode::None;  // opaque tiles
    return o;
}

// Puts the object at the mean of the corners and stores the shape relative to it. At least one
// point is needed, as the mean divides by their number.
GameObject* Wall(Engine& e, const std::vector<Vec2>& world, bool drawn = true) {
    GameObject* o = e.CreateObject("wall");
    Vec2 c{};
    for (Vec2 p : world) c += p;
    c = c / static_cast<float>(world.size());
    o->transform().SetPosition({c.x, c.y, 0});
    std::vector<Vec2> local;
    for (Vec2 p : world) local.push_back(p - c);
    if (drawn) {
        auto* poly = o->AddComponent<PolygonRenderer>();
        poly->SetShape(local);
        poly->SetSortingLayer("Default");
        poly->ySort = true;
        poly->topColor = Color::Hex(0x5e5a7c);
        poly->faceColor = Color::Hex(0xcdc4af);
        poly->faceHeight = 0.45f;
        poly->outlineColor = Color::Hex(0x2b2340);
        poly->outlineWidth = 0.05f;
        // Sorting goes by the lowest corner, not the centre. For the sandbox pillar, from y 1 to
        // 2.5, the centre is at 1.75 and the offset is -0.75, so a figure standing in front of it
        // is drawn over it.
        float minY = 1e9f;
        for (Vec2 p : world) minY = std::min(minY, p.y);
        poly->ySortOffset = minY - c.y;
    }
    // Added whether the wall is drawn or not, so an invisible wall still casts a shadow.
    o->AddComponent<ShadowCaster2D>()->SetShape(local);
    return o;
}

Light2D* Light(Engine& e, Vec2 at, Color color, float inner, float outer, float intensity = 1) {
    GameObject* o = e.CreateObject("light");
    o->transform().SetPosition({at.x, at.y, 0});
    auto* l = o->AddComponent<Light2D>();
    l->color = color;
    l->innerRadius = inner;
    l->outerRadius = outer;
    l->intensity = intensity;
    return l;
}

// Mirroring is done through a negative x scale, which Figure::Draw reads back. If the parts file
// cannot be read, the object stays in the scene with no parts and draws nothing.
GameObject* MakeFigure(Engine& e, RenderSystem& rs, const std::string& parts, Vec2 at, float scale,
                       bool mirrored) {
    GameObject* o = e.CreateObject(parts);
    o->transform().SetPosition({at.x, at.y, 0});
    if (mirrored) o->transform().SetLocalScale({-1, 1, 1});
    auto* f = o->AddComponent<Figure>();
    f->scale = scale;
    f->SetSortingLayer("Default");
    f->ySort = true;
    f->Load(parts, rs.textures());
    return o;
}

// Lays out a room of 24 by 14 units around the origin. At the default picture size the camera sees
// 25.6 by 14.4 units, so the side walls fit and the outer edges of the top and bottom ones are cut
// off.
void BuildSandbox(Engine& e, RenderSystem& rs) {
    Floor(e, "tiles/floor_office_carpet", {-12, -7}, {12, 7});
    Floor(e, "tiles/floor_office_carpet_alt", {3, -7}, {12, 1});
    // Outer walls with a door gap, an inner wall and a pillar.
    Wall(e, {{-12, 6.5f}, {12, 6.5f}, {12, 7.5f}, {-12, 7.5f}});
    Wall(e, {{-12, -7.5f}, {12, -7.5f}, {12, -6.5f}, {-12, -6.5f}});
    Wall(e, {{-12.5f, -7}, {-11.5f, -7}, {-11.5f, 7}, {-12.5f, 7}});
    Wall(e, {{11.5f, -7}, {12.5f, -7}, {12.5f, 7}, {11.5f, 7}});
    // Stops at y -2 while the next wall begins at y 0.5, which leaves an opening 2.5 units high
    // between the two halves.
    Wall(e, {{2.5f, -6.5f}, {3.5f, -6.5f}, {3.5f, -2}, {2.5f, -2}});
    Wall(e, {{2.5f, 0.5f}, {12, 0.5f}, {12, 1.5f}, {2.5f, 1.5f}});
    Wall(e, {{-3, 1}, {-1.5f, 1}, {-1.5f, 2.5f}, {-3, 2.5f}});
    // With the pivot at the bottom, the position is the point where the prop stands, and that is
    // also its sorting height.
    Sprite(e, "props/desk", {-7, 3}, {2, 1.4f}, "Default", true, {0.5f, 0});
    Sprite(e, "props/plant", {-10.6f, 5.3f}, {0.8f, 1.2f}, "Default", true, {0.5f, 0});
    Sprite(e, "props/bookshelf", {-5.5f, 5.4f}, {2, 1.6f}, "Default", true, {0.5f, 0});
    Sprite(e, "props/vending_machine", {10.5f, 2.2f}, {1.2f, 2}, "Default", true, {0.5f, 0});
    Sprite(e, "props/sofa", {7, -5.5f}, {2.4f, 1.2f}, "Default", true, {0.5f, 0});
    Sprite(e, "objects/cabinet_closed", {-9, -4.8f}, {1.3f, 1.8f}, "Default", true, {0.5f, 0});
    // Things that lie flat go on the Floor layer without sorting by height, so they do not compete
    // with the figures that stand on them.
    Sprite(e, "objects/mission_spot", {6, -2.5f}, {1.4f, 1.4f}, "Floor", false);
    Sprite(e, "objects/machine_stage1", {9.5f, -3}, {1.6f, 1.8f}, "Default", true, {0.5f, 0});
    Sprite(e, "objects/start_mat", {-4, -4}, {2.2f, 1.6f}, "Floor", false);
    MakeFigure(e, rs, "art/char/parts.json", {-4, -2.2f}, 1.0f, false);
    MakeFigure(e, rs, "art/char/parts.json", {-6.5f, -1.2f}, 1.0f, true);
    MakeFigure(e, rs, "art/monsters/grabbo/parts.json", {6.5f, -1}, 0.8f, true);

    // The survivor's warm light and the monster's cold one.
    Light(e, {-4.5f, -1}, Color::Hex(0xfff1d6), 1.5f, 6.5f, 1.0f);
    Light(e, {6.5f, 0.2f}, Color::Hex(0x8fd8ff), 0.8f, 5.0f, 0.9f);

    // Machine sparks.
    GameObject* fx = e.CreateObject("sparks");
    fx->transform().SetPosition({9.5f, -1.4f, 0});
    auto* p = fx->AddComponent<ParticleEmitter>();
    p->SetSortingLayer("Effects");
    p->settings.rateOverTime = 25;
    p->settings.speedMin = 1;
    p->settings.speedMax = 2.5f;
    p->settings.directionDeg = 90;
    p->settings.spreadDeg = 100;
    p->settings.gravity = 3;
    p->settings.sizeMin = 0.15f;
    p->settings.sizeMax = 0.3f;
    p->settings.colorOverLife = {
        {0, Color::Hex(0xfff3a0)}, {0.6f, Color::Hex(0xff9a3d)}, {1, Color::Hex(0xff6b5b, 0)}};
    p->settings.blend = BlendMode::Add;
    // Simulates one second in advance, about 25 particles at this rate. Only a single frame is
    // ticked before the picture, which would leave the effect almost empty.
    for (int i = 0; i < 60; ++i) p->Simulate(1.0f / 60);

    // A guide line from the survivor to the mission spot.
    GameObject* g = e.CreateObject("guide");
    auto* line = g->AddComponent<LineRenderer>();
    // The long stretch at y -0.7 leads through the opening between the inner walls. The whole path
    // is 11 units long, so with a tile of 0.6 the arrow repeats about 18 times.
    line->SetPositions({{-3.6f, -1.6f, 0}, {1, -1.6f, 0}, {1, -0.7f, 0}, {5.2f, -0.7f, 0}, {5.2f, -2, 0}});
    line->SetWidth(0.35f);
    line->textureArt = "objects/waypoint_arrow";
    line->textureTileLength = 0.6f;
    line->SetColor(Color::Hex(0xfff3a0, 0.9f));
    line->SetSortingLayer("Floor");
    line->sortingOrder = 5;

    // An objective far off to the right: its marker sits at the screen edge.
    GameObject* key = Sprite(e, "objects/plinth", {30, 2}, {1, 1}, "Default", true);
    GameObject* marker = e.CreateObject("waypoint", key);
    marker->AddComponent<WaypointMarker>();
}

// Turns the level's data into a still picture, with doors, vents and cabinets shown closed.
// Nothing here can be played; the objects only draw, cast shadows or give light.
void BuildLevel(Engine& e, const LevelData& level) {
    for (const LevelFloor& f : level.floors) Floor(e, "tiles/floor_" + f.floorStyle, f.box.min, f.box.max);
    // Walls marked as not drawn are passed on too, because they still block light.
    for (const LevelWall& w : level.walls) Wall(e, w.points, w.drawn);
    for (const LevelProp& p : level.props) {
        GameObject* o = Sprite(e, p.picture, p.position, p.size, "Default", true);
        o->transform().SetRotation(p.rotation);
    }
    for (const LevelCabinet& c : level.cabinets)
        Sprite(e, "objects/cabinet_closed", c.box.Centre(), c.box.Size(), "Default", true);
    // Vents and mission spots are drawn at the size of their trigger boxes, so the picture shows
    // the area that reacts.
    for (const LevelVent& v : level.vents)
        Sprite(e, "objects/vent_closed", v.position, v.trigger.Size(), "Floor", false);
    for (const LevelMissionSpot& m : level.missionSpots)
        Sprite(e, "objects/mission_spot", m.position, m.trigger.Size(), "Floor", false);
    for (const LevelDoor& d : level.doors)
        Sprite(e, d.kind == DoorKind::Sliding ? "objects/door_sliding_closed" : "objects/door_folding_closed",
               d.closed.Centre(), d.closed.Size(), "Default", true);
    Sprite(e, "objects/start_mat", level.startPoint.position, level.startPoint.box.Size(), "Floor", false);
    // Seven lights: the start point, the monster spawns, and the rest spread over the mission spots.
    std::vector<Vec2> at{level.startPoint.position};
    // The spawns are collected without a limit, while mission spots only fill up what is left of
    // seven. The loop below stops at seven in either case.
    for (const LevelMarker& m : level.monsterSpawns) at.push_back(m.position);
    for (const LevelMissionSpot& m : level.missionSpots)
        if (at.size() < 7) at.push_back(m.position);
    // The index tells the kind of light. With two spawns, 0 is the start point with the wider
    // radius, 1 and 2 are spawns, and 3 to 6 are mission spots.
    for (size_t i = 0; i < at.size() && i < 7; ++i)
        Light(e, at[i],
              i == 0 ? Color::Hex(0xfff1d6)
                     : (i <= level.monsterSpawns.size() ? Color::Hex(0xffe45c) : Color::Hex(0xc6d8ff)),
              1.2f, i == 0 ? 7.0f : 5.0f, 0.9f);
}

}  // namespace

// Draws the sandbox and then the level, each with its own engine. It returns 2 for bad arguments
// and 1 when a renderer cannot be set up.
int main(int argc, char** argv) {
    std::string out = ".";
    std::string levelName = "Levels/Level_1";
    int w = 1280, h = 720;
    bool accelerated = false;
    // Input below 1, and text that is not a number, which atoi reads as 0, is raised to 1, so the
    // divisor is never zero.
    int lightDivisor = 2;
    // An option that takes a value is matched only when another argument follows, so a trailing
    // --out ends in the usage text.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--level" && i + 1 < argc)
            levelName = argv[++i];
        else if (a == "--accelerated")
            accelerated = true;
        else if (a == "--light-divisor" && i + 1 < argc)
            lightDivisor = std::max(1, std::atoi(argv[++i]));
        else if (a == "--size" && i + 1 < argc) {
            // Both numbers have to be read and be positive; 1280x gives only one and is refused.
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::fprintf(stderr, "render_demo: --size wants WxH\n");
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: render_demo --out DIR [--size WxH] [--level Levels/Level_N] [--accelerated] "
                         "[--light-divisor N]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    {
        // The enclosing block destroys this engine and its renderer before the level's are
        // created, so the two never exist side by side and nothing of the sandbox gets into the
        // level's pictures.
        Engine e;
        RenderSettings s;
        s.width = w;
        s.height = h;
        s.headless = !accelerated;
        s.resizable = false;
        auto* rs = e.AddSystem<RenderSystem>(s);
        if (!rs->ok()) return 1;
        std::printf("renderer: %s\n", rs->graphics().rendererName().c_str());
        GameObject* camObj = e.CreateObject("Main Camera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 7.2f;
        BuildSandbox(e, *rs);
        rs->lighting().enabled = true;
        rs->lighting().resolutionDivisor = lightDivisor;
        e.Tick(1.0f / 60);
        rs->SaveScreenshotNow(e, out + "/sandbox_night.png");
        // No frame is stepped between the two pictures, so they show the same moment and differ
        // only in the light switch.
        rs->SetGlobalLight(true);
        rs->SaveScreenshotNow(e, out + "/sandbox_global.png");
        std::printf("sandbox: %d renderers drawn, %d lights, %d casters\n",
                    rs->lastFrameStats().renderersDrawn, rs->lastFrameStats().lightsDrawn,
                    rs->lastFrameStats().castersUsed);
    }

    LevelData level;
    std::string error;
    if (!LoadLevelData(levelName, level, error)) {
        std::fprintf(stderr, "render_demo: no level drawn: %s\n", error.c_str());
        // A level that cannot be loaded is not a failure of the tool: the sandbox pictures have
        // been made by now.
        return 0;
    }
    Engine e;
    RenderSettings s;
    s.width = w;
    s.height = h;
    s.headless = !accelerated;
    s.resizable = false;
    auto* rs = e.AddSystem<RenderSystem>(s);
    if (!rs->ok()) return 1;
    GameObject* camObj = e.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    BuildLevel(e, level);
    rs->lighting().enabled = true;
    rs->lighting().resolutionDivisor = lightDivisor;
    e.Tick(1.0f / 60);
    std::string stem = out + "/" + level.name;
    // Takes the larger of the sizes that fit the height and the width, with a margin of 1. A map
    // of 60 by 20 at 1280x720 needs 11 for its height and 17.875 for its width, so 17.875 is used.
    cam->orthographicSize = std::max(level.mapHeight * 0.5f + 1, level.mapWidth * 0.5f * h / w + 1);
    rs->SaveScreenshotNow(e, stem + "_overview.png");
    // Back to the size used for the sandbox, now centred on the start point.
    cam->orthographicSize = 7.2f;
    camObj->transform().SetPosition({level.startPoint.position.x, level.startPoint.position.y, -10});
    rs->SaveScreenshotNow(e, stem + "_start.png");
    // The statistics belong to the last picture taken, so this line has to follow the start view
    // and not the overview.
    std::printf("%s: %zu walls, %zu props; start view: %d renderers, %d lights, %d casters\n",
                level.name.c_str(), level.walls.size(), level.props.size(),
                rs->lastFrameStats().renderersDrawn, rs->lastFrameStats().lightsDrawn,
                rs->lastFrameStats().castersUsed);
    return 0;
}
