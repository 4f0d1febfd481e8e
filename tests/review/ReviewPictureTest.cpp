/*
 * Writes real PNG files into a temporary folder and loads them back with loadReviewPicture,
 * looking only at the size of what comes back, or at whether anything comes back. picture() makes
 * the file and its spec, and sizeOf() measures the loaded result.
 */
#include "review/ReviewPicture.h"

#include "imaging/ImageFileWriting.h"
#include "platform/files/FileSpecs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ReviewPictureTest : public ::testing::Test {
protected:
    // A PNG `width` by `height`.
    FSSpec picture(const std::string& name, short width, short height) {
        const auto path = fTemp / name;
        std::ofstream(path) << "";
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(path, &spec), noErr);
        // Rect takes top, left, bottom, right, so the height goes in before the width.
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypePNG, 72), noErr);
        return spec;
    }
    static Point sizeOf(GWorldPtr world) {
        Rect bounds;
        GetPortBounds(world, &bounds);
        return Point{SInt16(bounds.height()), SInt16(bounds.width())};
    }
    TempDir fTemp;
};

TEST_F(ReviewPictureTest, TurnedByTheImagesRotationAndNoSmallerThanTheRoom) {
    const FSSpec wide = picture("wide.png", 400, 200);
    struct tCase {
        float rotation;
        Point room;
        Point expected; // v height, h width
    };
    // The file is 200 high and 400 wide. Halved it is 100 by 200, which fills a room of 100 by 200
    // but not one of 150 by 300. Turned by 90 it is 400 by 200, so a room of 200 by 100 allows the
    // halving again.
    const tCase cases[] = {
        {0, {100, 200}, {100, 200}},  // halved: still fills 200 by 100
        {0, {150, 300}, {200, 400}},  // a halving would go below the room
        {90, {200, 100}, {200, 100}}, // sideways: the room is measured on the turned picture
        {270, {400, 200}, {400, 200}}, {180, {200, 400}, {200, 400}},
        {45, {100, 200}, {100, 200}}, // no such turn: shown as it stands
    };
    for (const tCase& c : cases) {
        vorn::tOwnedOffscreen shown = loadReviewPicture(wide, c.rotation, c.room);
        // Stops the test when there is no picture, as sizeOf() needs a world to measure.
        ASSERT_TRUE(shown) << c.rotation;
        EXPECT_EQ(sizeOf(shown.get()), c.expected) << c.rotation;
    }
}

TEST_F(ReviewPictureTest, AFileThatIsNoPictureGivesNone) {
    const auto path = fTemp / "broken.png";
    std::ofstream(path) << "not a picture";
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(path, &spec), noErr);
    EXPECT_FALSE(loadReviewPicture(spec, 0, Point{100, 100}));
}

} // namespace
