// Framed copies on a temporary folder tree: each image framed by its own record or the preview
// settings, JPEG under a ".jpg" name in "Cropped Files", an unframed JPEG copied as it is, the
// copy's record marked framed, the handler's rotation only lent, and a failed write leaving the
// older copy and the source as they were. Chroma-key composites of the marked images, drawn by
// the review window's page (here a stand-in), under names that carry the template's.

#include "sittings/CroppedCopies.h"
#include "HandlerFixture.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "sittings/PerImageRecordFiles.h"

#include <gtest/gtest.h>

namespace {

// Colours are 0x00RRGGBB, the form paint takes and rgbAt returns.
constexpr UInt32 kRed = 0x00FF0000;
constexpr UInt32 kWhite = 0x00FFFFFF;

// Rows are stepped in bytes, since a row may be longer than its pixels need; the cast to UInt32
// comes after the offset.
UInt32* rowOf(GWorldPtr world, int y) {
    PixMapHandle pixels = GetGWorldPixMap(world);
    return reinterpret_cast<UInt32*>(reinterpret_cast<UInt8*>(GetPixBaseAddr(pixels)) + y * GetPixRowBytes(pixels));
}

// The pixel as red, green, blue (the stored word is alpha first, in memory order).
UInt32 rgbAt(GWorldPtr world, int x, int y) {
    // Reading bytes rather than the word gives the same value on either byte order: 00 FF 00 00 in
    // memory becomes 0x00FF0000, red.
    const UInt8* p = reinterpret_cast<const UInt8*>(rowOf(world, y) + x);
    return UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3];
}

// Bottom and right are exclusive, and nothing is clipped, so the area must lie inside the world.
void paint(GWorldPtr world, const Rect& area, UInt32 rgb) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            UInt8* p = reinterpret_cast<UInt8*>(rowOf(world, y) + x);
            p[0] = 0, p[1] = UInt8(rgb >> 16), p[2] = UInt8(rgb >> 8), p[3] = UInt8(rgb);
        }
}

// Compares channel by channel with a tolerance of 24, because JPEG changes colours slightly: 0xE7
// passes for 0xFF, 0xE6 does not. White and red differ by 255 in green and blue, so they cannot be
// confused.
bool near(UInt32 a, UInt32 b) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

// Holds a sitting folder with neutral preview settings, the makers of test images and framing
// records, and the reader of finished copies.
class CroppedCopiesTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        getMyInputPrefs()->keepImageProperties = 1;
        // Copied before the lines below change the shared settings, and put back by TearDown. With
        // whole image, no zoom and no offset, an image without a record needs no framing.
        fSavedPreview = *getMyPreviewPrefs();
        getMyPreviewPrefs()->cropMarkMode = kCropTypeWholeImage;
        getMyPreviewPrefs()->defaultZoom = 0;
        getMyPreviewPrefs()->defaultOffset = Point{0, 0};
        fFolder = makeFolder("MAIN/Smith");
    }
    void TearDown() override {
        *getMyPreviewPrefs() = fSavedPreview;
        HandlerFixture::TearDown();
    }

    // A white image of width x height with a red square in its middle third.
    std::filesystem::path makeTarget(const std::string& name, short width, short height) {
        // A Rect is top, left, bottom, right, so height comes before width. For 60 x 40 the red
        // square covers columns 20 to 39 and rows 13 to 25.
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        paint(world.get(), bounds, kWhite);
        paint(world.get(), Rect{SInt16(height / 3), SInt16(width / 3), SInt16(2 * height / 3), SInt16(2 * width / 3)},
              kRed);
        const FSSpec spec = itemSpec(fFolder, name);
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, name.ends_with(".jpg") ? kFileTypeJPEG : kFileTypePNG, 72),
                  noErr);
        return fFolder / name;
    }
    void frame(const std::string& name, const tImageProperties& record) {
        ASSERT_EQ(savePropertiesToFile(existingSpec(fFolder / name), &record), noErr);
    }
    // Gives an empty world when there is no copy, which callers must test before use. The content
    // is checked to be JPEG, so a PNG merely renamed to ".jpg" is caught.
    vorn::tOwnedOffscreen readCopy(const std::string& name) {
        const std::filesystem::path copy = fFolder / kCroppedFolderString / name;
        if (!exists(copy))
            return {};
        FSSpec spec = existingSpec(copy);
        EXPECT_TRUE(CheckIfJPEGFile(&spec)) << name;
        return vorn::tOwnedOffscreen(getGWorldFromFileSpec(spec));
    }
    static Point sizeOf(GWorldPtr world) {
        Rect bounds;
        GetPortBounds(world, &bounds);
        return Point{SInt16(bounds.height()), SInt16(bounds.width())};
    }

    tPreviewPrefStruct fSavedPreview;
    std::filesystem::path fFolder;
};

// Four sources take four routes: A is copied byte for byte, B converted, C cropped by its record,
// D turned by its record. The run must report 4 and replace the older A.jpg.
TEST_F(CroppedCopiesTest, EachImageIsCopiedAsFramed) {
    makeTarget("A.jpg", 60, 40);
    makeTarget("B.png", 60, 40);
    makeTarget("C.png", 60, 40);
    makeTarget("D.png", 60, 40);
    tImageProperties fiveBySeven;
    fiveBySeven.cropMode = kCropType5x7;
    frame("C.png", fiveBySeven);
    tImageProperties turned;
    turned.rotation = 90;
    frame("D.png", turned);
    std::filesystem::create_directories(fFolder / kCroppedFolderString);
    writeFile(fFolder / kCroppedFolderString / "A.jpg", "an older copy");
    loadFolder(fFolder);
    // Gives the handler a known rotation, so that the check at the end shows whether D's 90
    // degrees leaked into it.
    fHandler->SetRotationFloat(0);

    EXPECT_EQ(SaveAsCropped(*fHandler), 4);

    EXPECT_EQ(readFileText(fFolder / kCroppedFolderString / "A.jpg"), readFileText(fFolder / "A.jpg"))
        << "a JPEG needing no framing is copied as it is, over the older copy";
    struct Case {
        const char* label;
        const char* copy;
        Point size; // height, width
    };
    // C keeps its width of 60, and 60 x 5 / 7 = 42.86 gives the height of 42. D swaps its sides
    // under the quarter turn.
    const Case cases[] = {
        {"converted whole", "B.jpg", {40, 60}},
        {"cut to five by seven", "C.jpg", {42, 60}},
        {"turned by its record", "D.jpg", {60, 40}},
    };
    for (const Case& c : cases) {
        const vorn::tOwnedOffscreen copy = readCopy(c.copy);
        ASSERT_TRUE(copy) << c.label;
        EXPECT_EQ(sizeOf(copy.get()).v, c.size.v) << c.label;
        EXPECT_EQ(sizeOf(copy.get()).h, c.size.h) << c.label;
        tImageProperties record;
        ASSERT_TRUE(loadPropertiesFromFile(existingSpec(fFolder / kCroppedFolderString / c.copy), &record)) << c.label;
        // The turn is already in the pixels; a copy whose record still said 90 would be turned a
        // second time when framed again.
        EXPECT_EQ(record.rotation, 0.f) << c.label;
        EXPECT_EQ(record.zoom, 0) << c.label;
    }
    tImageProperties record;
    ASSERT_TRUE(loadPropertiesFromFile(existingSpec(fFolder / kCroppedFolderString / "C.jpg"), &record));
    EXPECT_EQ(record.cropMode, kCropType5x7) << "the copy says which crop it had";
    EXPECT_FALSE(exists(fFolder / kCroppedFolderString / "B.png")) << "never the source's name";
    EXPECT_EQ(fHandler->GetRotation(), 0.f) << "the framing rotation does not stay with the handler";
}

// Zoomed in on the middle, the red square fills the copy to its corners; the preview settings
// frame an image without a record.
TEST_F(CroppedCopiesTest, ZoomComesFromTheRecordOrThePreviewSettings) {
    for (const bool fromRecord : {true, false}) {
        // Record and copy of the first pass must go, or the second would be framed by the record
        // rather than by the preview settings.
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder);
        makeTarget("Z.png", 90, 60);
        getMyPreviewPrefs()->defaultZoom = fromRecord ? 0 : 17;
        if (fromRecord) {
            tImageProperties zoomed;
            // Cutting 34 from the left and right of 90 columns leaves 34 to 55, inside the red
            // third at 30 to 59.
            zoomed.zoom = 17; // preview scale: 34 image pixels a side
            frame("Z.png", zoomed);
        }
        fHandler->ClearFileList();
        loadFolder(fFolder);
        ASSERT_EQ(SaveAsCropped(*fHandler), 1);
        const vorn::tOwnedOffscreen copy = readCopy("Z.jpg");
        ASSERT_TRUE(copy);
        const Point size = sizeOf(copy.get());
        EXPECT_TRUE(near(rgbAt(copy.get(), 2, 2), kRed)) << fromRecord;
        EXPECT_TRUE(near(rgbAt(copy.get(), size.h - 3, size.v - 3), kRed)) << fromRecord;
    }
}

// The source has an image's name but no image in it, so its copy must fail. The older copy is
// compared by content and the folder by its entry count, since a leftover temporary file would not
// show in the content.
TEST_F(CroppedCopiesTest, AFailedCopyLeavesTheOlderCopyAndTheSource) {
    writeFile(fFolder / "Broken.png", "not an image at all");
    std::filesystem::create_directories(fFolder / kCroppedFolderString);
    writeFile(fFolder / kCroppedFolderString / "Broken.jpg", "an older copy");
    loadFolder(fFolder);
    EXPECT_EQ(SaveAsCropped(*fHandler), 0);
    EXPECT_EQ(readFileText(fFolder / kCroppedFolderString / "Broken.jpg"), "an older copy");
    EXPECT_EQ(readFileText(fFolder / "Broken.png"), "not an image at all");
    EXPECT_EQ(entriesOf(fFolder / kCroppedFolderString).size(), 1u) << "no partial file beside it";
    EXPECT_TRUE(shown("Image file 'Broken.png' could not be saved as a cropped copy"));
}

// The five characters are counted before any suffix is removed: "ab.ckt" gives "ab.ck", dot
// included.
TEST(ChromaKeyCompositeNames, TakeTheTemplatesFirstFiveCharactersAndEndInJpg) {
    struct tCase {
        const char *source, *templateName, *composite;
    } const cases[] = {
        {"IMG_0001.CR2", "Beach Sunset.ckt", "IMG_0001_Beach.jpg"},
        {"IMG_0001.jpg", "Sky", "IMG_0001_Sky.jpg"}, // a short template name whole
        {"scan", "Forest", "scan_Fores.jpg"},
        {"a.b.TIF", "Winter", "a.b_Winte.jpg"}, // split at the last "."
        {"P.JPG", "ab.ckt", "P_ab.ck.jpg"},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(chromaKeyCompositeName(c.source, c.templateName), c.composite) << c.source;
    // "_Beach.jpg" takes 10 of the 63 characters, so 53 of the 70 letters remain.
    const std::string composite = chromaKeyCompositeName(std::string(70, 'x') + ".TIF", "Beach");
    EXPECT_EQ(composite.size(), 63u);
    EXPECT_TRUE(composite.ends_with("x_Beach.jpg")) << "the source's part gives way";
}

// A, B and D are marked and C is not. D's page comes back null, so it is asked for but not
// written, and the result is 2 rather than 3.
TEST_F(CroppedCopiesTest, CompositesOfTheMarkedImagesGoIntoTheFolderChosen) {
    makeTarget("A.png", 60, 40);
    makeTarget("B.png", 60, 40);
    makeTarget("C.png", 60, 40);
    makeTarget("D.png", 60, 40);
    loadFolder(fFolder);
    for (const char* name : {"A.png", "B.png", "D.png"})
        fHandler->GetImage(positionOf(name))->MarkImage(true);
    const std::filesystem::path out = makeFolder("Composites");
    writeFile(out / "A_Beach.jpg", "an older composite");

    std::vector<short> drawn;
    std::vector<std::string> besides;
    tCompositeSource source;
    source.templateName = "Beach Sunset.ckt";
    // The page of D yields nothing; the others are drawn 30 x 20, red.
    source.render = [&](short position) -> GWorldPtr {
        drawn.push_back(position);
        if (position == positionOf("D.png"))
            return nullptr;
        const Rect bounds{0, 0, 20, 30};
        GWorldPtr page = myNewGWorld(&bounds);
        paint(page, bounds, kRed);
        return page;
    };
    // Records its calls as "source>composite", which shows that it runs for the composites written
    // and not for D.
    source.copyBeside = [&](const FSSpec& original, const FSSpec& composite) {
        besides.push_back(original.name.toUtf8() + ">" + composite.name.toUtf8());
    };
    EXPECT_EQ(SaveMarkedFilesAsCK(*fHandler, folderSpec(out), source), 2);

    EXPECT_EQ(drawn, (std::vector<short>{positionOf("A.png"), positionOf("B.png"), positionOf("D.png")}))
        << "the marked images in list order";
    EXPECT_EQ(besides, (std::vector<std::string>{"A.png>A_Beach.jpg", "B.png>B_Beach.jpg"}));
    // Each composite has a second entry with "._" before its name; those two and the images make
    // the four.
    EXPECT_EQ(entriesOf(out), (std::set<std::string>{"._A_Beach.jpg", "._B_Beach.jpg", "A_Beach.jpg", "B_Beach.jpg"}))
        << "nothing for the image whose page yields none, no partial files";
    for (const char* name : {"A_Beach.jpg", "B_Beach.jpg"}) {
        FSSpec spec = existingSpec(out / name);
        ASSERT_TRUE(CheckIfJPEGFile(&spec)) << name << ": the older file replaced";
        const vorn::tOwnedOffscreen composite(getGWorldFromFileSpec(spec));
        ASSERT_TRUE(composite) << name;
        // The width is that of the drawn page, 30, not the 60 of the source image.
        EXPECT_EQ(sizeOf(composite.get()).h, 30);
        EXPECT_TRUE(near(rgbAt(composite.get(), 15, 10), kRed)) << name;
        tImageProperties record;
        ASSERT_TRUE(loadPropertiesFromFile(spec, &record)) << name;
        EXPECT_EQ(record.cropMode, kCropTypeWholeImage) << name;
        EXPECT_EQ(record.cropRatio1, 5.0f) << name;
        EXPECT_EQ(record.cropRatio2, 7.0f) << name;
        EXPECT_EQ(record.cropPosition, 1) << name;
        EXPECT_EQ(record.rotation, 0.f) << name;
    }
}

// 300 by 400 divided by 5 is 60 by 80, so the image fits the box exactly in both directions. A
// null image gives a null thumbnail.
TEST_F(CroppedCopiesTest, ThumbnailsFitTheSizeAsked) {
    const Rect bounds{0, 0, 300, 400};
    GWorldPtr image = myNewGWorld(&bounds);
    const vorn::tOwnedOffscreen thumbnail(CreateResourceThumbNail(image, Point{60, 80}));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(sizeOf(thumbnail.get()).v, 60);
    EXPECT_EQ(sizeOf(thumbnail.get()).h, 80);
    EXPECT_EQ(CreateResourceThumbNail(nullptr, Point{60, 80}), nullptr);
}

} // namespace
