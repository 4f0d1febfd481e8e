#pragma once
// The backup window (view resource 1267) and its folder selection window (1268). The backup
// window offers convert ('cnvr'), back up a main-images sitting folder ('impb'), back up an
// internet folder ('bckp') and delete ('delt'); each opens the selection window on the right list
// with the expected folder selected, and on OK the folder list does the work. 'all ' runs the
// ticked operations in order (convert, main-images backup, internet backup, then the fourth box's
// delete), each only while every earlier one ended with OK. The ticks are the backup-window
// record (preferences/general/BackupWindowSettings.h) and change only with the settings password.
// A station location number (the internet settings') below 1 stops every step with a message.

#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"

#include <functional>
#include <string>

class TFolderListView;

inline constexpr short kBackupWindowViewID = 1267;
inline constexpr short kSelectOneFolderWindowID = 1268;

// The operations, as the buttons that start them are named.
inline constexpr OSType kConvertOperation = fourCC("cnvr");
inline constexpr OSType kMainImagesBackupOperation = fourCC("impb");
inline constexpr OSType kInternetBackupOperation = fourCC("bckp");
inline constexpr OSType kDeleteOperation = fourCC("delt");

class TSelectOneFolderWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void SetIDType(OSType operation) { fOperation = operation; }
    OSType GetIDType() const { return fOperation; }
    OSType GetModeIDType() const { return fMode; }
    const std::string& GetText1() const { return fText1; }
    TFolderListView* FindFolderListView();
    // Lists the sitting directory ('main') or the upload folder ('intr').
    void SwitchFolder(OSType mode);
    // The instruction for the operation (switching to the upload folder's list for the internet
    // backup and the deletion), then the expected folder selected with its contents shown.
    void ITSelectOneFolderWindow();
    // Selects the first row named as the expected sitting folder; nothing when none is.
    void FindHiliteDefaultFolder();
    // How many visible files and subfolders the selected folder holds ("no" for none).
    void ShowFolderInfo();

private:
    void FillInDefaultText1();

    OSType fOperation = fourCC("    ");
    OSType fMode = fourCC("main");
    std::string fText1 = "Please Select a Folder\xE2\x80\xA6";
};

// Poses the folder selection window and answers its dismissing identifier; tests act on the
// window in place of the operator.
using FolderWindowPoser = std::function<OSType(TSelectOneFolderWindow&)>;

class TBackupWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Runs one operation through the selection window; true when it ended with OK.
    bool GotoSelectFolderWindow(OSType operation);
    // The ticked operations in order, stopping at the first that did not end with OK.
    void RunTickedOperations();
    void SetFolderWindowPoser(FolderWindowPoser poser) { fPoser = std::move(poser); }

private:
    FolderWindowPoser fPoser;
};
