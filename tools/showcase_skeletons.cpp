// showcase_skeletons: draws contact sheets of the character skeletons with the software renderer,
// for looking at poses and skins without running the game.
//
//   showcase_skeletons [OUT_DIR] [--cell PIXELS] [--only NAME,NAME...]
//
// Writes, into OUT_DIR (default ./showcase):
//   <figure>_anims_<page>.png   one row per animation (ten to a page), six moments across its length
//   survivor_skins.png   every "Char/B" and "Char/A" skin in the idle pose, then carried objects
//   survivor_mirror.png  run and carry facing left, with the afterimage look
//   monster_aim.png      each monster's attack reaching for targets, facing right and left
// and prints which row is which animation.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton_draw.h"
#include "engine/anim/skeleton_player.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"

using namespace ng;

namespace {

// textures draws through the renderer that g owns, so g is declared first and destroyed last.
// Moving a Sheet out of MakeSheet moves only the pointers, and the cache's reference to the
// renderer stays good.
struct Sheet {
    std::unique_ptr<render::Graphics> g;
    std::unique_ptr<render::TextureCache> textures;
    int cell = 160;
};

// When the renderer cannot be created, both pointers stay null. Callers must test g before they
// draw or save.
Sheet MakeSheet(int cols, int rows, int cell) {
    Sheet s;
    s.cell = cell;
    s.g = render::Graphics::CreateSoftware(cols * cell, rows * cell);
    if (s.g) s.textures = std::make_unique<render::TextureCache>(*s.g);
    return s;
}

// Shades every other cell, so that the limits of each cell show without grid lines. Cell (0,0)
// keeps the clear colour and (0,1) gets the lighter one.
void Backdrop(Sheet& s, int cols, int rows) {
    s.g->Clear(Color::Hex(0x8fa3c4));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if ((r + c) % 2)
                s.g->FillRect({static_cast<float>(c * s.cell), static_cast<float>(r * s.cell),
                               static_cast<float>(s.cell), static_cast<float>(s.cell)},
                              Color::Hex(0x9cb0cf));
}

// Draws the player's figure into one cell, root near the bottom, the data's height filling `fill`.
void DrawCell(Sheet& s, anim::SkeletonPlayer& p, int col, int row, float mirror = 1, float fill = 0.8f) {
    // Pixels per skeleton unit. With a cell of 160 and a fill of 0.8, the data's height covers 128
    // pixels.
    float ppu = s.cell * fill / p.data()->height;
    // The root stands at the middle of the cell, 8% above its lower edge: in row 0 of a 160-pixel
    // sheet, oy is 147.2.
    float ox = col * s.cell + s.cell * 0.5f, oy = (row + 1) * s.cell - s.cell * 0.08f;
    // Set on every call, so a facing left over from an earlier cell cannot carry into this one.
    p.skeleton()->scaleX = mirror;
    p.Pose();
    // The scale on y is negative because skeleton heights grow upwards while image rows grow
    // downwards.
    anim::DrawSkeleton(*s.g, *s.textures, *p.skeleton(), Affine2{ppu, 0, 0, -ppu, ox, oy});
}

// Merges the named skins into one new skin, since a skeleton wears a single skin at a time. A name
// the data lacks is skipped without a message. The slots are reset after the change, so a player
// reused for many looks starts each one from the setup pose.
void Dress(anim::SkeletonPlayer& p, const std::vector<std::string>& names) {
    auto mix = std::make_shared<anim::Skin>("mix");
    for (const auto& n : names)
        if (auto sk = p.data()->FindSkin(n)) mix->AddSkin(*sk);
    p.skeleton()->SetSkin(mix);
    p.skeleton()->SetSlotsToSetupPose();
}

// Pages of ten animations (those named in only, when given), six moments each.
bool AnimationSheets(const std::string& figure, const std::vector<std::string>& skin, int cell,
                     const std::string& outPrefix, const std::vector<std::string>& only) {
    auto data = anim::AnimAssets::Shared().Skeleton(figure);
    if (!data) return false;
    // Points into data->animations, so data has to be held until the last page is drawn.
    std::vector<const anim::Animation*> list;
    for (const anim::Animation& a : data->animations)
        if (only.empty() || std::find(only.begin(), only.end(), a.name) != only.end()) list.push_back(&a);
    constexpr int kCols = 6, kRowsPerPage = 10;
    bool ok = true;
    // 23 animations give pages 1, 2 and 3 with 10, 10 and 3 rows. An empty list writes no page and
    // still counts as success.
    for (size_t first = 0, page = 1; first < list.size(); first += kRowsPerPage, ++page) {
        int rows = static_cast<int>(std::min<size_t>(kRowsPerPage, list.size() - first));
        Sheet s = MakeSheet(kCols, rows, cell);
        // A missing renderer gives up the remaining pages, whereas a failed save further down only
        // clears ok and lets the next page be tried.
        if (!s.g) return false;
        Backdrop(s, kCols, rows);
        anim::SkeletonPlayer p;
        p.SetData(data);
        if (!skin.empty()) Dress(p, skin);
        std::string out = outPrefix + "_" + std::to_string(page) + ".png";
        std::cout << out << ":\n";
        for (int r = 0; r < rows; ++r) {
            const anim::Animation& a = *list[first + static_cast<size_t>(r)];
            std::cout << "  row " << r << ": " << a.name << " (" << a.duration << " s)\n";
            for (int c = 0; c < kCols; ++c) {
                // Update moves the track on by the time given, so each moment starts on a cleared
                // track and reaches its time in one step.
                p.state().ClearTracks();
                // Not looped, so the last column can show the end of the animation instead of
                // wrapping round to its start.
                p.state().SetAnimation(0, &a, false);
                // Dividing by kCols - 1 puts the first column at 0 and the last at the full
                // length: a 2 s animation is drawn at 0, 0.4, 0.8, 1.2, 1.6 and 2 s.
                p.Update(a.duration * static_cast<float>(c) / (kCols - 1));
                // Monsters reach out far: leave them room.
                DrawCell(s, p, c, r, 1, figure == "survivor" ? 0.8f : 0.6f);
            }
        }
        ok &= s.g->SavePng(out);
    }
    return ok;
}

bool SkinSheet(int cell, const std::string& out) {
    auto data = anim::AnimAssets::Shared().Skeleton("survivor");
    if (!data) return false;
    std::vector<std::vector<std::string>> looks;
    for (int i = 0; i < 24; ++i) looks.push_back({"Char/B" + std::to_string(i)});
    for (int i = 0; i < 9; ++i) looks.push_back({"Char/A" + std::to_string(i)});
    // Pairs each of the 24 items with a different body: set 1 wears B6 to B11, and set 4 wraps
    // round to B0 to B5.
    for (int set = 1; set <= 4; ++set)
        for (int piece = 0; piece < 6; ++piece)
            looks.push_back({"Char/B" + std::to_string((set * 6 + piece) % 24),
                             "Item/item" + std::to_string(set) + "_" + std::to_string(piece)});
    constexpr int kCols = 12;
    // Rounds up so that a part-filled last row is kept: 24 + 9 + 24 = 57 looks need 5 rows of 12.
    int rows = (static_cast<int>(looks.size()) + kCols - 1) / kCols;
    Sheet s = MakeSheet(kCols, rows, cell);
    if (!s.g) return false;
    Backdrop(s, kCols, rows);
    anim::SkeletonPlayer p;
    p.SetData(data);
    for (size_t i = 0; i < looks.size(); ++i) {
        Dress(p, looks[i]);
        p.state().SetAnimation(0, "idle_item", true);
        p.Update(0.3f);
        DrawCell(s, p, static_cast<int>(i % kCols), static_cast<int>(i / kCols));
    }
    return s.g->SavePng(out);
}

bool MirrorSheet(int cell, const std::string& out) {
    auto data = anim::AnimAssets::Shared().Skeleton("survivor");
    if (!data) return false;
    Sheet s = MakeSheet(6, 2, cell);
    if (!s.g) return false;
    Backdrop(s, 6, 2);
    anim::SkeletonPlayer p;
    p.SetData(data);
    const char* names[2] = {"run_grabhand", "run_item"};
    for (int r = 0; r < 2; ++r) {
        // The top row runs with empty hands in a "Char/B" skin; the lower row wears a "Char/A"
        // skin together with an item.
        Dress(p, r == 0 ? std::vector<std::string>{"Char/B7"}
                        : std::vector<std::string>{"Char/A3", "Item/item2_4"});
        for (int c = 0; c < 6; ++c) {
            p.state().ClearTracks();
            p.state().SetAnimation(0, names[r], true);
            // The columns lie 0.1 s apart, from 0 to 0.5 s, whatever the length of the animation.
            p.Update(0.1f * static_cast<float>(c));
            // A faint copy behind, as the boosted trail draws it.
            if (c % 2) {
                std::vector<anim::SkeletonQuad> quads;
                p.skeleton()->scaleX = -1;
                p.Pose();
                float ppu = s.cell * 0.8f / data->height;
                // Same scale and ground line as DrawCell, but centred at 0.62 of the cell instead
                // of 0.5. The figure faces left, so the shift to the right puts the copy behind
                // it, by about 19 pixels in a cell of 160.
                Affine2 xf{ppu, 0, 0, -ppu, c * s.cell + s.cell * 0.62f, (r + 1) * s.cell - s.cell * 0.08f};
                anim::CollectQuads(*p.skeleton(), xf, Color::White(), quads);
                // The quads were collected in plain white and already placed in the image, so the
                // pale blue tint and the transparency come in only here.
                anim::DrawQuads(*s.g, *s.textures, quads, Affine2{}, Color{0.55f, 0.8f, 1.0f, 0.45f});
            }
            // Drawn after the copy, so the solid figure covers it where they overlap.
            DrawCell(s, p, c, r, -1);
        }
    }
    return s.g->SavePng(out);
}

// Each monster at the height of its attack, reaching for targets (red squares) ahead of it, then
// facing left.
bool AimSheet(int cell, const std::string& out) {
    const char* monsters[] = {"grabbo", "stilta", "clanko"};
    const Vec2 targets[] = {{1.4f, 0.2f}, {2.2f, 0.3f},  {1.8f, 1.2f},
                            {1.2f, 2.0f}, {-1.8f, 0.3f}, {-1.4f, 1.4f}};
    Sheet s = MakeSheet(6, 3, cell);
    if (!s.g) return false;
    Backdrop(s, 6, 3);
    for (int r = 0; r < 3; ++r) {
        auto data = anim::AnimAssets::Shared().Skeleton(monsters[r]);
        // Leaves before SavePng, so one missing monster or attack means no aim sheet at all.
        if (!data) return false;
        anim::SkeletonPlayer p;
        p.SetData(data);
        const anim::Animation* attack = data->FindAnimation("attack");
        if (!attack) return false;
        for (int c = 0; c < 6; ++c) {
            // Measured in skeleton units from the monster's root, with y upwards. A negative x
            // lies to its left and turns the monster that way.
            Vec2 t = targets[c];
            float face = t.x < 0 ? -1.0f : 1.0f;
            p.skeleton()->scaleX = face;
            // Given before Update and Pose, so the pose drawn for this cell already reaches for
            // this cell's target.
            p.skeleton()->SetAimTarget("aim_attack", t);
            p.state().ClearTracks();
            p.state().SetAnimation(0, attack, false);
            p.Update(attack->duration * 0.5f);
            float ppu = s.cell * 0.3f / data->height;
            // The root stands off centre, at 30% of the width when facing right and 70% when
            // facing left, which leaves the wider side free for the reach.
            float ox = c * s.cell + s.cell * (face > 0 ? 0.3f : 0.7f), oy = (r + 1) * s.cell - s.cell * 0.1f;
            p.Pose();
            anim::DrawSkeleton(*s.g, *s.textures, *p.skeleton(), Affine2{ppu, 0, 0, -ppu, ox, oy});
            // Uses the same scale and origin as the skeleton, so the square marks the exact point
            // aimed at. Taking off 3 centres the 6-pixel square on it.
            s.g->FillRect({ox + t.x * ppu - 3, oy - t.y * ppu - 3, 6, 6}, Color::Hex(0xff2040));
        }
    }
    return s.g->SavePng(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = "showcase";
    int cell = 160;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--cell" && i + 1 < argc) {
            // Text that is not a number reads as 0 and so ends up at the minimum of 48.
            cell = std::max(48, std::atoi(argv[++i]));
        } else if (a == "--only" && i + 1 < argc) {
            std::string list = argv[++i];
            // Splits at commas and drops empty parts, so "run,,idle" gives two names. Without a
            // further comma q is the end of the text, and p then steps past it and ends the loop.
            for (size_t p = 0; p <= list.size();) {
                size_t q = std::min(list.find(',', p), list.size());
                if (q > p) only.push_back(list.substr(p, q - p));
                p = q + 1;
            }
        } else {
            outDir = a;
        }
    }
    // Zero starts no SDL subsystem; the sheets are drawn in software and need no window.
    if (SDL_Init(0) != 0) {
        std::cerr << "SDL_Init: " << SDL_GetError() << "\n";
        return 1;
    }
    std::filesystem::create_directories(outDir);
    bool ok = true;
    // &= evaluates its right side even when ok is already false, so one failed sheet does not stop
    // the others.
    ok &= AnimationSheets("survivor", {"Char/B0"}, cell, outDir + "/survivor_anims", only);
    // These sheets use fixed poses, so a run narrowed by --only leaves them out.
    if (only.empty()) {
        ok &= SkinSheet(cell, outDir + "/survivor_skins.png");
        ok &= MirrorSheet(cell, outDir + "/survivor_mirror.png");
        ok &= AimSheet(cell * 2, outDir + "/monster_aim.png");
    }
    // Monster cells are half as large again, 240 pixels for a cell of 160. An empty skin list
    // leaves the player undressed by Dress.
    for (const char* m : {"grabbo", "stilta", "clanko"})
        ok &= AnimationSheets(m, {}, cell * 3 / 2, outDir + "/" + m + "_anims", only);
    // Each Sheet is local to the function that drew it, so the renderers are gone before SDL shuts
    // down.
    SDL_Quit();
    if (!ok) log::Error("showcase_skeletons: some sheets could not be drawn (see above)");
    return ok ? 0 : 1;
}
