// Fuzz entry of the offscreen cache file reader (docs/TESTING.md), both layouts.

#include "imaging/OffscreenCacheFiles.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

#include <cstdlib>

int fuzzOffscreenCacheFile(const std::uint8_t* data, std::size_t size) {
    for (bool earlier : {false, true}) {
        vorn::tCacheContents contents;
        if (vorn::parseCacheFile({data, size}, earlier, 1, 2, contents) != vorn::tCacheVerdict::valid)
            continue;
        // A valid cache's pixels fill the rest of the file exactly.
        if (contents.pixels.size() != std::size_t(contents.width) * std::size_t(contents.height) * 4 ||
            contents.pixels.data() + contents.pixels.size() != data + size)
            std::abort();
    }
    return 0;
}

TEST(OffscreenCacheFuzz, ReplaysWithoutFaults) {
    EXPECT_GT(replayFuzzCorpus("offscreenCacheFile", fuzzOffscreenCacheFile), 0u);
}
