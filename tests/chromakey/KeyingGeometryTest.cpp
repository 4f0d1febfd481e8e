/*
 * Checks how a pixel's offset from the key colour is sorted into one of 128 triangles of unit
 * directions, and how radii along those directions become face planes. The first tests pin the
 * tables the later ones index. getsegment and getcontrib run here with only the centre set,
 * whereas the plane tests must fill radii and flag before primcoef, and call it again after a
 * change, because the planes are stored in the block.
 */
#include "chromakey/KeyingGeometry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace {

TEST(KeyingGeometry, AxesHoldTheirCheckValues) {
    const auto& axes = keyAxisTable();
    struct Case {
        int vertex;
        tKeyVector expected;
    };
    // Off-axis entries are scaled to unit length: (0.25, 0.75, 0) has length 0.790569, so its red
    // part becomes 0.25 / 0.790569 = 0.316228.
    const Case cases[] = {
        {0, {1, 0, 0}},
        {5, {0, 0, -1}},
        {6, {0.70710677f, 0.70710677f, 0}},                // midpoint of edge (1, 0)
        {18, {0.31622776f, 0.94868330f, 0}},               // (0.25, 0.75, 0) normalised
        {65, {0.81649655f, -0.40824828f, 0.40824828f}},    // (0.5, -0.25, 0.25) normalised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertex);
        EXPECT_NEAR(axes[c.vertex].x, c.expected.x, 1e-6);
        EXPECT_NEAR(axes[c.vertex].y, c.expected.y, 1e-6);
        EXPECT_NEAR(axes[c.vertex].z, c.expected.z, 1e-6);
        EXPECT_NEAR(veclen(axes[c.vertex]), 1.0f, 1e-6);
    }
}

TEST(KeyingGeometry, TrianglesHoldTheirCheckValues) {
    struct Case {
        int code;
        int a, b, c;
    };
    // Corners are compared by position, so a rotated listing of the same triangle fails; weights
    // and radii are matched to corners by that position.
    const Case cases[] = {{0, 39, 37, 4}, {3, 1, 18, 20}, {24, 11, 57, 59}, {96, 58, 37, 39}, {127, 52, 53, 51}};
    for (const Case& c : cases) {
        int group[3];
        getgroup(c.code, group);
        EXPECT_EQ(group[0], c.a) << "code " << c.code;
        EXPECT_EQ(group[1], c.b) << "code " << c.code;
        EXPECT_EQ(group[2], c.c) << "code " << c.code;
    }
}

TEST(KeyingGeometry, TrianglesCloseTheSurface) {
    std::set<std::set<int>> distinct;
    std::map<std::pair<int, int>, int> edgeUse;
    for (const auto& t : keyTriangles()) {
        distinct.insert({t[0], t[1], t[2]});
        for (int k = 0; k < 3; ++k) {
            const int a = t[k], b = t[(k + 1) % 3];
            // Ordering the ends makes both directions of an edge one key. In a closed surface two
            // triangles share each edge, so 128 triangles give 128 * 3 / 2 = 192 edges.
            ++edgeUse[{std::min(a, b), std::max(a, b)}];
        }
    }
    EXPECT_EQ(distinct.size(), 128u);
    EXPECT_EQ(edgeUse.size(), 192u);
    for (const auto& [edge, uses] : edgeUse)
        EXPECT_EQ(uses, 2) << edge.first << "-" << edge.second;
}

// Each direction falls in the cone of its triangle: it is a non-negative mix of the three axes.
// Directions on a shared edge may land a hair outside the triangle the strict comparisons
// chose (refused with kContribOutsideEdge); they are rare.
TEST(KeyingGeometry, SegmentContainsItsDirection) {
    fixcoef block;
    block.center_r = 30000.7f, block.center_g = 20000, block.center_b = 40000;
    const auto& axes = keyAxisTable();
    int checked = 0, onEdges = 0;
    // The unequal steps give 13 * 11 * 10 = 1430 directions, and each channel stays within 16
    // bits.
    for (int dr = -9000; dr <= 9000; dr += 1500)
        for (int dg = -9000; dg <= 9000; dg += 1700)
            for (int db = -9000; db <= 9000; db += 1900) {
                const pixeli p{UInt16(30000 + dr), UInt16(20000 + dg), UInt16(40000 + db), 0};
                if (dr == 0 && dg == 0 && db == 0)
                    continue;
                int v[3];
                float w[3];
                const int result = getcontrib(p, v, w, block);
                if (result == kContribOutsideEdge) {
                    ++onEdges;
                    continue;
                }
                ASSERT_EQ(result, 1) << dr << "," << dg << "," << db;
                const tKeyVector d{float(dr), float(dg), float(db)};
                tKeyVector mix{};
                for (int k = 0; k < 3; ++k) {
                    EXPECT_GE(w[k], -1e-5f);
                    mix.x += w[k] * axes[v[k]].x, mix.y += w[k] * axes[v[k]].y, mix.z += w[k] * axes[v[k]].z;
                }
                EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-4);
                // The weights sum to 1 whatever the distance from the key, so only direction can
                // be compared. The cross product's length over both lengths is the sine of the
                // angle between them; 1e-3 allows about 0.06 degrees.
                tKeyVector across;
                gaiseki(mix, d, across);
                EXPECT_LT(veclen(across) / (veclen(mix) * veclen(d)), 1e-3) << "weights point along the direction";
                ++checked;
            }
    EXPECT_GT(checked, 1000);
    // Integer division: of 1430 directions 13 may be refused (1417 / 100 = 14), but 14 fail.
    EXPECT_LT(onEdges, checked / 100);
}

TEST(KeyingGeometry, SegmentOfTheKeyColourItselfIs120) {
    fixcoef block;
    // Cutting off the fractions leaves no difference from the pixel; rounding 100.9 to 101 would
    // leave -1 in red.
    block.center_r = 100.9f, block.center_g = 200.2f, block.center_b = 300;
    EXPECT_EQ(getsegment({100, 200, 300, 0}, block), 120);
}

TEST(KeyingGeometry, ContributionAlongAnAxisNeedsNoDivision) {
    fixcoef block; // black key
    struct Case {
        const char* name;
        pixeli pixel;
        int axis;
    };
    // The distances run from 9 to 60000, yet the weight must be exactly 1, with no tolerance. The
    // axis may sit at any position in v, so the check looks it up by vertex number.
    const Case cases[] = {{"red", {60000, 0, 0, 0}, 0}, {"green", {0, 500, 0, 0}, 1}, {"blue", {0, 0, 9, 0}, 2}};
    for (const Case& c : cases) {
        int v[3];
        float w[3];
        ASSERT_EQ(getcontrib(c.pixel, v, w, block), 1) << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(w[k], v[k] == c.axis ? 1.0f : 0.0f) << c.name << " weight " << k;
    }
}

TEST(KeyingGeometry, ContributionTooNearTheKeyIsRefused) {
    fixcoef block;
    block.center_r = 1000.5f, block.center_g = 1000, block.center_b = 1000;
    // The marker value shows whether a refused call wrote to v.
    int v[3] = {-7, -7, -7};
    float w[3];
    EXPECT_EQ(getcontrib({1000, 1000, 1000, 0}, v, w, block), kContribTooClose);
    EXPECT_EQ(v[0], -7) << "no triangle for a refused direction";
}

TEST(KeyingGeometry, PlanesFollowTheFlagChoice) {
    fixcoef block;
    block.center_r = block.center_g = block.center_b = 30000;
    // The three sets of radii differ at every vertex, so planes that match exactly must come from
    // the same set.
    for (int v = 0; v < kKeyAxisCount; ++v)
        block.l_in[v] = 1000 + v, block.l_mid[v] = 5000 + v, block.l_out[v] = 9000 + 2 * v;
    auto same = [](const tKeyPlane* a, const tKeyPlane* b) {
        for (int t = 0; t < kKeyTriangleCount; ++t)
            if (a[t].k != b[t].k || a[t].l != b[t].l || a[t].m != b[t].m || a[t].n != b[t].n)
                return false;
        return true;
    };
    block.flag = kKeyAllFromMiddle;
    primcoef(&block);
    EXPECT_TRUE(same(block.pl_in, block.pl_mid));
    EXPECT_TRUE(same(block.pl_out, block.pl_mid));
    block.flag = kKeyMiddleAndOuterFromMiddle;
    primcoef(&block);
    EXPECT_FALSE(same(block.pl_in, block.pl_mid));
    EXPECT_TRUE(same(block.pl_out, block.pl_mid));
    block.flag = 0;
    primcoef(&block);
    EXPECT_FALSE(same(block.pl_out, block.pl_mid));
}

// Along a vertex's axis the face passes through the vertex: the ray meets it at the radius.
TEST(KeyingGeometry, FaceTermsPlaceTheSurfaceAtTheRadius) {
    fixcoef block;
    block.center_r = 10000, block.center_g = 20000, block.center_b = 30000;
    for (float& r : block.l_in)
        r = 4000;
    primcoef(&block);
    const pixeli p{12000, 20000, 30000, 0}; // 2000 along +red
    const int t = getsegment(p, block);
    const tKeyPlane& plane = block.pl_in[t];
    // s is the factor that stretches the pixel's offset from the centre to the face: 4000 / 2000 =
    // 2.
    const float s = block.a_in[t] / (plane.k * p.r + plane.l * p.g + plane.m * p.b - block.b_in[t]);
    EXPECT_NEAR(s, 2.0f, 1e-4);
    int v[3];
    getgroup(t, v);
    const float radii[3] = {4000, 4000, 4000};
    // The pixel lies 2000 out: inside radii of 4000 gives -1, beyond radii of 1000 gives 1.
    EXPECT_EQ(iocondition(radii, v, p, block), -1);
    const float small[3] = {1000, 1000, 1000};
    EXPECT_EQ(iocondition(small, v, p, block), 1);
}

} // namespace
