// School photography in the review window: a student's part of the running sitting started from
// a scanned or typed ID, the barcode keys collected, and the student's order kept in step with
// the image shown.

#include "windows/review/PreviewImageWindow.h"

#include "capture/CameraHandler.h"
#include "capture/SchoolModeFiles.h"
#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/PostedCommands.h"
#include "platform/toolbox/Clock.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "review/ReviewModes.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "school/CustomerBeside.h"
#include "school/ImageOrderAnswers.h"
#include "school/OrderPrinting.h"
#include "school/SchoolQuestions.h"
#include "school/SchoolSittingStart.h"
#include "school/StudentNames.h"
#include "windows/school/BarcodeFinderWindows.h"
#include "windows/school/OrderSummaryWindow.h"
#include "settings/Packages.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

namespace fs = std::filesystem;

namespace {

constexpr long kRefreshFloatWindowsCommand = 1235;
constexpr long kReturnToMainCommand = 1000;
constexpr long kNewSchoolSittingCommand = 1197;
// Stands in the camera handler as the student while the name is asked for again.
constexpr char kNoStudent[] = "????";
constexpr short kSearchProgressWindow = 9003;

// None when the spec cannot be turned into a path. A failed conversion therefore never equals a
// real path in the comparisons below.
std::optional<fs::path> pathOf(const FSSpec& spec) {
    fs::path path;
    return pathFromFSSpec(&spec, &path) == noErr ? std::optional(path) : std::nullopt;
}

// The folder a student's files belong in: the running sitting's, or outside one (the customer
// mode) the folder the list was filled from. A sitting never started has an empty spec, which
// would name the working folder.
FSSpec studentFolderSpec(TVORNFileHandler& handler) {
    FSSpec folder;
    if (handler.IsStartSitting()) {
        folder = handler.GetStartSittingFSSpec();
    } else {
        // The name is cleared because the folder is meant, not an item in it; the callers go by
        // the volume and parent ID alone.
        handler.GetCurrentFolderFSSpec(folder);
        folder.name = {};
    }
    return folder;
}

// None when no folder is set or the IDs do not resolve. SetStudent then leaves out the customer
// file, while TakeStudentRecord reports a failure.
std::optional<fs::path> sittingFolder(TVORNFileHandler& handler) {
    const FSSpec sitting = studentFolderSpec(handler);
    fs::path folder;
    if (sitting.vRefNum == 0 && sitting.parID == 0)
        return std::nullopt;
    return pathForItem(sitting.vRefNum, sitting.parID, "", &folder) == noErr ? std::optional(folder) : std::nullopt;
}

// The window's answers to what startSchoolSitting asks and orders. It is made on the stack for one
// call of NewSchoolPhotographySitting and keeps no state of its own: the student and the
// quantities go into the window's school session, the rest to the input and camera handlers. It
// holds the window by reference and must not outlive it.
class CReviewSchoolHost final : public MSchoolSittingHost {
public:
    explicit CReviewSchoolHost(TPreviewImageWindow& window) : fWindow(window) {}

    // The special database mode counts as a running sitting even when none was started;
    // CollectBarcodeKey applies the same rule.
    bool SittingRunning() override {
        const TVORNFileHandler* handler = getCurrentInputHandler();
        return IsSchoolPhotographyMode() && handler && (handler->IsStartSitting() || gIsSpecialDbMode);
    }
    // The dialog is reached through an installed question. Without one there is no name, which the
    // caller treats like a dialog left without an answer.
    std::optional<std::string> AskStudentName() override {
        const tStudentNameQuestion ask = gStudentNameQuestion.get();
        if (!ask)
            return std::nullopt;
        const TVORNFileHandler* handler = getCurrentInputHandler();
        DateTimeRec now;
        GetTime(&now);
        return ask(studentDialogProposal(handler && handler->IsStartSitting(),
                                         getMyBarcodeAppPrefs()->studentIDFromDate != 0, now));
    }
    // The student is kept in three places that have to agree: the camera handler, the window's
    // session and the customer file in the student's folder. Change the student through here, not
    // in one of them alone.
    void SetStudent(const std::string& student) override {
        if (TCameraHandler* camera = getCurrentCameraHandler())
            camera->SetCurrentStudent(Str255(student));
        fWindow.SchoolSession().SetStudent(student);
        if (TVORNFileHandler* handler = getCurrentInputHandler())
            if (const std::optional<fs::path> folder = sittingFolder(*handler))
                (void)ensureCustomerFile(*folder, student); // the compile finds the student by it
    }
    void SaveShownOrder() override { fWindow.EndSchoolPreview(); }
    // Empties the list and fills it again from the student's folder, then returns the number of
    // images found.
    size_t RelistImages() override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        if (!handler)
            return 0;
        handler->InvalidateFolderModDate(false);
        // A customer's files looked for outside a sitting, on the one-up page: the operator sees
        // the search while it lasts when the barcode settings ask for it ('sant').
        const bool showSearch = !handler->IsStartSitting() && getMyBarcodeAppPrefs()->sessionRunFlag != 0 &&
                                fWindow.GetMode() == kNewOneUpReviewMode;
        TMyProgressIndicator& progress = *getTMyProgressIndicator();
        if (showSearch)
            progress.Start(-1, kSearchProgressWindow, Str255("Looking For Image Files\xC9"), 0);
        handler->ClearFileList();
        const FSSpec sitting = studentFolderSpec(*handler);
        handler->PutFilesInList(sitting.vRefNum, sitting.parID, false);
        if (showSearch)
            progress.Stop();
        // The numbering of the next captures starts again at 1 with the new list.
        if (TCameraHandler* camera = getCurrentCameraHandler())
            camera->SetNextImageNumber(1);
        // A negative count is raised to 0 first, as -1 turned into size_t would read as a huge
        // number of images.
        return size_t(std::max<long>(0, handler->GetNumberOfFiles()));
    }
    void ResetOrderFields() override { fWindow.SchoolSession().Reset(); }
    bool AskQuantitiesWhenEmpty() override { return getMyInputPrefs()->askPackageQuantities == 1; }
    // The dialog starts from the quantities the session already holds. Without a dialog or an
    // answer they stay as they are.
    void AskQuantities() override {
        const tPackageQuantityQuestion ask = gPackageQuantityQuestion.get();
        tQuantityQuestion question;
        question.student = fWindow.SchoolSession().Student();
        question.fileName = "???";
        question.order = fWindow.SchoolSession().Quantities();
        if (const std::optional<tStudentOrder> answer = ask ? ask(question) : std::nullopt)
            fWindow.SchoolSession().SetStartingQuantities(*answer);
    }
    // The list is announced as ready before the jump to its first image, so its watchers hear of
    // the new subject first. Positions count from 1, and an empty list gets no jump.
    void AnnounceNewList() override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        TImageFileList* list = handler ? handler->GetFileList() : nullptr;
        if (!list)
            return;
        list->Changed(cReadyForNextSubject, nullptr);
        // The input settings' auto-show ('hotA') also shows the first image of a list made again.
        if (list->GetSize() > 0 && getMyInputPrefs()->showNewImages == 1)
            list->Changed(cJumpToImage, list->At(1));
    }

    // Stricter than SittingRunning: the sitting must really be started, the special database mode
    // alone is not enough, and both database settings must be on.
    bool LooksUpStudents() override {
        const TVORNFileHandler* handler = getCurrentInputHandler();
        const tDatabasePrefs& prefs = *getMyDatabasePrefs();
        return handler && handler->IsStartSitting() && prefs.useDatabase != 0 && prefs.confirmStudent != 0;
    }
    // SetStudent comes first because it provides the customer file that the record is then written
    // into. A missing folder is reported like a failed write.
    void TakeStudentRecord(const std::string& student, const tStudentRecordTaken& taken) override {
        SetStudent(student);
        TVORNFileHandler* handler = getCurrentInputHandler();
        const std::optional<fs::path> folder = handler ? sittingFolder(*handler) : std::nullopt;
        std::array<std::string, kCustOrderTextFieldCount> texts;
        // Copies as many fields as both sides have: surplus record fields are dropped, and missing
        // ones leave their texts empty.
        std::copy_n(taken.fields.begin(), std::min(texts.size(), taken.fields.size()), texts.begin());
        if (!folder || !takeRecordIntoCustomerFile(*folder, student, texts))
            DisplayFailureMessage(("The database record could not be kept in the customer file of " + student + ".").c_str());
    }
    void AskForStudentAgain() override {
        if (TCameraHandler* camera = getCurrentCameraHandler())
            camera->SetCurrentStudent(Str255(kNoStudent));
        AskStudentNameAgain();
    }
    void ReturnToMainWindow() override { postMenuCommand(kReturnToMainCommand); }
    // Tests the beginning only, so a name with something added after the unknown mark still counts
    // as unknown.
    bool StudentUnknown() override {
        const TCameraHandler* camera = getCurrentCameraHandler();
        return camera && camera->GetCurrentStudent().text().starts_with(kUnknownStudent);
    }
    // Without an installed question the answer is no, so nothing is tried again.
    bool RetryUnknownStudent() override {
        const tNoStudentQuestion ask = gNoStudentQuestion.get();
        return ask && ask();
    }
    // Goes out as a menu command posted to the window instead of a direct call, as the host is
    // itself working inside NewSchoolPhotographySitting.
    void AskStudentNameAgain() override { postWindowMenuCommand(&fWindow, kNewSchoolSittingCommand); }
    // Offers the present start value; no answer leaves it unchanged.
    void AskFirstCustomerNumber() override {
        TCameraHandler* camera = getCurrentCameraHandler();
        const tFirstCustomerNumberQuestion ask = gFirstCustomerNumberQuestion.get();
        if (!camera || !ask)
            return;
        if (const std::optional<long> number = ask(camera->GetCustomerStartValue()))
            camera->SetCustomerStartValue(short(*number));
    }

private:
    TPreviewImageWindow& fWindow;
};

} // namespace

// Takes one of three ways: a barcode window changes to the student's thumbnails, the special
// database mode with all files accepted looks for the student in the present list, and everything
// else goes through startSchoolSitting. False means that no student was given or the sitting did
// not start.
bool TPreviewImageWindow::NewSchoolPhotographySitting(const std::string& id) {
    // A window opened for barcode use shows the scanned student's images instead.
    if (fBarcodeMode) {
        gotoNewThumbnailWindowMode(id);
        return true;
    }
    CReviewSchoolHost host(*this);
    const TVORNFileHandler* handler = getCurrentInputHandler();
    // Outside a running sitting, with every file listed whatever its name, the student chosen is
    // found among the images: the strip jumps to the first of them.
    if (IsSchoolPhotographyMode() && gIsSpecialDbMode && handler && !handler->IsStartSitting() &&
        getMyInputPrefs()->schoolAcceptAllFiles != 0) {
        // Stored before the student changes, since the order shown belongs to the previous one. It
        // stays stored if the name question is then left without an answer.
        host.SaveShownOrder();
        const std::optional<std::string> student = id.empty() ? host.AskStudentName() : studentNameFromID(id);
        if (!student)
            return false;
        host.SetStudent(*student);
        // The jump's result does not count: the student is set and the call succeeds even when no
        // image carries the name.
        if (TThumbnailStripWindow* strip = findThumbnailStrip())
            (void)strip->JumpTo(handler->FindImageName(Str255(*student)));
        RefreshSchoolWindow();
        return true;
    }
    // The school window is refreshed whether or not the sitting started, because the host may
    // already have changed the session on the way.
    const bool started = startSchoolSitting(id, host) == SchoolStart::started;
    RefreshSchoolWindow();
    return started;
}

// True only for the key that ends an ID, complete or too long. A key that is merely collected
// returns false like a foreign one, so the caller cannot tell from the result that it was kept.
bool TPreviewImageWindow::CollectBarcodeKey(const tReviewKey& key, bool windowActsOnKey) {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    // A window opened for barcode use takes every card scanned, whatever the sitting.
    const bool schoolSitting =
        IsSchoolPhotographyMode() && handler && (handler->IsStartSitting() || gIsSpecialDbMode);
    // Repeats are left out, so a key held down does not fill the ID with the same character.
    if (key.repeat || !(fBarcodeMode || schoolSitting))
        return false;
    // A key with a meaning of its own breaks off the ID: after "1", "2" and such a key, a
    // following "3" begins a new one instead of making "123".
    if (windowActsOnKey) {
        fBarcodeKeys.Forget();
        return false;
    }
    const auto result = fBarcodeKeys.KeyDown(key.character, false, TickCount());
    switch (result.outcome) {
    case TBarcodeKeyCollector::Outcome::complete:
        NewSchoolPhotographySitting(result.id);
        return true;
    case TBarcodeKeyCollector::Outcome::tooLong:
        SysBeep(1);
        DisplayFailureMessage(
            ("ID is Too Long - " + std::to_string(result.id.size() - 1) + " Chars:\r" + result.id).c_str());
        // The overlong ID is only shown, not used. The start is made with an empty ID, which on
        // the way through the present list means asking for the name.
        NewSchoolPhotographySitting({});
        return true;
    default:
        return false;
    }
}

void TPreviewImageWindow::SchoolImageShown(TImageFileObject* image) {
    if (BeginSchoolPreview(image))
        RefreshSchoolWindow();
}

// Closes the order of the previous image and opens that of the given one. False means there is
// nothing new to show: no school mode, no image or no path for its file. In the last case the
// previous order has already been closed.
bool TPreviewImageWindow::BeginSchoolPreview(TImageFileObject* image) {
    if (!IsSchoolPhotographyMode() || !image)
        return false;
    // Has to run before fSchool takes the new path, because it stores the order under the path
    // still current.
    EndSchoolPreview();
    const std::optional<fs::path> path = pathOf(image->GetFileSpec());
    if (!path)
        return false;
    const TVORNFileHandler* handler = getCurrentInputHandler();
    fSchool.BeginPreview(*path, handler ? size_t(std::max<long>(0, handler->GetNumberOfFiles())) : 0);
    // SchoolImageChanged recognises the image by this address, since its path is the very thing
    // that may have changed.
    fSchoolImage = image;
    return true;
}

// Other images, and changes that arrive while no order is open, are passed over.
void TPreviewImageWindow::SchoolImageChanged(const TImageFileObject* image) {
    if (!image || image != fSchoolImage || fSchool.CurrentImage().empty())
        return;
    // A rename took the order file along: the order is kept and shown under the new name.
    if (const std::optional<fs::path> path = pathOf(image->GetFileSpec()); path && *path != fSchool.CurrentImage()) {
        fSchool.ImageRenamed(*path);
        RefreshSchoolWindow();
    }
}

// Closes the open order and, when the session asks for it, marks the image it belonged to. With no
// order open it does nothing, so callers may call it freely before any step that needs the order
// stored.
void TPreviewImageWindow::EndSchoolPreview() {
    if (fSchool.CurrentImage().empty())
        return;
    // Copied beforehand, as the search for the image below needs the path after the preview has
    // ended.
    const fs::path left = fSchool.CurrentImage();
    const bool autoMark = getMyCustomerOrderPrefs()->autoMarkOrderedImages != 0;
    if (!fSchool.EndPreview(autoMark))
        return;
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    for (long n = 1; list && n <= long(list->GetSize()); ++n) {
        TImageFileObject* image = list->At(n);
        // Found by its file in the present list, not through fSchoolImage, so a list filled again
        // in between still gives the right object. If the file is no longer listed, nothing is
        // marked.
        if (image && pathOf(image->GetFileSpec()) == left) {
            image->MarkImage(true);
            list->Changed(cImageStateChanged, image);
            break;
        }
    }
}

bool startSchoolSittingInReviewWindow(const std::string& id) {
    TPreviewImageWindow* review = findPreviewImageWindow();
    return review && review->NewSchoolPhotographySitting(id);
}

// Closes the shown order, gathers the request from the list and the settings, shows the summary
// and then opens the same order again. The shown path is taken at the start because closing the
// order gives it up.
void TPreviewImageWindow::OpenOrderSummary() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    const fs::path shown = fSchool.CurrentImage();
    if (!list || shown.empty()) {
        DisplayFailureMessage("Please select a customer first…");
        return;
    }
    // Stores what stands in the fields, so the summary is built with the shown image's latest
    // entries.
    EndSchoolPreview();
    const tCustomerOrderPref& prefs = *getMyCustomerOrderPrefs();
    tSummaryRequest request;
    request.sittingStarted = handler->IsStartSitting();
    request.shownImageName = shown.filename().string();
    request.showWithoutOrders = prefs.showImagesWithoutOrders != 0;
    request.salesTaxPercent = prefs.salesTaxPercent;
    request.shippingAndHandling = prefs.shippingAndHandling;
    for (long n = 1; n <= list->GetSize(); ++n)
        if (TImageFileObject* image = list->At(n))
            if (const std::optional<fs::path> path = pathOf(image->GetFileSpec()))
                request.images.push_back(*path);
    // The strip's pictures are at hand: the summary reads only those of images never shown.
    request.keptThumbnail = [list](const fs::path& file) {
        // Searches the list anew for each file asked for and hands out a duplicate, so the caller
        // owns its picture and the image keeps its own. The list is captured as a pointer and must
        // exist as long as this function is used.
        for (long n = 1; n <= list->GetSize(); ++n)
            if (const TImageFileObject* image = list->At(n); image && image->GetOffscreen())
                if (pathOf(image->GetFileSpec()) == file)
                    return vorn::tOwnedOffscreen(myDuplicateGWorld(image->GetOffscreen()));
        // An empty result says that no picture is kept for this file.
        return vorn::tOwnedOffscreen();
    };
    showOrderSummary(request);
    // Opened directly on the session instead of through BeginSchoolPreview: the image is the same,
    // so fSchoolImage needs no new value.
    fSchool.BeginPreview(shown, size_t(list->GetSize()));
    // The order was read again: the palette shows it as it now stands.
    RefreshSchoolWindow();
}

// Prints the quantities in the fields for the image shown. The position stays 0 when no image is
// open or its file is not in the list.
short TPreviewImageWindow::PrintStudentOrder() {
    if (!IsSchoolPhotographyMode())
        return kPrintCancelled;
    short position = 0;
    const TVORNFileHandler* handler = getCurrentInputHandler();
    FSSpec shown;
    // A negative search result is raised to 0, so -1 and "no image shown" reach the printing as
    // the same value.
    if (handler && !fSchool.CurrentImage().empty() && myMakeFSSpecFromPath(fSchool.CurrentImage(), &shown) == noErr)
        position = std::max<short>(0, handler->FindImageByFile(shown));
    if (!fSchool.Quantities().ordersAnything()) {
        SysBeep(1);
        DisplayFailureMessage("The order was not printed: no package quantity is entered for this image.");
        return kPrintCancelled;
    }
    // The order is printed as it stands in the fields; its file is written when the image is left.
    return printStudentOrder(fSchool.Quantities(), position, getMyPrintServerPrefs()->backgroundPrinting != 0);
}

void TPreviewImageWindow::PrintAllOrders() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    EndSchoolPreview(); // the order shown goes with the others
    (void)printAllOrdersOfSitting(*handler);
    // Posted whatever the printing returned, and the order closed above is not opened again here.
    postMenuCommand(kRefreshFloatWindowsCommand, 0);
}

// Only adds marks: an image without orders keeps the mark it has. The orders are looked up by file
// path, which is why the one shown must be stored first.
void TPreviewImageWindow::MarkOrderedImages() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    if (!list)
        return;
    EndSchoolPreview(); // the order shown counts as it stands
    for (long n = 1; n <= long(list->GetSize()); ++n) {
        TImageFileObject* image = list->At(n);
        const std::optional<fs::path> path = image ? pathOf(image->GetFileSpec()) : std::nullopt;
        if (path && doesImageHaveOrders(*path)) {
            image->MarkImage(true);
            list->Changed(cImageStateChanged, image);
        }
    }
}

// Copies the current image under another student's name into the same folder and provides that
// student's customer file. The image itself and the list are left as they are.
bool TPreviewImageWindow::SaveCurrentWithNewName() {
    const TImageFileObject* image = GetCurrentImageObject();
    const tStudentNameQuestion ask = gStudentNameQuestion.get();
    if (!image || !ask)
        return false;
    // The dialog refuses an underscore and anything the safe-name rule would change.
    const std::optional<std::string> name = ask({});
    if (!name)
        return false;
    const FSSpec source = image->GetFileSpec();
    const std::string shownName = image->GetFileName().toUtf8();
    // The extension runs from the last dot: "a.b.jpg" gives ".jpg", and a name without a dot gives
    // an empty extension.
    const size_t dot = shownName.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : shownName.substr(dot);
    FSSpec copy = source;
    // For "Smith" and "0012.jpg" the wanted name is "Smith_.jpg", which the next step makes
    // unique.
    copy.name = decltype(copy.name)::fromUtf8(*name + "_" + extension);
    // The name is settled before the copy, and a failure there stops the copy from being tried.
    // Both failures give the same message.
    if (getUniqueNameFromExistingForCustomerMode(&copy, 1) != noErr || doCopyTheFile(&source, &copy, false) != noErr) {
        DisplayFailureMessage(("The image could not be copied for " + *name + ".").c_str());
        return false;
    }
    if (const std::optional<fs::path> folder = pathOf(copy); folder)
        (void)ensureCustomerFile(folder->parent_path(), *name);
    return true;
}
