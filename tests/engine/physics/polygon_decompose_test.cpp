/*
 * Checks the splitting of polygon outlines into convex pieces. A table of outlines runs through
 * one shared test that looks at each piece's shape, size and winding and compares the summed area
 * with the outline's. Separate cases cover input that cannot be split as given and must come with
 * a reason in the problem text.
 */
#include "engine/physics/polygon_decompose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ng::Vec2;
using ng::physics::DecomposeConvex;
using ng::physics::SignedArea;

// Compares each edge with the next, wrapping at the end. Only left turns pass, so a clockwise
// polygon fails too; the tolerance lets collinear points through.
bool Convex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Vec2::Cross(b - a, c - b) < -1e-5f) return false;
    }
    return true;
}

// Alternates outer and inner radius at even angles, counter-clockwise, so 7 points give 14 corners
// and every inner one is a notch.
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> out;
    for (int i = 0; i < 2 * points; ++i) {
        float a = static_cast<float>(i) * ng::kPi / static_cast<float>(points);
        float r = i % 2 ? inner : outer;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// With 20 corners it is convex already but over the limit of 8, so it must be split for size
// alone.
std::vector<Vec2> Circle(int n) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * ng::kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({3 * std::cos(a), 3 * std::sin(a)});
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<Vec2> outline;
};
// Test names carry the case's name, never its bytes (which hold pointers that change run to run).
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DecomposeTest : public ::testing::TestWithParam<Case> {};

// Pieces are convex, counter-clockwise, small enough for Box2D, and cover the outline exactly.
TEST_P(DecomposeTest, PiecesAreConvexSmallAndCoverTheOutline) {
    const auto& outline = GetParam().outline;
    std::string problem;
    auto pieces = DecomposeConvex(outline, 8, &problem);
    EXPECT_EQ(problem, "");
    ASSERT_FALSE(pieces.empty());
    float area = 0;
    for (const auto& p : pieces) {
        EXPECT_GE(p.size(), 3u);
        EXPECT_LE(p.size(), 8u);
        EXPECT_TRUE(Convex(p));
        EXPECT_GT(SignedArea(p), 0);
        area += SignedArea(p);
    }
    // Clockwise outlines have negative area, -7 for the clockwise L, while pieces are always
    // positive, hence the absolute value.
    EXPECT_NEAR(area, std::fabs(SignedArea(outline)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeTest,
    ::testing::Values(
        Case{"LShape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}},
        Case{"LShapeClockwise", {{0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}, {0, 0}}},
        Case{"Comb", {{0, 0}, {9, 0}, {9, 3}, {8, 3}, {8, 1}, {7, 1}, {7, 3}, {6, 3}, {6, 1}, {5, 1},
                      {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        Case{"Star", Star(7, 3, 1)}, Case{"RoundWallWith20Points", Circle(20)},
        Case{"RepeatedAndCollinearPoints", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decompose, DegenerateAndCrossingOutlinesSayWhy) {
    std::string problem;
    // Three points on one line enclose no area, and the two points below are too few for a
    // polygon.
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}}, 8, &problem).empty());
    EXPECT_NE(problem, "");
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 0}}, 8, &problem).empty());
    EXPECT_NE(problem, "");
    // A bow tie crosses itself: it becomes its hull, and says so.
    auto pieces = DecomposeConvex({{0, 0}, {3, 3}, {3, 0}, {0, 2}}, 8, &problem);
    EXPECT_NE(problem.find("crosses itself"), std::string::npos);
    ASSERT_EQ(pieces.size(), 1u);
    // The hull (0, 0), (3, 0), (3, 3), (0, 2) has area (9 + 6) / 2 = 7.5. The crossing outline
    // itself would only give 1.5, as its two loops partly cancel.
    EXPECT_NEAR(SignedArea(pieces[0]), 7.5f, 1e-5f);
}

}  // namespace
