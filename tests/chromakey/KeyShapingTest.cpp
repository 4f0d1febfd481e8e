/*
 * Checks the routines that shape a key: three nested polyhedra around a key colour, each stored as
 * radii along numbered axes in a fixcoef. Samples push a shell outwards or pull it inwards, and
 * the tests compare the radii, or ask iocondition on which side of a face a sample lies. The
 * colour classes, the artificial foreground and the program-wide tune state are tested on their
 * own.
 */
#include "chromakey/KeyShaping.h"

#include "chromakey/KeyingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds three spheres around one greenish centre; shape 0 fills l_in, 1 l_mid and 2 l_out. The
// arguments may be out of order, which the nesting test relies on.
fixcoef shells(float in, float mid, float out) {
    fixcoef block;
    block.center_r = 10000, block.center_g = 40000, block.center_b = 10000;
    makesphereshape(int(in), 0, &block);
    makesphereshape(int(mid), 1, &block);
    makesphereshape(int(out), 2, &block);
    return block;
}

TEST(KeyShaping, NestingKeepsTheNamedPolyhedron) {
    struct Case {
        int which;
        float in, mid, out; // after
    };
    // Before: inner 300 > middle 200 > outer 100 on every axis.
    const Case cases[] = {{0, 300, 300, 300}, {1, 200, 200, 200}, {2, 100, 100, 100}, {7, 300, 200, 100}};
    for (const Case& c : cases) {
        fixcoef block = shells(300, 200, 100);
        remove_inconsistence(c.which, &block);
        EXPECT_EQ(block.l_in[17], c.in) << c.which;
        EXPECT_EQ(block.l_mid[17], c.mid) << c.which;
        EXPECT_EQ(block.l_out[17], c.out) << c.which;
    }
}

TEST(KeyShaping, AxisSamplesMoveOneRadiusWithoutSearch) {
    const pixeli onRed{UInt16(10000 + 20000), 40000, 10000, 0}; // 20000 along axis 0
    fixcoef block = shells(1000, 5000, 50000);
    jut_in(const_cast<pixeli*>(&onRed), 1, &block);
    // The radius lands 1 per cent beyond the sample, 20000 * 1.01; dnt_out below stops 1 per cent
    // short of it, at 19800.
    EXPECT_NEAR(block.l_in[0], 20200, 1);
    EXPECT_EQ(block.l_in[1], 1000) << "other axes stay";
    dnt_out(&onRed, 1, &block);
    EXPECT_NEAR(block.l_out[0], 19800, 1);
    EXPECT_EQ(block.l_out[1], 50000);

    // Already inside the inner polyhedron / outside the outer one: nothing changes.
    fixcoef untouched = shells(30000, 30000, 30000);
    jut_in(const_cast<pixeli*>(&onRed), 1, &untouched);
    EXPECT_EQ(untouched.l_in[0], 30000);
    fixcoef small = shells(100, 100, 100);
    dnt_out(&onRed, 1, &small);
    EXPECT_EQ(small.l_out[0], 100);
}

TEST(KeyShaping, SearchedSamplesEndOnTheRightSide) {
    const pixeli off{UInt16(10000 + 7000), UInt16(40000 + 3000), UInt16(10000 + 5000), 0};
    int v[3];
    // The three axis numbers found here index the radii of the other blocks too, which works
    // because those share the same centre.
    getgroup(getsegment(off, shells(1, 1, 1)), v);
    // The sample lies about 9110 from the centre, so an inner radius of 1000 must grow to reach
    // it.
    fixcoef grow = shells(1000, 40000, 40000);
    jut_in(const_cast<pixeli*>(&off), 1, &grow);
    // The search ends with the sample on the face, to within its last step.
    auto scaled = [&](const float* radii, float f, float out[3]) {
        for (int k = 0; k < 3; ++k)
            out[k] = radii[v[k]] * f;
    };
    float r[3];
    scaled(grow.l_in, 1.001f, r);
    // iocondition gives -1 for a sample inside the face and 1 for one outside.
    EXPECT_EQ(iocondition(r, v, off, grow), -1) << "grown: inside a hair further out";
    scaled(grow.l_in, 0.999f, r);
    EXPECT_EQ(iocondition(r, v, off, grow), 1) << "grown: not beyond the sample";
    fixcoef shrink = shells(10, 10, 40000);
    dnt_out(&off, 1, &shrink);
    // Pushing searches the reciprocal of the radius, whose last step is a few per cent.
    scaled(shrink.l_out, 0.95f, r);
    EXPECT_EQ(iocondition(r, v, off, shrink), 1) << "shrunk: outside a little further in";
    scaled(shrink.l_out, 1.05f, r);
    EXPECT_EQ(iocondition(r, v, off, shrink), -1) << "shrunk: not short of the sample";
}

TEST(KeyShaping, PlusThenMinusReturnsTheRadius) {
    fixcoef block = shells(1000, 5000, 20000);
    const pixeli onGreen{10000, UInt16(40000 + 8000), 10000, 0};
    ljut_out(onGreen, &block);
    EXPECT_NEAR(block.l_out[1], 20000 * 1.07, 0.5);
    ldnt_out(onGreen, &block);
    // Minus has to divide by 1.07: 21400 returns to 20000, whereas taking off 7 per cent would
    // leave 19902. The tolerance is 2.
    EXPECT_NEAR(block.l_out[1], 20000, 20000 * 0.0001);
}

TEST(KeyShaping, ColourClassesOfKeys) {
    struct Case {
        const char* name;
        float r, g, b;
        int colourClass;
    };
    // The classes run from 0 to 5 as black, white, grey, blue, green and red.
    const Case cases[] = {{"white", 0.95f, 0.95f, 0.95f, 1}, {"mid grey", 0.5f, 0.5f, 0.5f, 2},
                          {"black", 0.1f, 0.1f, 0.1f, 0},     {"green", 0.1f, 0.8f, 0.2f, 4},
                          {"blue", 0.1f, 0.2f, 0.9f, 3},      {"red", 0.9f, 0.1f, 0.1f, 5}};
    for (const Case& c : cases) {
        float h, s, v;
        rgbtohsv(c.r, c.g, c.b, h, s, v);
        EXPECT_EQ(def_backcolor(h, s, v), c.colourClass) << c.name;
        float r, g, b;
        hsvtorgb(h, s, v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-5) << c.name;
        EXPECT_NEAR(b, c.b, 1e-5) << c.name;
    }
}

TEST(KeyShaping, GreyKeyGetsASphereOfArtificialColours) {
    fixcoef block;
    block.center_r = block.center_g = block.center_b = 32767;
    const std::vector<pixeli> colours = generate_fakefg(block);
    ASSERT_EQ(colours.size(), std::size_t(kArtificialColourCount));
    for (const pixeli& p : colours) {
        const double d = std::sqrt(std::pow(p.r - 32767.0, 2) + std::pow(p.g - 32767.0, 2) + std::pow(p.b - 32767.0, 2));
        // The radius is a quarter of 65535; the tolerance of 2 covers rounding three channels to
        // whole numbers.
        ASSERT_NEAR(d, 16383.75, 2.0);
    }
}

TEST(KeyShaping, TuneAxisRecordsTheTriangleAndItsRadii) {
    // registTuneaxis writes to this program-wide state, so it is put back at the end for other
    // tests.
    const tKeyTuneState saved = gKeyTuneState;
    fixcoef block = shells(1000, 5000, 20000);
    const pixeli sample{UInt16(10000 + 7000), UInt16(40000 + 3000), UInt16(10000 + 5000), 0};
    registTuneaxis(sample, 0, 0, &block);
    int v[3];
    getgroup(getsegment(sample, block), v);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(gKeyTuneState.tune_axis[k], v[k]);
        EXPECT_EQ(gKeyTuneState.tune_core_out[k], 20000);
    }
    // The contributions are the shares of the triangle's three corners in the sample, so they add
    // up to 1.
    EXPECT_NEAR(gKeyTuneState.tune_contrib[0] + gKeyTuneState.tune_contrib[1] + gKeyTuneState.tune_contrib[2], 1, 1e-4);
    gKeyTuneState = saved;
}

} // namespace
