#pragma once
// A test with the spooler's settings store in force over an in-memory user defaults, and every
// global record of the spooler put back as it was found, with the photo station's store.

#include "platform/defaults/UserDefaults.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsRegistry.h"
#include "spooler/settings/PrintToCDPrefs.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/settings/ProcessedJobsPrefs.h"
#include "spooler/settings/SpoolerPreferenceFiles.h"
#include "spooler/settings/SpoolerSettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// The stored big-endian bytes of a record, for comparisons byte by byte.
template <DefinedRecord R> std::vector<unsigned char> bigEndianBytes(const R& record) {
    return recordBytes(record, ByteOrder::big);
}

// A 16-bit big-endian number of a record's stored form.
inline int wordAt(const std::vector<unsigned char>& bytes, size_t offset) {
    return SInt16((bytes[offset] << 8) | bytes[offset + 1]);
}

// The spooler's settings store in force over a user defaults backend (in memory, or the file of
// the spooler's domain) for as long as it lives, every global record of the spooler put back as
// it was found when it goes, with the photo station's store; for a test that needs the spooler's
// settings after something else ran.
class CSpoolerSettingsInForce {
public:
    explicit CSpoolerSettingsInForce(MUserDefaultsBackend& store) {
        fServer = *getMyPrintServerPrefs();
        fPrintToFile = *getMyPrintToFilePrefs();
        fProcessed = *getMyProcessedJobsPrefs();
        std::copy_n(getMyPrintToFileSetPrefsAll(), fSets.size(), fSets.begin());
        fCD = *getMyPrintToCDSetPrefs();
        fOldBackend = setUserDefaultsBackend(&store);
        fInstallations.Install(gSettingsFileIdentity, &kSpoolerSettingsFile);
        useSpoolerSettingsStore();
    }
    ~CSpoolerSettingsInForce() {
        clearSettingsRegistry();
        installSettingsKeyTable({});
        fInstallations.Restore();
        setUserDefaultsBackend(fOldBackend);
        *getMyPrintServerPrefs() = fServer;
        *getMyPrintToFilePrefs() = fPrintToFile;
        *getMyProcessedJobsPrefs() = fProcessed;
        std::copy(fSets.begin(), fSets.end(), getMyPrintToFileSetPrefsAll());
        *getMyPrintToCDSetPrefs() = fCD;
    }
    CSpoolerSettingsInForce(const CSpoolerSettingsInForce&) = delete;
    CSpoolerSettingsInForce& operator=(const CSpoolerSettingsInForce&) = delete;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    vorn::CInstallations fInstallations;
    tPrintServerPrefs fServer;
    tPrintToFilePrefs fPrintToFile;
    tProcessedJobsPrefs fProcessed;
    std::array<tSpecialPrintToFilePref, kSpoolerPrintToFileSetCount> fSets;
    tPrintToCDPref fCD;
};

class SpoolerSettingsTest : public testing::Test {
protected:
    void SetUp() override { fInForce.emplace(fStore); }
    void TearDown() override { fInForce.reset(); }

    std::vector<std::string> storedKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : fStore.saved())
            keys.push_back(key);
        return keys;
    }

    CMemoryUserDefaultsBackend fStore;

private:
    std::optional<CSpoolerSettingsInForce> fInForce;
};
