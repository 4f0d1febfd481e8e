/*
 * Checks the records of three printer families directly, without the settings store: what their
 * factory setters reset, what the repair corrects, how the bytes are laid out and which record a
 * printer type leads to. The Noritsu, Olmec and Kodak tests change the global records themselves,
 * because the stream object and one of the setters work on globals as well as on what they are
 * given.
 */
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/NoritsuOlmecSettings.h"
#include "preferences/printers/PrinterFamilyRecordsSnapshot.h"
#include "preferences/printers/ShinkoSettings.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"

#include <gtest/gtest.h>

namespace {

// The record starts with a stale matte value and stale limits, so the zeros below show that the
// setter clears fields and does not merely fill in the ones.
TEST(ShinkoSettings, FactoryRecordHasLaminationQuantityAndPrintModeOne) {
    tShinkoPrinterSettings record;
    record.matteValue = 20;
    record.colorAdjust.values[0] = {5, -5, 5};
    ASSERT_TRUE(setMyShinkoPrinterPrefToFactoryDefaults(&record));
    for (int slot = 0; slot < 10; ++slot) {
        // The conditional operator binds more loosely than ||, so both slots, 7 and 9, expect 1
        // and the others 0.
        const SInt32 expected = slot == kUpdLaminationSlot || slot == kUpdQuantitySlot ? 1 : 0;
        EXPECT_EQ(record.colorAdjust.values[slot].value, expected) << slot;
        EXPECT_EQ(record.colorAdjust.values[slot].maximum, 0) << slot;
    }
    EXPECT_EQ(record.printModeChoice, 1);
    EXPECT_EQ(record.matteValue, 0);
    // Null is answered with false, and no record is touched.
    EXPECT_FALSE(setMyShinkoPrinterPrefToFactoryDefaults(nullptr));
}

// Anything other than 1 or 2 falls back to 1, whether it lies below, above or is negative.
TEST(ShinkoSettings, RepairKeepsOnlyPrintModesOneAndTwo) {
    const std::pair<SInt16, SInt16> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {-4, 1}};
    for (const auto& [stored, repaired] : cases) {
        tShinkoPrinterSettings record;
        record.printModeChoice = stored;
        validateMyShinkoPrinterPrefs(&record);
        EXPECT_EQ(record.printModeChoice, repaired) << stored;
    }
}

// -2 is 0xFFFE. Print mode 2 at offset 122 is turned round to 00 02, but the matte value right
// after it stays FE FF, low byte first. Code that swaps all words alike would break this form.
TEST(ShinkoSettings, MatteValueStaysInTheWritersOrderInTheBigEndianForm) {
    tShinkoPrinterSettings record;
    record.printModeChoice = 2;
    record.matteValue = -2;
    const auto bytes = recordBytes(record, ByteOrder::big);
    EXPECT_EQ(bytes[122], 0);
    EXPECT_EQ(bytes[123], 2);
    EXPECT_EQ(bytes[124], 0xFE);
    EXPECT_EQ(bytes[125], 0xFF);
}

TEST(ShinkoSettings, LookupByPrinterType) {
    EXPECT_EQ(getShinkoSettingsOfPrinterType(16), getMyShinko9045PrinterPrefs());
    EXPECT_EQ(getShinkoSettingsOfPrinterType(40), getMyShinko2145PrinterPrefs());
    // A type that belongs to none of the models gets the 1245 record, so callers receive a usable
    // record and not null.
    EXPECT_EQ(getShinkoSettingsOfPrinterType(0), getMyShinko1245PrinterPrefs());
    EXPECT_EQ(shinkoPrinterPrefKey(40), "Shinko 2145 Prefs");
}

TEST(NoritsuOlmecSettings, FactoryRecordsAndTheirStreamKeepTheReservedBytes) {
    CPrinterFamilyRecordsSnapshot snapshot;
    ASSERT_TRUE(setMyOlmecOP800PrinterPrefToFactoryDefaults(&gOlmecOP800Settings));
    EXPECT_EQ(gOlmecOP800Settings.colorAdjust.values[kUpdQuantitySlot].value, 1);
    EXPECT_EQ(gOlmecOP800Settings.colorAdjust.values[kUpdLaminationSlot].value, 0);
    EXPECT_FALSE(setMyNoritsuPrinterPrefToFactoryDefaults(nullptr));

    setMyNoritsuPrinterPrefToFactoryDefaults(&gNoritsuSettings);
    gNoritsuSettings.colorAdjust.values[2].value = -3;
    // Numbered bytes, so that a reserved area moved or cut by the stream would show in the
    // comparison.
    for (size_t i = 0; i < sizeof gNoritsuSettings.reserved; ++i)
        gNoritsuSettings.reserved[i] = static_cast<unsigned char>(i);
    const auto before = recordBytes(gNoritsuSettings, ByteOrder::big);
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC out(buffer);
    // WriteTo is given no record: the object works on gNoritsuSettings, which is why the test
    // fills and later clears the global.
    TNoritsuPrinterPrefObject().WriteTo(&out);
    ASSERT_EQ(buffer.Bytes().size(), kNoritsuOlmecStreamLength);
    // Cleared between writing and reading, so that equal bytes can only have come out of the
    // buffer.
    gNoritsuSettings = tNoritsuPrinterSettings{};
    // Writing left the position at the end of the buffer; reading has to start at the first byte
    // again.
    buffer.SetPosition(0);
    CLittleEndianFilter_AC in(buffer);
    TNoritsuPrinterPrefObject().ReadFrom(&in);
    EXPECT_EQ(recordBytes(gNoritsuSettings, ByteOrder::big), before);
}

// One call resets two records: the Kodak words the setter owns, and the separate 86xx colour
// record including its reserved bytes. The spare words are set beforehand to show that they are
// left alone.
TEST(KodakSettings, FactoryResetsTheWordsItOwnsAndThe86xxRecord) {
    CPrinterFamilyRecordsSnapshot snapshot;
    gKodakSettings.spare0 = 7;
    gKodakSettings.spare12 = 8;
    gKodakSettings.rawBytes24[0] = 9;
    gKodakSettings.rotateFlag = 1;
    gKodakSettings.printQuantity = 0;
    gKodak86xxSettings.colorAdjust.values[0].value = 5;
    gKodak86xxSettings.reserved[3] = 1;
    ASSERT_TRUE(setMyKodakPrinterPrefToFactoryDefaults(&gKodakSettings));
    EXPECT_EQ(gKodakSettings.rotateFlag, 0);
    EXPECT_EQ(gKodakSettings.printQuantity, 1);
    EXPECT_EQ(gKodakSettings.sharpeningChoice, 3);
    EXPECT_EQ(gKodakSettings.spare0, 7); // words the panel does not use stay
    EXPECT_EQ(gKodakSettings.spare12, 8);
    EXPECT_EQ(gKodakSettings.rawBytes24[0], 9);
    EXPECT_EQ(gKodak86xxSettings.colorAdjust.values[0].value, 0);
    EXPECT_EQ(gKodak86xxSettings.colorAdjust.values[kUpdQuantitySlot].value, 1);
    EXPECT_EQ(gKodak86xxSettings.reserved[3], 0);
    EXPECT_FALSE(setMyKodakPrinterPrefToFactoryDefaults(nullptr));
}

// Types 5 and 7 share one record, so a change made for one holds for the other. Type 8 has no
// colour record: the lookup gives null and the setter false.
TEST(KodakSettings, ColourRecordsByPrinterType) {
    EXPECT_EQ(getKodakColorAdjustSettings(5), getMyKodak86xxPrinterPrefs());
    EXPECT_EQ(getKodakColorAdjustSettings(7), getMyKodak86xxPrinterPrefs());
    EXPECT_EQ(getKodakColorAdjustSettings(33), getMyKodak9810PrinterPrefs());
    EXPECT_EQ(getKodakColorAdjustSettings(8), nullptr);
    EXPECT_FALSE(setKodakColorAdjustToFactoryDefaults(8));
}

} // namespace
