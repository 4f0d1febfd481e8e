/*
 * Works by scope alone: building the object copies the global records by value, and destroying it
 * assigns the copies back into the same global objects. The file sets are copied in the
 * constructor body, the other records by the member initializers. An instance therefore has to
 * exist before the first change and outlive the last one, which is why the fixtures hold it as
 * their first member.
 */
#pragma once
// Keeps the spool folder, printing, print-to-file, set, print count and OS-printing records a
// test may change, and puts them back.

#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "preferences/printers/PrintToFileNames.h"
#include "preferences/printers/PrintToFileSets.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"

#include <array>
#include <memory>

class CPrintOutputRecordsSnapshot {
public:
    CPrintOutputRecordsSnapshot() {
        // Index 0 stands for the first set printer type; the destructor uses the same offset, so
        // both loops must stay alike.
        for (int set = 0; set < kPrintToFileSetCount; ++set)
            fSets[size_t(set)] = std::make_unique<tPrint2FileSetPref>(
                *getMyPrint2FileSetPref(short(kFirstPrintToFileSetPrinterType + set)));
    }
    ~CPrintOutputRecordsSnapshot() {
        *getMyPrintServerPrefs() = fServer;
        *getMyPrintingPrefs() = fPrinting;
        *getMyPrintToFilePrefs() = fPrintToFile;
        *getMyPrintCountPrefs() = fCount;
        *getMyChooserPrefs() = fChooser;
        setMySpecialPrintToFilePref(&fSpecial);
        setMySpecialPrintToFileMethod(fMethod);
        for (int set = 0; set < kPrintToFileSetCount; ++set)
            *getMyPrint2FileSetPref(short(kFirstPrintToFileSetPrinterType + set)) = *fSets[size_t(set)];
    }
    // A copy would write the old records back a second time, at a moment of its own.
    CPrintOutputRecordsSnapshot(const CPrintOutputRecordsSnapshot&) = delete;
    CPrintOutputRecordsSnapshot& operator=(const CPrintOutputRecordsSnapshot&) = delete;

private:
    // These initializers read the globals while the object is being built, so a field added here
    // also needs its line in the destructor.
    tPrintServerPrefs fServer = *getMyPrintServerPrefs();
    tPrintingPrefs fPrinting = *getMyPrintingPrefs();
    tPrintToFilePrefs fPrintToFile = *getMyPrintToFilePrefs();
    tPrintCountPrefs fCount = *getMyPrintCountPrefs();
    tChooserPreferences fChooser = *getMyChooserPrefs();
    tSpecialPrintToFilePref fSpecial = *getMySpecialPrintToFilePref();
    short fMethod = getMySpecialPrintToFileMethod();
    std::array<std::unique_ptr<tPrint2FileSetPref>, kPrintToFileSetCount> fSets;
};
