// Customers in the review window: in school photography outside a running sitting (the station's
// special database mode, whose list holds one customer's images) the operator steps to the next or
// previous customer of the folder's customer files. Customers are found and edited in the student
// database window.

#include "windows/review/PreviewImageWindow.h"

#include "capture/CameraHandler.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/DatabaseSettings.h"
#include "platform/toolbox/MacRoman.h"
#include "preferences/general/InputSettings.h"
#include "windows/review/ReviewStudentDatabase.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "school/StudentNames.h"
#include "school/StudentPredefinedTexts.h"
#include "windows/school/StudentDatabaseWindow.h"
#include "sittings/ChangeCodes.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/ImageFileList.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <QWidget>

namespace {

constexpr short kNoNextCustomerAlert = 1069;
constexpr short kNoStudentsAlert = 1071;
constexpr long kRefreshFloatWindowsCommand = 1235;
constexpr const char* kOpenDatabaseFirst = "Please open the school's student database first\xC9";

// The student database window with a school open; told when there is none.
TImportFileWindow* openStudentDatabase() {
    TImportFileWindow* window = existingStudentDatabaseWindow();
    if (window)
        window->OpenDatabaseForThisSittingFolder();
    if (!window || !window->Database().IsLoaded()) {
        DisplayFailureMessage(kOpenDatabaseFirst);
        return nullptr;
    }
    return window;
}

TImportFileWindow* databaseMadeThisRun() {
    TImportFileWindow* window = existingStudentDatabaseWindow();
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (window && handler)
        window->SetSittingFolder(folderFormPath(handler->GetStartSittingFSSpec()),
                                 handler->GetFileList() && handler->GetFileList()->GetSize() > 0);
    return window;
}

// The folder the list was filled from (folder form): the current file's.
FSSpec shownFolder(TVORNFileHandler& handler) {
    FSSpec current;
    handler.GetCurrentFolderFSSpec(current);
    FSSpec folder;
    folder.vRefNum = current.vRefNum;
    folder.parID = current.parID;
    return folder;
}

// Clears a flag on every way out.
class CBusy {
public:
    explicit CBusy(bool& flag) : fFlag(flag) { fFlag = true; }
    ~CBusy() { fFlag = false; }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    bool& fFlag;
};

} // namespace

vorn::Installed<tReviewStudentDatabase> gReviewStudentDatabase(databaseMadeThisRun);

bool TPreviewImageWindow::GetNextCustomer() { return StepCustomer(true); }

bool TPreviewImageWindow::GetPreviousCustomer() { return StepCustomer(false); }

bool TPreviewImageWindow::StepCustomer(bool next) {
    if (fCustomerBusy)
        return false;
    const CBusy busy(fCustomerBusy);
    TVORNFileHandler* handler = getCurrentInputHandler();
    TCameraHandler* camera = getCurrentCameraHandler();
    if (!IsSchoolPhotographyMode() || !handler || handler->IsStartSitting() || !camera)
        return false;
    const FSSpec folder = shownFolder(*handler);
    const Str255 current = camera->GetCurrentStudent();
    const Str255 found = next ? getNextCustomerFromInfoFile(current.bytes, folder)
                              : getPreviousCustomerFromInfoFile(current.bytes, folder);
    if (found.length() > 0)
        return SetForNewCustomer(found.toUtf8());
    if (next && Alert(kNoNextCustomerAlert) == 1) {
        // Round to the first customer of the folder: the one after no name.
        const Str255 first = getNextCustomerFromInfoFile(Str255().bytes, folder);
        if (first.length() > 0)
            (void)SetForNewCustomer(first.toUtf8());
    }
    return false;
}

bool TPreviewImageWindow::SetForNewCustomer(const std::string& name) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return true;
    const FSSpec folder = shownFolder(*handler);
    if (TCameraHandler* camera = getCurrentCameraHandler())
        camera->SetCurrentStudent(Str255::fromUtf8(name));
    if (IsSchoolPhotographyMode()) {
        EndSchoolPreview();
        fSchool.SetStudent(name);
    }
    // The images go with the list: the window forgets the one it showed before they do.
    SetShownImage(nullptr);
    handler->ClearFileList();
    handler->PutFilesInList(folder.vRefNum, folder.parID, false);
    if (TThumbnailStripWindow* strip = findThumbnailStrip())
        strip->Reload(false);
    // The input settings' auto-show ('hotA') also shows the first image of a list made again.
    if (fWatchedList && fWatchedList->GetSize() > 0 && getMyInputPrefs()->showNewImages == 1)
        fWatchedList->Changed(cJumpToImage, fWatchedList->At(1));
    else
        LoadPictures();
    UpdateBar();
    return true;
}

bool TPreviewImageWindow::FindCustomer() {
    TImportFileWindow* database = openStudentDatabase();
    if (!database)
        return false;
    const std::optional<TRecordObject> found = database->PoseToFindCustomer();
    RegainControl();
    if (!found)
        return false;
    if (!copyStudentToPredefinedStrings(*found))
        DisplayFailureMessage("The student's texts could not be kept for printing.");
    // The key names the customer's files: it goes through the rule a scanned ID does.
    return SetForNewCustomer(macRomanToUtf8(studentNameFromID(found->Key())));
}

bool TPreviewImageWindow::GetCustomerAndEdit() {
    TImportFileWindow* database = openStudentDatabase();
    if (!database)
        return false;
    const TCameraHandler* camera = getCurrentCameraHandler();
    const Str255 student = camera ? camera->GetCurrentStudent() : Str255();
    if (!database->PoseToEditStudent(student.text()))
        DisplayFailureMessage(("The student \"" + student.toUtf8() + "\" is not in the student database.").c_str());
    RegainControl();
    return false;
}


void TPreviewImageWindow::CheckStudentDatabase() {
    if (getMyDatabasePrefs()->useDatabase == 0)
        return;
    TImportFileWindow* database = gReviewStudentDatabase.get()();
    if (!database)
        return;
    database->OpenDatabaseForThisSittingFolder();
    if (database->Database().GetSize() > 0)
        return;
    if (Alert(kNoStudentsAlert) == 1) {
        // The school tab: the operator names the school to open, or imports its students.
        database->SwitchToTab(TImportFileWindow::kSchoolTab);
        if (TView* school = database->FindSubView(fourCC("schl")))
            if (QWidget* widget = widgetOf(*school))
                widget->setFocus(Qt::OtherFocusReason);
        (void)PoseModally(*database);
        database->Backup();
    }
    postMenuCommand(kRefreshFloatWindowsCommand, 0);
}
