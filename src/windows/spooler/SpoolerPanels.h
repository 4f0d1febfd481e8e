#pragma once
// The spooler's own panels of its preferences window: its switches of the print-server record
// (view resource 7041), the processed-jobs folder of the print centre (7043), the four
// print-to-file sets (7044) and the print-to-CD set (7045). The print-to-file panel is the photo
// station's (1061). Each writes its controls into the spooler's global records when stored.

#include "preferences/printers/SpoolFolderSettings.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/SwitchPanel.h"
#include "windows/preferences/printers/PrintToFileControls.h"
#include "windows/preferences/printers/PrintToFileRecordPanel.h"
#include "settings/PrintToFileRecords.h"
#include "spooler/settings/PrintToCDPrefs.h"
#include "spooler/settings/ProcessedJobsPrefs.h"

#include <array>

// The switches: working and start-up, the finished jobs ('dljf' on deletes them, so it shows the
// keep word inverted), the printer data file's 'dual' word and the full rescan.
class TSpoolerPrintServerPrefs : public TSwitchPanel<tPrintServerPrefs> {
public:
    void SetSettings(const tPrintServerPrefs& record) override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

protected:
    tPrintServerPrefs& Record() override { return *getMyPrintServerPrefs(); }
    void SetFactoryValues(tPrintServerPrefs& record) override;
    std::span<const tSwitchWord<tPrintServerPrefs>> Switches() const override;
};

// The folder that receives the processed jobs ('chng', 'fldr', 'volu') and whether its default
// folder is made when it cannot be found ('defa').
class TProcessedJobsPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    void ShowFolders() override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

    tProcessedJobsPrefs fOpening{};
};

// The four print-to-file sets, one shown at a time ('path'): each set's folder and how its pages
// become files. Choosing another set first takes the controls into the set shown.
class TPrintToFileSetPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    std::optional<tPanelRefusal> Validate() override;
    void StoreSettings() override;

    // The set shown, 1 to 4.
    short ShownSet() const { return fShownSet; }
    // Shows set `set` and its folder.
    void ShowSet(short set);
    // The folder of the set shown.
    void ShowFolders() override;
    // Takes the controls into set `set`.
    void GetSettings(short set);

private:
    short fShownSet = 1;
    std::array<tSpecialPrintToFilePref, 4> fOpening{};
};

// Where a set and the print-to-CD set keep the values of the shared print-to-file controls.
inline constexpr tPrintToFileFields<tSpecialPrintToFilePref, Str63> kPrintToFileSetFields{
    &tSpecialPrintToFilePref::folder,           &tSpecialPrintToFilePref::orientation,
    &tSpecialPrintToFilePref::turnDirection,    &tSpecialPrintToFilePref::fileType,
    &tSpecialPrintToFilePref::baseName,         &tSpecialPrintToFilePref::extension,
    &tSpecialPrintToFilePref::forceOrientation, &tSpecialPrintToFilePref::method,
    nullptr,                                    &tSpecialPrintToFilePref::propertiesSwitch};
inline constexpr tPrintToFileFields<tPrintToCDPref, Str63> kPrintToCDFields{
    &tPrintToCDPref::folder,   &tPrintToCDPref::orientation, &tPrintToCDPref::turnDirection,
    &tPrintToCDPref::fileType, &tPrintToCDPref::baseName,    &tPrintToCDPref::extension};

// The print-to-CD set: its folder and how its pages become files, and the second folder, handed
// on for the disc ('fld2', 'vol2', chosen with 'chn2'; 'def2' makes its default folder when it
// cannot be found). A chosen folder goes into the record at once, as the first one does.
class TPrintToCDPrefs : public TPrintToFileRecordPanel<tPrintToCDPref, Str63> {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void SetFactorySettings() override;
    void Revert() override;
    void ShowFolders() override;
    bool IsChanged() override;
    void ViewsEnable(bool enable) override;
    void StoreSettings() override;

protected:
    tPrintToCDPref& Record() override { return *getMyPrintToCDSetPrefs(); }
    void SetFactoryValues(tPrintToCDPref& record) override { setMyPrintToCDSetPrefsToFactoryDefaults(&record); }
    const tPrintToFileFields<tPrintToCDPref, Str63>& Fields() const override { return kPrintToCDFields; }
};
