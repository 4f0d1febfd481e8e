/*
 * Checks the twenty predefined texts and their labels, from the user defaults through the handler
 * to the edit sheets and their files. A handler starts from the stored or factory values, takes
 * changes in memory, and writes the changed entries when it is destroyed unless its save flag is
 * cleared. For this reason many tests put the handler in an inner block and look at the store only
 * after the block ends. A sheet keeps its own copy of the fields and passes them to a handler on
 * confirm. Its files hold only the fields, one fixed size record for each entry.
 */
#include "settings/PredefinedTexts.h"
#include "settings/PredefinedTextsSheet.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/Menus.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

class PredefinedTextsTest : public ::testing::Test {
protected:
    PredefinedTextsTest() { fOldBackend = setUserDefaultsBackend(&fBackend); }
    ~PredefinedTextsTest() override { setUserDefaultsBackend(fOldBackend); }

    // Gives nothing when the key is absent, which tests use to tell an unwritten entry from a
    // stored one. A value that is not plain data would make std::get throw.
    std::optional<tDefaultsData> stored(short entry) const {
        const auto it = fBackend.saved().find(predefinedStringKey(entry));
        if (it == fBackend.saved().end())
            return std::nullopt;
        return std::get<tDefaultsData>(it->second);
    }
    // Counts by key prefix, so other values in the backend do not matter. The two spaces at the
    // end belong to the real key.
    size_t storedTextKeys() const {
        size_t count = 0;
        for (const auto& [key, value] : fBackend.saved())
            count += key.starts_with("Editable Text  ") ? 1 : 0;
        return count;
    }

    CMemoryUserDefaultsBackend fBackend;
    ShownMessages fMessages;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
};

TEST_F(PredefinedTextsTest, FreshStoreGivesTheFactoryTexts) {
    TPredefinedStringHandler handler;
    for (short n = 1; n <= 20; ++n) {
        Str255 label, text;
        handler.GetLabel(n, label);
        handler.GetString(n, text);
        EXPECT_EQ(label.text(), "Label " + std::to_string(n));
        EXPECT_EQ(text.text(), "String " + std::to_string(n));
    }
}

TEST_F(PredefinedTextsTest, KeysCarryTwoDigits) {
    EXPECT_EQ(predefinedStringKey(7), "Editable Text  07");
    EXPECT_EQ(predefinedStringKey(20), "Editable Text  20");
}

// The label occupies bytes 0 to 255 and the text 256 to 511, each starting with its length byte,
// and the remaining 14 bytes hold the style. Setting only the text must store the factory label
// with it, so byte 0 is 7 for "Label 2".
TEST_F(PredefinedTextsTest, StoredLayoutIsTheRawRecordLittleEndian) {
    setPredefinedString(2, Str255("Hi"));
    const std::optional<tDefaultsData> value = stored(2);
    ASSERT_TRUE(value);
    ASSERT_EQ(value->size(), 526u);
    EXPECT_EQ((*value)[0], 7) << "label \"Label 2\"";
    EXPECT_EQ((*value)[256], 2);
    EXPECT_EQ((*value)[257], 'H');
    EXPECT_EQ((*value)[518], 12) << "size, low byte first";
    EXPECT_EQ((*value)[519], 0);
    EXPECT_EQ((*value)[520], 3) << "font number";
}

// The long text is set first to leave something behind. Its characters fill bytes 257 to 456, and
// after "short" everything from 256 + 1 + 5 = 262 on must be zero.
TEST_F(PredefinedTextsTest, BytesBehindATextAreZeroInTheStore) {
    {
        TPredefinedStringHandler handler;
        handler.SetString(4, Str255(std::string(200, 'x')));
        handler.SetString(4, Str255("short"));
    }
    const std::optional<tDefaultsData> value = stored(4);
    ASSERT_TRUE(value);
    for (size_t i = 256 + 1 + 5; i < 512; ++i)
        ASSERT_EQ((*value)[i], 0) << "byte " << i;
}

// Setting "String 3" on entry 3 gives it the value it already has, so it does not count as a
// change. Three calls therefore lead to two keys and a single save.
TEST_F(PredefinedTextsTest, OnlyChangedEntriesAreWritten) {
    { TPredefinedStringHandler untouched; }
    EXPECT_EQ(fBackend.saveCount(), 0);
    {
        TPredefinedStringHandler handler;
        handler.SetString(3, Str255("String 3")) /* unchanged */;
        handler.SetLabel(9, Str255("Name"));
        handler.SetString(12, Str255("Class of 2026"));
    }
    EXPECT_EQ(fBackend.saveCount(), 1) << "one synchronise for all changes";
    EXPECT_EQ(storedTextKeys(), 2u);
    EXPECT_TRUE(stored(9));
    EXPECT_TRUE(stored(12));
}

TEST_F(PredefinedTextsTest, ChangesSurviveARereadOfTheStore) {
    setPredefinedString(5, Str255("Smith family"));
    setUserDefaultsBackend(&fBackend);
    EXPECT_EQ(getPredefinedString(5).text(), "Smith family");
    EXPECT_EQ(getPredefinedString(6).text(), "String 6");
}

// The free getters must not write factory texts into the store as a side effect.
TEST_F(PredefinedTextsTest, LookingDoesNotWrite) {
    Str255 label;
    getPredefinedLabel(1, label);
    EXPECT_EQ(label.text(), "Label 1");
    EXPECT_EQ(getPredefinedString(20).text(), "String 20");
    EXPECT_EQ(fBackend.saveCount(), 0);
}

TEST_F(PredefinedTextsTest, ClearedSaveFlagKeepsTheStore) {
    {
        TPredefinedStringHandler handler;
        handler.SetString(1, Str255("never saved"));
        // The flag counts at destruction, so clearing it after the change still discards that
        // change.
        handler.SetSaveOnDelete(false);
    }
    EXPECT_EQ(storedTextKeys(), 0u);
}

// Unlike the destructor, the explicit write stores all twenty entries, changed or not.
TEST_F(PredefinedTextsTest, WriteAllWritesTwentyKeys) {
    TPredefinedStringHandler handler;
    ASSERT_TRUE(handler.WriteStringsToResource());
    EXPECT_EQ(storedTextKeys(), 20u);
}

// Only plain data of exactly 526 bytes is accepted. The array holds one block of the right size
// and is still refused because its kind is wrong. The filler byte 5 would give a visibly different
// text if any part of a bad value were taken over.
TEST_F(PredefinedTextsTest, StoredValueOfAnotherSizeKeepsTheFactoryValues) {
    struct Case {
        const char* name;
        tDefaultsValue value;
    };
    const Case cases[] = {
        {"empty", tDefaultsData{}},
        {"one byte short", tDefaultsData(525, 5)},
        {"one byte long", tDefaultsData(527, 5)},
        {"an array", tDefaultsArray{tDefaultsData(526, 5)}},
    };
    for (const Case& c : cases) {
        WriteToMyUserDefaults(c.value, predefinedStringKey(8), false);
        tPredefinedStrings entry = factoryPredefinedStrings(8);
        EXPECT_FALSE(readPredefinedStringsSettings(&entry, 8)) << c.name;
        TPredefinedStringHandler handler;
        // Keeps this handler from writing to the store, so the cases stay independent.
        handler.SetSaveOnDelete(false);
        Str255 text;
        handler.GetString(8, text);
        EXPECT_EQ(text.text(), "String 8") << c.name;
    }
}

// Entries run from 1 to 20. For other numbers the getters clear the output string, so a caller
// never goes on with an old text, and the setters have no effect.
TEST_F(PredefinedTextsTest, NumbersOutsideTheEntriesReachNothing) {
    TPredefinedStringHandler handler;
    for (short n : {short(0), short(21), short(-1)}) {
        handler.SetString(n, Str255("x"));
        handler.SetLabel(n, Str255("x"));
        Str255 text("untouched"), label("untouched");
        handler.GetString(n, text);
        handler.GetLabel(n, label);
        EXPECT_TRUE(text.empty()) << n;
        EXPECT_TRUE(label.empty()) << n;
    }
    tPredefinedStrings entry;
    EXPECT_FALSE(writePredefinedStringsSettings(&entry, 21));
    EXPECT_FALSE(readPredefinedStringsSettings(&entry, 0));
}

// The menu shows the handler's current labels, including one that was never saved, and replaces
// what was in it. A leading dash stays part of the text. A missing menu raises TFailure.
TEST_F(PredefinedTextsTest, PopupMenuListsTheLabels) {
    MenuRef menu = NewMenu(3001, Str255("Labels"));
    menu->appendItem("old");
    TPredefinedStringHandler handler;
    handler.SetSaveOnDelete(false);
    handler.SetLabel(2, Str255("-dash"));
    handler.CreatePopupMenuFromLabels(3001);
    const std::vector<std::string> texts = menu->itemTexts();
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts[0], "Label 1");
    EXPECT_EQ(texts[1], "-dash");
    DisposeMenu(menu);
    EXPECT_THROW(handler.CreatePopupMenuFromLabels(3001), TFailure);
}

// The last character is '0' plus the entry number minus one, counted on through ASCII and not
// carried into a second digit. Entry 11 gives '0' + 10 = ':', and entry 20 gives '0' + 19 = 'C'.
TEST(PredefinedIdentifiers, FieldAndCaptionOfEntries) {
    struct Case {
        short entry;
        const char* field;
        const char* caption;
    };
    const Case cases[] = {
        {1, "st00", "tt00"}, {10, "st09", "tt09"}, {11, "st0:", "tt0:"}, {15, "st0>", "tt0>"}, {20, "st0C", "tt0C"}};
    for (const Case& c : cases) {
        EXPECT_EQ(fourCCToString(predefinedFieldIdentifier(c.entry)), c.field) << c.entry;
        EXPECT_EQ(fourCCToString(predefinedCaptionIdentifier(c.entry)), c.caption) << c.entry;
    }
}

// The texts sheet edits the strings and uses the matching labels as captions, with a colon added.
TEST_F(PredefinedTextsTest, TextsSheetShowsTextsWithLabelCaptions) {
    TPredefinedStringHandler handler;
    CPredefinedTextsSheet sheet(PredefinedSheetKind::texts, handler);
    EXPECT_EQ(sheet.windowID(), 1223);
    EXPECT_EQ(sheet.windowTitle(), "Edit Text Strings");
    EXPECT_EQ(sheet.field(3).text(), "String 3");
    EXPECT_EQ(sheet.caption(3).text(), "Label 3:");
}

// Here the labels themselves are edited, and 40 typed characters are cut to 25 in the field
// already, so confirm passes on the short form.
TEST_F(PredefinedTextsTest, LabelsSheetStopsAt25Characters) {
    TPredefinedStringHandler handler;
    CPredefinedTextsSheet sheet(PredefinedSheetKind::labels, handler);
    EXPECT_EQ(sheet.windowTitle(), "Edit Text Labels");
    EXPECT_EQ(sheet.caption(14).text(), "Label 14:");
    sheet.setField(14, std::string(40, 'L'));
    EXPECT_EQ(sheet.field(14).length(), 25u);
    sheet.confirm(handler);
    Str255 label;
    handler.GetLabel(14, label);
    EXPECT_EQ(label.length(), 25u);
}

// Typed text stays in the sheet until confirm is called. Confirming passes the fields to the
// handler, yet only entry 1 differs from before, so one key is written.
TEST_F(PredefinedTextsTest, CancelledSheetLeavesTheStoreAndConfirmedOneSavesChanges) {
    {
        TPredefinedStringHandler handler;
        CPredefinedTextsSheet sheet(PredefinedSheetKind::texts, handler);
        sheet.setField(1, "typed, then cancelled");
        handler.SetSaveOnDelete(false);
    }
    EXPECT_EQ(storedTextKeys(), 0u);
    {
        TPredefinedStringHandler handler;
        CPredefinedTextsSheet sheet(PredefinedSheetKind::texts, handler);
        sheet.setField(1, "confirmed");
        sheet.confirm(handler);
    }
    EXPECT_EQ(storedTextKeys(), 1u);
    EXPECT_EQ(getPredefinedString(1).text(), "confirmed");
}

class PredefinedTextFileTest : public PredefinedTextsTest {
protected:
    TempDir fFolder;
};

// The file is 20 records of 256 bytes, 5120 in all, without a header. The second record starts at
// 256 with length 7, its characters end at 263, and 264 must be zero. The file type tells the two
// kinds apart, "kuvl" for labels and "kuvs" for texts.
TEST_F(PredefinedTextFileTest, SavedFileIsTwentyRecordsWithTypeAndCreator) {
    TPredefinedStringHandler handler;
    handler.SetSaveOnDelete(false);
    CPredefinedTextsSheet sheet(PredefinedSheetKind::labels, handler);
    const auto file = fFolder / "labels";
    ASSERT_EQ(sheet.saveFieldsToFile(file), noErr);
    const std::string bytes = readFileText(file);
    ASSERT_EQ(bytes.size(), 5120u);
    EXPECT_EQ(bytes[256], 7);
    EXPECT_EQ(bytes.substr(257, 7), "Label 2");
    EXPECT_EQ(bytes[264], 0) << "bytes behind a text are zero";
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(file, &info), noErr);
    EXPECT_EQ(info.type, fourCC("kuvl"));
    EXPECT_EQ(info.creator, fourCC("KUVz"));
}

TEST_F(PredefinedTextFileTest, SaveReplacesAnOldFileAndLoadReadsItBack) {
    const auto file = fFolder / "texts";
    {
        std::ofstream old(file);
        old << "an older file";
    }
    TPredefinedStringHandler handler;
    handler.SetSaveOnDelete(false);
    CPredefinedTextsSheet saved(PredefinedSheetKind::texts, handler);
    saved.setField(20, "Last one");
    ASSERT_EQ(saved.saveFieldsToFile(file), noErr);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(file, &info), noErr);
    EXPECT_EQ(info.type, fourCC("kuvs"));

    // The second sheet is built from the handler, which still has "String 20", so "Last one" can
    // only come from the file.
    CPredefinedTextsSheet loaded(PredefinedSheetKind::texts, handler);
    ASSERT_EQ(loaded.loadFieldsFromFile(file), noErr);
    EXPECT_EQ(loaded.field(20).text(), "Last one");
    EXPECT_EQ(loaded.field(1).text(), "String 1");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fFolder.path()), {}), 2)
        << "the file and its side file, no temporary left";
}

// A failed save shows one message and does not create the missing folder.
TEST_F(PredefinedTextFileTest, FailedSaveIsReportedAndLeavesNothing) {
    TPredefinedStringHandler handler;
    handler.SetSaveOnDelete(false);
    CPredefinedTextsSheet sheet(PredefinedSheetKind::texts, handler);
    EXPECT_NE(sheet.saveFieldsToFile(fFolder / "missing folder" / "texts"), noErr);
    EXPECT_EQ(fMessages.texts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(fFolder / "missing folder"));
}

// The size must be exactly 5120 bytes: 4864 is 19 records, and 5121 is one byte too many. On a
// refusal the fields keep their former texts. The filler byte 3 would read as a length of 3, so a
// partial load would show.
TEST_F(PredefinedTextFileTest, LoadRefusesFilesOfAnotherSize) {
    struct Case {
        const char* name;
        size_t size;
    };
    const Case cases[] = {{"empty", 0}, {"one record short", 4864}, {"one byte long", 5121}};
    TPredefinedStringHandler handler;
    handler.SetSaveOnDelete(false);
    for (const Case& c : cases) {
        const auto file = fFolder / c.name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(file, std::ios::binary) << std::string(c.size, '\x03');
        CPredefinedTextsSheet sheet(PredefinedSheetKind::texts, handler);
        EXPECT_EQ(sheet.loadFieldsFromFile(file), eofErr) << c.name;
        EXPECT_EQ(sheet.field(1).text(), "String 1") << c.name;
    }
    CPredefinedTextsSheet sheet(PredefinedSheetKind::texts, handler);
    EXPECT_EQ(sheet.loadFieldsFromFile(fFolder / "absent"), fnfErr);
    // Three wrong sizes and one absent file give one message each.
    EXPECT_EQ(fMessages.texts().size(), 4u);
}

} // namespace
