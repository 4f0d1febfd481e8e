// The key an operator makes on a green-screen portrait of several colours, measured against
// the portrait's true matte, and keys made earlier with samples of the figure, kept as they key.

#include "KeyingPortrait.h"
#include "chromakey/KeyParameterFiles.h"
#include "chromakey/KeyerManager.h"
#include "chromakey/PrintPathKeying.h"
#include "imaging/LockedPixels.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace keying_portrait;

std::unique_ptr<TKeyerMgr2> portraitKeyer(const tPortrait& p) {
    auto keyer = std::make_unique<TKeyerMgr2>();
    vorn::tOwnedOffscreen copy = keying_test::newWorld(p.width, p.height);
    const Rect bounds{0, 0, SInt16(p.height), SInt16(p.width)};
    EXPECT_TRUE(myCopyBits(p.picture.get(), copy.get(), &bounds, &bounds, srcCopy, nullptr));
    keyer->SetFGGWorldPtr(copy.release());
    keyer->SetBGGWorldPtr(keying_test::background(p.width, p.height).release());
    EXPECT_EQ(keyer->InitializeNew(), 0);
    return keyer;
}

// The key as an operator makes it: one pick on the backdrop, cleaning strokes over both sides,
// the top and the shadow; with figure samples, the matte tool on the jacket and the face.
fixcoef operatorKey(const tPortrait& p, bool figureSamples) {
    std::unique_ptr<TKeyerMgr2> keyer = portraitKeyer(p);
    keyer->SetOperationMode(kKeySelectBackground);
    EXPECT_TRUE(keyer->Reshape(SInt16(p.pickX), SInt16(p.pickY), true));
    keyer->SetOperationMode(kKeyCleanBackground);
    for (const Rect& stroke : p.backdropStrokes)
        keyer->Reshape(stroke);
    if (figureSamples) {
        keyer->SetOperationMode(kKeyMatteSample);
        EXPECT_TRUE(keyer->Reshape(SInt16(p.jacketX), SInt16(p.jacketY), true));
        EXPECT_TRUE(keyer->Reshape(SInt16(p.faceX), SInt16(p.faceY), true));
    }
    return *keyer->GetParameters();
}

// The matte the keying window shows for a block (its display of the matte as grey).
std::vector<UInt8> portraitMatte(const tPortrait& p, const fixcoef& block) {
    std::unique_ptr<TKeyerMgr2> keyer = portraitKeyer(p);
    vorn::tOwnedOffscreen out = keying_test::newWorld(p.width, p.height);
    keyer->SetOutGWorldPtr(out.get());
    keyer->SetParameters(block);
    keyer->SetDisplayMode(1);
    keyer->SetReshaped(1);
    EXPECT_EQ(keyer->DisplayImage(), noErr);
    std::vector<UInt8> matte(p.truth.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            matte[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] = keying_test::getPixel(out.get(), x, y).r;
    return matte;
}

std::uint64_t printedHash(const tPortrait& p, const fixcoef& block) {
    GWorldPtr foreground = keying_test::newWorld(p.width, p.height).release();
    const Rect bounds{0, 0, SInt16(p.height), SInt16(p.width)};
    EXPECT_TRUE(myCopyBits(p.picture.get(), foreground, &bounds, &bounds, srcCopy, nullptr));
    GWorldPtr background = keying_test::background(p.width, p.height).release();
    vorn::tOwnedOffscreen out = keying_test::newWorld(p.width, p.height);
    tPrintKeyingOptions options;
    options.defocusValue = 3;
    EXPECT_TRUE(doNewChromaKeying2(foreground, background, out.get(), &block, Rect{}, tJunkMaskStructure{}, nullptr,
                                   Rect{}, Rect{}, 0, nullptr, options));
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const keying_test::tRGB c = keying_test::getPixel(out.get(), x, y);
            for (UInt8 byte : {c.r, c.g, c.b})
                hash = (hash ^ byte) * 1099511628211ull;
        }
    return hash;
}

// From backdrop samples alone (a pick and cleaning strokes) the key keeps the figure opaque,
// every one of its colours, and clears the backdrop, its deep shadow included.
TEST(PortraitKey, BackdropSamplesAloneKeepTheFigureAndClearTheBackdrop) {
    for (auto [w, h] : {std::pair{160, 120}, {320, 240}}) {
        const tPortrait p = keyingPortrait(w, h);
        const std::vector<UInt8> matte = portraitMatte(p, operatorKey(p, false));
        const tMatteShares shares = matteShares(p, matte);
        EXPECT_GE(shares.figureOpaque, 0.98) << w;
        EXPECT_GE(shares.backdropClear, 0.995) << w;
        struct tPlace {
            const char* name;
            double u, v; // in units of the height from the top centre
        };
        for (const tPlace& place : {tPlace{"hair", 0.0, 0.12}, {"face", 0.0, 0.25}, {"jacket", -0.15, 0.6},
                                    {"shirt", -0.03, 0.5}, {"scarf", 0.03, 0.5}, {"trousers", 0.1, 0.9}}) {
            const int x = int(w / 2.0 + place.u * h), y = int(place.v * h);
            EXPECT_EQ(matte[std::size_t(y) * std::size_t(w) + std::size_t(x)], 255) << w << " " << place.name;
        }
        const int shadowX = int(w / 2.0 + 0.25 * h), shadowY = int(0.7 * h);
        EXPECT_EQ(matte[std::size_t(shadowY) * std::size_t(w) + std::size_t(shadowX)], 0) << w << " shadow";
    }
}

// Samples of the figure after the backdrop's only take the figure further from the ramp.
TEST(PortraitKey, FigureSamplesKeepAtLeastWhatBackdropSamplesKeep) {
    const tPortrait p = keyingPortrait();
    const tMatteShares backdropOnly = matteShares(p, portraitMatte(p, operatorKey(p, false)));
    const tMatteShares withFigure = matteShares(p, portraitMatte(p, operatorKey(p, true)));
    EXPECT_GE(withFigure.figureOpaque, backdropOnly.figureOpaque);
    EXPECT_GE(withFigure.backdropClear, 0.995);
}

// A loaded key is cleaned as it was made, whatever was picked before it was loaded: the strokes
// grow its inner polyhedron alone.
TEST(PortraitKey, CleaningALoadedKeyGrowsItsInnerPolyhedronAlone) {
    const tPortrait p = keyingPortrait();
    fixcoef loaded;
    ASSERT_EQ(readKeyParameterFile(fixturesFolder("chromakey") / "figure-sampled-portrait.key", &loaded).result, noErr);
    std::unique_ptr<TKeyerMgr2> keyer = portraitKeyer(p);
    keyer->SetOperationMode(kKeySelectBackground);
    EXPECT_TRUE(keyer->Reshape(SInt16(p.pickX), SInt16(p.pickY), true));
    keyer->SetParameters(loaded);
    keyer->SetOperationMode(kKeyCleanBackground);
    keyer->Reshape(Rect{0, 0, SInt16(p.height / 4), SInt16(p.width / 4)});
    const fixcoef cleaned = *keyer->GetParameters();
    int grown = 0;
    for (int v = 0; v < kKeyAxisCount; ++v) {
        grown += cleaned.l_in[v] > loaded.l_in[v];
        EXPECT_EQ(cleaned.l_mid[v], std::max(loaded.l_mid[v], cleaned.l_in[v])) << v;
        EXPECT_EQ(cleaned.l_out[v], std::max(loaded.l_out[v], cleaned.l_mid[v])) << v;
    }
    EXPECT_GT(grown, 0);
}

// A key made with samples of the figure before the backdrop-only key was mended, as stored in a
// key file: it keys on the print path exactly as it did then.
TEST(PortraitKey, StoredFigureSampledKeyPrintsAsBefore) {
    const tPortrait p = keyingPortrait();
    fixcoef block;
    ASSERT_EQ(readKeyParameterFile(fixturesFolder("chromakey") / "figure-sampled-portrait.key", &block).result, noErr);
    EXPECT_EQ(printedHash(p, block), 0xbcdf97bac04ff0c0ull);
    const tMatteShares shares = matteShares(p, portraitMatte(p, block));
    EXPECT_NEAR(shares.figureOpaque, 0.7476, 0.0001);
    EXPECT_NEAR(shares.backdropClear, 0.9999, 0.0001);
}

} // namespace
