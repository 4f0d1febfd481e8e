#include "preferences/PhotoStationSettings.h"

#include "platform/defaults/UserDefaults.h"
#include "settings/FactoryPreferences.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

using tRecordValues = std::map<std::string, tDefaultsValue>;

tRecordValues recordValues() {
    tRecordValues values;
    for (const tSettingsRecord* record : registeredSettingsRecords())
        for (int number : settingsRecordNumbers(*record))
            values[settingsKeyText(*findSettingsKeyRow(record->key), number)] = record->makeValue(number);
    return values;
}

class PhotoStationSettings : public testing::Test {
protected:
    void SetUp() override {
        fOldBackend = setUserDefaultsBackend(&fBackend);
        clearSettingsRegistry();
        addPreferenceRecordRegistrars();
        registerAllSettingsRecords();
        fRecords = recordValues();
    }

    void TearDown() override {
        for (const auto& [key, value] : fRecords)
            takeSettingsValue(key, value);
        clearSettingsRegistry();
        setUserDefaultsBackend(fOldBackend);
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    tRecordValues fRecords;
};

// Keys whose owners come later: the camera windows and the image colour panel keep their own.
const std::set<std::string_view> kOwnedElsewhere = {"Nikon Camera Prefs", "CanonCameraPrefs", "cocoaColorDefaults"};

TEST_F(PhotoStationSettings, EveryKeyOfThePassesHasItsRecord) {
    for (const tSettingsKeyInfo& row : settingsKeyTable()) {
        if (!(row.inWritePass || row.inReadPass) || kOwnedElsewhere.contains(row.key))
            continue;
        EXPECT_NE(registeredSettingsRecord(row.key), nullptr) << "no record for \"" << row.key << "\"";
    }
}

TEST_F(PhotoStationSettings, EveryRecordComesBackFromTheStoreAsItWasStored) {
    myNewReadPrefs(); // an empty store: factory values and repairs
    myNewWritePrefs();
    const tRecordValues written = recordValues();
    const tDefaultsEntries stored = fBackend.saved();
    ASSERT_FALSE(stored.empty());

    myNewReadPrefs();
    const tRecordValues read = recordValues();
    for (const auto& [key, value] : written) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(read.at(key) == value);
    }
    myNewWritePrefs();
    EXPECT_TRUE(fBackend.saved() == stored);
}

// Regenerates the shipped factory list from a fresh store's write pass when
// VORN_WRITE_FACTORY_PREFS names the file to write; skipped otherwise. The canvases and media
// settings are left out: their built-in factory values are computed (from the template folder
// among others), and a copy of them would be 600 KB that the built-in operations give already.
TEST_F(PhotoStationSettings, GenerateTheShippedFactoryList) {
    const char* target = std::getenv("VORN_WRITE_FACTORY_PREFS");
    if (target == nullptr)
        GTEST_SKIP() << "set VORN_WRITE_FACTORY_PREFS to the file to write";
    setFactoryPreferences(std::nullopt);
    myNewReadPrefs();
    myNewWritePrefs();
    tPropertyListDictionary root = CopyUserPreferencesToDictionary();
    auto& settings = std::get<tPropertyListDictionary>(root[kPrefsDictionaryKey].value);
    std::erase_if(settings, [](const auto& entry) {
        return entry.first.starts_with("OutputCanvases ") || entry.first.starts_with("mediaPrefs ");
    });
    ASSERT_FALSE(settings.empty());
    ASSERT_EQ(writePropertyListFile(target, root, ePropertyListFormat::xml), noErr);
}

TEST_F(PhotoStationSettings, TheShippedFactoryListHoldsEveryExportedRecordOfThePasses) {
    ASSERT_TRUE(loadFactoryPreferences());
    const tPropertyListDictionary* list = factoryPreferences();
    ASSERT_NE(list, nullptr);
    for (const tSettingsRecord* record : registeredSettingsRecords()) {
        const tSettingsKeyInfo& row = *findSettingsKeyRow(record->key);
        if (!row.inWritePass || !row.exported || row.key == "OutputCanvases " || row.key == "mediaPrefs ")
            continue;
        for (int number : settingsRecordNumbers(*record))
            EXPECT_TRUE(list->contains(settingsKeyText(row, number))) << settingsKeyText(row, number);
    }
    setFactoryPreferences(std::nullopt);
}

} // namespace
