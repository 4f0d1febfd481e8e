/*
 * Keeps a copy of the whole upload settings record and writes it back at the end of its scope,
 * which also undoes changes the test itself made to other fields meanwhile.
 */
#pragma once
// Points the internet upload settings at a folder of the test's tree for as long as it lives.

#include "platform/files/FileSpecs.h"
#include "preferences/general/InternetUploadSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

class CUploadFolderSetting {
public:
    // The copy is taken in the initializer, before the body changes the record.
    explicit CUploadFolderSetting(const std::filesystem::path& folder) : fSaved(*getMyInternetUploadPrefs()) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(folder, &spec), noErr) << folder;
        tInternetUploadPrefs& prefs = *getMyInternetUploadPrefs();
        prefs.uploadFolder.volume = spec.vRefNum;
        prefs.uploadFolder.parent = spec.parID;
        prefs.uploadFolder.name = spec.name;
        prefs.locationNumber = 1;
        prefs.resizeForUpload = 0;
    }
    ~CUploadFolderSetting() { *getMyInternetUploadPrefs() = fSaved; }
    // A copy would write the saved record back a second time.
    CUploadFolderSetting(const CUploadFolderSetting&) = delete;
    CUploadFolderSetting& operator=(const CUploadFolderSetting&) = delete;

private:
    tInternetUploadPrefs fSaved;
};
