// The review window's own menu commands, the control events of its bar and views, and
// Command-Delete. What is enabled is decided in the model (ReviewCommands.h).

#include "windows/review/PreviewImageWindow.h"

#include "capture/CameraHandler.h"
#include "capture/SchoolModeFiles.h"
#include "capture/tethered/CameraControls.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "windows/printing/PrintPreview.h"
#include "review/PreviewPicture.h"
#include "review/ReviewCommands.h"
#include "review/ReviewModes.h"
#include "review/ReviewPicture.h"
#include "windows/review/AdjustmentPanelWindow.h"
#include "windows/review/CameraPreviewView.h"
#include "windows/review/PreviewImageView.h"
#include "windows/review/RGBValuesUnderMouse.h"
#include "windows/review/SlideShow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "sittings/ChangeCodes.h"
#include "windows/sittings/ImageSelectionWindows.h"
#include "sittings/EmailRecordsBuffer.h"
#include "sittings/ImageFileList.h"
#include "sittings/KeptImageAdjustments.h"
#include "sittings/ImageFileObject.h"
#include "sittings/InternetUploadFolder.h"
#include "sittings/SettingsToMany.h"
#include "sittings/VORNFileHandler.h"
#include "windows/sittings/EmailEntryWindow.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr OSType kColourButton = fourCC("colr");
constexpr OSType kFullScreenPairButton = fourCC("2upb");
constexpr OSType kChromaKeyTemplateButton = fourCC("chtm");
constexpr OSType kFolderText = fourCC("fold");
constexpr OSType kFromField = fourCC("from");
constexpr OSType kToField = fourCC("toim");
constexpr OSType kMarkedEmailField = fourCC("eml1");
constexpr short kDeleteAllAlert = 1075;
constexpr short kMarkRangeViewID = 1092;
constexpr short kEmailForMarkedViewID = 1262;
constexpr short kLoadingProgressWindow = 9003;
// The picture beside the e-mail entry's fields.
constexpr Point kEmailPictureRoom{420, 360};
constexpr const char* kSelectImageToEdit = "Please Select an Image to Edit\xC9";
constexpr const char* kSelectImageToDelete = "Please Click to Select an Image to Delete\xC9";
constexpr const char* kSelectImageFirst = "Please select an image first\xC9";

} // namespace

// The enabling runs in two stages: TWindow sets its own commands first, then the facts of the
// window, the sitting and the preferences are gathered into one tReviewCommandState, and
// reviewCommandEnabled is asked about each command of kReviewWindowCommands in turn. A new
// condition belongs in that state, so that the decision stays in the model and not here.
void TPreviewImageWindow::DoSetupMenus() {
    TWindow::DoSetupMenus();
    TVORNFileHandler* handler = getCurrentInputHandler();
    tReviewCommandState state;
    state.mode = fMode;
    state.schoolMode = IsSchoolPhotographyMode();
    // Without a current input handler the sitting counts as not running, and both counts are 0.
    state.sittingRunning = handler && handler->IsStartSitting();
    state.fileCount = handler ? handler->GetNumberOfFiles() : 0;
    state.markedCount = handler ? handler->GetNumberOfMarkedImages() : 0;
    state.shownImage = GetShownPosition() > 0;
    state.keepImageProperties = getMyInputPrefs()->keepImageProperties != 0;
    state.colourAdjustRecords = getMyNewOneUpPrefs()->useCoreImageColorAdjust != 0;
    state.specialDatabaseMode = gIsSpecialDbMode;
    state.acceptAllFiles = getMyInputPrefs()->schoolAcceptAllFiles != 0;
    state.barcodeMode = fBarcodeMode;
    // The strip is looked up afresh each time the menus are set up, so no flag has to follow its
    // opening and closing.
    state.thumbnailStripOpen = findThumbnailStrip() != nullptr;
    state.ckPropertyRecords = getMyNewOneUpPrefs()->keepCKPropertiesInImage != 0;
    state.pageImageKeyed = KeyedPageImage() != nullptr;
    // An empty answer leaves the command as TWindow::DoSetupMenus left it; only a definite true or
    // false reaches Enable.
    for (long command : kReviewWindowCommands)
        if (const std::optional<bool> enabled = reviewCommandEnabled(command, state))
            Enable(command, *enabled);
}

// True means the command was taken, even where nothing could be done for want of a handler, a
// strip or a picture. False comes only from the default case, for a command that is not listed
// here.
bool TPreviewImageWindow::DoReviewCommand(CommandNumber command) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    switch (command) {
    case cNewSchoolSitting:
        NewSchoolPhotographySitting({});
        return true;
    case cLoadSchoolInfo:
        OpenOrderSummary();
        return true;
    case cSchoolWindow:
        OpenSchoolWindow();
        return true;
    case cPackageButtonsWindow:
        OpenPackageButtons();
        return true;
    case cGraphicsCategoryWindow:
        OpenGraphicsCategoryWindow();
        return true;
    case cChromaKeyOrderWindow: {
        // The template the chroma-key page shows (the default one, or the one the operator chose
        // in its place), else the default one.
        FSSpec ckTemplate;
        // The page stays null outside the composed page modes, and then both steps that need it
        // are passed over and the default template's name is used.
        TDropView* page = isComposedPageReviewMode(fMode) ? findDropView(*this) : nullptr;
        // The cells draw each image from its record: the page's key goes there first, so that a
        // node keyed on the page shows keyed in its cell and in the order's print.
        if (page)
            page->GetPage().SaveNodeRecords();
        // A page with an unnamed template file counts as having none, so the preference's default
        // name stands in. In that case only the name of ckTemplate is filled here.
        if (page && !page->GetPage().TemplateFile().name.empty())
            ckTemplate = page->GetPage().TemplateFile();
        else
            ckTemplate.name.assign(getMyNewOneUpPrefs()->defaultCKTemplateName.text());
        (void)openChromaKeyOrderWindow(ckTemplate);
        KeepFloatingWindowsOffThePicture();
        return true;
    }
    // Four commands share one call: the first argument names the direction and the second says
    // whether to go the whole way. Previous Page gives 'frst' and false, Last Page gives 'last'
    // and true. With no strip open the command is still taken.
    case cThumbnailsFirstPage:
    case cThumbnailsPreviousPage:
    case cThumbnailsNextPage:
    case cThumbnailsLastPage:
        // The strip's 'frst' and 'last' buttons, a page at a time or (with the Alt key's meaning)
        // to the end.
        if (TThumbnailStripWindow* strip = findThumbnailStrip())
            (void)strip->ScrollTo(command == cThumbnailsFirstPage || command == cThumbnailsPreviousPage
                                      ? fourCC("frst")
                                      : fourCC("last"),
                                  command == cThumbnailsFirstPage || command == cThumbnailsLastPage);
        return true;
    case cThumbnailsJump:
        if (TThumbnailStripWindow* strip = findThumbnailStrip())
            strip->JumpToImage();
        // The window takes control back whether or not a strip was found; the same holds for the
        // repeated add below.
        RegainControl();
        return true;
    case cThumbnailsRepeatAdd:
        if (TThumbnailStripWindow* strip = findThumbnailStrip())
            strip->AddFiles();
        RegainControl();
        return true;
    case cPrintCanvasOnce:
        // A capture kept with Keep and Print: the current canvas once, on the current printer, as
        // the toolbar's Print prints it.
        ChoosePrintOption(cPrintNow);
        return true;
    case cNextCustomer:
        (void)GetNextCustomer();
        return true;
    case cPreviousCustomer:
        (void)GetPreviousCustomer();
        return true;
    case cFindCustomer:
        (void)FindCustomer();
        return true;
    case cEditCustomer:
        (void)GetCustomerAndEdit();
        return true;
    case cCheckStudentDatabase:
        CheckStudentDatabase();
        return true;
    case cMarkOrderedImages:
        MarkOrderedImages();
        return true;
    case cSaveCurrentWithNewName:
        (void)SaveCurrentWithNewName();
        return true;
    case cSaveMarkedAsChromaKey:
        (void)SaveMarkedAsChromaKey();
        return true;
    // CustomRotation takes a short, so the shown position is narrowed on the way. The position is
    // not tested here: 0, which DoSetupMenus reads as no shown image, would be passed on as it is.
    case cCustomRotation:
        if (handler)
            handler->CustomRotation(short(GetShownPosition()));
        return true;
    case cSlideShowControls:
        if (TSlideShow* show = getSlideShow())
            show->OpenControlWindow();
        return true;
    // openCameraControls answers false when it has nothing to open for the current camera handler,
    // and that answer alone brings up the message.
    case cCameraControls:
        if (!openCameraControls(getCurrentCameraHandler()))
            DisplayFailureMessage("The camera controls are there for a tethered Nikon or Canon camera only.");
        return true;
    case cDeleteAllAndRestart:
        // Only answer 1 of the alert goes on. Another answer, or no current camera handler, leaves
        // the sitting as it is, and the command still counts as taken.
        if (Alert(kDeleteAllAlert) == 1)
            if (TCameraHandler* camera = getCurrentCameraHandler())
                camera->DeleteAllandRestartSitting();
        return true;
    // The removal works on marks, so the images are marked first and the marked ones removed
    // after; the other way round only those the operator had marked before would go. The folder
    // text in the bar is emptied even when there is no handler.
    case cRemoveEverything:
        if (handler) {
            handler->MarkAllImages(true, true);
            handler->RemoveMarkedImages(1);
        }
        if (TView* bar = GetTestWindowBar())
            if (auto* folder = findSubViewAs<TStaticText>(*bar, kFolderText))
                folder->SetText("");
        return true;
    case cMarkRange:
        MarkRange();
        return true;
    case cApplyToAll:
    case cApplyColourToAll:
        ApplyShownToAll(command);
        return true;
    // The selected node takes these itself; otherwise the page's keyed image does.
    case cSaveMaskFirst:
    // The three mask commands must be consecutive numbers, first, first + 1 and last. If the last
    // ever equalled one of the others, the switch would have a duplicate case and would not
    // compile. The command itself is handed on, so that SaveMask can tell them apart.
    case cSaveMaskFirst + 1:
    case cSaveMaskLast:
        if (TDropPreviewImage* node = KeyedPageImage())
            (void)node->SaveMask(command);
        return true;
    case cFileInformation:
        ShowFileInformation(true);
        return true;
    case cSelectImageWindow:
        gotoSelectImageWindow();
        return true;
    case cResetShownProperties:
    case cResetAllProperties:
    case cResetMarkedProperties:
        ResetImageProperties(command);
        return true;
    case cEnterEmailForMarked:
        EnterEmailForMarked();
        return true;
    case cEnterEmailForShown:
        GotoEnterEmailWindow();
        return true;
    // Both commands open the same preview; the flag is true for the high-resolution one only. The
    // ordinary command can still end at full size, because ShowFullScreenPreview also looks at the
    // zoomToFullResolution preference.
    case cFullScreenPreview:
    case cHighResolutionFullScreen:
        ShowFullScreenPreview(command == cHighResolutionFullScreen);
        return true;
    case cRGBValuesWindow:
        (void)openRGBValuesWindow();
        return true;
    // The colour window needs a 'cpic' view that really is a TCameraPreviewView and has a picture.
    // Otherwise the command is taken and nothing opens.
    case cColourAdjustWindow:
        if (auto* view = dynamic_cast<TCameraPreviewView*>(FindSubView(fourCC("cpic"))); view && view->GetOffscreen())
            (void)view->OpenColorAdjustWindow();
        return true;
    // These two are taken with nothing done, which keeps them out of the default case and its
    // false.
    case cSchoolNothing:
    case cReviewNothing:
        return true;
    default:
        return false;
    }
}

// The event is known by the identifier of the control it came from, and the answer tells whether
// it was used. The chroma-key template button works on the composed pages only: in another mode it
// falls through to the last test and comes back as false.
bool TPreviewImageWindow::DoReviewControlEvent(OSType source) {
    if (source == kChromaKeyTemplateButton && isComposedPageReviewMode(fMode)) {
        (void)OpenCKTemplateWindow();
        return true;
    }
    if (source == kFullScreenPairButton) {
        ShowTwoSideBySide(getMyPreviewPrefs()->zoomToFullResolution != 0);
        return true;
    }
    if (source != kColourButton)
        return false;
    // The shown image of modes 1 and 4, or the page image of the page modes.
    TImageFileObject* image = nullptr;
    // The image stays null when there is no list, no image at that position or no page image.
    // colourPanelStep is told so and picks the message.
    if (isSingleImageReviewMode(fMode))
        image = fWatchedList ? fWatchedList->At(GetShownPosition()) : nullptr;
    else if (TDropPreviewImage* node = PageImage(); node && fWatchedList)
        image = fWatchedList->At(node->GetNode().ImagePosition());
    // The open case uses the image with no test of its own, so colourPanelStep must answer open
    // only when its second argument is true.
    switch (colourPanelStep(getMyNewOneUpPrefs()->useCoreImageColorAdjust != 0, image != nullptr)) {
    case tColourPanelStep::notTurnedOn:
        DisplayFailureMessage("Preference NOT Turned ON!");
        break;
    case tColourPanelStep::noImage:
        DisplayFailureMessage(kSelectImageToEdit);
        break;
    case tColourPanelStep::open:
        // A false answer from the panel means nothing is announced and no picture is read again,
        // but the button's event still counts as handled.
        if (!adjustImageFile(image->GetFileSpec()))
            break;
        // Every picture of the image follows the values now kept with it: the thumbnails and
        // the page's nodes read it again on hearing of it, the shown picture here.
        if (fWatchedList)
            fWatchedList->Changed(cNewColorAdjustment, image);
        // Only the single-image modes load here; in the page modes the Changed call just above has
        // to be enough.
        if (isSingleImageReviewMode(fMode))
            LoadPictures();
        break;
    }
    return true;
}

// Command-Delete acts by mode: a shown image is moved to the trash, a page mode only asks for an
// image to be clicked. The event then goes on to TWindow in each case, also after the key was
// acted on.
void TPreviewImageWindow::DoCommandKeyEvent(const tKeyEvent& event) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (event.character == kBackspaceCharacter) {
        if (isSingleImageReviewMode(fMode)) {
            // With no handler or no shown image the key does nothing, and no message is shown.
            if (const long shown = GetShownPosition(); handler && shown > 0)
                (void)handler->MoveImageToTrash(short(shown), false);
        } else if (isPageReviewMode(fMode)) {
            // The page's image views come with the drop page: no image on it can be chosen yet.
            DisplayFailureMessage(kSelectImageToDelete);
        }
    }
    TWindow::DoCommandKeyEvent(event);
}

// The shown image's framing and colour (1241), or its image-adjustment record (2222), given to
// the images the operator chooses. On the composed pages 1241 gives the page image's chroma-key
// record, its keying and masks with it.
void TPreviewImageWindow::ApplyShownToAll(CommandNumber command) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (command == cApplyToAll && isComposedPageReviewMode(fMode)) {
        // ChosenPageImage may give none, and a node can be without an image; both end in the same
        // message, before the node's record is touched.
        TDropPreviewImage* node = ChosenPageImage();
        if (!handler || !node || !node->GetNode().HasImage()) {
            DisplayFailureMessage(kSelectImageFirst);
            return;
        }
        // The node's own record is written before the others are given theirs, so that what the
        // page shows now is already kept with its image when the values are handed round.
        node->SaveCKPropertiesToFile();
        (void)node->ApplyCKPropertiesToAllFiles();
        RegainControl();
        return;
    }
    TImageFileObject* shown = nullptr;
    if (isSingleImageReviewMode(fMode)) {
        // The image is asked of the handler here, not of fWatchedList, because the two apply
        // functions below work on the handler's images.
        shown = handler ? handler->GetImage(GetShownPosition()) : nullptr;
    } else if (TDropPreviewImage* node = PageImage(); handler && node && node->GetNode().HasImage()) {
        // On the pages: the selected view, or the only image view of a one-image page.
        shown = handler->GetImage(short(node->GetNode().ImagePosition()));
    }
    if (!shown) {
        DisplayFailureMessage(kSelectImageFirst);
        return;
    }
    // DoReviewCommand sends only two commands here, so the else branch stands for
    // cApplyColourToAll. A third command routed to this method would be treated as that one too.
    if (command == cApplyToAll)
        (void)ApplyZoomShiftColorSettingsToAllImages(*handler, *shown);
    else
        (void)ApplyNewColorAdjustSettingsToAllImages(*handler, *shown);
    RegainControl();
}

// A dialog of the window's commands; the window is the operator's again afterwards.
OSType TPreviewImageWindow::PoseDialog(TWindow& dialog) {
    // The dialog is hidden but not freed, and its owner is the caller. MarkRange can therefore
    // read its fields after this returns, and EnterEmailForMarked can pose the same dialog again
    // after a refused address.
    const OSType answer = PoseModally(dialog);
    dialog.Show(false);
    RegainControl();
    return answer;
}

// The steps go from visible to active: the window is shown, then selected, then its widget is
// activated if it has one, and last it becomes the application's target for commands. It is called
// after dialogs and previews, which take these from the window.
void TPreviewImageWindow::RegainControl() {
    Show(true);
    Select();
    if (QWidget* widget = widgetOf(*this))
        widget->activateWindow();
    // The menus are the window's again at once, not only when the window system activates it.
    if (gApplication)
        gApplication->SetTarget(this);
}

void TPreviewImageWindow::MarkRange() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    // Positions are shorts in MarkRange, so the count is held at 32767: with 40000 files the
    // dialog offers 1 to 32767. With no handler the count is 0, and the dialog is not even made.
    const short files = handler ? short(std::min<long>(handler->GetNumberOfFiles(), 32767)) : 0;
    std::unique_ptr<TWindow> dialog = files > 0 ? NewTemplateWindowOrNull(kMarkRangeViewID) : nullptr;
    if (!dialog)
        return;
    // GetImageToPrint can give a number outside the list, and then the range starts at 1. With 120
    // files, an answer of 45 opens the dialog with 45 to 120, while 0 or 121 opens it with 1 to
    // 120.
    short current = GetImageToPrint(false);
    if (current < 1 || current > files)
        current = 1;
    auto* from = findSubViewAs<TCheckNumberText>(*dialog, kFromField);
    auto* to = findSubViewAs<TCheckNumberText>(*dialog, kToField);
    if (!from || !to)
        return;
    // Both fields get the same limits, 1 to the number of files; only their starting values
    // differ.
    for (auto [field, value] : {std::pair{from, current}, std::pair{to, files}}) {
        field->SetMin(1);
        field->SetMax(files);
        field->SetText(std::to_string(value));
    }
    from->SelectAll();
    // Anything but OK marks nothing. The handler cannot be null here, since files is above 0 only
    // with a handler.
    if (PoseDialog(*dialog) == kOKIdentifier)
        handler->MarkRange(true, short(from->GetValue()), short(to->GetValue()), true);
}

// The dialog is posed again and again until an address is accepted or the operator leaves it with
// something other than OK. An accepted address is kept in fEmailAddress and offered the next time,
// so that one address can be given to several sets of marked images.
void TPreviewImageWindow::EnterEmailForMarked() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    std::unique_ptr<TWindow> dialog = handler ? NewTemplateWindowOrNull(kEmailForMarkedViewID) : nullptr;
    auto* field = dialog ? findSubViewAs<TEditText>(*dialog, kMarkedEmailField) : nullptr;
    // This one test covers a missing handler, a missing window resource and a missing field, as
    // each leaves the field null.
    if (!field)
        return;
    field->SetText(fEmailAddress);
    for (;;) {
        field->SelectAll();
        if (PoseDialog(*dialog) != kOKIdentifier)
            return;
        const std::string address = field->GetText();
        // An address longer than a Str63 holds is refused with the same message as a malformed
        // one. Without the length test it would not fit the string made from it below.
        if (isValidEmailAddress(address) && address.size() <= Str63::kCapacity) {
            // Only the first slot is filled; the others go to the handler as empty strings.
            Str63 emails[TImageFileObject::kEmailCount];
            emails[0] = Str63(address);
            handler->SetEmailForMarked(emails);
            fEmailAddress = address;
            return;
        }
        DisplayFailureMessage("Invalid E-mail Address");
    }
}

// With no list the image is null, and the other overload returns at once.
void TPreviewImageWindow::ShowFullScreenPreview(bool highResolution) {
    ShowFullScreenPreview(highResolution, fWatchedList ? fWatchedList->At(GetShownPosition()) : nullptr);
}

// The picture is decoded off the event thread, given the adjustments kept with its file, and
// handed over to the preview window. While it is decoded the window or the image may go, so what
// is needed from the image is read beforehand, and both are tested again before they are used.
void TPreviewImageWindow::ShowFullScreenPreview(bool highResolution, TImageFileObject* image) {
    if (!image)
        return;
    const bool fullSize = highResolution || getMyPreviewPrefs()->zoomToFullResolution != 0;
    const FSSpec file = image->GetFileSpec();
    // A static image is shown unturned, whatever rotation it carries.
    const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
    // The display's size in device pixels; the file's own size at full resolution.
    Point room{};
    if (!fullSize)
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Points are multiplied by the pixel ratio, and Point takes height first: a 1440 by
            // 900 screen at ratio 2 gives Point{1800, 2880}. Both are held at 32767, the most an
            // SInt16 takes. Without a primary screen the room stays zero, as it does at full size.
            const QSize size = screen->size() * screen->devicePixelRatio();
            room = Point{SInt16(std::min(size.height(), 32767)), SInt16(std::min(size.width(), 32767))};
        }
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    if (fullSize) {
        progress.Start(-1, kLoadingProgressWindow, Str255("Loading High Res Image\xC9"), 0);
        progress.SetText1(file.name);
    }
    vorn::tOwnedOffscreen picture;
    // The flag is shared, so this copy can still be read after the window has been destroyed.
    // Reading fAlive itself after the wait would go through a window that may no longer exist.
    const std::shared_ptr<bool> alive = fAlive;
    vorn::runOffEventThread([&] { picture = loadReviewPicture(file, rotation, room); });
    // The indicator is stopped before the tests below, so that it does not stay up when one of
    // them returns early.
    if (fullSize)
        progress.Stop();
    // The window, or the image, may have gone while the picture was decoded.
    if (!*alive || !fWatchedList || fWatchedList->GetIdentityItemNo(image) < 1)
        return;
    if (!picture) {
        DisplayFailureMessage("The image could not be read.");
        return;
    }
    // An identity adjustment changes nothing, so the pass over the picture is skipped.
    if (const vorn::tImageAdjustments fine = keptImageAdjustments(file); !fine.isIdentity()) {
        // Stop leaves the preview unshown.
        std::optional<vorn::tOwnedOffscreen> adjusted = adjustWithProgress(picture.get(), fine);
        // The flag comes first, because this wait too may outlast the window.
        if (!*alive || !adjusted)
            return;
        // An answer that is there but holds no picture means the adjustment failed, unlike the
        // missing answer above, which means it was stopped. The picture as read is kept and shown
        // after the message.
        if (*adjusted)
            picture = std::move(*adjusted);
        else
            DisplayFailureMessage("The image's adjustment could not be applied: it is shown as read.");
    }
    (void)DoPrintPreviewWithSlideWindow(std::move(picture), nullptr, 1, 1, image, nullptr);
    RegainControl();
}

// The pair comes from the two views of the two-image mode, each found by its container. Two
// pictures are shown side by side, one alone goes to the ordinary full-screen preview, and none
// brings a message.
void TPreviewImageWindow::ShowTwoSideBySide(bool highRes) {
    TView* main = GetPreviewMainView(kTwoImagesReviewMode);
    // A side counts only when its container, its view, the view's picture and the view's image are
    // all there; otherwise the answer is null, and the callers need test nothing else.
    const auto viewIn = [main](OSType container) -> TPreviewImageView* {
        TView* holder = main ? main->FindSubView(container) : nullptr;
        auto* view = holder ? findSubViewAs<TPreviewImageView>(*holder, fourCC("pvim")) : nullptr;
        return view && view->GetOffscreen() && view->GetImage() ? view : nullptr;
    };
    TPreviewImageView* first = viewIn(fourCC("ctr1"));
    TPreviewImageView* second = viewIn(fourCC("ctr2"));
    if (!first && !second) {
        DisplayFailureMessage("Need Two Images!!!");
        return;
    }
    // Exactly one side is filled here, since the case of neither has returned already. The cast is
    // needed because GetImage gives a const image and the preview takes a changeable one.
    if (!first || !second) {
        ShowFullScreenPreview(getMyPreviewPrefs()->zoomToFullResolution != 0,
                              const_cast<TImageFileObject*>((first ? first : second)->GetImage()));
        return;
    }
    TImageFileObject* images[2] = {const_cast<TImageFileObject*>(first->GetImage()),
                                   const_cast<TImageFileObject*>(second->GetImage())};
    vorn::tOwnedOffscreen pictures[2];
    // At high resolution both files are read again, one after the other. Otherwise the pictures
    // already in the views are copied, which needs no decoding and no wait.
    if (highRes) {
        const std::shared_ptr<bool> alive = fAlive;
        for (int i = 0; i < 2; ++i) {
            const FSSpec file = images[i]->GetFileSpec();
            const float rotation = images[i]->IsStaticImage() ? 0 : images[i]->GetRotation();
            // An empty Point sets no limit on the size, as in ShowFullScreenPreview at full size.
            vorn::runOffEventThread([&] { pictures[i] = loadAdjustedReviewPicture(file, rotation, Point{}); });
            if (!*alive)
                return;
        }
        // The list is asked about both images after the second decode, as either may have left it
        // during the waits.
        for (TImageFileObject* image : images)
            if (!fWatchedList || fWatchedList->GetIdentityItemNo(image) < 1)
                return;
    } else {
        // Copies are handed over because the preview window takes ownership of its pictures, while
        // the views go on drawing their own.
        pictures[0] = vorn::tOwnedOffscreen(myDuplicateGWorld(first->GetOffscreen()));
        pictures[1] = vorn::tOwnedOffscreen(myDuplicateGWorld(second->GetOffscreen()));
    }
    // One unreadable picture gives up the pair: the other is not shown alone.
    if (!pictures[0] || !pictures[1]) {
        DisplayFailureMessage("The image could not be read.");
        return;
    }
    (void)DoPrintPreviewWithSlideWindow(std::move(pictures[0]), std::move(pictures[1]), 1, 2, images[0], images[1]);
    RegainControl();
}

// The customer's addresses are stored in three steps: on the image, beside its file, and by
// copying the image to the upload folder. A failure stops the steps after it but does not undo
// those before, so a missing upload folder leaves the addresses kept.
void TPreviewImageWindow::GotoEnterEmailWindow() {
    if (!isSingleImageReviewMode(fMode))
        return;
    const long position = GetShownPosition();
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileObject* image = fWatchedList ? fWatchedList->At(position) : nullptr;
    if (!handler || !image) {
        SysBeep(1);
        SysBeep(1);
        return;
    }
    // The handler's current file is set to the shown image before the picture is read, so it stays
    // set even when the entry is then cancelled.
    handler->SetCurrentFile(short(position));
    const FSSpec file = image->GetFileSpec();
    const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
    vorn::tOwnedOffscreen picture;
    const std::shared_ptr<bool> alive = fAlive;
    // The room is given height first, so the picture is read to fit 420 high by 360 wide.
    vorn::runOffEventThread([&] { picture = loadAdjustedReviewPicture(file, rotation, kEmailPictureRoom); });
    if (!*alive)
        return;
    // The menu bar is away only while the customer types. It comes back before the answer is
    // looked at, so that a cancelled entry restores it too.
    HideMenuBar();
    const std::optional<std::vector<tEmailRecord>> records =
        enterEmailAddresses(std::move(picture), emailAddressesOfImage(file));
    ShowMenuBar();
    RegainControl();
    // The image may have left the list while the customer typed.
    if (!records || !*alive || !fWatchedList || fWatchedList->GetIdentityItemNo(image) < 1)
        return;
    // The addresses go with the image: the first on the image itself, all of them kept for the
    // upload, and the image into the upload folder.
    Str63 emails[TImageFileObject::kEmailCount];
    // An empty list of records is an answer too, unlike a missing one: the slots then stay empty,
    // and SetEmails gives the image those empty slots.
    if (!records->empty())
        emails[0] = Str63(records->front().address);
    image->SetEmails(emails);
    if (!keepEmailAddresses(file, *records)) {
        DisplayFailureMessage("The e-mail addresses could not be saved.");
        return;
    }
    FSSpec upload;
    if (!findInternetUploadFolder(upload)) {
        DisplayFailureMessage("The internet upload folder cannot be found: the e-mail addresses were kept beside "
                             "the image, and the image was not copied for upload.");
        return;
    }
    (void)SaveFileToInternetUploadFolder(*handler, short(position));
    LoadPictures();
}

// An image counts as addressed when its first slot holds text, the slot that EnterEmailForMarked
// and GotoEnterEmailWindow fill. The first copy that fails ends the run; copies already made are
// left in place.
void TPreviewImageWindow::SaveAddressedImagesForUpload(TVORNFileHandler& handler) {
    const short count = short(std::min<long>(handler.GetNumberOfFiles(), 32767));
    for (short position = 1; position <= count; ++position)
        if (const TImageFileObject* image = handler.GetImage(position); image && image->GetEmail(0).length() > 0)
            if (!SaveFileToInternetUploadFolder(handler, position))
                return;
}

// The shown image is reset by itself, with a message when there is none. The other two commands
// walk the list, and an image is taken either because the command is for all of them or because it
// is marked.
void TPreviewImageWindow::ResetImageProperties(CommandNumber command) {
    if (!fWatchedList)
        return;
    // The reset comes before the announcement, so that those who listen to the list read the new
    // values.
    const auto reset = [this](TImageFileObject* image) {
        image->ResetProperties();
        fWatchedList->Changed(cReviewRotationSet, image);
    };
    if (command == cResetShownProperties) {
        if (TImageFileObject* image = fWatchedList->At(GetShownPosition()))
            reset(image);
        else
            DisplayFailureMessage(kSelectImageFirst);
        return;
    }
    // From the last to the first, as the list announces them.
    for (long position = fWatchedList->GetSize(); position >= 1; --position)
        if (TImageFileObject* image = fWatchedList->At(position);
            image && (command == cResetAllProperties || image->IsImageMarked()))
            reset(image);
}
