/*
 * Checks how preference records pass through an older settings file, here a resource file held in
 * memory. The fixture installs that storage and opens a file with an empty fork, so the first read
 * of a record finds no resource and gives factory values. The tests then put raw bytes under a
 * resource id, let the record's own reader load them into the global preferences, and compare the
 * global's byte form with them. The last test sends the same value through the settings store to
 * show where the two paths differ.
 */
#include "preferences/general/WindowAndImageRecordsFixture.h"

#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceFork.h"
#include "platform/resources/ResourceManager.h"
#include "settings/OlderSettingsFile.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using tBytes = std::vector<unsigned char>;
const std::filesystem::path kFile = "/prefs/VORN-X v13 Prefs";

class WindowAndImageRecordsOlderFile : public WindowAndImageRecordsTest {
protected:
    void SetUp() override {
        WindowAndImageRecordsTest::SetUp();
        // The storage has to be installed before the file is opened, because the file exists
        // nowhere else. Nothing is added to fFork, so the file starts without records.
        fInstallations.Install(gResourceForkStorage, &fStorage);
        tBytes bytes;
        ASSERT_EQ(vorn::encodeResourceFork(fFork, bytes), noErr);
        fStorage.put(kFile, {kPrefFileCreator, kPrefFileType, bytes});
        ASSERT_GT(FSpOpenResFile(kFile, 3), 0);
    }
    void TearDown() override {
        // Files close while the memory storage is still installed; restoring first would leave a
        // file open whose storage is no longer the current one.
        vorn::closeAllResourceFiles();
        fInstallations.Restore();
        WindowAndImageRecordsTest::TearDown();
    }

    static const tOlderPrefRecord& record(SInt16 id) {
        const auto& records = olderPrefRecords();
        const auto found = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.id == id; });
        EXPECT_NE(found, records.end()) << id;
        return *found;
    }
    // Reads into a buffer one byte longer than the record, so the result has size + 1 bytes and
    // the caller drops the last one before comparing.
    static tBytes resource(SInt16 id, size_t size) {
        tBytes bytes(size + 1, 0xEE);
        EXPECT_EQ(ReadStruct2(bytes.data(), long(bytes.size()), kPrefResType, id), kReadStructDone);
        return bytes;
    }
    static void putResource(SInt16 id, const tBytes& bytes) {
        SaveStruct(bytes.data(), id, "fixture", long(bytes.size()), kPrefResType);
    }

    vorn::tResourceFork fFork;
    CMemoryResourceForkStorage fStorage;
    vorn::CInstallations fInstallations;
};

struct tOlderCase {
    const char* name;
    SInt16 id;
    size_t size;
    ByteOrder order;
    std::function<tBytes(ByteOrder)> currentForm;
};

// Keeps the getter and not the record it returns, so building the table below touches no record;
// the getter runs when a form is asked for.
template <typename R> std::function<tBytes(ByteOrder)> formOf(R* (*get)()) {
    return [get](ByteOrder order) { return recordBytes(*get(), order); };
}

const tOlderCase kOlderCases[] = {
    {"resize", 5000, 4, ByteOrder::big, formOf(getMyResizePrefs)},
    {"output", 5004, 150, ByteOrder::big, formOf(getMyOutputPrefs)},
    {"previewWindow", 5024, 170, ByteOrder::big, formOf(getMyPreviewPrefs)},
    {"slideShow", 5036, 1050, ByteOrder::little, formOf(getMySlideShowPrefs)},
    {"selectImage", 5041, 136, ByteOrder::little, formOf(getMySelectImagePrefs)},
    {"previewImage", 5042, 130, ByteOrder::little, formOf(getMyPreviewImagePrefs)},
    {"overlayFolder", 5043, 166, ByteOrder::little, formOf(getMySelectOverlayfolderPrefs)},
    {"newOneUp", 5044, 166, ByteOrder::little, formOf(getMyNewOneUpPrefs)},
    {"customerOrder", 5050, 336, ByteOrder::big, formOf(getMyCustomerOrderPrefs)},
    {"sepiatone", 5051, 140, ByteOrder::big, formOf(getMySepiatonePrefs)},
};

class OlderFileRecord : public WindowAndImageRecordsOlderFile, public testing::WithParamInterface<tOlderCase> {};

// Written as the record's fixed form, and read back over the factory values.
TEST_P(OlderFileRecord, WritesItsFormAndReadsItBack) {
    const tOlderCase& c = GetParam();
    record(c.id).read(kCurrentPrefVersion); // factory values
    const tBytes factory = c.currentForm(c.order);
    ASSERT_EQ(factory.size(), c.size);
    tBytes changed = factory;
    // In the big-endian resize record this byte is the high half of a word, so the factory value 2
    // becomes 258; in the little-endian slideShow record it is the low half, and 240 becomes 241.
    changed[0] ^= 0x01; // one bit of the first field: a value no repair touches
    putResource(c.id, changed);
    record(c.id).read(kCurrentPrefVersion);
    EXPECT_EQ(c.currentForm(c.order), changed);

    record(c.id).write();
    tBytes stored = resource(c.id, c.size);
    stored.pop_back();
    EXPECT_EQ(stored, changed);
}

INSTANTIATE_TEST_SUITE_P(Records, OlderFileRecord, testing::ValuesIn(kOlderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the older file's action 3 is turned into 1; the store keeps it.
TEST_F(WindowAndImageRecordsOlderFile, PreviewImageActionThreeIsRepairedOnlyFromTheOlderFile) {
    // Two bytes stand in for the 130-byte record: the action as the little-endian word 3, with the
    // rest absent.
    putResource(5042, tBytes{3, 0});
    record(5042).read(kCurrentPrefVersion);
    EXPECT_EQ(getMyPreviewImagePrefs()->previewImagesAction, 1);

    tPreviewImagePrefStruct three;
    three.previewImagesAction = 3;
    const tDefaultsData value = streamed([&](CStream_AC& s) { writePreviewImagePrefs(s, three); });
    EXPECT_EQ(take("previewImagesPref", value), "");
    EXPECT_EQ(getMyPreviewImagePrefs()->previewImagesAction, 3);
}

} // namespace
