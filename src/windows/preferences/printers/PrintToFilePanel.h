#pragma once
// The print-to-file panel ("  Print To File", view resource 1061): the folder that receives the
// saved pages ('chng' chooses it through the file dialogs, 'fldr' and 'volu' show it; its alias
// is kept until the window is confirmed), and how each page becomes a file (PrintToFileControls.h).
// The spooler shows the same panel over its own print-to-file record.

#include "preferences/printers/PrintToFileSettings.h"
#include "windows/preferences/printers/PrintToFileRecordPanel.h"

// Where the print-to-file record keeps the values of the shared controls.
inline constexpr tPrintToFileFields<tPrintToFilePrefs, Str31> kPrintToFileFields{
    &tPrintToFilePrefs::folder,           &tPrintToFilePrefs::wantedOrientation, &tPrintToFilePrefs::turnDirection,
    &tPrintToFilePrefs::fileType,         &tPrintToFilePrefs::baseName,          &tPrintToFilePrefs::extension,
    &tPrintToFilePrefs::forceOrientation, &tPrintToFilePrefs::namingMethod,      &tPrintToFilePrefs::askBaseName};

inline tPrintToFileControlValues printToFileControlValues(const tPrintToFilePrefs& record) {
    return printToFileValuesOf(record, kPrintToFileFields);
}

class TPrintToFilePrefs : public TPrintToFileRecordPanel<tPrintToFilePrefs, Str31> {
protected:
    tPrintToFilePrefs& Record() override { return *getMyPrintToFilePrefs(); }
    void SetFactoryValues(tPrintToFilePrefs& record) override { setMyPrintToFilePrefToFactoryDefaults(&record); }
    const tPrintToFileFields<tPrintToFilePrefs, Str31>& Fields() const override { return kPrintToFileFields; }
    short FolderPrompt() const override { return 23; }
    void Repair(tPrintToFilePrefs& record) override { validatePrintToFilePrefs(&record); }
};
