/*
 * Checks the byte-swapping converters of the settings records in both directions. Each row of
 * kConverters joins a record type, its converters and the byte spans that hold numbers, and the
 * two parameterized tests run the checks stored in the row. Three further tests look at actual
 * bytes: the end of the 41-slot media block, the raw bytes inside KodakSettings, and whether a
 * converted record written low byte first matches the stored form.
 */
#include "settings/ClassID.h"
#include "settings/ColorAdjustRecords.h"
#include "settings/FolderRecords.h"
#include "settings/MediaRecords.h"
#include "settings/PrintToFileRecords.h"
#include "settings/PrinterSettingsRecords.h"

#include "platform/streams/RecordFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Where each record's converted numbers lie, as the stored formats define them.
const ByteSpans kValueRec = longs({0, 4, 8});
// Ten triples of longs, 12 bytes apart, fill bytes 0 to 119, and one word follows at 120. Several
// printer records begin with this block, and tMitsubishiSettings carries it at 58.
const ByteSpans kUpd = nested(kValueRec, 0, 10, 12) + words({120});
// Eight words at 0, 2 and so on up to 14. The bytes from 16 on are left out because they are not
// numbers and must stay as they are.
const ByteSpans kMediaEntry = wordsFrom(0, 8);
const ByteSpans kMitsuMediaEntry = wordsFrom(0, 10);
const ByteSpans kPrint2FileItem = words({0, 2, 4, 6, 8});
// The long at 2 takes bytes 2 to 5. The names between 6 and 101 are text, so they stay out of the
// list.
const ByteSpans kFolder = words({0}) + longs({2}) + words({102, 104, 106});

struct ConverterCase {
    const char* name;
    std::function<void()> checkWritingDirection;
    std::function<void()> checkReadingDirection;
};

void PrintTo(const ConverterCase& c, std::ostream* os) { *os << c.name; }

template <DefinedRecord R>
ConverterCase pair(const char* name, void (*fromHost)(R&, bool), void (*toHost)(R&, bool), ByteSpans spans) {
    // Capturing by value gives each closure its own copy of the spans and function pointers, which
    // it needs because the parameters are gone by the time the tests run.
    return {name, [=] { expectConverter(fromHost, spans); },
            [=] {
                // The tClassID row passes nullptr for this direction, so its reading case ends
                // without a check.
                if (toHost)
                    expectConverter(toHost, spans);
            }};
}

// Has to stay below the span constants: objects at namespace scope in one source file are
// initialized in order of definition, and further up this table would copy spans that are not
// built yet.
const std::vector<ConverterCase> kConverters = {
    pair<myImageColorAdjustInfo>("myImageColorAdjustInfo", swapFromHost_ImageColorAdjustInfo,
                                 swapMyImageColorAdjustInfo, wordsFrom(0, 6)),
    pair<KodakSettings>("KodakSettings", swapFromHost_KodakSettings, swapMyKodakSettings,
                        words({0, 2, 4, 6, 8, 10, 12, 14, 16, 20, 22, 28, 30})),
    pair<tPrint2FileItem>("tPrint2FileItem", swapFromHost_Print2FileMediaData, swapMyPrint2FileMediaData,
                          kPrint2FileItem),
    pair<tPrint2FileSetPref>("tPrint2FileSetPref", swapFromHost_AllPrint2FileMediaData, swapAllPrint2FileMediaData,
                             nested(kPrint2FileItem, 0, 41, 130)),
    pair<tMediaTypePref>("tMediaTypePref", swapFromHost_MediaData, swapMyMediaData, kMediaEntry),
    pair<tDefaultMediaTypePref>("tDefaultMediaTypePref", swapFromHost_AllMediaData, swapAllMediaData,
                                nested(kMediaEntry, 0, 41, 134)),
    pair<tMitsubishiMediaPref>("tMitsubishiMediaPref", swapFromHost_MitsuMediaData, swapMyMitsuMediaData,
                               kMitsuMediaEntry),
    pair<tMitsubishiPref>("tMitsubishiPref", swapFromHost_AllMitsubishiMediaData, swapAllMitsubishiMediaData,
                          nested(kMitsuMediaEntry, 0, 41, 148)),
    pair<myValueRec>("myValueRec", swapFromHost_ValueRec, swapMyValueRec, kValueRec),
    pair<myFujiColorAdjustInfo>("myFujiColorAdjustInfo", swapFromHost_myFujiColorAdjustInfo, swapMyFujiColorAdjustInfo,
                                words({0, 2, 4}) + nested(kValueRec, 6, 12, 12) + words({150, 152})),
    pair<myUpdColorAdjustInfo>("myUpdColorAdjustInfo", swapFromHost_MyUpdColorAdjustInfo, swapMyUpdColorAdjustInfo,
                               kUpd),
    pair<myUpdColorAdjustInfo2>("myUpdColorAdjustInfo2", swapFromHost_MyUpdColorAdjustInfo2, swapMyUpdColorAdjustInfo2,
                                words({0, 2}) + nested(kValueRec, 4, 10, 12) + words({124})),
    pair<tOlmecOP800PrinterSettings>("tOlmecOP800PrinterSettings", swapFromHost_tOlmecOP800PrinterSettings,
                                     swapMyOlmecOP800PrinterSettings, kUpd),
    pair<tNoritsuPrinterSettings>("tNoritsuPrinterSettings", swapFromHost_tNoritsuPrinterSettings,
                                  swapMyNoritsuPrinterSettings, kUpd),
    pair<tShinkoPrinterSettings>("tShinkoPrinterSettings", swapFromHost_tShinkoPrinterSettings,
                                 swapMyShinkoPrinterSettings, kUpd + words({122})),
    pair<tMitsubishiSettings>("tMitsubishiSettings", swapFromHost_tMitsubishiSettings, swapMyMitsubishiSettings,
                              wordsFrom(0, 7) + longs({16, 20, 24, 28, 32, 36, 40, 44, 48}) + words({52, 54, 56}) +
                                  nested(kUpd, 58) + words({180, 182, 184})),
    pair<tClassID>("tClassID", swapFromHost_ClassID, nullptr, longs({0, 4})),
    pair<tFolderFSSpec>("tFolderFSSpec", swapFromHost_FolderFSSpec, swapMyFolderFSSpec, kFolder),
    pair<tSpecialPrintToFilePref>("tSpecialPrintToFilePref", swapFromHost_SpecialPrintToFilePref,
                                  swapMySpecialPrintToFilePref,
                                  kFolder + words({362, 396, 398, 400, 402, 500, 502, 504, 506, 508, 510, 512, 554})),
};

class RecordConverters : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(RecordConverters, WritingDirectionReversesExactlyTheNumericFields) { GetParam().checkWritingDirection(); }

TEST_P(RecordConverters, ReadingDirectionReversesExactlyTheNumericFields) { GetParam().checkReadingDirection(); }

INSTANTIATE_TEST_SUITE_P(Settings, RecordConverters, ::testing::ValuesIn(kConverters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordConverters, MediaBlockConvertsTheLastSlotAndLeavesItsTail) {
    const RecordFixture fixture(kStoredSize<tDefaultMediaTypePref>);
    const std::vector<unsigned char> converted = convertStored(fixture.bytes, swapAllMediaData, true);
    // Slot 40 is the last of 41 and starts at 5360. Its last word lies at 5374, so a loop that
    // stopped one slot or one word early would leave these two bytes in their old order.
    const size_t entry40 = 134 * 40;
    EXPECT_EQ(converted[entry40 + 14], fixture.bytes[entry40 + 15]);
    EXPECT_EQ(converted[entry40 + 15], fixture.bytes[entry40 + 14]);
    // 41 slots of 134 bytes end at 5494; the bytes after that belong to no slot.
    EXPECT_TRUE(sameBytes(std::vector<unsigned char>(converted.begin() + 5494, converted.end()),
                          std::vector<unsigned char>(fixture.bytes.begin() + 5494, fixture.bytes.end())));
}

TEST(RecordConverters, KodakSettingsKeepTheirRawBytes) {
    const RecordFixture fixture(kStoredSize<KodakSettings>);
    for (auto convert : {&swapMyKodakSettings, &swapFromHost_KodakSettings}) {
        const std::vector<unsigned char> converted = convertStored(fixture.bytes, convert, true);
        for (size_t offset : {18, 19, 24, 25, 26, 27})
            EXPECT_EQ(converted[offset], fixture.bytes[offset]) << "byte " << offset;
        // The word at 16, directly before the raw pair at 18, must still be reversed.
        EXPECT_EQ(converted[16], fixture.bytes[17]);
    }
}

// A converted record written in host order gives the stored big-endian bytes: the converters
// and the definitions describe the same layout.
TEST(RecordConverters, ConvertedRecordInHostOrderIsTheStoredForm) {
    const RecordFixture fixture(kStoredSize<tSpecialPrintToFilePref>);
    tSpecialPrintToFilePref record = fixture.read<tSpecialPrintToFilePref>();
    // Reading turns stored bytes 01 02 into the value 0x0102. The converter makes that 0x0201, and
    // writing it low byte first yields 01 02 again.
    swapFromHost_SpecialPrintToFilePref(record, true);
    EXPECT_TRUE(sameBytes(recordBytes(record, ByteOrder::little), fixture.bytes));
}

} // namespace
