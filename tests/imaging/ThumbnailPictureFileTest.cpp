// The file of preview pictures: pictures stored by place as 'PICT' 8000 + place in the file's
// resource fork and read back pixel for pixel, other resources kept, places whose id would not
// fit 16 bits refused, and damaged forks or pictures read as no picture.

#include "TestWorlds.h"
#include "support/TempDir.h"

#include "imaging/ThumbnailPictureFile.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceFork.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

tOwnedOffscreen flat(int width, int height, UInt32 rgb) {
    tOwnedOffscreen world = makeTestWorld(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            storePixelARGB(worldPixel(world.get(), y, x), 0xFF000000u | rgb);
    return world;
}

std::vector<UInt8> forkOf(const fs::path& file) {
    std::vector<unsigned char> bytes;
    EXPECT_EQ(readResourceFork(file, &bytes), noErr);
    return bytes;
}

class ThumbnailPictureFile : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(fFile).close(); }
    TempDir fDir;
    const fs::path fFile = fDir / "Icon Resource File";
};

TEST_F(ThumbnailPictureFile, IdsFollowThePlaceWhileSixteenBitsHoldThem) {
    const struct {
        long place;
        std::optional<SInt16> id;
    } cases[] = {{1, 8001}, {3, 8003}, {24767, 32767}, {24768, std::nullopt}, {0, std::nullopt}, {-5, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(thumbnailPictureID(c.place), c.id) << c.place;
    // A place past the ids refuses the whole write rather than storing a wrapped, negative id.
    EXPECT_EQ(writeThumbnailPictures(fFile, {{1, thumbnailPictureBytes(flat(2, 2, 0x112233).get())}, {24768, {1, 2}}}),
              paramErr);
    EXPECT_TRUE(forkOf(fFile).empty());
}

TEST_F(ThumbnailPictureFile, PicturesReadBackByPlaceAndOtherResourcesStay) {
    // Something else the fork holds must survive the pictures being written.
    tResourceFork existing;
    existing.resources[{fourCC("STR "), 128}].data = {'k', 'e', 'e', 'p'};
    std::vector<unsigned char> seed;
    ASSERT_EQ(encodeResourceFork(existing, seed), noErr);
    ASSERT_EQ(writeResourceFork(fFile, seed), noErr);

    const UInt32 colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    std::map<long, std::vector<UInt8>> pictures;
    for (long place = 1; place <= 3; ++place)
        pictures[place] = thumbnailPictureBytes(flat(int(10 + place), 7, colours[place - 1]).get());
    ASSERT_EQ(writeThumbnailPictures(fFile, pictures), noErr);

    tResourceFork fork;
    ASSERT_EQ(decodeResourceFork(forkOf(fFile), fork), noErr);
    std::vector<SInt16> ids;
    for (const auto& entry : fork.resources)
        if (entry.first.type == kThumbnailPictureType)
            ids.push_back(entry.first.id);
    EXPECT_EQ(ids, (std::vector<SInt16>{8001, 8002, 8003}));
    EXPECT_EQ(fork.resources.at({fourCC("STR "), 128}).data, (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));

    for (long place = 1; place <= 3; ++place) {
        tOwnedOffscreen read = readThumbnailPicture(fFile, place);
        ASSERT_TRUE(read) << place;
        Rect bounds;
        GetPortBounds(read.get(), &bounds);
        EXPECT_EQ(bounds.right - bounds.left, 10 + place);
        EXPECT_EQ(bounds.bottom - bounds.top, 7);
        EXPECT_EQ(argbAt(read.get(), 3, 4) & 0xFFFFFF, colours[place - 1]) << place;
    }
    EXPECT_FALSE(readThumbnailPicture(fFile, 4));

    // Writing place 2 again replaces only it.
    ASSERT_EQ(writeThumbnailPictures(fFile, {{2, thumbnailPictureBytes(flat(4, 4, 0x808080).get())}}), noErr);
    EXPECT_EQ(argbAt(readThumbnailPicture(fFile, 2).get(), 1, 1) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(argbAt(readThumbnailPicture(fFile, 3).get(), 1, 1) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ThumbnailPictureFile, DamagedForksAndPicturesGiveNoPicture) {
    ASSERT_EQ(writeThumbnailPictures(fFile, {{1, thumbnailPictureBytes(flat(6, 5, 0x336699).get())}}), noErr);
    const std::vector<UInt8> whole = forkOf(fFile);

    // A fork cut short anywhere is refused, never read past its end.
    for (size_t cut : {size_t(0), size_t(10), whole.size() / 2, whole.size() - 1})
        EXPECT_FALSE(decodeThumbnailPicture(std::span(whole).first(cut), 1)) << cut;

    // A picture resource whose bytes are cut short or are not a picture decodes to nothing.
    tResourceFork fork;
    ASSERT_EQ(decodeResourceFork(whole, fork), noErr);
    std::vector<unsigned char>& picture = fork.resources.at({kThumbnailPictureType, 8001}).data;
    for (const std::vector<unsigned char>& damaged :
         {std::vector<unsigned char>(picture.begin(), picture.begin() + long(picture.size() / 2)),
          std::vector<unsigned char>(40, 0xEE), std::vector<unsigned char>()}) {
        picture = damaged;
        std::vector<unsigned char> bytes;
        ASSERT_EQ(encodeResourceFork(fork, bytes), noErr);
        EXPECT_FALSE(decodeThumbnailPicture(bytes, 1)) << damaged.size();
    }

    // A damaged fork is left as it is rather than written over.
    std::vector<unsigned char> broken(whole.begin(), whole.end());
    broken[3] ^= 0x40;
    ASSERT_EQ(writeResourceFork(fFile, broken), noErr);
    EXPECT_EQ(writeThumbnailPictures(fFile, {{2, {1, 2, 3}}}), mapReadErr);
    EXPECT_EQ(forkOf(fFile), broken);
}

} // namespace
