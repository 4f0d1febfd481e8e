// Image files of offscreens: writing by type code and reading back (reduced, thumbnails,
// profiles), cache files, and camera files with their orientation.

#include "TestWorlds.h"
#include "imaging/OrientedJPEG.h"
#include "support/TempDir.h"

#include "imaging/AdjustmentChain.h"
#include "imaging/CameraImageFiles.h"
#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OffscreenCacheFiles.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/operator/ProgressIndicator.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

// A specification of a file in the folder; the file is made (empty) unless `keep` is false.
FSSpec specOf(const fs::path& file, bool keep = true) {
    // Append mode creates a missing file but leaves the content of an existing one alone, so this
    // can be called on files already written.
    std::ofstream(file, std::ios::app).close();
    FSSpec spec;
    EXPECT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
    if (!keep)
        fs::remove(file);
    // The file has to exist while the specification is made and is removed afterwards, which
    // leaves a valid specification of a file that is not there.
    return spec;
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<UInt8> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<UInt8>(std::istreambuf_iterator<char>(in), {});
}

tOwnedOffscreen flatWorld(int width, int height, UInt32 argb) {
    tOwnedOffscreen world = makeTestWorld(width, height, false);
    PixMapHandle pm = GetGWorldPixMap(world.get());
    // Rows are stepped by the row bytes of the pixel map, which may be more than width * 4.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            storePixelARGB(GetPixBaseAddr(pm) + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4, argb);
    return world;
}

// Takes x before y, while argbAt, also used below, takes the row first.
UInt32 pixelAt(GWorldPtr world, int x, int y) {
    PixMapHandle pm = GetGWorldPixMap(world);
    return loadPixelARGB(GetPixBaseAddr(pm) + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4);
}

// The height comes first, so a 30 x 20 offscreen gives {20, 30}.
Point sizeOf(GWorldPtr world) {
    Rect r;
    GetPortBounds(world, &r);
    return {SInt16(r.bottom - r.top), SInt16(r.right - r.left)};
}

// Puts settings back as they were when the test ends.
struct tSettingsScope {
    // install returns the source it replaces, so creating the scope both takes out what was
    // installed and remembers it for the destructor.
    EmbeddedProfileSwitchSource profile = gEmbeddedProfileSwitchSource.install(nullptr);
    ThumbnailSizeSource thumbnail = gThumbnailSizeSource.install(nullptr);
    ~tSettingsScope() {
        gEmbeddedProfileSwitchSource.install(profile);
        gThumbnailSizeSource.install(thumbnail);
        // The image kept for the panel outlives the object that decoded it, so it is dropped here
        // and does not reach the next test.
        mImage.reset();
    }
};

class ImageFiles : public ::testing::Test {
protected:
    TempDir dir;
    tSettingsScope settings;
};

// exact is false for JPEG, whose compression does not bring back the same pixel values.
struct tCodeCase {
    short code;
    OSType type;
    bool exact;
};

TEST_F(ImageFiles, EveryTypeCodeWritesAFileThatReadsBack) {
    const tCodeCase cases[] = {{2, fourCC("TIFF"), true}, {3, fourCC("JPEG"), false}, {4, fourCC("PICT"), true},
                               {6, fourCC("TIFF"), true}, {7, fourCC("TPIC"), true},  {8, fourCC("8BPS"), true},
                               {9, fourCC("PNGf"), true}, {10, fourCC("JPEG"), false}};
    tOwnedOffscreen world = flatWorld(30, 20, 0x00336699);
    for (const auto& c : cases) {
        // The names have no extension, so neither the written type nor the reading back can depend
        // on one.
        FSSpec target = specOf(dir / ("out" + std::to_string(c.code)));
        ASSERT_TRUE(NewSaveOffscreenToFile(c.code, world.get(), target, true)) << c.code;
        FInfo info;
        ASSERT_EQ(FSpGetFInfo(&target, &info), noErr);
        EXPECT_EQ(info.fdType, c.type) << c.code;
        EXPECT_EQ(info.fdCreator, fourCC("8BIM"));
        tOwnedOffscreen read(getGWorldFromFileSpec(target));
        ASSERT_TRUE(read) << c.code;
        EXPECT_EQ(sizeOf(read.get()), (Point{20, 30}));
        const UInt32 p = pixelAt(read.get(), 5, 5);
        // The alpha byte is masked out, as formats treat it differently. For JPEG the red value
        // may be off by up to 3.
        if (c.exact)
            EXPECT_EQ(p & 0xFFFFFF, 0x336699u) << c.code;
        else
            EXPECT_NEAR(int(p >> 16 & 0xFF), 0x33, 3) << c.code;
    }
}

TEST_F(ImageFiles, RawFileIsThreeBytesAPixel) {
    tOwnedOffscreen world = makeTestWorld(10, 5);
    FSSpec target = specOf(dir / "image.raw");
    ASSERT_TRUE(SaveAsRawFile(target, world.get()));
    // 10 * 5 * 3 = 150 leaves no room for a header, an alpha byte or padding at the ends of rows.
    EXPECT_EQ(fs::file_size(dir / "image.raw"), 150u);
}

TEST_F(ImageFiles, UnknownCodesWriteNothingAndReportFailure) {
    tOwnedOffscreen world = makeTestWorld(4, 4);
    for (short code : {0, 1, 11, -3}) {
        // The file is not kept, so its existence after the calls would mean that one of the two
        // writers had created it.
        FSSpec target = specOf(dir / "none", false);
        EXPECT_FALSE(NewSaveOffscreenToFile(code, world.get(), target, true));
        EXPECT_NE(writeGWorldToImageFile(world.get(), &target, code, 72), noErr);
        EXPECT_FALSE(fs::exists(dir / "none"));
    }
}

TEST_F(ImageFiles, SavingWithoutReplaceTakesACopyName) {
    tOwnedOffscreen world = makeTestWorld(4, 4);
    FSSpec first = specOf(dir / "Photo.tif");
    ASSERT_TRUE(NewSaveOffscreenToFile(kFileTypeOwnTIFF, world.get(), first, true));
    FSSpec second = first;
    // The specification is changed by the call: it starts out naming Photo.tif and afterwards
    // names the file really written. The addition goes before the extension.
    ASSERT_TRUE(NewSaveOffscreenToFile(kFileTypeOwnTIFF, world.get(), second, false));
    EXPECT_EQ(second.name.toUtf8(), "Photo copy.tif");
    EXPECT_TRUE(fs::exists(dir / "Photo.tif"));
    EXPECT_TRUE(fs::exists(dir / "Photo copy.tif"));
}

TEST_F(ImageFiles, AFailedReplaceKeepsTheOldFile) {
    const fs::path file = dir / "old.jpg";
    std::ofstream(file) << "old content";
    FSSpec target = specOf(file);
    // A null offscreen makes both writers fail. They must not clear or delete the existing file
    // before the new content is ready, so its 11 bytes are still there.
    EXPECT_FALSE(NewSaveOffscreenToFile(kFileTypeJPEG, nullptr, target, true));
    EXPECT_FALSE(SaveAsPICTFile(target, nullptr, 72));
    EXPECT_EQ(bytesOf(file).size(), 11u);
}

TEST_F(ImageFiles, JPEGQualityPercentOnTheExporterScale) {
    // The scale is percent * 1024 / 100 with the fraction dropped, so 1 percent is 10.24 and gives
    // 10. Negative percentages count as 0.
    const struct {
        long percent;
        unsigned long quality;
    } cases[] = {{100, 1024}, {75, 768}, {50, 512}, {1, 10}, {0, 0}, {-5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(jpegExporterQuality(c.percent), c.quality) << c.percent;
}

TEST_F(ImageFiles, CheckIfJPEGFileLooksAtTheSignature) {
    tOwnedOffscreen world = makeTestWorld(4, 4);
    // Both names end in .jpg, so only the content can tell the two files apart.
    FSSpec jpeg = specOf(dir / "a.jpg"), png = specOf(dir / "b.jpg");
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &jpeg, kFileTypeJPEG, 72), noErr);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &png, kFileTypePNG, 72), noErr);
    EXPECT_TRUE(CheckIfJPEGFile(&jpeg));
    EXPECT_FALSE(CheckIfJPEGFile(&png));
}

TEST_F(ImageFiles, ReducedReadsKeepTheNaturalSizeInThePoint) {
    FSSpec file = specOf(dir / "big.jpg");
    tOwnedOffscreen world = makeTestWorld(3000, 2000);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &file, kFileTypeJPEG, 72), noErr);
    // With the profile switch on, a factor of 8 gives way to the thumbnail fit of 15, and 3000 x
    // 2000 becomes 200 x 133. With the switch off 8 is used as it stands, giving 375 x 250. A
    // factor of 2 is kept even with the switch on, and 0 reads the full size.
    const struct {
        bool profileSwitch;
        short factor;
        Point expected;
    } cases[] = {{true, 2, {1000, 1500}}, {false, 8, {250, 375}}, {true, 8, {133, 200}}, {true, 0, {2000, 3000}}};
    gThumbnailSizeSource.install([] { return Point{120, 160}; }); // fit factor: min(18.75, 16.67) - 1 -> 15
    for (const auto& c : cases) {
        // Static, so that the lambda can read it without a capture and it still exists whenever
        // the installed source is called.
        static bool on;
        on = c.profileSwitch;
        gEmbeddedProfileSwitchSource.install([] { return on; });
        Point size;
        tOwnedOffscreen read(getGWorldFromFileSpec(file, c.factor, size));
        ASSERT_TRUE(read);
        EXPECT_EQ(sizeOf(read.get()), c.expected) << c.factor << " " << c.profileSwitch;
        // The point reports the size of the image in the file, not that of the reduced offscreen,
        // and again holds the height first.
        EXPECT_EQ(size, (Point{2000, 3000}));
    }
}

TEST_F(ImageFiles, ThumbnailFitOfSmallImagesReadsFullSize) {
    EXPECT_EQ(thumbnailFitFactor(3000, 2000, {120, 160}), 15);
    // Here 200 / 160 and 150 / 120 are both 1.25, and taking 1 off leaves 0.25. The factor is held
    // at 1, so it is never a zero divisor.
    EXPECT_EQ(thumbnailFitFactor(200, 150, {120, 160}), 1);
    EXPECT_EQ(thumbnailFitFactor(1, 1, {120, 160}), 1);
}

TEST_F(ImageFiles, PreviewPictureSizes) {
    // The longer side becomes 128. The shorter one is 128 * 2 / 3 = 85.33 in both cases, but comes
    // out as 86 when it is the height and 85 when it is the width, so the two are not rounded
    // alike.
    EXPECT_EQ(scaledPreviewSize(3, 2), (Point{86, 128}));
    EXPECT_EQ(scaledPreviewSize(2, 3), (Point{128, 85}));
    EXPECT_EQ(scaledPreviewSize(100, 100), (Point{128, 128}));
}

TEST_F(ImageFiles, AlphaIsClearedForFilesWithoutAlphaAndKeptOtherwise) {
    tOwnedOffscreen world = flatWorld(8, 8, 0x80102030);
    FSSpec jpeg = specOf(dir / "a.jpg"), png = specOf(dir / "a.png");
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &jpeg, kFileTypeJPEG, 72), noErr);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &png, kFileTypePNG, 72), noErr);
    short resolution = 0;
    tOwnedOffscreen fromJpeg(getGWorldFromFileSpec(jpeg, resolution));
    tOwnedOffscreen fromPng(getGWorldFromFileSpec(png));
    ASSERT_TRUE(fromJpeg && fromPng);
    // JPEG has no alpha, so the byte must read as 0 rather than as whatever the decoder left
    // there, while PNG brings back the 0x80 it was given.
    EXPECT_EQ(pixelAt(fromJpeg.get(), 3, 3) >> 24, 0u);
    EXPECT_EQ(pixelAt(fromPng.get(), 3, 3) >> 24, 0x80u);
    EXPECT_EQ(resolution, 72);
}

TEST_F(ImageFiles, ContentDecidesValidityAndThumbnailsMayBeMissing) {
    tOwnedOffscreen world = makeTestWorld(8, 8);
    // The names mislead on purpose: a PNG is called .jpg and a plain text .png.
    FSSpec png = specOf(dir / "named.jpg"), text = specOf(dir / "text.png");
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &png, kFileTypePNG, 72), noErr);
    std::ofstream(dir / "text.png") << "not an image";
    EXPECT_TRUE(isValidQTFile(png));
    EXPECT_FALSE(isValidQTFile(text));
    // The image is valid but carries no thumbnail, so null here does not mean that the file is
    // unreadable.
    EXPECT_EQ(getTNGWorldFromFileSpec(png), nullptr);
    EXPECT_EQ(getGWorldFromFileSpec(text), nullptr);
    PicHandle preview = getScaledPicHandleFromFileSpec(png);
    ASSERT_TRUE(preview);
    Rect frame;
    GetPictureFrame(preview, &frame);
    // The 8 x 8 image is enlarged, as the longer side of the preview is 128 for small images too.
    // The picture belongs to the caller, who has to kill it.
    EXPECT_EQ(frame.right - frame.left, 128);
    KillPicture(preview);
}

// A linear-gamma RGB profile: a file value of 128 means a much lighter sRGB value.
std::vector<UInt8> linearProfile() {
    // White point and primaries are those of sRGB, so the tone curve is the only difference and a
    // grey stays grey after matching.
    cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number size = 0;
    // The first call, without a buffer, only reports the size needed; the second one writes the
    // profile.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<UInt8> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    // One curve serves all three channels, so it is freed once.
    cmsFreeToneCurve(linear);
    return bytes;
}

TEST_F(ImageFiles, EmbeddedProfileIsHonouredOnlyWithTheSwitch) {
    tOwnedOffscreen world = flatWorld(4, 4, 0x00808080);
    const std::vector<UInt8> profile = linearProfile();
    for (bool on : {true, false}) {
        static bool switchOn;
        switchOn = on;
        gEmbeddedProfileSwitchSource.install([] { return switchOn; });
        // Matching changes the pixels in place, so each pass gets a fresh offscreen.
        tOwnedOffscreen copy = flatWorld(4, 4, 0x00808080);
        applyEmbeddedProfile(profile, copy.get());
        const int red = int(pixelAt(copy.get(), 1, 1) >> 16 & 0xFF);
        if (on)
            EXPECT_GT(red, 170);
        else
            EXPECT_EQ(red, 0x80);
    }
    // Not a profile: the pixels stay.
    gEmbeddedProfileSwitchSource.install(nullptr);
    // Bytes that are no profile must give false and leave the pixels alone, so a damaged profile
    // in a file does not spoil the image.
    const std::vector<UInt8> junk(200, 3);
    EXPECT_FALSE(applyEmbeddedProfile(junk, world.get()));
    EXPECT_EQ(pixelAt(world.get(), 0, 0) & 0xFFFFFF, 0x808080u);
}

tImageInfo infoOf(const fs::path& file) {
    tImageInfo info;
    EXPECT_TRUE(readImageInfo(file, info)) << file;
    return info;
}

// A TIFF of one grey whose pixels are in the profile, which it carries.
fs::path taggedSource(const TempDir& dir, const std::vector<UInt8>& profile) {
    tOwnedOffscreen world = flatWorld(12, 8, 0x00808080);
    FSSpec target = specOf(dir / "scan.tif");
    EXPECT_TRUE(saveOffscreenWithProfile(kFileTypeTIFF, world.get(), target, true, profile));
    return dir / "scan.tif";
}

// Dialogs scripted and the progress run ended whatever a test leaves.
struct tExportScope {
    tExportScope() { THeadlessFileDialogs::shared().reset(); }
    ~tExportScope() {
        THeadlessFileDialogs::shared().reset();
        // The indicator is shared by the whole process, so a run left over from a failed assertion
        // would carry on into the next test.
        if (getTMyProgressIndicator()->IsRunning())
            getTMyProgressIndicator()->Stop();
    }
};

TEST_F(ImageFiles, TiffCopiesAloneCarryTheProfileWhole) {
    const std::vector<UInt8> profile = linearProfile();
    tOwnedOffscreen world = flatWorld(6, 4, 0x00204060);
    struct Case {
        short code;
        const char* name;
        bool carries;
    };
    // Both TIFF codes write TIFF files, yet kFileTypeOwnTIFF does not carry the profile, so the
    // decision depends on the code and not on the format.
    for (const Case& c : {Case{kFileTypeTIFF, "a.tif", true}, Case{kFileTypeJPEG, "a.jpg", false},
                          Case{kFileTypePNG, "a.png", false}, Case{kFileTypeOwnTIFF, "own.tif", false}}) {
        FSSpec target = specOf(dir / c.name);
        ASSERT_TRUE(saveOffscreenWithProfile(c.code, world.get(), target, true, profile)) << c.name;
        // The bytes are compared as a whole, so a profile that is cut short or rewritten counts as
        // not carried.
        EXPECT_EQ(infoOf(dir / c.name).iccProfile == profile, c.carries) << c.name;
    }
    FSSpec plain = specOf(dir / "plain.tif");
    ASSERT_TRUE(NewSaveOffscreenToFile(kFileTypeTIFF, world.get(), plain, true));
    EXPECT_TRUE(infoOf(dir / "plain.tif").iccProfile.empty());
    EXPECT_EQ(embeddedProfileOfFile(specOf(dir / "a.tif")), profile);
    // specOf creates an empty file under this name, so this is the case of a file without content,
    // which gives an empty profile and no error.
    EXPECT_TRUE(embeddedProfileOfFile(specOf(dir / "missing.tif")).empty());
}

TEST_F(ImageFiles, TiffExportWritesTheChosenFormatWithThePixelsUnmatched) {
    const tExportScope scope;
    const std::vector<UInt8> profile = linearProfile();
    const fs::path source = taggedSource(dir, profile);
    // With the switch on too: an export copies the numbers and keeps the profile that says what
    // they mean, rather than matching them and then claiming the old profile.
    gEmbeddedProfileSwitchSource.install([] { return true; });
    struct Case {
        short typeItem;
        const char* chosen;
        const char* written;
        tImageFormat format;
        bool carries;
    };
    for (const Case& c : {Case{1, "copy", "copy.tif", tImageFormat::tiff, true},
                          Case{3, "copy", "copy.png", tImageFormat::png, false},
                          Case{5, "layers", "layers.psd", tImageFormat::photoshop, false}}) {
        // The answer has to be queued before saveFileWithQT asks for it. The chosen name has no
        // extension; the type item supplies it, so item 3 turns copy into copy.png.
        THeadlessFileDialogs::shared().queueChoice(dir / "out" / c.chosen, c.typeItem);
        fs::create_directories(dir / "out");
        FSSpec spec = specOf(source);
        ASSERT_TRUE(saveFileWithQT(spec)) << c.written;
        const tImageInfo info = infoOf(dir / "out" / c.written);
        EXPECT_EQ(info.format, c.format) << c.written;
        EXPECT_EQ(info.iccProfile == profile, c.carries) << c.written;
        Point size;
        FSSpec written = specOf(dir / "out" / c.written);
        // Reading without the profile shows the numbers as they are in the file. With the switch
        // on, the ordinary reader would match the TIFF and hide whether the export had changed
        // them.
        tOwnedOffscreen read(getGWorldFromFileSpecWithoutColorsyncProfile(written, 1, size));
        ASSERT_TRUE(read);
        PixMapHandle pm = GetGWorldPixMap(read.get());
        EXPECT_EQ(loadPixelARGB(GetPixBaseAddr(pm)) & 0xFFFFFF, 0x808080u) << c.written;
    }
    const auto requests = THeadlessFileDialogs::shared().saveRequests();
    ASSERT_FALSE(requests.empty());
    // The dialog proposes the name of the source without its extension, in the source's own
    // folder.
    EXPECT_EQ(requests.front().proposedName, "scan");
    EXPECT_EQ(requests.front().startFolder, dir.path());

    // Cancelled: nothing written.
    THeadlessFileDialogs::shared().queueCancel();
    // The files are counted before and after, because a cancelled dialog leaves no name to look
    // for.
    const auto before = std::distance(fs::directory_iterator(dir / "out"), {});
    EXPECT_FALSE(saveFileWithQT(specOf(source)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), {}), before);
}

TEST_F(ImageFiles, TiffProfileMatchedOnReadShowsInTheStatusLine) {
    const tExportScope scope;
    const std::vector<UInt8> profile = linearProfile();
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    for (bool on : {false, true}) {
        static bool switchOn;
        switchOn = on;
        gEmbeddedProfileSwitchSource.install([] { return switchOn; });
        // The text is read while the run is active and the run is stopped at the end of the pass,
        // so the second pass starts afresh.
        progress.Start(-1, 9003, Str255("Reading"), 0);
        tOwnedOffscreen world = flatWorld(4, 4, 0x00808080);
        EXPECT_EQ(applyEmbeddedProfile(profile, world.get()), on);
        // The bytes E2 80 A6 are the UTF-8 form of the ellipsis. With the switch off nothing is
        // matched and the line stays empty.
        EXPECT_EQ(progress.Text(4).toUtf8(), on ? "Applying ColorSync\xE2\x80\xA6" : "") << on;
        progress.Stop();
    }
}

TEST_F(ImageFiles, CacheFileRoundTripWithDatesAndAlpha) {
    tOwnedOffscreen world = makeTestWorld(200, 150);
    FSSpec cache = specOf(dir / "over.png cache");
    ASSERT_TRUE(SaveOffscreen2CacheFileNew(world.get(), cache, 1000, 2000, Point{-3, 700}));
    // A header of 18 bytes comes before the pixels, 200 * 150 * 4 = 120000 bytes, stored without
    // compression.
    EXPECT_EQ(fs::file_size(dir / "over.png cache"), 18u + 120000u);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&cache, &info), noErr);
    EXPECT_EQ(info.fdType, fourCC("cach"));
    Point point;
    tOwnedOffscreen read(readOffscreenFromCacheFileNew(cache, 1000, 2000, point));
    ASSERT_TRUE(read);
    EXPECT_EQ(point, (Point{-3, 700}));
    // Whole words are compared, alpha included, at both edges and in the middle, which would show
    // a wrong row length or a shift by the header.
    for (int y : {0, 77, 149})
        for (int x : {0, 133, 199})
            EXPECT_EQ(pixelAt(read.get(), x, y), pixelAt(world.get(), x, y));
    // Stale: null, the point read all the same, the file kept.
    Point stalePoint;
    // A difference of one in the second date is enough to refuse the cache. The point is still
    // filled in, so a caller cannot take it as a sign of success.
    EXPECT_EQ(readOffscreenFromCacheFileNew(cache, 1000, 2001, stalePoint), nullptr);
    EXPECT_EQ(stalePoint, (Point{-3, 700}));
    EXPECT_TRUE(fs::exists(dir / "over.png cache"));
    // The earlier layout never matches a current cache.
    EXPECT_EQ(readOffscreenFromCacheFile(cache, 1000, 2000), nullptr);
}

// Builds a cache file in memory, with low bytes first. The number of pixel bytes is given
// separately from the size so that the two can disagree; without the marker the data starts
// directly with the dates, as in the earlier layout.
std::vector<UInt8> cacheBytes(bool marker, UInt32 created, UInt32 modified, SInt16 w, SInt16 h, std::size_t pixels) {
    std::vector<UInt8> b;
    auto u16 = [&](unsigned v) { b.push_back(UInt8(v)), b.push_back(UInt8(v >> 8)); };
    if (marker)
        b = {'C', 'C', 1, 0, 2, 0};
    u16(created & 0xFFFF), u16(created >> 16), u16(modified & 0xFFFF), u16(modified >> 16);
    u16(UInt16(w)), u16(UInt16(h));
    b.resize(b.size() + pixels, 0x7F);
    return b;
}

TEST_F(ImageFiles, DamagedCacheFilesAreRefused) {
    const struct {
        const char* name;
        std::vector<UInt8> bytes;
        tCacheVerdict verdict;
    } cases[] = {
        {"valid", cacheBytes(true, 1, 2, 3, 2, 24), tCacheVerdict::valid},
        {"cut short", cacheBytes(true, 1, 2, 3, 2, 23), tCacheVerdict::damaged},
        {"longer than its size", cacheBytes(true, 1, 2, 3, 2, 25), tCacheVerdict::damaged},
        {"huge size", cacheBytes(true, 1, 2, 32767, 32767, 24), tCacheVerdict::damaged},
        {"negative size", cacheBytes(true, 1, 2, -3, 2, 24), tCacheVerdict::damaged},
        {"empty size", cacheBytes(true, 1, 2, 0, 0, 0), tCacheVerdict::damaged},
        {"stale", cacheBytes(true, 1, 3, 3, 2, 24), tCacheVerdict::stale},
        {"no marker", cacheBytes(false, 1, 2, 3, 2, 24), tCacheVerdict::notACache},
        {"header only", std::vector<UInt8>{'C', 'C', 1}, tCacheVerdict::damaged},
    };
    for (const auto& c : cases) {
        tCacheContents contents;
        EXPECT_EQ(parseCacheFile(c.bytes, false, 1, 2, contents), c.verdict) << c.name;
    }
    tCacheContents contents;
    // The second argument selects the earlier layout, in which the bytes refused above as
    // notACache are valid.
    EXPECT_EQ(parseCacheFile(cacheBytes(false, 1, 2, 3, 2, 24), true, 1, 2, contents), tCacheVerdict::valid);
    // A file without the marker is deleted by the reader.
    const fs::path file = dir / "junk cache";
    std::ofstream(file) << "XX junk";
    Point point;
    // Unlike a stale cache, which is kept, this file is removed by the reader.
    EXPECT_EQ(readOffscreenFromCacheFileNew(specOf(file), 1, 2, point), nullptr);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ImageFiles, CacheWriteFailureRaisesAndLeavesNothing) {
    FSSpec cache = specOf(dir / "x cache", false);
    // This writer throws where the image writers above return false, so callers need a handler. No
    // partial file may stay behind.
    EXPECT_THROW(SaveOffscreen2CacheFileNew(nullptr, cache, 1, 2, {}), TFailure);
    EXPECT_FALSE(fs::exists(dir / "x cache"));
}

TEST_F(ImageFiles, CameraFileOrientationsAndTransforms) {
    tOwnedOffscreen world = makeTestWorld(40, 30);
    // Indexed by orientation - 1 for the 40 x 30 image. A point moves to x' = a * x + c * y + tx
    // and y' = b * x + d * y + ty. For orientation 6, {0, -1, 1, 0, 0, 40}, the corner (40, 30)
    // goes to (30, 0). The last four entries exchange the sides, so their offsets fit a 30 x 40
    // result.
    const CGAffineTransform expected[] = {{1, 0, 0, 1, 0, 0},   {-1, 0, 0, 1, 40, 0},   {-1, 0, 0, -1, 40, 30},
                                          {1, 0, 0, -1, 0, 30}, {0, -1, -1, 0, 30, 40}, {0, -1, 1, 0, 0, 40},
                                          {0, 1, 1, 0, 0, 0},   {0, 1, -1, 0, 30, 0}};
    for (int orientation : {1, 2, 3, 4, 5, 6, 7, 8, 0, 9}) {
        const fs::path file = dir / "o.jpg";
        writeJPEGWithOrientation(file, world.get(), orientation);
        FSRef ref{file};
        CImageFile image(&ref);
        ASSERT_TRUE(image.GetCurrentCGImage());
        // Values outside 1 to 8, here 0 and 9, count as 1, the orientation without any change.
        const int effective = orientation >= 1 && orientation <= 8 ? orientation : 1;
        EXPECT_EQ(image.GetOrientation(), effective);
        EXPECT_EQ(image.GetImageTransform(), expected[effective - 1]) << orientation;
        EXPECT_EQ(image.GetDpiWidth(), 72);
    }
}

TEST_F(ImageFiles, CameraFileReducedCopyThumbnailAndProperties) {
    const fs::path file = dir / "big.jpg";
    tOwnedOffscreen world = makeTestWorld(3000, 2000);
    FSSpec spec = specOf(file);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 0), noErr);
    FSRef ref{file};
    {
        // The types and order of the arguments choose the constructor: two shorts after the file
        // give the reduced copy, a short before it the thumbnail, and a bool after it the
        // properties alone.
        CImageFile reduced(&ref, short(0), short(0));
        const CGRect rect = reduced.GetImageRect();
        // The longer side gives the divisor 3000 / 400 = 7, and 3000 / 7 and 2000 / 7 with their
        // fractions dropped are 428 and 285.
        EXPECT_EQ(rect.width, 428);
        EXPECT_EQ(rect.height, 285);
    }
    // The panel's image outlives the object that decoded it.
    ASSERT_TRUE(mImage);
    EXPECT_EQ(sizeOf(mImage.get()), (Point{285, 428}));
    CImageFile thumbnail(short(0), &ref);
    // The file was written without a thumbnail, so there is no image; the full one is not decoded
    // in its place.
    EXPECT_FALSE(thumbnail.GetCurrentCGImage());
    CImageFile properties(&ref, true);
    EXPECT_FALSE(properties.GetCurrentCGImage());
    EXPECT_EQ(properties.GetOrientation(), 1);
    FSRef missing{dir / "missing.nef"};
    CImageFile none(&missing, true);
    // A file that cannot be read gives -1, which sets it apart from the 1 of a readable file
    // without a stated orientation.
    EXPECT_EQ(none.GetOrientation(), -1);
    EXPECT_EQ(none.GetDpiWidth(), 0);
    EXPECT_EQ(reducedCopyDivisor(300, 200), 1);
}

// The panel's reduced copy: a longer side of 1200 is reduced by 3, one of 799 or under 400 is
// not reduced (never a divisor of 0), whichever side is the longer.
TEST(CameraFiles, ReducedCopyDivisor) {
    EXPECT_EQ(reducedCopyDivisor(1200, 900), 3);
    EXPECT_EQ(reducedCopyDivisor(900, 1200), 3);
    EXPECT_EQ(reducedCopyDivisor(799, 500), 1);
    EXPECT_EQ(reducedCopyDivisor(399, 12), 1);
    EXPECT_EQ(reducedCopyDivisor(1, 1), 1);
}

TEST_F(ImageFiles, ColourCorrectionAdjustsTheCurrentImageByTheProcessWideValues) {
    const fs::path file = dir / "flat.tif";
    tOwnedOffscreen world = makeTestWorld(30, 20, false);
    fillWorld(world.get(), 0xFF6496C8); // 100, 150, 200
    FSSpec spec = specOf(file);
    ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeTIFF, 0), noErr);
    FSRef ref{file};
    // The adjustments are shared by the whole process, so they are saved here and put back below.
    const tImageAdjustments before = gImageAdjustments;

    CImageFile neutral(&ref);
    gImageAdjustments = {};
    // With neutral values the same image comes back and not an equal copy, so nothing is
    // calculated.
    EXPECT_EQ(neutral.GetCurrentCGImageWithColorCorrection(), neutral.GetCurrentCGImage());
    EXPECT_EQ(argbAt(neutral.GetCurrentCGImage().get(), 5, 5) & 0xFFFFFF, 0x6496C8u);

    CImageFile darker(&ref);
    // The shared handle keeps the decoded image alive after the correction has replaced it as the
    // current one, so its pixels can still be checked at the end.
    const tSharedImage decoded = darker.GetCurrentCGImage();
    gImageAdjustments[tAdjustment::exposure] = -1;
    const tSharedImage corrected = darker.GetCurrentCGImageWithColorCorrection();
    // Put back before the fatal check, which would leave the function early and hand the changed
    // exposure to later tests.
    gImageAdjustments = before;
    ASSERT_TRUE(corrected);
    EXPECT_EQ(darker.GetCurrentCGImage(), corrected);
    // An exposure of -1 halves the values, so 100, 150, 200 become 50, 75, 100.
    EXPECT_EQ(argbAt(corrected.get(), 5, 5) & 0xFFFFFF, 0x324B64u); // 50, 75, 100
    EXPECT_EQ(argbAt(decoded.get(), 5, 5) & 0xFFFFFF, 0x6496C8u) << "the decoded image is not changed";
}

} // namespace
