/*
 * Turns the operator's commands to review, find or batch-process images into a filled image list
 * and, where wanted, an open review window. The current input handler holds the list these entries
 * share: a dialog, a folder search or opened files add to it, reviewList judges the count, and
 * openReviewWindow opens the window and posts the follow-up command. A count of -1 travels along
 * this path as a cancelled choice and ends it silently. Entries that start from the default folder
 * refresh the main images folder first, since the default may fall back on it.
 */
#include "app/ReviewEntries.h"

#include "app/CustomerCanvasPrinting.h"
#include "app/StationWindows.h"
#include "app/TaskWindows.h"
#include "app/UtilityLaunchers.h"
#include "capture/SchoolModeFiles.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "review/ReviewCommands.h"
#include "school/YearbookPhotos.h"
#include "sittings/CustomerFolderWork.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/EmailAddresses.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FileObject.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/naming/ImageNumberSearch.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

// The folder name of the last kiosk search; it outlives the call so that the next question can be
// asked with it.
std::string gFolderString;

namespace {

// Prompt numbers: chooseIntoList turns its number into text with fileDialogPrompt, while
// chooseFolderAt hands its number to chooseFolder as it stands.
constexpr short kChooseImagesPrompt = 12;
constexpr short kChooseFolderPrompt = 27;
constexpr short kCustomerFilesPrompt = 42;
constexpr short kCanvasForCustomersPrompt = 43;
constexpr short kYearbookFolderPrompt = 41;
constexpr short kGettingFilesWindow = 9012;
constexpr const char* kChooseTitle = "Choose a folder or file(s)\xE2\x80\xA6";
// Compared with the result of getAllFilesInFolder, to tell a search the operator stopped from one
// that ran through.
constexpr short kSearchStoppedResult = -99;
// Ticks after the review window opened before its follow-up command runs.
constexpr long kFollowUpDelay = 60;

// Stands in until a real printing service is installed: its false makes the PrintAllOrders command
// say that printing is not available.
class TNoCustomerPrinting : public MCustomerPrinting {
public:
    bool PrintAllOrders() override { return false; }
};

MReviewQuestions gNoQuestions;
TNoCustomerPrinting gNoCustomerPrinting;

// The main images folder's settings follow its alias, which finds the folder where it went.
void refreshMainImagesFolder() {
    // When the alias leads nowhere the settings stay as they were. Otherwise the volume and folder
    // id come from the folder form, while mainFolder keeps the spec as the alias gave it; the
    // three belong to the same folder and must change together.
    FSSpec found;
    if (!validateIfAliasHandle(&found, kMainImagesFolderAliasID))
        return;
    tSittingDirectoryStruct& prefs = *getMySittingDirectoryPrefs();
    const FSSpec inside = folderInsideOrNone(found);
    prefs.mainFolderVolume = inside.vRefNum;
    prefs.mainFolderID = inside.parID;
    prefs.mainFolder.fsSpec = found;
}

// The sitting folder when one is present, else the main images folder (folder form); whether it
// was the sitting folder.
FSSpec defaultFolder(TVORNFileHandler& handler, bool* atSitting = nullptr) {
    const FSSpec& sitting = handler.GetStartSittingFSSpec();
    // A sitting folder counts only while it is still a directory on disk, so one that was deleted
    // or moved since gives way to the main images folder.
    const bool present = sitting.vRefNum != 0 && sitting.parID != 0 && !folderFormPath(sitting).empty() &&
                         std::filesystem::is_directory(folderFormPath(sitting));
    if (atSitting)
        *atSitting = present;
    return present ? sitting : mainImagesFolder();
}

void sayNoImages() {
    SysBeep(1);
    DisplayFailureMessage(kReviewMessagesList, kNoImagesEntry);
}

std::optional<FSSpec> specOf(const std::filesystem::path& path) {
    FSSpec spec;
    if (myMakeFSSpecFromPath(path, &spec) != noErr)
        return std::nullopt;
    return spec;
}

// A chosen folder in the folder form (its own id in the parent field).
std::optional<FSSpec> chooseFolderAt(short prompt, const FSSpec& start) {
    // A cancelled dialog and a chosen path that yields no spec both come back empty, so callers
    // end quietly in either case.
    const tFileDialogAnswer chosen = chooseFolder(prompt, folderFormPath(start));
    if (!chosen)
        return std::nullopt;
    std::optional<FSSpec> spec = specOf(*chosen);
    if (!spec)
        return std::nullopt;
    return folderInsideOrNone(*spec);
}

// The file-or-folder dialog at the folder, several files at once or a folder; the chosen items'
// images join the list. -1 when cancelled, else the count of the list.
long chooseIntoList(TVORNFileHandler& handler, short prompt, const FSSpec& start) {
    tOpenFileRequest request;
    request.title = kChooseTitle;
    request.prompt = fileDialogPrompt(prompt);
    request.kind = FileDialogKind::fileOrFolder;
    request.startFolder = folderFormPath(start);
    const std::vector<std::filesystem::path> chosen = chooseFilesToOpen(request);
    if (chosen.empty())
        return -1;
    std::vector<FSSpec> items;
    // Paths without a spec are dropped without a message, so a choice can add nothing and still
    // not count as cancelled. Folders go in as folder form and files as plain specs.
    for (const std::filesystem::path& path : chosen)
        if (const std::optional<FSSpec> spec = specOf(path))
            items.push_back(std::filesystem::is_directory(path) ? folderInsideOrNone(*spec) : *spec);
    handler.InsertFilesFromReplyRecord(items);
    // This counts the whole list, not just the new items: with 2 images there before and 3 added,
    // the answer is 5.
    return handler.GetNumberOfFiles();
}

// Gathers the images of the folder and below with the progress window; a gathering the operator
// stopped with images found asks whether to keep them. -1 when nothing is to be kept.
long gatherFolder(TVORNFileHandler& handler, const FSSpec& folder) {
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(-1, kGettingFilesWindow, Str255("Getting Files\xC9"), 0);
    const short result = handler.getAllFilesInFolder(folder);
    progress.Stop();
    const long count = handler.GetNumberOfFiles();
    // The count must be set as the alert's text before Alert is called in the test below.
    const Str255 countText = Str255::fromUtf8(std::to_string(count));
    ParamText(countText, nullptr, nullptr, nullptr);
    // The alert comes up only for a stopped search with images in the list. Stopped at 12 images,
    // item 1 returns 12 and the review goes on; another answer empties the list and returns -1.
    // Stopped with none, it returns 0 and the operator is not asked.
    if (result == kSearchStoppedResult && count > 0 && Alert(kKeepImagesFoundAlert) != 1) {
        handler.ClearFileList();
        return -1;
    }
    return count;
}

// Compares byte by byte without regard to case: "IMG_0012" begins with "img_", while "IM" is too
// short to. The casts to unsigned char are needed because toupper is undefined for the negative
// values that bytes above 127 can have as plain char.
bool beginsWith(const std::string& name, const std::string& base) {
    if (name.size() < base.size())
        return false;
    return std::equal(base.begin(), base.end(), name.begin(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
}

// Opens the review window with the list, after the current location became `location`.
bool reviewList(TVORNFileHandler& handler, long count, const FSSpec& location) {
    // A negative count means the operator cancelled, so nothing is said.
    if (count < 0)
        return false;
    // School photography may open the review with an empty list; in other modes a count of 0 ends
    // here with the message.
    if (count < 1 && !IsSchoolPhotographyMode()) {
        sayNoImages();
        return false;
    }
    // The location is set before the window opens, so the window finds it in place.
    handler.SetCurrentFile(location);
    return DoCreatePreviewImageWindow(short(count));
}

// What a review opened without images asks for next, once it is up: the image to find by its
// number, or a new sitting of the school or barcode day (also after images in a school sitting).
void postFollowUp(MStationWindows& windows, tReviewStart start) {
    // The handler may be missing here, since a review without images can open without one; only
    // the images case needs it.
    const TVORNFileHandler* handler = getCurrentInputHandler();
    switch (start) {
    case tReviewStart::withoutImages:
        windows.PostReviewCommand(cSelectImageWindow, kFollowUpDelay);
        break;
    case tReviewStart::barcodeWithoutImages:
        windows.PostReviewCommand(cNewSchoolSitting, kFollowUpDelay);
        break;
    case tReviewStart::images:
        // The start-sitting flag decides: chosen images in school mode lead to a new sitting only
        // while it is set.
        if (IsSchoolPhotographyMode() && handler && handler->IsStartSitting())
            windows.PostReviewCommand(cNewSchoolSitting, kFollowUpDelay);
        break;
    }
}

bool openReviewWindow(short count, tReviewStart start) {
    MStationWindows& windows = stationWindows();
    // One review window at a time, and only over an existing main window. These refusals are
    // silent, unlike the two failures below, which are reported and bring the main window back.
    if (count < 0 || !windows.MainWindowExists() || windows.ReviewWindowExists())
        return false;
    switch (windows.OpenReviewWindow(count, start)) {
    case tReviewWindowResult::opened:
        postFollowUp(windows, start);
        return true;
    case tReviewWindowResult::missing:
        sayNotAvailable("The review window");
        break;
    case tReviewWindowResult::failed:
        DisplayFailureMessage(" Error in Trying to Create PreviewImageWindow!");
        break;
    }
    windows.ShowMainWindow();
    return false;
}

// The batch's choice of customer images: the handler with its list filled, the count (-1 when
// cancelled). The special-database filter is off while the operator chooses.
long chooseCustomerImages(TVORNFileHandler& handler, short prompt) {
    gIsSpecialDbMode = false;
    const long count = chooseIntoList(handler, prompt, defaultFolder(handler));
    gIsSpecialDbMode = true;
    return count;
}

} // namespace

// Both hooks start out pointing at the defaults above, so callers can use them without a null test
// before anything is installed.
constinit vorn::Installed<MReviewQuestions*> gReviewQuestions{&gNoQuestions};
constinit vorn::Installed<MCustomerPrinting*> gCustomerPrinting{&gNoCustomerPrinting};

bool DoCreatePreviewImageWindow(short count) { return openReviewWindow(count, tReviewStart::images); }

bool DoNewPreviewImages(bool chooseFolder) {
    refreshMainImagesFolder();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return false;
    // postFollowUp reads this flag: left false, a review of chosen images asks for no new school
    // sitting.
    handler->SetStartSitting(false);
    const FSSpec start = defaultFolder(*handler);
    setDefaultFolder(folderFormPath(start));
    long count = -1;
    // The parameter hides the chooseFolder function within this body; the dialog is reached
    // through chooseFolderAt. A cancelled folder choice leaves count at -1, which reviewList
    // passes over in silence.
    if (!chooseFolder) {
        count = chooseIntoList(*handler, kChooseImagesPrompt, start);
    } else if (const std::optional<FSSpec> folder = chooseFolderAt(kChooseFolderPrompt, start)) {
        count = gatherFolder(*handler, *folder);
    }
    return reviewList(*handler, count, start);
}

void DoPreviewImagesWithBaseName() {
    refreshMainImagesFolder();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    handler->SetStartSitting(false);
    const std::optional<FSSpec> folder = chooseFolderAt(kChooseFolderPrompt, defaultFolder(*handler));
    if (!folder)
        return;
    const std::optional<std::string> base = reviewQuestions().AskBaseName();
    if (!base)
        return;
    // The list is then pruned from its end, because removing an image shifts those behind it: of 3
    // images, dropping the third leaves 1 and 2 in place for the next steps. With -1 the loop does
    // not run at all.
    long count = gatherFolder(*handler, *folder);
    // Only the images whose names begin with the base name stay in the list.
    for (long position = count; position >= 1; --position)
        if (TImageFileObject* image = handler->GetImage(position);
            image && !beginsWith(pascalToUtf8(image->GetFileSpec().name.bytes), *base))
            handler->RemoveImageFromList(short(position));
    // Counted again after the pruning, but a -1 is kept, or an abandoned search would be taken for
    // an empty one and reported.
    if (count >= 0)
        count = handler->GetNumberOfFiles();
    reviewList(*handler, count, *folder);
}

void PreviewFromDirectory(const std::vector<FSSpec>& files) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    // Remembers refused items so that one message covers them all, however many there were. The
    // valid ones are still reviewed: of 3 files with 1 refused, the other 2 go into the list.
    bool skipped = false;
    for (const FSSpec& item : files) {
        std::filesystem::path path;
        if (pathFromFSSpec(&item, &path) == noErr && std::filesystem::is_directory(path)) {
            // Added to what the list holds already, as a chosen folder is.
            handler->InsertFilesFromReplyRecord({folderInsideOrNone(item)});
            continue;
        }
        std::unique_ptr<CFileObject> file = makeFileObject(item);
        if (!file || !handler->IsValidFile(file.get())) {
            skipped = true;
            continue;
        }
        // The list takes over the file object; file is empty after this.
        handler->AddToList(std::move(file));
    }
    if (skipped)
        DisplayFailureMessage("Invalid File(s)");
    if (handler->GetNumberOfFiles() == 0) {
        // When files were refused the operator has already had a message, so the one about missing
        // images is left out.
        if (!skipped)
            sayNoImages();
        return;
    }
    DoCreatePreviewImageWindow(short(handler->GetNumberOfFiles()));
}

long OpenOld(const std::vector<FSSpec>& files) {
    MStationWindows& windows = stationWindows();
    if (!windows.MainWindowExists() || files.empty())
        return 0;
    // Only the first item's type is looked at: a template or node file there sends the operator to
    // the editor. If the editor does not open, the main window is shown again and the items go on
    // to the preview below.
    if (windows.MainWindowIsFront()) {
        tCatalogEntry entry;
        const FSSpec& first = files.front();
        const OSType type =
            myPBGetCatInfoSyncName(first.vRefNum, first.parID, first.name, &entry) == noErr ? entry.type : 0;
        if (type == kTemplateFileType || type == kNodeFileType) {
            windows.HideMainWindow();
            if (!gotoTemplateEditor(type, first, nullptr))
                windows.ShowMainWindow();
        }
    }
    // The front window is asked for afresh, since the step above may have hidden the main window
    // for the editor.
    if (windows.MainWindowIsFront() || windows.ReviewWindowExists())
        PreviewFromDirectory(files);
    return 0;
}

long OpenOld(const std::vector<std::filesystem::path>& paths) {
    std::vector<FSSpec> files;
    bool missing = false;
    for (const std::filesystem::path& path : paths) {
        // Relative paths are completed from the current folder before a spec is made. Those that
        // fail are reported once and the rest are opened; if none is left, the other OpenOld
        // returns at once.
        if (const std::optional<FSSpec> spec = specOf(std::filesystem::absolute(path)))
            files.push_back(*spec);
        else
            missing = true;
    }
    if (missing)
        DisplayFailureMessage("Invalid File(s)");
    return OpenOld(files);
}

// Skips reviewList, so that the count of 0 opens the window instead of bringing the message about
// missing images.
bool EnterPreviewWindowWithoutImages() { return openReviewWindow(0, tReviewStart::withoutImages); }

bool EnterPreviewWindowWithoutImagesWithSettingDirectory() {
    const std::optional<FSSpec> folder = chooseFolderAt(kChooseImagesPrompt, mainImagesFolder());
    if (!folder)
        return false;
    // Without a handler the chosen folder is not recorded, yet the window is still opened.
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        handler->SetCurrentFile(*folder);
    return openReviewWindow(0, tReviewStart::barcodeWithoutImages);
}

void FindImageAndEnterEmail() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    MReviewQuestions& questions = reviewQuestions();
    const FSSpec main = mainImagesFolder();
    // The name a customer types is only ever looked up among the main images folder's folders.
    const bool customFolder = getMyInternetUploadPrefs()->customFolderName != 0;
    // The configured name is taken without the folder check that a typed one goes through; a wrong
    // one shows up only when findImage fails.
    if (customFolder)
        gFolderString = getCustomFolderName().text();
    while (!customFolder) {
        // Asked again until the name fits a folder, each time with the last name entered; only a
        // cancelled question leaves the loop.
        const std::optional<std::string> name = questions.AskKioskFolderName(gFolderString);
        if (!name)
            return;
        gFolderString = *name;
        std::filesystem::path mainPath = folderFormPath(main);
        FSSpec mainSpec;
        if (!mainPath.empty() && myMakeFSSpecFromPath(mainPath, &mainSpec) == noErr &&
            selectedAValidFolder(mainSpec, Str255::fromUtf8(*name), true))
            break;
    }
    const std::optional<SInt32> number = questions.AskKioskImageNumber();
    if (!number)
        return;
    // Emptied only once both answers are in, so cancelling a question leaves the list untouched.
    // Images from before would otherwise pass the count test below and be offered as the
    // customer's.
    handler->ClearFileList();
    if (!findImage(main, Str255::fromUtf8(gFolderString), *number) || handler->GetNumberOfFiles() == 0) {
        const std::string message =
            "Cannot Find Your Image:\rFolder ID: " + gFolderString + "\rImage ID: " + std::to_string(*number);
        DisplayFailureMessage(message.c_str());
        return;
    }
    handler->SetCurrentFile(1);
    TImageFileObject* image = handler->GetImage(1);
    // The spec is copied, so it does not depend on the image object in the list. Positions count
    // from 1, and only the first image found is offered.
    const FSSpec file = image ? image->GetFileSpec() : FSSpec();
    if (image && questions.ConfirmKioskImage(file)) {
        if (const auto addresses = questions.EnterEmailAddresses(file)) {
            // The addresses are the customer's order: they are kept where the upload reads them,
            // and the customer is told when they could not be.
            std::vector<tEmailRecord> records;
            for (const std::string& address : *addresses)
                records.push_back({"", "", address});
            if (!keepEmailAddresses(file, records))
                DisplayFailureMessage("Your e-mail addresses could not be saved. Please ask for help.");
        }
    }
    handler->ClearFileList();
}

namespace {

// A batch over customer images the operator chooses: an empty choice is said, a cancelled one
// does nothing; the list is emptied afterwards.
void customerBatch(short prompt, const std::function<void(TVORNFileHandler&)>& work) {
    refreshMainImagesFolder();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    // Images already in the list take part in the batch too, since the count and the work cover
    // the whole list.
    const long count = chooseCustomerImages(*handler, prompt);
    if (count == 0)
        sayNoImages();
    if (count > 0)
        work(*handler);
    // After a cancelled dialog the list keeps what it held before.
    if (count >= 0)
        handler->ClearFileList();
}

} // namespace

void PrintAllOrders() {
    customerBatch(kChooseImagesPrompt, [](TVORNFileHandler&) {
        if (!gCustomerPrinting.get()->PrintAllOrders())
            sayNotAvailable("Printing all orders");
    });
}

void CreateCustomerInfoFiles() {
    customerBatch(kCustomerFilesPrompt,
                  [](TVORNFileHandler& handler) { (void)createCustomerFilesForList(handler, false); });
}

long MarkLastOneAsSpecial() {
    refreshMainImagesFolder();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return -1;
    // No handler, a cancelled choice and a folder without a path all answer -1; otherwise the
    // answer is that of markLastImagesAsYearbookPhotos.
    const std::optional<FSSpec> folder = chooseFolderAt(kYearbookFolderPrompt, defaultFolder(*handler));
    if (!folder)
        return -1;
    std::filesystem::path path;
    if (pathFromFSSpec(&*folder, &path) != noErr)
        return -1;
    return markLastImagesAsYearbookPhotos(path);
}

void PrintCanvasForAllFilesInFolder() {
    refreshMainImagesFolder();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    gIsSpecialDbMode = false;
    const std::optional<FSSpec> folder = chooseFolderAt(kCanvasForCustomersPrompt, defaultFolder(*handler));
    // Set before the answer is tested, so that a cancelled dialog turns the filter back on as
    // well.
    gIsSpecialDbMode = true;
    if (!folder)
        return;
    // The folder reaches printCanvasForCustomers through the handler's current location; no images
    // are gathered here.
    handler->SetCurrentFile(*folder);
    (void)printCanvasForCustomers(*handler);
    handler->ClearFileList();
}
