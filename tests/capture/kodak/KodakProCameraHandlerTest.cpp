// The family handlers' decoding of DCR files through our camera library: strips, sizes, the
// picture against the scene developed with the standard curve, and a file that is no DCR file
// told by name while the next one still decodes.

#include "KodakLibraryFixture.h"

#include "capture/kodak/KodakProCameraHandler.h"
#include "imaging/BufferConversions.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/QuickDraw.h"
#include "utilities/operator/ShownMessages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A strip is a pair of first row and end row, the end not included, so one strip's end is the next
// one's start. For 2000 rows by 512 there are three full strips and a last one of 464 rows, 1536
// to 2000. An exact multiple such as 1024 must not add an empty strip, and a height of 0 gives
// none.
TEST(KodakStrips, CoverThePictureFromTheTopTheLastClippedAndAShortPictureInOne) {
    using tRows = std::vector<std::pair<int, int>>;
    EXPECT_EQ(kodakStripRows(2000, 512), (tRows{{0, 512}, {512, 1024}, {1024, 1536}, {1536, 2000}}));
    EXPECT_EQ(kodakStripRows(1024, 512), (tRows{{0, 512}, {512, 1024}}));
    EXPECT_EQ(kodakStripRows(300, 512), (tRows{{0, 300}})) << "shorter than a strip: fetched all the same";
    EXPECT_EQ(kodakStripRows(48, 64), (tRows{{0, 48}}));
    EXPECT_TRUE(kodakStripRows(0, 64).empty());
}

// The name has to end in a dot and the three letters, in either case; the dot alone is enough in
// front of them, so ".dcr" passes while "dcr" and "a_dcr" do not.
TEST(KodakFileNames, EndInDcrInAnyCaseAfterAtLeastOneMoreCharacter) {
    const std::pair<const char*, bool> cases[] = {{"IMG_0001.DCR", true}, {"img.dcr", true}, {".dcr", true},
                                                  {".Dcr", true},         {"dcr", false},    {"a.dcrx", false},
                                                  {"a_dcr", false},       {"", false}};
    for (const auto& [name, expected] : cases) {
        FSSpec spec;
        // Just the name is filled in: the answer comes from it alone, and no file needs to exist.
        spec.name = Str63(name);
        EXPECT_EQ(isKodakProImageFile(spec), expected) << '"' << name << '"';
    }
}

// The clock starts at 2082844813, which is written as 0. One second earlier would wrap round to a
// huge unsigned number, so earlier times are written as 3600 instead, 0x0E10, which gives the
// bytes 0, 0, 0x0E, 0x10.
TEST(KodakCameraClock, CountsFromItsEpochBigEndianAndTakesEarlierTimesForItsFirstHour) {
    struct tCase {
        std::uint32_t seconds;
        std::array<unsigned char, 4> written;
    };
    const tCase cases[] = {{2082844813u, {0, 0, 0, 0}},
                           {2082844814u, {0, 0, 0, 1}},
                           {2082844812u, {0, 0, 0x0E, 0x10}}, // before it: 3600
                           {0u, {0, 0, 0x0E, 0x10}},
                           {2082844813u + 0x01020304u, {1, 2, 3, 4}}};
    for (const tCase& c : cases) {
        // Filled with nines, which no case expects, so a byte left unwritten shows.
        unsigned char out[4] = {9, 9, 9, 9};
        const std::uint32_t value = ConvertLongToStiffKodak(c.seconds, out);
        // The return value is the same number as the four bytes read with the highest first,
        // whatever the byte order of the machine.
        EXPECT_EQ((std::array<unsigned char, 4>{out[0], out[1], out[2], out[3]}), c.written) << c.seconds;
        EXPECT_EQ(value, (std::uint32_t(c.written[0]) << 24) | (std::uint32_t(c.written[1]) << 16) |
                             (std::uint32_t(c.written[2]) << 8) | c.written[3]);
    }
}

// Event 4 raises gFolderContentChanged only if event 9 came before it, and event 10 sets the flag
// for a deleted file. The flags are global and outlive a call, so the test clears them at the
// start and again at the end.
TEST(KodakCameraEvents, ANewPictureIsFlaggedOnlyWhenAFileWasAddedBeforeTheFolderChanged) {
    resetKPDCCheckFolderContent();
    gFolderContentChanged = false;
    CameraEventHandler(4, 0, "", 0, nullptr);
    EXPECT_FALSE(gFolderContentChanged) << "folder content before any file added";
    CameraEventHandler(9, 0, "", 0, nullptr);
    CameraEventHandler(4, 0, "", 0, nullptr);
    EXPECT_TRUE(gFolderContentChanged);
    CameraEventHandler(10, 0, "", 0, nullptr);
    EXPECT_TRUE(gKPDCDeleteFile);
    resetKPDCCheckFolderContent();
    EXPECT_FALSE(gKPDCFolderContent || gKPDCAddFile || gKPDCDeleteFile);
    // Put back by hand, so that the flag raised here does not reach a later test.
    gFolderContentChanged = false;
}

// Helpers for looking into a decoded offscreen, on top of the library folder set by the base
// class.
class KodakDecoding : public KodakLibraryFixture {
protected:
    FSSpec specOf(const fs::path& file) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(file, &spec), noErr) << file;
        return spec;
    }
    // A pixel takes four bytes with alpha first, so red, green and blue are at offsets 1, 2 and 3.
    // Rows are stepped by rowBytes and not by width * 4, because a row may be longer than its
    // pixels.
    static std::array<int, 3> pixel(GWorldPtr world, int x, int y) {
        PixMapHandle map = GetGWorldPixMap(world);
        const auto* row = reinterpret_cast<const UInt8*>((*map)->baseAddr) + std::size_t(y) * (*map)->rowBytes;
        return {row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    // Width first, then height.
    static std::pair<int, int> size(GWorldPtr world) {
        Rect bounds;
        GetPortBounds(world, &bounds);
        return {bounds.right - bounds.left, bounds.bottom - bounds.top};
    }
};

TEST_F(KodakDecoding, AFullSizeAndAQuarterSizePictureShowTheSceneAndANonDcrFileIsToldByName) {
    const rawtest::tLinearColour left{0.40, 0.20, 0.10}, right{0.05, 0.18, 0.30};
    rawtest::tCameraRawOptions options;
    // The scene changes colour at column 32 of 64. The samples at columns 8 and 56 lie far from
    // that edge, so interpolation across it does not touch them.
    options.scene = rawtest::splitScene(32, left, right);
    rawtest::writeCameraRaw(fTemp / "IMG_0001.DCR", options);
    std::ofstream(fTemp / "BROKEN.DCR", std::ios::binary) << std::string(2048, 'z');

    TKodakPro4SLRCameraHandler handler;
    ShownMessages messages;
    FSSpec broken = specOf(fTemp / "BROKEN.DCR");
    bool flag = false;
    // The broken file goes first and the same handler then decodes a good one, so a failed decode
    // must leave nothing behind that blocks the next.
    EXPECT_EQ(vorn::tOwnedOffscreen(handler.GetImage(&broken, 0, flag)), nullptr);
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_NE(messages.texts().back().find("NOT a DCR File"), std::string::npos) << messages.texts().back();
    EXPECT_NE(messages.texts().back().find("BROKEN.DCR"), std::string::npos) << "told by name";

    FSSpec file = specOf(fTemp / "IMG_0001.DCR");
    vorn::tOwnedOffscreen full(handler.GetImage(&file, 0, flag));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(handler.GetNumberOfLines(), 512) << "the Pro 4 SLR fetches full size in 512-row strips";
    EXPECT_EQ(size(full.get()), std::make_pair(64, 48));
    for (int c = 0; c < 3; ++c) {
        // The expected values are the scene put through the standard curve; a difference of 3 in
        // 255 is allowed for the way through the raw mosaic and back.
        EXPECT_NEAR(pixel(full.get(), 8, 24)[std::size_t(c)], rawtest::developed(left)[std::size_t(c)], 3) << c;
        EXPECT_NEAR(pixel(full.get(), 56, 24)[std::size_t(c)], rawtest::developed(right)[std::size_t(c)], 3) << c;
    }
    // The resolution is a number of halvings: 2 turns 64 by 48 into 16 by 12.
    vorn::tOwnedOffscreen quarter(handler.GetImage(&file, 2, flag));
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(size(quarter.get()), std::make_pair(16, 12));
}

// The offscreen holds, pixel for pixel, the library's samples as the 48-bit conversion makes them
// (the high byte of each, alpha as a new offscreen has it), whether fetched in strips or whole.
TEST_F(KodakDecoding, EveryPixelIsTheLibrarysRenditionNarrowedInStripsAndInOnePiece) {
    // Neither side divides evenly by 4, and 45 is no multiple of the strip height, so short last
    // strips and rounded sizes are covered.
    constexpr int kWidth = 70, kHeight = 45;
    rawtest::tCameraRawOptions options;
    options.width = kWidth, options.height = kHeight;
    // The colours change along both x and y, so a strip put at the wrong row or a shifted column
    // cannot pass unseen.
    options.scene = [](int x, int y) {
        return rawtest::tLinearColour{0.01 + 0.9 * x / kWidth, 0.02 + 0.7 * y / kHeight, 0.05 + 0.2 * ((x + 3 * y) % 7)};
    };
    rawtest::writeCameraRaw(fTemp / "IMG_0007.DCR", options);
    TKodakPro3SLRCameraHandler handler;
    handler.SetNumberOfLines(20); // strips of rows 0 to 20, 20 to 40 and 40 to 45
    FSSpec file = specOf(fTemp / "IMG_0007.DCR");
    bool flag = false;
    // Comes before the test's own use of Procs() and LibraryRef(), with which it fetches the same
    // picture past the handler.
    ASSERT_EQ(handler.Initialize(false), 0);
    KPDCProcs_struct& procs = handler.Procs();
    // At full size the picture needs three strips. At resolution 2 it is about a quarter of 45
    // rows high, less than the 20 of one strip, so it is fetched in one piece.
    for (const unsigned short resolution : {0, 1, 2}) {
        vorn::tOwnedOffscreen decoded(handler.GetImage(&file, resolution, flag));
        ASSERT_NE(decoded, nullptr) << "resolution " << resolution;
        const auto [width, height] = size(decoded.get());

        const int descriptor = ::open((fTemp / "IMG_0007.DCR").c_str(), O_RDONLY);
        KPDCRef io = nullptr, image = nullptr;
        ASSERT_EQ(procs.KPDCAllocIORefFromFileHandleRef(handler.LibraryRef(), descriptor, &io), kKPDCNoErr);
        ASSERT_EQ(procs.KPDCAllocImage(handler.LibraryRef(), io, &image), kKPDCNoErr);
        const std::vector<std::uint16_t> samples = renderedSamples(procs, image, resolution, width, height);
        // Released in the reverse of the order made: the image reads through the io reference, and
        // that one through the descriptor, which is closed last.
        EXPECT_EQ(procs.KPDCFreeRef(image), kKPDCNoErr);
        EXPECT_EQ(procs.KPDCFreeRef(io), kKPDCNoErr);
        ::close(descriptor);
        // The conversion takes bytes with the high one first, while the samples are words in the
        // machine's own order. Splitting them by shifts gives the right bytes on either kind of
        // machine: 0x1234 becomes 0x12, 0x34.
        std::vector<unsigned char> highFirst(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            highFirst[i * 2] = static_cast<unsigned char>(samples[i] >> 8);
            highFirst[i * 2 + 1] = static_cast<unsigned char>(samples[i] & 0xFF);
        }
        GWorldPtr made = nullptr;
        ASSERT_EQ(myConvert16bitBufferToGWorld(made, highFirst.data(), width, height), 0);
        // Takes ownership of the converted offscreen, so that it is released at the end of the
        // pass even if a later ASSERT leaves the test.
        vorn::tOwnedOffscreen expected(made);

        PixMapHandle ours = GetGWorldPixMap(decoded.get()), theirs = GetGWorldPixMap(expected.get());
        // Compared row by row over width * 4 bytes, because the two offscreens may have different
        // rowBytes and the bytes after the pixels mean nothing.
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(std::memcmp(reinterpret_cast<const UInt8*>((*ours)->baseAddr) + std::size_t(y) * (*ours)->rowBytes,
                                  reinterpret_cast<const UInt8*>((*theirs)->baseAddr) +
                                      std::size_t(y) * (*theirs)->rowBytes,
                                  std::size_t(width) * 4),
                      0)
                << "resolution " << resolution << ", row " << y;
    }
}

// The same file is decoded before and after the triple is written into it, so a difference between
// the two can come from the sharpening alone.
TEST_F(KodakDecoding, ASharpeningTripleInTheFileSharpensTheFullSizePictureOnly) {
    rawtest::tCameraRawOptions options;
    options.scene = rawtest::splitScene(32, {0.05, 0.05, 0.05}, {0.5, 0.5, 0.5});
    rawtest::writeCameraRaw(fTemp / "EDGE.DCR", options);
    TKodakPro3SLRCameraHandler handler;
    FSSpec file = specOf(fTemp / "EDGE.DCR");
    bool flag = false;
    // Both sizes have to be decoded before the file is changed below, as they are what the
    // sharpened results are measured against.
    vorn::tOwnedOffscreen plain(handler.GetImage(&file, 0, flag));
    vorn::tOwnedOffscreen plainSmall(handler.GetImage(&file, 2, flag));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plainSmall, nullptr);

    // Stamp a strong triple into the file through the library, as the capture does.
    ASSERT_EQ(handler.Initialize(false), 0);
    KPDCProcs_struct& procs = handler.Procs();
    // Opened for writing as well, because the save below writes into the file through this
    // descriptor.
    const int descriptor = ::open((fTemp / "EDGE.DCR").c_str(), O_RDWR);
    KPDCRef io = nullptr, image = nullptr;
    ASSERT_EQ(procs.KPDCAllocIORefFromFileHandleRef(handler.LibraryRef(), descriptor, &io), kKPDCNoErr);
    ASSERT_EQ(procs.KPDCAllocImage(handler.LibraryRef(), io, &image), kKPDCNoErr);
    const std::int32_t triple[3] = {15, 100, 0};
    ASSERT_EQ(procs.KPDCSetAttributeValue(image, 1860, kKPDCTypeInt32Triple, 3, triple), kKPDCNoErr);
    // Setting the attribute changes the open image; without this save the next GetImage, which
    // opens the file afresh, would not find the triple.
    ASSERT_EQ(procs.KPDCSavePersistentAttributes(image), kKPDCNoErr);
    EXPECT_EQ(procs.KPDCFreeRef(image), kKPDCNoErr);
    EXPECT_EQ(procs.KPDCFreeRef(io), kKPDCNoErr);
    ::close(descriptor);

    vorn::tOwnedOffscreen sharpened(handler.GetImage(&file, 0, flag));
    ASSERT_NE(sharpened, nullptr);
    // Beside the edge the dark side gets darker and the bright side brighter; far from it, nothing.
    EXPECT_LT(pixel(sharpened.get(), 31, 24)[1], pixel(plain.get(), 31, 24)[1]);
    // The edge lies between columns 31 and 32, so these two are the pixels on its dark and its
    // bright side.
    EXPECT_GT(pixel(sharpened.get(), 32, 24)[1], pixel(plain.get(), 32, 24)[1]);
    EXPECT_NEAR(pixel(sharpened.get(), 8, 24)[1], pixel(plain.get(), 8, 24)[1], 1);
    vorn::tOwnedOffscreen small(handler.GetImage(&file, 2, flag));
    ASSERT_NE(small, nullptr);
    // At a quarter of the size the edge falls at 32 / 4 = 8, so columns 6 to 9 take in both sides
    // of it, where sharpening would show first. They must be equal, not just near.
    for (int x = 6; x < 10; ++x)
        EXPECT_EQ(pixel(small.get(), x, 6), pixel(plainSmall.get(), x, 6)) << "column " << x;
}

// The camera library's codes reach the operator as words with the code after them; a code the
// library passes on from the system takes the system's words.
TEST(KodakResultWords, EachCodeIsSaidInWordsWithItsCodeAfter) {
    // The sign does not tell the two sources apart: -2804 is the loader's own code and gets the
    // library's words, while -43 is the system's. Unknown codes keep their number too, and the
    // words for -2 leave out the camera library.
    const std::pair<KPDCError, const char*> cases[] = {
        {kKPDCNoCamera, "no camera is connected (198)"},
        {kKPDCNotADCRFile, "the file is not a Kodak DCR picture (507)"},
        {kKPDCSampleTooDark, "the sample is too dark (515)"},
        {kKPDCLibraryNotFound, "the camera library could not be found (-2804)"},
        {-43, "the file could not be found (-43)"},
        {-2, "an unexpected failure (-2)"},
        {123456, "an unexpected failure of the camera library (123456)"},
    };
    for (const auto& [code, words] : cases)
        EXPECT_EQ(kodakResultInWords(code), words) << code;
}

TEST_F(KodakDecoding, APictureThatCannotBeOpenedIsToldWithWhatFailedAndWhy) {
    TKodakPro4SLRCameraHandler handler;
    ShownMessages messages;
    // specOf expects a path that resolves without error, so the spec is made from a folder that
    // exists and then given the name of a file that does not.
    FSSpec gone = specOf(fTemp.path());
    gone.name = Str63("GONE.DCR");
    bool flag = false;
    EXPECT_EQ(vorn::tOwnedOffscreen(handler.GetImage(&gone, 0, flag)), nullptr);
    // The whole list is compared, so the operator must get exactly one message, with the step that
    // failed in brackets and the reason, with its code, after it.
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"The Kodak picture could not be read (its file could not be "
                                                         "opened): the file could not be found (-43)."});
}

} // namespace
