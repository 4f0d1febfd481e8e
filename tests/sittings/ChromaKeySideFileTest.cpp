/*
 * Checks how a chroma-key property record is written to a file of its own and read back. A save
 * must give a 528-byte header followed by the record, 11696 bytes in all, and a load must return
 * the same record or refuse the file. The fixture prepares the folder, path and file spec for
 * Beach.ck; the damage cases take the bytes of a good file and alter them before loading. A
 * refused load leaves the caller's record untouched. A missing file raises no message, a damaged
 * one raises exactly one.
 */
#include "sittings/ChromaKeySideFile.h"

#include "SittingFilesFixture.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using table_rows::PrintTo;

tCKImageProperties sampleRecord() {
    tCKImageProperties ck;
    ck.imageProperties.zoom = 120;
    ck.imageProperties.cropRatio1 = 4;
    // 70000 needs more than 16 bits: a codec that kept the low 16 would hand back 4464 and fail
    // the round trip.
    ck.keyParameters.flag = 70000;
    ck.masks.templateName = Str63("Beach");
    ck.masks.defocusValue = 12;
    return ck;
}

class ChromaKeySideFileTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fFolder = makeFolder("templates");
        fPath = fFolder / "Beach.ck";
        fSpec = itemSpec(fFolder, "Beach.ck");
    }
    std::filesystem::path fFolder, fPath;
    FSSpec fSpec;
};

TEST_F(ChromaKeySideFileTest, WritesTheHeaderAndRecordLittleEndianWithTheExactSize) {
    const tCKImageProperties record = sampleRecord();
    ASSERT_EQ(saveCKPropertiesToTemplateFile(fSpec, &record), noErr);
    const std::vector<unsigned char> bytes = fileBytes(fPath);
    ASSERT_EQ(bytes.size(), 11696u);
    const std::vector<unsigned char> head(bytes.begin(), bytes.begin() + 16);
    // The last four bytes, low byte first, are 0x2BA0 = 11168, the record's length: 528 + 11168 =
    // 11696, the file size checked above.
    EXPECT_EQ(head, (std::vector<unsigned char>{0x4D, 0x4D, 0x00, 0x00, 0x4C, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00,
                                                0x00, 0xA0, 0x2B, 0x00, 0x00}));
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 16, bytes.begin() + 528), std::vector<unsigned char>(512, 0));
    EXPECT_EQ(bytes[528 + 4], 120); // zoom, low byte first
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 528, bytes.end()),
              ckImagePropertiesMemoryBytes(sampleRecord()));

    tCKImageProperties read;
    ASSERT_TRUE(loadCKPropertiesFromTemplateFile(fSpec, &read));
    EXPECT_EQ(ckImagePropertiesBytes(read), ckImagePropertiesBytes(sampleRecord()));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(ChromaKeySideFileTest, RewritingReplacesTheFileWhole) {
    const tCKImageProperties record = sampleRecord();
    ASSERT_EQ(saveCKPropertiesToTemplateFile(fSpec, &record), noErr);
    tCKImageProperties other = sampleRecord();
    other.masks.templateName = Str63("Forest");
    ASSERT_EQ(saveCKPropertiesToTemplateFile(fSpec, &other), noErr);
    tCKImageProperties read;
    ASSERT_TRUE(loadCKPropertiesFromTemplateFile(fSpec, &read));
    EXPECT_EQ(read.masks.templateName.text(), "Forest");
    EXPECT_EQ(fileBytes(fPath).size(), 11696u);
}

TEST_F(ChromaKeySideFileTest, AMissingFileReadsAsAbsentWithoutAMessage) {
    // The record is filled beforehand, so a load that cleared or half filled it would lose the 12
    // checked below.
    tCKImageProperties read = sampleRecord();
    EXPECT_FALSE(loadCKPropertiesFromTemplateFile(fSpec, &read));
    EXPECT_TRUE(fMessages.texts().empty());
    EXPECT_EQ(read.masks.defocusValue, 12);
}

// One way to spoil a good file: apply edits the byte vector in place.
struct Damage {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
};

class DamagedSideFile : public ChromaKeySideFileTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedSideFile, IsReportedAndLeavesTheRecordAlone) {
    std::vector<unsigned char> bytes = ckSideFileBytes(sampleRecord());
    GetParam().apply(bytes);
    writeFile(fPath, std::string(bytes.begin(), bytes.end()));
    tCKImageProperties read;
    read.masks.defocusValue = 33;
    EXPECT_FALSE(loadCKPropertiesFromTemplateFile(fSpec, &read));
    EXPECT_EQ(read.masks.defocusValue, 33);
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

// Lengths are tried one byte short (11695), one byte long (11697) and at the header's end (528),
// so a size check has to be exact, not a minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSideFile,
    testing::Values(Damage{"big_endian_mark", [](auto& b) { b[0] = 0x4D, b[1] = 0x4E; }},
                    Damage{"other_version", [](auto& b) { b[4] = 0x4D; }},
                    Damage{"two_records", [](auto& b) { b[8] = 2; }},
                    Damage{"other_record_length", [](auto& b) { b[12] = 0xA1; }},
                    Damage{"short_file", [](auto& b) { b.resize(11695); }},
                    Damage{"header_only", [](auto& b) { b.resize(528); }},
                    Damage{"longer_file", [](auto& b) { b.push_back(0); }},
                    Damage{"empty_file", [](auto& b) { b.clear(); }}),
    table_rows::rowName);

} // namespace
