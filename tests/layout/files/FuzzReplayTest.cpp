// The fuzz entries replayed over their corpora (crash inputs included) in the ordinary run.
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

int fuzzTemplateReader(const std::uint8_t* data, std::size_t size);
int fuzzGraphicCache(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzReplay, TemplateReader) { EXPECT_GT(replayFuzzCorpus("templateReader", fuzzTemplateReader), 0u); }

TEST(FuzzReplay, GraphicCache) { EXPECT_GT(replayFuzzCorpus("graphicCache", fuzzGraphicCache), 0u); }

} // namespace
