// The job reader's fuzz entry replayed over its corpus (crash inputs included) in the ordinary run.
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

int fuzzJobReader(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzReplay, JobReader) { EXPECT_GT(replayFuzzCorpus("jobReader", fuzzJobReader), 0u); }

} // namespace
