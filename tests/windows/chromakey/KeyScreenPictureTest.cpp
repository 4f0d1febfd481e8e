/*
 * Fills offscreens with a made-up picture, asks makeScreenPart for them at other sizes and judges
 * the results by two yardsticks. The whole picture is held against Qt's own scaling within a
 * tolerance set per case, while a part is held to the whole picture exactly. Requests that can
 * give no picture must return a null image.
 */
#include "chromakey/KeyingImages.h"
#include "windows/chromakey/KeyScreenPicture.h"
#include "platform/graphics/OffscreenImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

// Hard edges and noise in every channel, with the alpha byte (which the screen ignores) set.
vorn::tOwnedOffscreen busyPicture(int width, int height) {
    vorn::tOwnedOffscreen world = keying_test::newWorld(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned products wrap by definition, so the noise depends on x and y alone and each
            // run draws the same picture.
            const unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
            // Blocks 5 wide and 3 high alternate: x 4 in row 0 gives red 250, x 5 gives a value
            // below 40, a hard step of at least 211.
            const bool square = ((x / 5) + (y / 3)) % 2 == 0;
            // The max keeps the divisor at 1 for a picture one pixel wide; otherwise green climbs
            // from 0 to 255 at the last column.
            keying_test::setPixel(world.get(), x, y,
                                  {UInt8(square ? 250 : h % 40), UInt8((x * 255) / std::max(width - 1, 1)),
                                   UInt8(h >> 8)},
                                  UInt8(h >> 16));
        }
    return world;
}

// Walks the size of a, so b must be at least as large; the caller asserts the size first. Alpha is
// left out.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// The screen picture is the one the plain way makes (the whole offscreen converted, then scaled
// smoothly by Qt), within rounding; and any part of it is that part of the whole, to the byte.
TEST(KeyScreenPicture, MatchesThePlainConversionAndAnyPartIsThatPartOfTheWhole) {
    struct tCase {
        const char* name;
        QSize source, shown;
        int tolerance;
    };
    const tCase cases[] = {
        {"reduced by four", {120, 80}, {30, 20}, 1},
        {"reduced by an odd factor", {97, 61}, {40, 25}, 1},
        {"the same size", {33, 21}, {33, 21}, 0},
        {"enlarged", {30, 20}, {75, 50}, 3},
        {"reduced across, enlarged down", {80, 10}, {40, 30}, 2},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::tOwnedOffscreen world = busyPicture(c.source.width(), c.source.height());
        const QImage plain = offscreenToImage(world.get()).scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage whole = vorn::makeScreenPart(world.get(), c.shown, QRect(QPoint(0, 0), c.shown));
        ASSERT_EQ(whole.size(), c.shown);
        EXPECT_LE(largestDifference(whole, plain), c.tolerance);
        // Starts off the origin and stays inside: 30 by 20 gives a part at 10, 5 of 15 by 10.
        const QRect part(c.shown.width() / 3, c.shown.height() / 4, c.shown.width() / 2, c.shown.height() / 2);
        EXPECT_EQ(vorn::makeScreenPart(world.get(), c.shown, part), whole.copy(part));
    }
}

TEST(KeyScreenPicture, APartOutsideThePictureOrNoOffscreenMakesNothing) {
    vorn::tOwnedOffscreen world = busyPicture(40, 30);
    // Columns 10 to 29 of a picture 20 wide: a part that merely overlaps gives a null image, not a
    // clipped one.
    EXPECT_TRUE(vorn::makeScreenPart(world.get(), {20, 15}, QRect(10, 10, 20, 10)).isNull());
    EXPECT_TRUE(vorn::makeScreenPart(world.get(), {20, 15}, QRect()).isNull());
    EXPECT_TRUE(vorn::makeScreenPart(nullptr, {20, 15}, QRect(0, 0, 5, 5)).isNull());
}

} // namespace
