#pragma once
// The spooler's print-to-file settings pointed at a folder for the scope of a test, over an
// in-memory user defaults that keeps the folder's alias; both are put back afterwards.

#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileSpecs.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "settings/FolderRecordAliases.h"

#include <gtest/gtest.h>

#include <filesystem>

class CPrintToFileFolderSetting {
public:
    // An empty folder leaves the settings naming none, as a store whose alias is lost.
    explicit CPrintToFileFolderSetting(const std::filesystem::path& folder)
        : fSaved(*getMyPrintToFilePrefs()), fOldBackend(setUserDefaultsBackend(&fStore)) {
        tPrintToFilePrefs& settings = *getMyPrintToFilePrefs();
        setMyPrintToFilePrefToFactoryDefaults(&settings);
        if (folder.empty())
            return;
        FSSpec spec{};
        EXPECT_EQ(myMakeFSSpecFromPath(folder, &spec), noErr) << folder;
        settings.folder.volume = spec.vRefNum;
        settings.folder.parent = spec.parID;
        settings.folder.name = spec.name;
        EXPECT_EQ(SaveFSSpecAsAliasHandle(&settings.folder), noErr) << folder;
    }
    ~CPrintToFileFolderSetting() {
        setUserDefaultsBackend(fOldBackend);
        *getMyPrintToFilePrefs() = fSaved;
    }
    CPrintToFileFolderSetting(const CPrintToFileFolderSetting&) = delete;
    CPrintToFileFolderSetting& operator=(const CPrintToFileFolderSetting&) = delete;

private:
    tPrintToFilePrefs fSaved;
    CMemoryUserDefaultsBackend fStore;
    MUserDefaultsBackend* fOldBackend;
};
