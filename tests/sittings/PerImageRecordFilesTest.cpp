/*
 * Saves records about an image with the image's file and reads them back, checking when a record
 * is written, read, refused, repaired or carried along. A RecordKind bundles the setting, the save
 * and the load of one kind, so the same parameterised tests run over three kinds, while plain
 * fixture tests cover single cases and two kinds sharing a file. The usual path is to set the
 * governing preference for a scope, save a record or plant raw resource bytes, then load and
 * compare the stored big-endian bytes. Messages are counted as well: an absent record is silent, a
 * damaged one is reported.
 */
#include "sittings/PerImageRecordFiles.h"

#include "SittingFilesFixture.h"
#include "platform/files/FileOperations.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/TableRows.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "settings/OlderSettingsResources.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/copying/FileMove.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using table_rows::PrintTo;

// One record kind: its governing setting and a round trip through the image file.
struct RecordKind {
    const char* name;
    // Lets a test plant raw bytes under the very id that this kind's load looks for.
    short resID;
    // A function rather than a stored reference, so the preferences are looked up when a test runs
    // and not while the constants below are built.
    std::function<SInt16&()> setting;
    std::function<OSErr(const FSSpec&)> save;            // writes a distinctive record
    std::function<bool(const FSSpec&, bool* same)> load; // true when read; `same`: equals the saved one
};

// Each value lies in the range that reading accepts, such as crop mode 3 of 1 to 6 and crop
// position 2 of 1 to 3. A value outside it would be repaired on loading and the round trip would
// no longer match.
tImageProperties distinctProperties() {
    tImageProperties p;
    p.shift = {12, -34};
    p.zoom = 150;
    p.rotation = 270;
    p.cropMode = 3;
    p.cropRatio1 = 5;
    p.cropRatio2 = 7;
    p.cropPosition = 2;
    p.colorAdjust = {3, 2, 1, 0, -1, -2};
    return p;
}

// Holds the image properties inside it, so a round trip of this kind also covers the nested
// record.
tCKImageProperties distinctCK() {
    tCKImageProperties ck;
    ck.imageProperties = distinctProperties();
    ck.keyParameters.flag = 123456;
    ck.masks.templateName = Str63("Studio");
    ck.masks.shrinkValue = 0.5f;
    return ck;
}

// Saturation 1.25 and hue 0.5 differ from the neutral 1 and 0 yet need no repair, so a load that
// only returned defaults would be noticed.
myCocoaImageColorAdjustInfo distinctColour() {
    myCocoaImageColorAdjustInfo c;
    c.values[kCocoaSaturation] = 1.25f;
    c.values[kCocoaHue] = 0.5f;
    return c;
}

const RecordKind kProperties{
    "image_properties", kImagePropertiesResID, []() -> SInt16& { return getMyInputPrefs()->keepImageProperties; },
    [](const FSSpec& s) {
        const tImageProperties p = distinctProperties();
        return savePropertiesToFile(s, &p);
    },
    [](const FSSpec& s, bool* same) {
        // A refused load leaves this fresh record as it was, so the comparison that follows comes
        // out false. Comparing bytes covers the fields that distinctProperties does not set as
        // well.
        tImageProperties p;
        const bool read = loadPropertiesFromFile(s, &p);
        *same = recordBytes(p, ByteOrder::big) == recordBytes(distinctProperties(), ByteOrder::big);
        return read;
    }};
// Compared through its own byte function and not recordBytes, because the keying block inside has
// a stored form of its own.
const RecordKind kChromaKey{"chroma_key", kCKImagePropertiesResID,
                            []() -> SInt16& { return getMyNewOneUpPrefs()->keepCKPropertiesInImage; },
                            [](const FSSpec& s) {
                                const tCKImageProperties ck = distinctCK();
                                return saveCKPropertiesToFile(s, &ck);
                            },
                            [](const FSSpec& s, bool* same) {
                                tCKImageProperties ck;
                                const bool read = loadCKPropertiesFromFile(s, &ck);
                                *same = ckImagePropertiesBytes(ck) == ckImagePropertiesBytes(distinctCK());
                                return read;
                            }};
const RecordKind kColour{"colour_adjust", kCocoaColorAdjustResID,
                         []() -> SInt16& { return getMyNewOneUpPrefs()->useCoreImageColorAdjust; },
                         [](const FSSpec& s) {
                             const myCocoaImageColorAdjustInfo c = distinctColour();
                             return saveColorAdjustToFile(s, &c);
                         },
                         [](const FSSpec& s, bool* same) {
                             myCocoaImageColorAdjustInfo c;
                             const bool read = loadColorAdjustFromFile(s, &c);
                             *same = recordBytes(c, ByteOrder::big) == recordBytes(distinctColour(), ByteOrder::big);
                             return read;
                         }};

class PerImageRecordFilesTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fFolder = makeFolder("sitting");
        fImagePath = fFolder / "SMITH_001.jpg";
        // Plain text will do, since the records do not depend on the image data; the file only has
        // to exist before existingSpec is asked for it.
        writeFile(fImagePath, "jpeg data");
        fImage = existingSpec(fImagePath);
    }

    // Stores raw bytes as the record's resource, as another program might have.
    static void storeRawResource(const std::filesystem::path& file, short id, const std::vector<unsigned char>& bytes) {
        // Leaves a resource fork that is already there as it is, so one image can be given several
        // resources in turn.
        FSpCreateResFile(file, 0, 0, 0);
        const SInt16 ref = FSpOpenResFile(file, fsRdWrPerm);
        // A failed assertion here ends only this helper; the calling test goes on.
        ASSERT_NE(ref, -1);
        // Names no file: the resource goes to the current resource file, which opening the fork
        // has just made this one.
        SaveStruct(bytes.data(), id, "damaged", long(bytes.size()), kImageRecordResType);
        // Closing writes the change out, so the loads that follow find it.
        CloseResFile(ref);
    }

    std::filesystem::path fFolder, fImagePath;
    FSSpec fImage;
};

class PerImageRecordKinds : public PerImageRecordFilesTest, public testing::WithParamInterface<RecordKind> {};

TEST_P(PerImageRecordKinds, RoundTripsWithTheSettingOn) {
    ScopedSetting<SInt16> on(GetParam().setting(), 1);
    ASSERT_EQ(GetParam().save(fImage), noErr);
    bool same = false;
    EXPECT_TRUE(GetParam().load(fImage, &same));
    EXPECT_TRUE(same);
    // The record lies in a side file next to the image, and the image's own data stays as it was.
    EXPECT_TRUE(exists(sideFilePath(fImagePath)));
    EXPECT_EQ(readFileText(fImagePath), "jpeg data");
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_P(PerImageRecordKinds, WithTheSettingOffNothingIsWrittenAndAStoredRecordIsNotRead) {
    {
        ScopedSetting<SInt16> off(GetParam().setting(), 0);
        // Saving with the setting off counts as success and not as an error, although no side file
        // appears.
        ASSERT_EQ(GetParam().save(fImage), noErr);
        EXPECT_FALSE(exists(sideFilePath(fImagePath)));
    }
    {
        // Stored with the setting on, so that the last load has a real record to refuse and does
        // not fail merely because none is there.
        ScopedSetting<SInt16> on(GetParam().setting(), 1);
        ASSERT_EQ(GetParam().save(fImage), noErr);
    }
    ScopedSetting<SInt16> off(GetParam().setting(), 0);
    bool same = false;
    EXPECT_FALSE(GetParam().load(fImage, &same));
}

TEST_P(PerImageRecordKinds, TheSpoolerReadsAndWritesWhateverTheSettingsSay) {
    ScopedSetting<SInt16> off(GetParam().setting(), 0);
    // The policy is shared by the whole process. The results are held in variables and checked
    // after it is put back, so a failing check cannot carry the spooler policy into later tests.
    const PerImageRecordPolicy saved = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    const OSErr written = GetParam().save(fImage);
    bool same = false;
    const bool read = GetParam().load(fImage, &same);
    setPerImageRecordPolicy(saved);
    EXPECT_EQ(written, noErr);
    EXPECT_TRUE(read);
    EXPECT_TRUE(same);
}

TEST_P(PerImageRecordKinds, ARecordOfAnotherSizeIsReportedAndTheCallersRecordIsKept) {
    ScopedSetting<SInt16> on(GetParam().setting(), 1);
    // The stored sizes are 144, 1048 and 11168 bytes, so 20 is too short for each kind and 12000
    // too long.
    for (size_t size : {size_t(20), size_t(12000)}) {
        storeRawResource(fImagePath, GetParam().resID, std::vector<unsigned char>(size, 0x7F));
        // Cleared in each round, so that one message is expected per size and not a running total.
        THeadlessAlerts::shared().clearShown();
        bool same = false;
        EXPECT_FALSE(GetParam().load(fImage, &same)) << size;
        EXPECT_EQ(fMessages.texts().size(), 1u) << size;
    }
    // Filled beforehand, so that a load which wrote even part of the damaged resource into it
    // would show.
    tImageProperties kept = distinctProperties();
    if (GetParam().resID == kImagePropertiesResID) {
        EXPECT_FALSE(loadPropertiesFromFile(fImage, &kept));
        EXPECT_EQ(recordBytes(kept, ByteOrder::big), recordBytes(distinctProperties(), ByteOrder::big));
    }
}

TEST_P(PerImageRecordKinds, TheRecordTravelsWithItsImage) {
    ScopedSetting<SInt16> on(GetParam().setting(), 1);
    ASSERT_EQ(GetParam().save(fImage), noErr);
    bool same = false;

    const auto copyFolder = makeFolder("copies");
    FSSpec copy = itemSpec(copyFolder, "SMITH_001.jpg");
    // Copying must take the side file along; the load below reads the copy and not the original.
    ASSERT_EQ(doCopyTheFile(&fImage, &copy, false), noErr);
    EXPECT_TRUE(GetParam().load(existingSpec(copyFolder / "SMITH_001.jpg"), &same));
    EXPECT_TRUE(same);

    ASSERT_EQ(FSpRename(&fImage, Str255("JONES_001.jpg")), noErr);
    // Renaming does not change fImage, which still holds the old name, so a new spec is needed
    // from here on.
    const FSSpec renamed = existingSpec(fFolder / "JONES_001.jpg");
    EXPECT_TRUE(GetParam().load(renamed, &same));
    EXPECT_TRUE(same);

    const auto movedFolder = makeFolder("moved");
    // The target is given as a volume and a folder id. The id comes from folderSpec, because the
    // parID of a spec for the folder itself would be that of its parent.
    ASSERT_EQ(myTFileMoveFile(&renamed, existingSpec(movedFolder).vRefNum, folderSpec(movedFolder).parID), noErr);
    EXPECT_TRUE(GetParam().load(existingSpec(movedFolder / "JONES_001.jpg"), &same));
    EXPECT_TRUE(same);
    // A move must not leave the side file behind under the old place.
    EXPECT_FALSE(exists(sideFilePath(fFolder / "JONES_001.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PerImageRecordKinds, testing::Values(kProperties, kChromaKey, kColour),
                         table_rows::rowName);

TEST_F(PerImageRecordFilesTest, TheRecordsShareOneForkAndKeepTypeCreatorAndOtherResources) {
    dress(fImagePath, "JPEG", "8BIM", {});
    ScopedSetting<SInt16> props(getMyInputPrefs()->keepImageProperties, 1);
    ScopedSetting<SInt16> colour(getMyNewOneUpPrefs()->useCoreImageColorAdjust, 1);
    // A resource of the records' own type under another id: saving the two records must add to the
    // fork and not write it anew.
    storeRawResource(fImagePath, 128, {1, 2, 3});
    ASSERT_EQ(kProperties.save(fImage), noErr);
    ASSERT_EQ(kColour.save(fImage), noErr);

    const tFinderInfo info = finderInfoOf(fImagePath);
    EXPECT_EQ(info.type, fourCC("JPEG"));
    EXPECT_EQ(info.creator, fourCC("8BIM"));
    bool same = false;
    EXPECT_TRUE(kProperties.load(fImage, &same));
    EXPECT_TRUE(kColour.load(fImage, &same));
    const SInt16 ref = FSpOpenResFile(fImagePath, fsRdPerm);
    ASSERT_NE(ref, -1);
    // Get1Resource searches only the current resource file, so a hit proves the resource is in
    // this fork and not in another open one.
    EXPECT_NE(Get1Resource(kImageRecordResType, 128), nullptr);
    CloseResFile(ref);
}

TEST_F(PerImageRecordFilesTest, ACropModeOfZeroInTheImagePropertiesIsRepairedOnReading) {
    ScopedSetting<SInt16> on(getMyInputPrefs()->keepImageProperties, 1);
    tImageProperties stored = distinctProperties();
    stored.cropMode = 0;
    stored.cropRatio1 = 0;
    // Planted as raw bytes and not saved, so the repair seen below can only come from reading.
    storeRawResource(fImagePath, kImagePropertiesResID, recordBytes(stored, ByteOrder::big));
    tImageProperties read;
    ASSERT_TRUE(loadPropertiesFromFile(fImage, &read));
    EXPECT_EQ(read.cropMode, 1);
    // One bad ratio resets both: the second was stored as a valid 7 and still comes back as 1.
    EXPECT_EQ(read.cropRatio1, 1.0f);
    EXPECT_EQ(read.cropRatio2, 1.0f);
}

TEST_F(PerImageRecordFilesTest, MissingRecordsAndFilesReadAsAbsentWithoutAMessage) {
    ScopedSetting<SInt16> on(getMyInputPrefs()->keepImageProperties, 1);
    tImageProperties record;
    EXPECT_FALSE(loadPropertiesFromFile(fImage, &record)); // no fork at all
    storeRawResource(fImagePath, 128, {1});
    EXPECT_FALSE(loadPropertiesFromFile(fImage, &record)); // a fork without the record
    EXPECT_FALSE(loadPropertiesFromFile(itemSpec(fFolder, "gone.jpg"), &record));
    // The cast picks the overload for file objects; a null object reads as having no record.
    EXPECT_FALSE(loadPropertiesFromFile(static_cast<CFileObject*>(nullptr), &record));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(PerImageRecordFilesTest, AWriterThatCannotReachTheFileReportsIt) {
    ScopedSetting<SInt16> on(getMyInputPrefs()->keepImageProperties, 1);
    const tImageProperties record = distinctProperties();
    // The folder exists but the file does not. Unlike a load, a save reports this, and it must not
    // create the file.
    EXPECT_EQ(savePropertiesToFile(itemSpec(fFolder, "gone.jpg"), &record), fnfErr);
    EXPECT_EQ(fMessages.texts().size(), 1u);
    EXPECT_FALSE(exists(fFolder / "gone.jpg"));
}

TEST_F(PerImageRecordFilesTest, TheFileObjectFormsUseTheObjectsFile) {
    ScopedSetting<SInt16> on(getMyInputPrefs()->keepImageProperties, 1);
    CFileObject file(fImage);
    const tImageProperties record = distinctProperties();
    ASSERT_EQ(savePropertiesToFile(&file, &record), noErr);
    tImageProperties read;
    ASSERT_TRUE(loadPropertiesFromFile(&file, &read));
    // The zoom set in distinctProperties, so the record really came back through the object's
    // file.
    EXPECT_EQ(read.zoom, 150);
}

} // namespace
