/*
 * Carries out the utility commands: each poses a task window, and the choice windows' answers
 * decide which layout, thumbnail or card task follows. Layout work goes through CreateNewLayout or
 * EditExistingLayout, the latter ending in gotoTemplateEditor, which checks the file before the
 * designer gets it. Thumbnail runs walk a folder and hand its items to an action, with one shared
 * progress indicator for counting and stopping. A log compile runs on the current input handler,
 * borrowing its file list, and reaches files, progress and printing through CStationCompile.
 */
#include "app/UtilityLaunchers.h"

#include "app/CurrentInputHandler.h"
#include "app/FolderTree.h"
#include "app/ReviewEntries.h"
#include "app/StationWindows.h"
#include "app/TaskWindows.h"
#include "capture/CameraHandler.h"
#include "layout/files/TemplateThumbnails.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "school/OrderCompile.h"
#include "school/SchoolQuestions.h"
#include "school/YearbookPrinting.h"
#include "sittings/CroppedCopies.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"
#include "sittings/MainImagesFolder.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/DateTimeTexts.h"

#include <filesystem>
#include <string>

namespace {

constexpr short kLayoutMessagesList = 4600;
constexpr short kMissingLayoutEntry = 3;
constexpr short kCameraMessagesList = 4004;
constexpr short kNoCameraEntry = 8;
constexpr const char* kInputSwitchedText = "The input is now the Kodak camera; choose the earlier input again in the "
                                           "Input panel of the settings if it is still needed.";
constexpr short kTemplatePrompt = 5;
constexpr short kNodePrompt = 6;
constexpr short kDatabaseOffAlert = 1079;

// Poses the task window; a window that is not there yet is said to be so.
OSType launch(short viewID, const char* what) {
    const OSType answer = taskWindows().PoseTaskWindow(viewID);
    // The operator is told here, but the answer still goes back, so a caller that acts on answers
    // must treat kTaskWindowMissing as no choice and need not report it again.
    if (answer == kTaskWindowMissing)
        sayNotAvailable(what);
    return answer;
}

// What one pass over a folder does with each of its items.
enum class tItemKind { file, folder };
using ItemAction = void (*)(const FSSpec& item, tItemKind kind, TMyProgressIndicator& progress);

// Asks whether to stop after the operator pressed Stop: true to stop, false to go on.
bool stopConfirmed(TMyProgressIndicator& progress) {
    if (Alert(kStopThumbnailsAlert) == 1)
        return true;
    // Going on drops the recorded press, so that the same press does not raise the question again
    // at the next item.
    progress.ClearStopRequest();
    return false;
}

// Walks the items of a folder (volume, own id) in catalogue order, skipping invisible ones and
// handing each to `act`; `advance` steps the indicator by one per item. False when stopped.
bool walkFolder(SInt16 volume, SInt32 folder, ItemAction act, TMyProgressIndicator& progress, long advance) {
    SInt32 total = 0, files = 0, visibleFiles = 0, folders = 0;
    // A folder that cannot be counted gives true, like one walked to its end: false is kept for
    // the operator's stop.
    if (myGetTotalItemsInDirectory(volume, folder, Str255(), total, files, visibleFiles, folders) != noErr)
        return true;
    // Catalogue indexes start at 1. The total includes invisible items, and those are skipped
    // without leaving the loop: with 3 items of which the second is invisible, `act` runs for 1
    // and 3 while the indicator is stepped 3 times, matching a bar started with that total.
    for (SInt32 index = 1; index <= total; ++index) {
        tCatalogEntry entry;
        Str255 name;
        if (myPBGetCatInfoSyncIndex(volume, folder, index, name, &entry) == noErr && IsVisible(&entry)) {
            FSSpec item;
            item.vRefNum = entry.vRefNum;
            // A folder is handed on by its own id with an empty name, a file by its parent's id
            // and its name. An action can therefore pass a folder's vRefNum and parID straight
            // back to walkFolder to go one level down.
            item.parID = IsFolder(&entry) ? entry.dirID : entry.parID;
            item.name = IsFolder(&entry) ? Str63() : entry.name;
            act(item, IsFolder(&entry) ? tItemKind::folder : tItemKind::file, progress);
        }
        // The indicator is asked even after a skipped item, so Stop is noticed in a folder full of
        // invisible ones. The question is put only once Stop was pressed.
        if (progress.Continue(advance) && stopConfirmed(progress))
            return false;
    }
    return true;
}

// Gives 0 when the catalogue has no answer, which the thumbnail actions treat as a file of another
// type and pass over.
OSType fileTypeOf(const FSSpec& file) {
    tCatalogEntry entry;
    if (myPBGetCatInfoSyncName(file.vRefNum, file.parID, file.name, &entry) != noErr)
        return 0;
    return entry.type;
}

void showName(const FSSpec& file, TMyProgressIndicator& progress) { progress.SetText1(file.name); }

// Subfolders are passed over here, so an ordinary template run covers the top level of its folder
// only.
void templateThumbnail(const FSSpec& item, tItemKind kind, TMyProgressIndicator& progress) {
    if (kind != tItemKind::file || fileTypeOf(item) != kTemplateFileType)
        return;
    showName(item, progress);
    vorn::runOffEventThread([&item] { (void)createThumbnail4TemplateFile(item); });
}

// Used at both levels of the chroma-key run. Folders are refused, which keeps that run to the
// category folders and their direct files: a folder inside a category is not entered.
void ckFileThumbnail(const FSSpec& item, tItemKind kind, TMyProgressIndicator& progress) {
    if (kind != tItemKind::file || fileTypeOf(item) != kChromaKeyTemplateFileType)
        return;
    showName(item, progress);
    vorn::runOffEventThread([&item] { (void)createThumbnail4CKTemplateFile(item); });
}

// A category folder's templates; its own stop ends only this folder.
void ckItemThumbnail(const FSSpec& item, tItemKind kind, TMyProgressIndicator& progress) {
    // The inner walk advances by 0 because the bar counts top-level items. For 4 categories of 10
    // templates each the bar has 4 steps, and the outer walk makes one after each category;
    // stepping here too would overrun it.
    if (kind == tItemKind::folder)
        walkFolder(item.vRefNum, item.parID, ckFileThumbnail, progress, 0);
    else
        ckFileThumbnail(item, kind, progress);
}

// Runs `act` over one folder once the operator agrees; any alert answer but 1 leaves without
// starting the indicator. A folder that cannot be counted ends the run silently, before a progress
// window is opened.
void thumbnailRun(const FSSpec& folder, const char* title, ItemAction act) {
    SysBeep(1);
    if (Alert(kMakeThumbnailsAlert) != 1)
        return;
    SInt32 total = 0, files = 0, visibleFiles = 0, folders = 0;
    if (myGetTotalItemsInDirectory(folder.vRefNum, folder.parID, Str255(), total, files, visibleFiles, folders) !=
        noErr)
        return;
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(total, kThumbnailProgressWindow, Str255(title), 0);
    // The result is not needed: the indicator has to be stopped whether the walk was finished or
    // broken off.
    walkFolder(folder.vRefNum, folder.parID, act, progress, 1);
    progress.Stop();
}

// Every type but the node type gets the ordinary templates folder. EditExistingLayout deals with
// chroma-key templates before it asks for a folder.
FSSpec folderOfLayouts(OSType fileType) { return fileType == kNodeFileType ? gNodeFSSpec : gTemplateFSSpec; }

// The file where it points, and not a folder.
bool layoutFileExists(const FSSpec& file) {
    tCatalogEntry entry;
    // The name is tested first because an empty one is the form that stands for a folder, not for
    // a file in it.
    return file.name.length() > 0 && myPBGetCatInfoSyncName(file.vRefNum, file.parID, file.name, &entry) == noErr &&
           IsFile(&entry);
}

constexpr short kCompileProgressWindow = 9011;

// What a compile has the station do: the cropped JPEG copies through the input handler (whose
// list the compile borrows and clears at its end), the progress window with its Stop, the
// customer files and the yearbook print.
class CStationCompile final : public MCompileStation {
public:
    explicit CStationCompile(TVORNFileHandler& handler) : fHandler(handler) {}
    // Clearing in the destructor ties the list to this object's life, so it is emptied however the
    // compile returns. The handler is held by reference and must outlive the station.
    ~CStationCompile() override { fHandler.ClearFileList(); }

    // Brings the image into the handler's list if it is not there yet, then saves the cropped copy
    // from its position. Only the copy's folder is looked up, not the copy itself. False when a
    // path cannot be resolved or the image still has no position after the adding.
    bool saveJpegCopy(const std::filesystem::path& image, const std::filesystem::path& copy) override {
        FSSpec source, target;
        if (myMakeFSSpecFromPath(image, &source) != noErr ||
            directoryIdForPath(copy.parent_path(), &target.vRefNum, &target.parID) != noErr)
            return false;
        target.name = Str63::fromUtf8(copy.filename().string());
        short position = fHandler.FindImageByFile(source);
        // Positions start at 1, so anything lower means not found.
        if (position < 1) {
            // A compile covers every student: school photography would list only the current one.
            SInt16& schoolMode = getMyInputPrefs()->schoolPhotographyMode;
            // The reference reaches into the live input settings, so the mode is switched off just
            // for the one call and put back before anything else reads it.
            const SInt16 saved = schoolMode;
            schoolMode = 0;
            (void)fHandler.AddFileToList(source);
            schoolMode = saved;
            // The adding's own result is ignored; this second search decides whether it worked and
            // gives the position to save from.
            position = fHandler.FindImageByFile(source);
        }
        return position >= 1 && SaveOneAsCropped(fHandler, position, target);
    }
    // Asking also moves the bar one step, so the count given to BeginProgress fits only if the
    // compile asks once per image.
    bool stopRequested() override { return getTMyProgressIndicator()->Continue(1); }
    void BeginProgress(const char* title, long images) override {
        getTMyProgressIndicator()->Start(images, kCompileProgressWindow, Str255::fromUtf8(title), 0);
    }
    void EndProgress() override { getTMyProgressIndicator()->Stop(); }
    void ReportLogWritten(const std::filesystem::path& log) override {
        FSSpec file;
        if (myMakeFSSpecFromPath(log, &file) == noErr)
            (void)taskWindows().ReportCompiledLog(file);
    }
    void CreateCustomerFiles() override { CreateCustomerInfoFiles(); }
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    long MarkLastOneAsSpecial() override { return ::MarkLastOneAsSpecial(); }
    void RefreshUtilitiesWindow() override { taskWindows().RefreshUtilitiesWindow(); }
    void PrintYearbookPhotos(const std::vector<std::filesystem::path>& photos, const std::string& folderName) override {
        (void)printYearbookPhotos(fHandler, photos, folderName, getMyDatabasePrefs()->yearbookCanvas);
    }

private:
    TVORNFileHandler& fHandler;
};

} // namespace

// These launchers drop the answer, since nothing follows the window and launch has already
// reported one that could not be made.
void GoToImportWindow() { launch(kImportWindowID, "The import window"); }
void GoToInternetUploadWindow() { launch(kInternetUploadWindowID, "The internet upload window"); }
void GoToBackupWindow() { launch(kBackupWindowID, "The backup window"); }
void GoToDeleteSittingFolderWindow() { launch(kDeleteSittingFolderWindowID, "Deleting sitting folders"); }
void GoToSetupPackageWindow() { launch(kPackageWindowID, "The package window"); }
void GoToStudentDatabaseWindow() {
    // The runner is checked before the setting, so the operator is not asked to turn the database
    // on for a window that cannot open.
    const tStudentDatabaseWindowRunner run = gStudentDatabaseWindow.get();
    if (!run) {
        sayNotAvailable("The student database window");
        return;
    }
    tDatabasePrefs* prefs = getMyDatabasePrefs();
    if (!prefs->useDatabase) {
        // Answer 1 turns the database on and goes on to the window; any other leaves the setting
        // as it was and opens nothing.
        if (Alert(kDatabaseOffAlert) != 1)
            return;
        prefs->useDatabase = 1;
    }
    run(stationDatabasePlaces());
}

// The database folder is filled in always, the sitting's places only with an input handler. A
// handler may have no file list, hence the test before its size is read.
tStudentDatabasePlaces stationDatabasePlaces() {
    tStudentDatabasePlaces places;
    places.databaseFolder = folderFormPath(gSchoolDbFolderFSSpec);
    if (TVORNFileHandler* handler = getCurrentInputHandler()) {
        places.sittingFolder = folderFormPath(handler->GetStartSittingFSSpec());
        places.sittingHasImages = handler->GetFileList() && handler->GetFileList()->GetSize() > 0;
    }
    return places;
}
void GoToCompileLogFile() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    const std::filesystem::path root = folderFormPath(mainImagesFolder());
    // Both are needed: the handler lends its list for the cropped copies, and the root is where
    // the compile starts. Either one lacking gives the same message.
    if (!handler || root.empty()) {
        DisplayFailureMessage("Please choose the sitting folder in the settings first…");
        return;
    }
    CStationCompile station(*handler);
    (void)compileFromRoot(root, getCurrentDateString(3).toUtf8(), *gCompileQuestions.get(), station);
}

void GoToNodeWindow() {
    const OSType answer = launch(kNodeChoiceWindowID, "The node window");
    if (answer == kTaskWindowMissing || answer == fourCC("canc"))
        return;
    // After the two early answers, whatever is not kCreateNew opens an existing node, unlike the
    // template windows below, where an answer without a case does nothing.
    if (answer == kCreateNew)
        CreateNewLayout(kNodeFileType);
    else
        EditExistingLayout(kNodeFileType);
}

void GoToTemplateWindow() {
    switch (launch(kTemplateChoiceWindowID, "The template window")) {
    case kCreateNew:
        CreateNewLayout(kTemplateFileType);
        break;
    case kCreateNewCK:
        CreateNewLayout(kChromaKeyTemplateFileType);
        break;
    case kMakeThumbnails:
        createThumbNailsForAllTemplateFiles();
        break;
    case kOpenExisting:
        EditExistingLayout(kTemplateFileType);
        break;
    case kOpenExistingCK:
        EditExistingLayout(kChromaKeyTemplateFileType);
        break;
    default:
        break;
    }
}

void GoToChromaKeyTemplateWindow() {
    switch (launch(kCKTemplateChoiceWindowID, "The chroma-key template window")) {
    case kCKUtility:
        launch(kCKUtilityWindowID, "The chroma-key utility window");
        break;
    case kCreateNew:
        CreateNewLayout(kChromaKeyTemplateFileType);
        break;
    case kMakeThumbnails:
        createThumbNailsForAllCKTemplateFiles();
        break;
    case kOpenExisting:
        EditExistingLayout(kChromaKeyTemplateFileType);
        break;
    default:
        break;
    }
}

void GoToFormatCardWindow() {
    bool switched = false;
    if (getMyInputPrefs()->inputType != kInputTypeKodakTethered) {
        if (Alert(kSwitchToKodakAlert) != 1)
            return;
        // The old handler is destroyed under the old input type, so this must come before the
        // settings change; the new handler is made after it, and the title then follows the new
        // input.
        destroyFileHandler(getMyInputPrefs()->inputType);
        setInputToKodakDirectConnect();
        initializeInputHandler();
        stationWindows().UpdateMainWindowTitle();
        switched = true;
    }
    // Fetched only now, after a possible switch has replaced the handler. A FindCamera result
    // other than 0 counts as no camera.
    TCameraHandler* camera = getCurrentCameraHandler();
    if (!camera || camera->FindCamera() != 0) {
        // The switch stays (it is saved): the operator must know the input changed even though
        // nothing could be formatted.
        DisplayFailureMessage(kCameraMessagesList, kNoCameraEntry,
                              switched ? std::string(kInputSwitchedText) : std::string());
        return;
    }
    launch(kFormatCardWindowID, "Formatting a card");
}

void CreateNewLayout(OSType fileType) {
    if (!taskWindows().NewLayout(fileType))
        sayNotAvailable("The layout designer");
}

void EditExistingLayout(OSType fileType) {
    if (fileType == kChromaKeyTemplateFileType) {
        // The chooser of the chroma-key categories names the file it opens.
        FSSpec file;
        // Cancelling matches neither branch below and simply returns. A chosen file whose type
        // cannot be read is opened as a chroma-key template, because only a confirmed ordinary
        // type selects the other.
        const OSType answer = taskWindows().PickChromaKeyTemplate(&file);
        if (answer == kTaskWindowMissing)
            sayNotAvailable("The chroma-key template chooser");
        else if (answer == fourCC("ok  "))
            // The chooser also lists the ordinary templates, which open as what they are.
            gotoTemplateEditor(fileTypeOf(file) == kTemplateFileType ? kTemplateFileType : kChromaKeyTemplateFileType,
                               file, nullptr);
        return;
    }
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(fileType == kNodeFileType ? kNodePrompt : kTemplatePrompt);
    request.fileTypes = {fileType};
    request.startFolder = folderFormPath(folderOfLayouts(fileType));
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    FSSpec file;
    // A cancelled dialog, or a path that gives no file specification, ends the command without a
    // message.
    if (chosen && myMakeFSSpecFromPath(*chosen, &file) == noErr)
        gotoTemplateEditor(fileType, file, nullptr);
}

// The file is looked for where the operator chose it: a layout on another volume than the node
// folder's is still the file that was chosen.
bool gotoTemplateEditor(OSType fileType, FSSpec file, TWindow* returnTo) {
    // Checked before the designer is asked, so that a vanished file gets its own message and not
    // the one about an unavailable designer.
    if (!layoutFileExists(file)) {
        DisplayFailureMessage(kLayoutMessagesList, kMissingLayoutEntry);
        return false;
    }
    if (taskWindows().OpenLayout(fileType, file, returnTo))
        return true;
    sayNotAvailable("The layout designer");
    return false;
}

void createThumbNailsForAllTemplateFiles() {
    thumbnailRun(gTemplateFSSpec, "Creating Thumbnails for Template Files", templateThumbnail);
}

void createThumbNailsForAllCKTemplateFiles() {
    // Takes the second templates folder and the action that enters folders, so templates lying
    // loose beside the categories are covered as well.
    thumbnailRun(gTemplateFSSpec2, "Creating Thumbnails for ChromaKey Template Files", ckItemThumbnail);
}
