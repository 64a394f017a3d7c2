#include "engine/render/light_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_caster2d.h"

namespace ng::render {

namespace {
constexpr float kTwoPi = 2.0f * kPi;
// Rays this far either side of a corner see past it and onto it.
constexpr float kGraze = 1e-4f;
// Rings of vertices between the inner and the outer radius; the falloff is linear between them.
constexpr int kFalloffRings = 4;

Bounds2 SegmentBounds(const Segment& s) {
    return {{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y)},
            {std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)}};
}
}  // namespace

float CastRay(Vec2 origin, Vec2 dir, float maxDistance, std::span<const Segment> segments, int* hitIndex) {
    float best = maxDistance;
    if (hitIndex) *hitIndex = -1;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        Vec2 e = s.b - s.a;
        float denom = Vec2::Cross(dir, e);
        if (std::fabs(denom) < 1e-9f) continue;  // parallel
        Vec2 w = s.a - origin;
        float t = Vec2::Cross(w, e) / denom;
        float u = Vec2::Cross(w, dir) / denom;
        if (t > 0 && t < best && u >= 0 && u <= 1) {
            best = t;
            if (hitIndex) *hitIndex = static_cast<int>(i);
        }
    }
    return best;
}

void VisibilityAngles(Vec2 origin, float radius, std::span<const Segment> segments, int baseRays,
                      std::vector<float>& out) {
    out.clear();
    int n = std::max(8, baseRays);
    for (int i = 0; i < n; ++i) out.push_back(-kPi + kTwoPi * i / n);
    float r2 = radius * radius;
    auto addCorner = [&](Vec2 p) {
        float a = std::atan2(p.y - origin.y, p.x - origin.x);
        out.push_back(a - kGraze);
        out.push_back(a);
        out.push_back(a + kGraze);
    };
    for (const Segment& s : segments) {
        if ((s.a - origin).SqrLength() < r2) addCorner(s.a);
        if ((s.b - origin).SqrLength() < r2) addCorner(s.b);
        // Where the wall crosses the edge of the light, so the rim follows the wall exactly.
        Vec2 d = s.b - s.a, f = s.a - origin;
        float A = d.SqrLength(), B = 2 * Vec2::Dot(f, d), C = f.SqrLength() - r2;
        float disc = B * B - 4 * A * C;
        if (A > 1e-12f && disc > 0) {
            float sq = std::sqrt(disc);
            for (float u : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)})
                if (u > 0 && u < 1) addCorner(s.a + d * u);
        }
    }
    for (float& a : out) {
        if (a < -kPi) a += kTwoPi;
        if (a >= kPi) a -= kTwoPi;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](float x, float y) { return y - x < 1e-6f; }), out.end());
}

void LightPass::DrawMap(Graphics& g, const Camera& camera, std::span<Light2D* const> lights,
                        std::span<ShadowCaster2D* const> casters, RenderStats& stats) {
    mapReady_ = false;
    // The software renderer scales without smoothing: a reduced map would show its pixels.
    int div = g.isSoftware() ? 1 : std::max(1, settings_.resolutionDivisor);
    int outW = g.width(), outH = g.height();
    int mapW = (outW + div - 1) / div, mapH = (outH + div - 1) / div;
    if (!map_.valid() || map_.width() != mapW || map_.height() != mapH) {
        map_ = Texture::CreateTarget(g, mapW, mapH);
        if (!map_.valid()) return;
        mapSmooth_ = !settings_.smoothMap;  // forces the filter below
    }
    if (mapSmooth_ != settings_.smoothMap) {
        mapSmooth_ = settings_.smoothMap;
        map_.SetLinearFilter(mapSmooth_);
    }

    Color ambient = settings_.ambient;
    for (Light2D* l : lights) {
        if (l->type != LightType::Global) continue;
        ambient.r += l->color.r * l->intensity;
        ambient.g += l->color.g * l->intensity;
        ambient.b += l->color.b * l->intensity;
    }
    ambient.a = 1;
    ambient_ = ambient;
    frameLights_.clear();

    // Wall edges near the view: a caster just off screen still bounds light that reaches it.
    Bounds2 view = camera.ViewBounds();
    Bounds2 near = view.Expanded(1.0f);
    segments_.clear();
    for (ShadowCaster2D* c : casters) {
        if (!near.Overlaps(c->WorldBounds())) continue;
        ++stats.castersUsed;
        const auto& pts = c->WorldShape();
        size_t n = pts.size();
        if (n < 2) continue;
        size_t edges = n == 2 ? 1 : n;
        for (size_t i = 0; i < edges; ++i) segments_.push_back({pts[i], pts[(i + 1) % n]});
    }

    g.SetTarget(&map_);
    {
        ScopedBlend none(g, BlendMode::None);
        g.Clear(ambient);
    }
    {
        ScopedBlend add(g, BlendMode::Add);
        float scale = 1.0f / static_cast<float>(div);
        for (Light2D* l : lights) {
            if (l->type != LightType::Point || l->intensity <= 0 || l->outerRadius <= 0) continue;
            Bounds2 lb = l->WorldBounds();
            if (!view.Overlaps(lb)) continue;
            frameLights_.push_back(l);
            nearby_.clear();
            float shadow = math::Clamp01(l->shadowIntensity);
            if (shadow > 0)
                for (const Segment& s : segments_)
                    if (lb.Overlaps(SegmentBounds(s))) nearby_.push_back(s);
            if (shadow > 0 && !nearby_.empty()) {
                DrawLight(g, camera, *l, scale, nearby_, true, shadow);
                if (shadow < 1) DrawLight(g, camera, *l, scale, {}, false, 1 - shadow);
            } else {
                DrawLight(g, camera, *l, scale, {}, false, 1);
            }
            ++stats.lightsDrawn;
        }
    }
    g.SetTarget(nullptr);
    mapDiv_ = div;
    mapReady_ = true;
}

Color LightPass::LightAt(Vec2 world) const {
    // The centre and a ring around it, about as wide as a penumbra a few units behind a corner.
    constexpr float kRadius = 0.2f;
    static const Vec2 kSamples[] = {{0, 0}, {kRadius, 0}, {-kRadius, 0}, {0, kRadius}, {0, -kRadius}};
    Color sum{0, 0, 0, 1};
    for (const Light2D* l : frameLights_) {
        Vec2 origin = l->position();
        float shadow = math::Clamp01(l->shadowIntensity);
        float bright = 0;
        for (Vec2 offset : kSamples) {
            Vec2 p = world + offset, d = p - origin;
            float dist = d.Length();
            float f = l->Falloff(dist);
            if (f <= 0) continue;
            float pass = 1;
            if (shadow > 0 && dist > 1e-4f) {
                Vec2 dir = d / dist;
                // A point just inside a wall's lit face still catches the light, as the map shows.
                if (CastRay(origin, dir, dist, segments_) < dist - kRadius) pass = 1 - shadow;
            }
            bright += f * pass;
        }
        bright /= static_cast<float>(std::size(kSamples));
        sum.r += l->color.r * l->intensity * bright;
        sum.g += l->color.g * l->intensity * bright;
        sum.b += l->color.b * l->intensity * bright;
    }
    return {math::Clamp01(ambient_.r + sum.r), math::Clamp01(ambient_.g + sum.g),
            math::Clamp01(ambient_.b + sum.b), 1};
}

void LightPass::LightFigures(Graphics& g, const Camera& camera, TextureCache& textures,
                             std::span<Renderer* const> sorted) {
    if (!mapReady_ || !map_.valid()) return;
    Bounds2 view = camera.ViewBounds();
    auto shown = [&](Renderer* r, Bounds2& b) { return r->GetWorldBounds(b) && view.Overlaps(b); };
    size_t first = sorted.size();
    for (size_t i = 0; i < sorted.size(); ++i) {
        Bounds2 b;
        if (sorted[i]->litAtFoot && shown(sorted[i], b)) {
            first = i;
            break;
        }
    }
    if (first == sorted.size()) return;

    // Keep the plain map for surfaces that are drawn over a figure.
    if (!copy_.valid() || copy_.width() != map_.width() || copy_.height() != map_.height()) {
        copy_ = Texture::CreateTarget(g, map_.width(), map_.height());
        if (!copy_.valid()) return;
        copy_.SetLinearFilter(false);
    }
    g.SetTarget(&copy_);
    {
        ScopedBlend none(g, BlendMode::None);
        g.DrawTexture(map_, std::nullopt,
                      {0, 0, static_cast<float>(map_.width()), static_cast<float>(map_.height())});
    }
    g.SetTarget(&map_);
    const float scale = 1.0f / static_cast<float>(mapDiv_);
    const float u = 1.0f / static_cast<float>(map_.width()), v = 1.0f / static_cast<float>(map_.height());
    std::vector<std::pair<int, Bounds2>> figures;  // sorting layer and bounds of each painted figure
    ScopedBlend blend(g, BlendMode::Blend);
    for (size_t i = first; i < sorted.size(); ++i) {
        Renderer* r = sorted[i];
        Bounds2 b;
        if (!shown(r, b)) continue;
        if (r->litAtFoot) {
            if (r->DrawSilhouette(g, textures, camera, scale, LightAt(r->transform().position().xy())))
                figures.push_back({r->sortingLayerValue(), b});
            continue;
        }
        bool over = false;
        for (const auto& [layer, fb] : figures)
            over = over || (layer == r->sortingLayerValue() && fb.Overlaps(b));
        if (!over) continue;
        cover_.clear();
        if (!r->CoverTriangles(camera, cover_) || cover_.empty()) continue;
        coverVerts_.clear();
        coverIndices_.clear();
        for (Vec2 p : cover_) {
            Vec2 m = p * scale;
            coverIndices_.push_back(static_cast<int>(coverVerts_.size()));
            coverVerts_.push_back({m, Color::White(), {m.x * u, m.y * v}});
        }
        ScopedBlend none(g, BlendMode::None);
        g.DrawGeometry(coverVerts_, coverIndices_, &copy_);
    }
    g.SetTarget(nullptr);
}

void LightPass::Composite(Graphics& g) {
    if (!mapReady_ || !map_.valid()) return;
    ScopedBlend mod(g, BlendMode::Modulate);
    g.DrawTexture(
        map_, std::nullopt,
        {0, 0, static_cast<float>(map_.width() * mapDiv_), static_cast<float>(map_.height() * mapDiv_)});
    mapReady_ = false;
}

void LightPass::DrawLight(Graphics& g, const Camera& camera, const Light2D& light, float scale,
                          std::span<const Segment> segments, bool shadowed, float weight) {
    Vec2 origin = light.position();
    float outer = std::max(light.outerRadius, light.innerRadius);
    float inner = math::Clamp(light.innerRadius, 0.0f, outer);

    if (shadowed) {
        VisibilityAngles(origin, outer, segments, settings_.baseRays, angles_);
    } else {
        angles_.clear();
        int n = std::max(8, settings_.baseRays);
        for (int i = 0; i < n; ++i) angles_.push_back(-kPi + kTwoPi * i / n);
    }
    size_t rays = angles_.size();
    // Per ray: edges_ where the lit floor ends (a wall's edge, or the outer radius), hits_ where
    // the light is gone (past the edge by the depth it reaches into the wall).
    edges_.resize(rays);
    hits_.resize(rays);
    walls_.assign(rays, -1);
    for (size_t i = 0; i < rays; ++i) {
        Vec2 dir{std::cos(angles_[i]), std::sin(angles_[i])};
        edges_[i] = hits_[i] = outer;
        if (!shadowed) continue;
        int seg = -1;
        float t = CastRay(origin, dir, outer, segments, &seg);
        edges_[i] = hits_[i] = std::min(outer, t);
        walls_[i] = seg;
        if (seg >= 0 && settings_.wallPenetration > 0) {
            // The same depth across the edge at every angle, so the lit band has straight sides.
            Vec2 e =
                (segments[static_cast<size_t>(seg)].b - segments[static_cast<size_t>(seg)].a).Normalized();
            float across = std::fabs(Vec2::Cross(dir, e));
            float reach = settings_.wallPenetration / std::max(across, 0.25f);
            // Never out through the far side of a thin wall.
            float exit = CastRay(origin + dir * (t + 1e-4f), dir, reach, segments);
            hits_[i] = std::min(outer, t + std::min(reach, exit));
        }
    }

    float radii[kFalloffRings + 1];
    int rings = 0;
    if (inner > 0) radii[rings++] = inner;
    for (int k = 1; k <= kFalloffRings && rings <= kFalloffRings; ++k)
        radii[rings++] = inner + (outer - inner) * static_cast<float>(k) / kFalloffRings;

    Color base{light.color.r * light.intensity * weight, light.color.g * light.intensity * weight,
               light.color.b * light.intensity * weight, 1};
    auto colourAt = [&](float d) {
        float f = light.Falloff(d);
        return Color{base.r * f, base.g * f, base.b * f, 1};
    };
    const Color none{0, 0, 0, 1};
    auto toMap = [&](Vec2 world) { return camera.WorldToScreen(Vec3(world)) * scale; };
    auto dirOf = [&](size_t ray) { return Vec2{std::cos(angles_[ray]), std::sin(angles_[ray])}; };

    // Each ray: its rings (stopping at its edge), then the end where the light is gone.
    const int perRay = rings + 1;
    verts_.clear();
    indices_.clear();
    verts_.push_back({toMap(origin), colourAt(0), {}});
    for (size_t i = 0; i < rays; ++i) {
        Vec2 dir = dirOf(i);
        for (int j = 0; j < rings; ++j) {
            float d = std::min(radii[j], edges_[i]);
            verts_.push_back({toMap(origin + dir * d), colourAt(d), {}});
        }
        verts_.push_back({toMap(origin + dir * hits_[i]), none, {}});
    }
    auto at = [&](size_t ray, int ring) { return static_cast<int>(1 + ray * perRay + ring); };
    auto quad = [&](int a, int b, int c, int d) { indices_.insert(indices_.end(), {a, b, c, a, c, d}); };
    for (size_t i = 0; i < rays; ++i) {
        size_t k = (i + 1) % rays;
        indices_.insert(indices_.end(), {0, at(i, 0), at(k, 0)});
        for (int j = 0; j + 1 < rings; ++j) {
            // Rays that stopped at a wall collapse their outer quads to nothing.
            if (edges_[i] <= radii[j] && edges_[k] <= radii[j]) break;
            quad(at(i, j), at(i, j + 1), at(k, j + 1), at(k, j));
        }
        if (hits_[i] > edges_[i] || hits_[k] > edges_[k])
            quad(at(i, rings - 1), at(i, rings), at(k, rings), at(k, rings - 1));
    }

    // Penumbrae: where the near one of two neighbouring rays stopped at a wall that the far one
    // passes, the two part at that wall's corner. The far ray's side is copied, turned about the
    // corner into the shadow and faded to nothing there. A far ray that runs on along the same wall
    // or along a face meeting it at the corner lights that face, not a shadow: no penumbra.
    auto sharesEnd = [&](int a, int b) {
        const Segment& x = segments[static_cast<size_t>(a)];
        const Segment& y = segments[static_cast<size_t>(b)];
        auto same = [](Vec2 p, Vec2 q) { return (p - q).SqrLength() < 1e-8f; };
        return same(x.a, y.a) || same(x.a, y.b) || same(x.b, y.a) || same(x.b, y.b);
    };
    if (shadowed && settings_.penumbra > 0) {
        const float cs = std::cos(settings_.penumbra), sn = std::sin(settings_.penumbra);
        for (size_t i = 0; i < rays; ++i) {
            size_t k = (i + 1) % rays;
            bool farIsI = edges_[i] > edges_[k];
            size_t far = farIsI ? i : k;
            float corner = std::min(edges_[i], edges_[k]);
            float step = std::max(edges_[i], edges_[k]) - corner;
            if (step < std::max(0.15f, 0.1f * corner)) continue;
            const int nearWall = walls_[farIsI ? k : i], farWall = walls_[far];
            if (nearWall < 0 || farWall == nearWall || (farWall >= 0 && sharesEnd(farWall, nearWall)))
                continue;
            // Towards the near ray: angles grow from i to k.
            float turn = farIsI ? 1.0f : -1.0f;
            Vec2 dir = dirOf(far);
            Vec2 pivot = origin + dir * corner;
            // At least penumbraBase wide from the corner on, so the band never gets thinner than the
            // map's pixels (where it would show their steps).
            Vec2 side = Vec2{-dir.y, dir.x} * (turn * settings_.penumbraBase);
            auto turned = [&](float d) {
                Vec2 v = dir * (d - corner);
                return pivot + side + Vec2{v.x * cs - v.y * sn * turn, v.x * sn * turn + v.y * cs};
            };
            // A strip of (far ray, turned) pairs from the corner out to where the far ray ends.
            int first = static_cast<int>(verts_.size());
            int pairs = 0;
            auto pair = [&](float d) {
                verts_.push_back({toMap(origin + dir * d), colourAt(d), {}});
                verts_.push_back({toMap(turned(d)), none, {}});
                ++pairs;
            };
            pair(corner);
            for (int j = 0; j < rings; ++j) {
                if (radii[j] <= corner) continue;
                float d = std::min(radii[j], edges_[far]);
                pair(d);
                if (d >= edges_[far]) break;
            }
            for (int m = 0; m + 1 < pairs; ++m) {
                int a = first + 2 * m;
                quad(a, a + 2, a + 3, a + 1);
            }
        }
    }
    g.DrawGeometry(verts_, indices_, nullptr);
}

}  // namespace ng::render
