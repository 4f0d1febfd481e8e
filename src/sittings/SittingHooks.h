#pragma once
// What the sitting start, the sitting folders, the start-sitting handler and the backup command
// need of the objects around them besides the current input handler (VORNFileHandler.h): its
// camera side (the start functions the camera handler implements), the application's windows,
// and the operator's answers in the sitting's modal windows. Each is installed by its owner;
// until then a quiet stand-in answers: no camera, windows that do nothing and questions that
// are cancelled.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>


// The camera side of the current input handler: the start functions of a sitting, called in a
// fixed order. Results: 0 goes on, -99 the operator cancelled, -1 a failure already reported,
// anything else a failure to report.
class MSittingStartHooks {
public:
    virtual ~MSittingStartHooks() = default;

    virtual short ProcessFunction1() = 0;
    virtual short ProcessFunction2() = 0;
    virtual short ProcessFunction3() = 0;
    virtual short FindCamera() = 0;
    virtual short ProcessFunction4() = 0;
    virtual short ProcessFunction5() = 0;
    virtual short ProcessFunction6() = 0;
    virtual short ProcessFunction7() = 0;
    virtual short ProcessFunction8() = 0;
    // After a failed camera start.
    virtual void ProcessFunction10() = 0;
    // After a transfer that ended the start at once.
    virtual void ProcessFunction11() = 0;
    // At the end of a sitting start that did not go on.
    virtual void ProcessFunction12() = 0;

    // Card sittings.
    virtual short GetNumberOfImagesOnPCCard() = 0;
    virtual short ConfirmAndEraseImages() = 0;
    virtual short CopyImagesFromPCCardToHardDisk() = 0;

    // Naming of captures: the proposed base name, the counter of the next capture, the
    // extension of the files it writes.
    virtual Str255 GetBaseName() = 0;
    virtual void SetStartValue(long number) = 0;
    virtual Str31 GetExtension() = 0;
    // The image files saved during the sitting, in the order they were saved.
    virtual std::vector<FSSpec> GetSaveFileList() = 0;
    // The operator deleted that file, or moved it to the trash: it is no longer one of the
    // sitting's saved files.
    virtual void ForgetSavedFile(const FSSpec& file) = 0;
};

// The application's windows and companion programs around a sitting.
class MSittingStation {
public:
    virtual ~MSittingStation() = default;

    // Not a question: the review window is opened again at once (OpenReviewWindow) on the new sitting.
    virtual void HideReviewWindow() {}
    // Opens the review window for that many images.
    virtual void OpenReviewWindow(long imageCount) { (void)imageCount; }
    // Deactivates and re-activates the review window.
    // Not a question: a redraw after a failed camera step; the windows redraw themselves.
    virtual void RefreshReviewWindow() {}
    virtual void OpenDeleteSittingFolderWindow() {}
    // Destroys the input handler and makes the one of the current input type.
    virtual void RecreateInputHandler() {}
    virtual void StartCameraCompanionApp() {}
    // Sends the barcode application an event ('quit', 'eras').
    virtual void SendBarcodeAppEvent(OSType code) { (void)code; }
    // Not a question: the windows redraw themselves when their lists change.
    virtual void UpdateActiveWindow() {}
};

// The answers of the sitting's modal windows.
enum class tFolderNameAnswer { ok, cancel, resume };

class MSittingQuestions {
public:
    virtual ~MSittingQuestions() = default;

    // The folder dialog: a folder (folder form) chosen from `start`; nothing when cancelled.
    virtual std::optional<FSSpec> ChooseFolder(short prompt, const FSSpec& start) = 0;
    // Window 1017, the sitting folder's name (Mac OS Roman), shown and edited in `name`.
    virtual tFolderNameAnswer AskFolderName(Str255& name) = 0;
    // Window 1188: 1 or 2 for the settings set chosen, 0 when cancelled. The buttons' titles.
    virtual short ChooseSettingsSet(const Str255& title1, const Str255& title2) = 0;
    // Window 1281: an ID of at most `maxDigits` digits; false when cancelled.
    virtual bool AskID(const Str255& prompt, const Str255& note, short maxDigits, short* id) = 0;
    // Window 1091: base name and starting number, shown and edited; false when cancelled.
    virtual bool AskBaseName(Str255& baseName, long& startNumber) = 0;
    // Window 1099: a backup destination folder (folder form), starting at `folder`.
    virtual std::optional<FSSpec> ChooseBackupFolder(const Str255& title, const FSSpec& folder) = 0;
    // Window 1019: a new subfolder's name, shown and edited in `name`; false when cancelled.
    virtual bool AskNewFolderName(const Str255& inFolder, Str255& name) = 0;
    // The folder the settings keep for the sitting's images cannot be found (a disk not mounted,
    // the folder gone); `missing` names it and says why. The operator reads it and may choose
    // the folder (folder form) from `start`; nothing when cancelled, and no sitting starts. A
    // station without windows, where nobody can choose, logs it and answers nothing with `wait`
    // set: the sitting is to start once the folder is there.
    // Not a question: the default says it in the failure window and asks through ChooseFolder, which each host answers.
    virtual std::optional<FSSpec> ChooseInPlaceOfMissingFolder(const std::string& missing, short prompt,
                                                                const FSSpec& start, bool* wait);
};

// The installed objects. The camera hooks may be null (no camera handler exists); the station
// and the questions never are: a quiet station and cancelling questions stand in.
extern vorn::Installed<MSittingStartHooks*> gSittingStartHooks;
extern vorn::Installed<MSittingStation*> gSittingStation;
extern vorn::Installed<MSittingQuestions*> gSittingQuestions;
inline MSittingStartHooks* getSittingStartHooks() { return gSittingStartHooks.get(); }
inline MSittingStation& sittingStation() { return *gSittingStation.get(); }
inline MSittingQuestions& sittingQuestions() { return *gSittingQuestions.get(); }
