// Our sharpening library against a plain unsharp mask worked out here pixel by pixel with the
// whole two-dimensional kernel: the library's bands on the job pool must give the same picture,
// in place, rows at the bands' edges included.

#include "KodakLibraryFixture.h"

#include <cmath>
#include <cstring>

namespace {

// Row by row with no padding: sample c of pixel (x, y) is at (y * width + x) * 3 + c, so in a
// picture 40 wide the green of (2, 1) is sample 127.
struct tPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> samples; // interleaved, three a pixel
    // Does no range check of its own; reference() clamps x and y before it asks for a neighbour.
    std::uint16_t at(int x, int y, int c) const { return samples[(std::size_t(y) * width + x) * 3 + c]; }
};

// Slanted stripes with hard steps, so that nearly every pixel has an edge close by in both
// directions. Each channel gets its own pair of levels (12000 and 50000 in the first, 14000 and
// 46000 in the third), which makes a mix-up of planes visible in the comparison.
tPicture edges(int width, int height) {
    tPicture picture{width, height, std::vector<std::uint16_t>(std::size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                picture.samples[(std::size_t(y) * width + x) * 3 + c] =
                    std::uint16_t((x * 7 + y * 3) % 17 < 8 ? 12000 + 1000 * c : 50000 - 2000 * c);
    return picture;
}

// The mask with the 2-D Gaussian of sigma radius/10, edges repeated, as the definition gives it.
tPicture reference(const tPicture& in, int radius, int amount, int threshold, int planes) {
    // The radius comes in tenths: 15 gives a sigma of 1.5 and a reach of ceil(4.5) = 5, so 11
    // weights. It must be above 0, since sigma is a divisor below.
    const double sigma = radius / 10.0;
    const int reach = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> weights;
    double total1d = 0;
    for (int i = -reach; i <= reach; ++i) {
        weights.push_back(std::exp(-double(i * i) / (2 * sigma * sigma)));
        total1d += weights.back();
    }
    // Starts as a copy, so planes past the requested count keep their samples. Blurring reads from
    // in and writes to out, so no pixel sees a neighbour that is already sharpened.
    tPicture out = in;
    for (int c = 0; c < planes; ++c)
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x) {
                double blurred = 0;
                // Dividing by the squared one-dimensional total makes the weights of the whole
                // square add up to 1, so a flat area blurs to itself and has no detail.
                for (int j = -reach; j <= reach; ++j)
                    for (int i = -reach; i <= reach; ++i)
                        blurred += weights[std::size_t(i + reach)] * weights[std::size_t(j + reach)] /
                                   (total1d * total1d) *
                                   in.at(std::clamp(x + i, 0, in.width - 1), std::clamp(y + j, 0, in.height - 1), c);
                const double value = in.at(x, y, c);
                const double detail = value - blurred;
                // The threshold is given on a scale of 0 to 255 and 257 stretches it to 16 bits:
                // 30 becomes 7710, and 255 becomes 65535. A threshold of 0 lets every pixel
                // through. The amount is a percentage of the detail added back.
                const double result = std::fabs(detail) >= threshold * 257 ? value + amount / 100.0 * detail : value;
                // Rounds to the nearest level and then clamps, because an overshoot at an edge
                // would otherwise wrap round in 16 bits.
                out.samples[(std::size_t(y) * in.width + x) * 3 + c] =
                    std::uint16_t(std::clamp(std::lround(result), 0L, 65535L));
            }
    return out;
}

struct tSharpenCase {
    const char* name;
    int radius, amount, threshold;
    // With 1 all three planes are sharpened, with 2 only the first; the test passes that count to
    // reference().
    std::int32_t kind;
    int width, height;
};

class KodakSharpenLibrary : public KodakLibraryFixture, public testing::WithParamInterface<tSharpenCase> {};

TEST_P(KodakSharpenLibrary, MatchesThePlainUnsharpMaskInPlace) {
    const tSharpenCase& c = GetParam();
    KPDCSharpenProcs_struct procs{};
    ASSERT_EQ(KPDCSharpenLoader_Load(kKodakSharpenLibrary, &procs), kKPDCNoErr);
    KPDCRef context = nullptr, filter = nullptr;
    ASSERT_EQ(procs.KPDCSharpenInitializeLibrary(0, &context), kKPDCNoErr);
    // The height stands before the width: the corners go in as top, left, bottom, right.
    const KPDCRect rect{0, 0, c.height, c.width};
    ASSERT_EQ(procs.KPDCSharpenCreateSharpenFilter(context, &filter, &rect, c.kind, c.radius, c.amount, c.threshold, 1),
              kKPDCNoErr);
    // The scratch size is asked for before the strip is run, because the caller supplies that
    // memory.
    std::uint32_t sourceRows = 0, destinationRows = 0, scratchSize = 0;
    ASSERT_EQ(procs.KPDCSharpenGetBufferSizes(filter, &rect, &sourceRows, &destinationRows, &scratchSize), kKPDCNoErr);
    KPDCRect source{}, destination{};
    ASSERT_EQ(procs.KPDCSharpenSetStripRects(filter, &rect, &source, &destination), kKPDCNoErr);

    tPicture picture = edges(c.width, c.height);
    // Worked out before the strip runs, as the library overwrites the picture it is given.
    const tPicture expected = reference(picture, c.radius, c.amount, c.threshold, c.kind == 2 ? 1 : 3);
    // Three planes of 16 bits, 6 bytes from one pixel to the next and width * 6 bytes to a row, so
    // the rows have no padding.
    KPDCPixelLayout layout{3, 16, 6, c.width * 6, c.height, c.width, {}};
    // The planes are interleaved, so each starts just one sample after the one before.
    for (int p = 0; p < 3; ++p)
        layout.plane[p] = picture.samples.data() + p;
    std::vector<char> scratch(scratchSize);
    // The same layout is source and destination. A band that read rows its neighbour had already
    // written would differ from the reference here.
    ASSERT_EQ(procs.KPDCSharpenStrip(filter, scratch.data(), &rect, &layout, &layout), kKPDCNoErr);

    int worst = 0;
    for (std::size_t i = 0; i < picture.samples.size(); ++i)
        worst = std::max(worst, std::abs(int(picture.samples[i]) - int(expected.samples[i])));
    // Two levels of 65535 are allowed for differences in rounding; a wrong row at a band's edge
    // would be far beyond that.
    EXPECT_LE(worst, 2) << "largest difference from the reference";
    // Guards against a case whose threshold holds everything back, where an idle filter would
    // match the reference too.
    EXPECT_NE(picture.samples, edges(c.width, c.height).samples) << "something was sharpened";

    // Release takes the address of the reference, and a strip asked of the filter afterwards must
    // be refused. The table's functions belong to the loaded library, so unloading comes last.
    EXPECT_EQ(procs.KPDCSharpenReleaseFilter(&filter), kKPDCNoErr);
    EXPECT_EQ(procs.KPDCSharpenStrip(filter, scratch.data(), &rect, &layout, &layout), kKPDCBadParameter);
    EXPECT_EQ(procs.KPDCSharpenTerminateLibrary(&context), kKPDCNoErr);
    EXPECT_EQ(KPDCSharpen_Unload(&procs), kKPDCNoErr);
}

// Together the cases cover both kinds, a threshold above zero, and a picture of 3 rows whose
// kernel reaches 3 rows each way, so that every row needs repeated edges.
INSTANTIATE_TEST_SUITE_P(Masks, KodakSharpenLibrary,
                         testing::Values(tSharpenCase{"WideAllPlanes", 15, 80, 0, 1, 97, 61},
                                         tSharpenCase{"SmallRadiusLightnessOnly", 5, 100, 0, 2, 40, 33},
                                         tSharpenCase{"ThresholdLeavesSmallDetail", 20, 60, 30, 1, 50, 70},
                                         tSharpenCase{"FewerRowsThanBands", 10, 50, 0, 1, 80, 3}),
                         [](const testing::TestParamInfo<tSharpenCase>& info) { return std::string(info.param.name); });

// Each of the first three calls puts one value just past its limit (radius 21, amount 101,
// threshold 256) and leaves the others at values that do not break a range, so each refusal can be
// put down to that one value.
TEST_F(KodakLibraryFixture, TheSharpeningFilterRefusesValuesOutsideItsRanges) {
    KPDCSharpenProcs_struct procs{};
    ASSERT_EQ(KPDCSharpenLoader_Load(kKodakSharpenLibrary, &procs), kKPDCNoErr);
    KPDCRef context = nullptr, filter = nullptr;
    ASSERT_EQ(procs.KPDCSharpenInitializeLibrary(0, &context), kKPDCNoErr);
    const KPDCRect rect{0, 0, 10, 10};
    EXPECT_EQ(procs.KPDCSharpenCreateSharpenFilter(context, &filter, &rect, 2, 21, 0, 0, 1), kKPDCBadParameter);
    EXPECT_EQ(procs.KPDCSharpenCreateSharpenFilter(context, &filter, &rect, 2, 0, 101, 0, 1), kKPDCBadParameter);
    EXPECT_EQ(procs.KPDCSharpenCreateSharpenFilter(context, &filter, &rect, 2, 0, 0, 256, 1), kKPDCBadParameter);
    // Top and bottom are both 5, so the rectangle has no rows although it is four columns wide.
    const KPDCRect empty{5, 5, 5, 9};
    EXPECT_EQ(procs.KPDCSharpenCreateSharpenFilter(context, &filter, &empty, 2, 10, 50, 0, 1), kKPDCBadParameter);
    // Every creation was refused, so there is no filter to release before the context.
    EXPECT_EQ(procs.KPDCSharpenTerminateLibrary(&context), kKPDCNoErr);
    EXPECT_EQ(KPDCSharpen_Unload(&procs), kKPDCNoErr);
}

} // namespace
