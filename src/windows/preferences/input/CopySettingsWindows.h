#pragma once
// The windows the start-sitting panel opens, all on the global start-sitting records:
// - copy settings (view resource 1382, TCustomCopyPrefWindow, from 'alin'): copying under new
//   names, the copy folders, the card's clean-up and the five backup destinations; OK takes its
//   boxes and what its sub-windows kept, Cancel gives it all back. 'stbn' opens the custom file
//   names, 'chfn' the copy folders, 'cnf1' to 'cnf5' a destination;
// - copy folders (1098, TSelectFolderWindow): each folder used or not ('fol1'…, icons 130 and
//   131), kept however the window ends; 'edt1'… rename a folder at once;
// - backup destination (1290, TCustomizeBackupWindow): its folder ('chdf', shown at once, its
//   alias held until OK), the file type, crop, orientation, sub-folder and output; OK takes them;
// - folder-name options (1263, TCustomFolderNameWindow, from 'nmop'): the name of a new sitting
//   folder, with its example.

#include "platform/framework/Views.h"

struct tBackupFilesStruct;
struct tCopyImagesPref;
struct tStartSittingPrefStruct;

enum : short {
    kCopySettingsViewID = 1382,
    kCopyFoldersViewID = 1098,
    kBackupDestinationViewID = 1290,
    kFolderNameOptionsViewID = 1263,
};

class TCustomCopyPrefWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Enables what the boxes shown allow.
    void AdjustViews();
    // Shows the summary of the base-name scheme of the global record.
    void ShowBaseNameSummary();
};

class TSelectFolderWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

class TCustomizeBackupWindow : public TWindow {
public:
    void SetBackupFilesPtr(tBackupFilesStruct* record, short aliasID);
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void AdjustViews();
    // Shows the destination folder and its volume.
    void ShowFolder();

private:
    tBackupFilesStruct* fRecord = nullptr;
    short fAliasID = 0;
};

class TCustomFolderNameWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void ShowExample();
};

// Each poses its window; true when it was confirmed (false too when it cannot be made).
bool runCopySettingsWindow(tCopyImagesPref& copy);
void runCopyFoldersWindow(tCopyImagesPref& copy);
bool runBackupDestinationWindow(tBackupFilesStruct& record, short aliasID);
// The folder-name options: true once posed, confirmed or not; false when the window cannot be made.
bool runFolderNameOptions(tStartSittingPrefStruct& record);
