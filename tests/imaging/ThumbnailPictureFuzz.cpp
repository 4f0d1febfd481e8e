// Fuzz entry of the preview picture file's reader (docs/TESTING.md): the resource fork, then the
// picture of each of the first places.

#include "imaging/ThumbnailPictureFile.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

int fuzzThumbnailPictures(const std::uint8_t* data, std::size_t size) {
    for (long place = 1; place <= 3; ++place)
        (void)decodeThumbnailPicture({data, size}, place);
    return 0;
}

TEST(ThumbnailPictureFuzz, TheSeedHoldsTwoPicturesToMutate) {
    // Mutations of a seed that decodes reach the picture reader, not only the fork's.
    std::ifstream in(fuzzCorpusFolder("thumbnailPictures") / "two-places.rsrc", std::ios::binary);
    const std::vector<UInt8> seed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(decodeThumbnailPicture(seed, 1));
    EXPECT_TRUE(decodeThumbnailPicture(seed, 2));
    EXPECT_FALSE(decodeThumbnailPicture(seed, 3));
}

TEST(ThumbnailPictureFuzz, ReplaysWithoutFaults) {
    EXPECT_GT(replayFuzzCorpus("thumbnailPictures", fuzzThumbnailPictures), 0u);
}
