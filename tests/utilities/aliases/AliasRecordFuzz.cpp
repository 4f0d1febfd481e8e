// Fuzz entry of the alias record's reader (docs/TESTING.md): bytes either refused, or read to a
// target that writes back to the very same bytes, so that no field is read that is not written.

#include "support/FuzzReplay.h"
#include "utilities/aliases/AliasRecordFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

int fuzzAliasRecord(const std::uint8_t* data, std::size_t size) {
    const auto target = decodeAliasRecord({data, size});
    if (!target)
        return 0;
    const auto written = encodeAliasRecord(*target);
    if (!written || !std::equal(written->begin(), written->end(), data, data + size))
        std::abort();
    return 0;
}

TEST(AliasRecordFuzz, ReplaysWithoutFaults) { EXPECT_GT(replayFuzzCorpus("aliasRecord", fuzzAliasRecord), 0u); }
