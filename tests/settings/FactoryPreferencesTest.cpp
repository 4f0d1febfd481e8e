/*
 * Checks the list of factory preferences, a dictionary of stored values by key, in its three uses:
 * filling keys the user defaults lack, resetting a single key, and supplying canvases for a
 * printer reset. The fixture puts a memory backend in place of the real user defaults and
 * registers the settings records, whose names and sizes decide which list values are accepted. The
 * tests then set a small list of their own, except for the one that loads the shipped list.
 */
#include "settings/FactoryPreferences.h"

#include "SettingsRecordValues.h"
#include "platform/defaults/UserDefaults.h"
#include "settings/CanvasModel.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The fill byte tells where a value came from: in the fill and reset tests 1 marks what the store
// held before and 2 what the list offers for the same key.
tDefaultsData bytes(size_t size, unsigned char fill) { return tDefaultsData(size, fill); }

class FactoryPreferences : public testing::Test {
protected:
    void SetUp() override {
        // The backend is exchanged first, so that nothing below reaches the real user defaults.
        // The registry is emptied before registering so that no record is entered twice.
        fOldBackend = setUserDefaultsBackend(&fBackend);
        clearSettingsRegistry();
        registerAllSettingsRecords();
        fRecords = settingsRecordValues();
    }

    void TearDown() override {
        fInstallations.Restore();
        setFactoryPreferences(std::nullopt);
        restoreSettingsRecordValues(fRecords);
        clearSettingsRegistry();
        // The old backend goes back last. It must go back here, because the memory backend is a
        // member and ends with the fixture.
        setUserDefaultsBackend(fOldBackend);
    }

    // The canvases of the type with canvas 3 renamed, as a stored value.
    static tDefaultsValue changedCanvases(SInt16 type, const char* name) {
        // Canvas 3 is element 2 of the live table. It is renamed just long enough for the record
        // to build its value and then put back, so the caller's table is unchanged. The record is
        // looked up in the registry under a name that ends in a space.
        tNewCanvasSizesVersion14& canvas = canvasTableOf(type)[2];
        const tNewCanvasSizesVersion14 original = canvas;
        canvas.name = Str31(name);
        tDefaultsValue value = registeredSettingsRecord("OutputCanvases ")->makeValue(type);
        canvas = original;
        return value;
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    vorn::CInstallations fInstallations;
    tSettingsRecordValues fRecords;
};

TEST_F(FactoryPreferences, TheFillGivesOnlyTheKeysTheStoreLacks) {
    // This key is already stored and keeps its 1s, the second is missing and is taken from the
    // list, and the third belongs to no record and is left out.
    WriteToMyUserDefaults(bytes(4, 1), "resizePrefs", false);
    setFactoryPreferences(tPropertyListDictionary{{"resizePrefs", propertyListValue(bytes(4, 2))},
                                                  {"exernalVideoPrefs", propertyListValue(bytes(2442, 3))},
                                                  {"no such setting", propertyListValue(bytes(4, 4))}});
    EXPECT_TRUE(LoadFromVORNXv14PreferencesFile());
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("resizePrefs")), bytes(4, 1));
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("exernalVideoPrefs")), bytes(2442, 3));
    EXPECT_FALSE(ReadFromMyUserDefaults("no such setting"));
}

TEST_F(FactoryPreferences, TheReadPassTakesTheListsValuesForMissingKeys) {
    setFactoryPreferences(tPropertyListDictionary{{"OutputCanvases 07", propertyListValue(changedCanvases(7, "F"))}});
    // The read pass reaches the list through this hook. The fill has to run before the canvases
    // are read, or the new name would be in the store but not in the table.
    fInstallations.Install(gSettingsFactoryFill, [] { LoadFromVORNXv14PreferencesFile(); });
    myNewReadPrefs();
    EXPECT_EQ(canvasTableOf(7)[2].name, Str31("F"));
}

TEST_F(FactoryPreferences, WithoutAListNothingIsFilledOrReset) {
    setFactoryPreferences(std::nullopt);
    ShownMessages shown;
    EXPECT_FALSE(LoadFromVORNXv14PreferencesFile());
    EXPECT_FALSE(CopyOneObjectFromFactoryDefaultToNSUserDefaults("resizePrefs"));
    CFactoryPreferencesCanvasSource source;
    EXPECT_EQ(source.copyPrinterCanvases(7), MFactoryCanvasSource::tResult::listUnavailable);
    EXPECT_TRUE(fBackend.saved().empty());
}

struct tResetCase {
    const char* name;
    const char* key;
    bool inList;
    size_t size; // of the list's value
    bool answer;
};

class FactoryPreferencesReset : public FactoryPreferences, public testing::WithParamInterface<tResetCase> {};

// The store starts with four bytes of 1. If the list has four bytes of 2, they replace them and no
// message appears; if the key is missing or its value has five bytes, the old value stays and the
// operator is told. The barcode entry keeps the list from being empty when the key is left out.
TEST_P(FactoryPreferencesReset, AKeyTheListLacksOrCannotGiveAnswersFalse) {
    const tResetCase& c = GetParam();
    WriteToMyUserDefaults(bytes(4, 1), c.key, false);
    tPropertyListDictionary list{{"barcodeAPPrefs", propertyListValue(bytes(258, 5))}};
    if (c.inList)
        list[c.key] = propertyListValue(bytes(c.size, 2));
    setFactoryPreferences(list);
    ShownMessages shown;
    EXPECT_EQ(CopyOneObjectFromFactoryDefaultToNSUserDefaults(c.key), c.answer);
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults(c.key)), bytes(c.answer ? c.size : 4, c.answer ? 2 : 1));
    EXPECT_EQ(shown.texts().empty(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, FactoryPreferencesReset,
                         testing::Values(tResetCase{"InList", "resizePrefs", true, 4, true},
                                         tResetCase{"NotInList", "resizePrefs", false, 0, false},
                                         tResetCase{"WrongSizeInList", "resizePrefs", true, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The canvases must arrive both in the live table and in the store. The two keys write the type
// differently, "09" for canvases and "9" for media.
TEST_F(FactoryPreferences, CanvasResetTakesTheListsCanvasesAndMedia) {
    myNewReadPrefs();
    const tDefaultsValue canvases = changedCanvases(9, "Factory 3");
    const tDefaultsValue media = registeredSettingsRecord("mediaPrefs ")->makeValue(9);
    setFactoryPreferences(tPropertyListDictionary{{"OutputCanvases 09", propertyListValue(canvases)},
                                                  {"mediaPrefs 9", propertyListValue(media)}});
    EXPECT_TRUE(CopyPrinterCanvasesFromDefaultPrefFile(9));
    EXPECT_EQ(canvasTableOf(9)[2].name, Str31("Factory 3"));
    EXPECT_EQ(ReadFromMyUserDefaults("OutputCanvases 09"), canvases);
    EXPECT_EQ(ReadFromMyUserDefaults("mediaPrefs 9"), media);
}

TEST_F(FactoryPreferences, ATypeTheListLacksFallsBackToTheBuiltInCanvases) {
    myNewReadPrefs();
    setFactoryPreferences(tPropertyListDictionary{{"OutputCanvases 09", propertyListValue(changedCanvases(9, "F"))}});
    CFactoryPreferencesCanvasSource source;
    EXPECT_EQ(source.copyPrinterCanvases(7), MFactoryCanvasSource::tResult::noCanvasesForType);
    // The odd resolution makes sure the table differs from the built-in canvases. The operation is
    // run once directly to learn its result, the table is put back, and the reset must then reach
    // the same result through the source.
    canvasTableOf(7)[2].resolution = 123;
    const std::vector<tNewCanvasSizesVersion14> before(canvasTableOf(7), canvasTableOf(7) + kCanvasSlotCount);
    doPrinterFactorySettings(7);
    const std::vector<tNewCanvasSizesVersion14> builtIn(canvasTableOf(7), canvasTableOf(7) + kCanvasSlotCount);
    ASSERT_NE(builtIn, before);
    std::copy(before.begin(), before.end(), canvasTableOf(7));
    EXPECT_TRUE(resetPrinterCanvasesToFactory(7, source));
    EXPECT_EQ(std::vector<tNewCanvasSizesVersion14>(canvasTableOf(7), canvasTableOf(7) + kCanvasSlotCount), builtIn);
}

TEST_F(FactoryPreferences, TheShippedListLoadsAndEveryValueInItIsSound) {
    ASSERT_TRUE(loadFactoryPreferences());
    const tPropertyListDictionary* list = factoryPreferences();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->empty());
    const tSettingsImportReport report = CopyToUserDefaultsObjectForAllKeys(*list, true);
    // No key may be skipped, and the count of stored keys must equal the size of the list, so that
    // a value dropped without a report is noticed too.
    EXPECT_EQ(report.skipped, std::vector<std::string>{});
    EXPECT_EQ(report.stored.size(), list->size());
}

// Empty text counts as unsound and gives no list, rather than a list without entries.
TEST_F(FactoryPreferences, UnsoundBytesGiveNoList) {
    EXPECT_FALSE(parseFactoryPreferences("not a property list"));
    EXPECT_FALSE(parseFactoryPreferences(""));
}

} // namespace
