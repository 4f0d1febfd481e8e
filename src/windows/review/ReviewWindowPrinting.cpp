// The review window's prints: the print options, the package prints and the images a print takes.
#include "windows/review/PreviewImageWindow.h"

#include "droppage/DropPage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/DropView.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/request/GeneralPrintHandler.h"
#include "review/ReviewModes.h"
#include "review/ReviewPrinting.h"
#include "windows/review/OneUpPreviewView.h"
#include "windows/review/PackageChoiceWindow.h"
#include "windows/review/PrintToolbarWindow.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <climits>

namespace {

bool printsThroughSpooler() { return getMyPrintServerPrefs()->backgroundPrinting != 0; }

} // namespace

// Gathers what reviewImageToPrint decides from. With no current canvas or no input handler, the
// matching field keeps its default from tImageToPrintState. The callers below each change one
// field of the returned copy before asking, so the window itself is untouched.
tImageToPrintState TPreviewImageWindow::ImageToPrintState() const {
    tImageToPrintState state;
    state.mode = fMode;
    if (const tNewCanvasSizesVersion14* canvas = getCurrentCanvas())
        state.canvasFillMode = canvas->imageSource;
    state.shownPosition = GetShownPosition();
    // A negative marked number is raised to 0 here.
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        state.leftPairPosition = std::max<short>(0, handler->GetMarkedImageNumber(1));
    return state;
}

short TPreviewImageWindow::GetImageToPrint(bool ignoreCanvas) {
    tImageToPrintState state = ImageToPrintState();
    state.ignoreCanvas = ignoreCanvas;
    return reviewImageToPrint(state);
}

// Asks the same question for a given canvas: its image source replaces that of the current canvas,
// while the mode and positions still come from the window.
short TPreviewImageWindow::GetImageToPrint(const tNewCanvasSizesVersion14& canvas) {
    tImageToPrintState state = ImageToPrintState();
    state.canvasFillMode = canvas.imageSource;
    return reviewImageToPrint(state);
}

namespace {

// The image of a page's only slot: its list position, 0 when the slot is empty or the page has
// more slots than one (counting those of its nodes).
long onlySlotImage(TDropView* page) {
    if (!page || page->GetPage().GetNumberOfCertainObject(fourCC("imag")) != 1)
        return 0;
    // The count above is of the page's "imag" objects, while the image is read from node 0, so the
    // number of nodes is checked on its own before Node(0) is asked for.
    const vorn::TDropNode* node = page->GetPage().GetNumberNodes() > 0 ? page->GetPage().Node(0) : nullptr;
    return node && node->HasImage() ? node->ImagePosition() : 0;
}

} // namespace

// The result is at least 1, so callers need no test for "none". In the one-up mode the page's slot
// counts only while a session is printing; otherwise the answer there is 1.
short TPreviewImageWindow::GetCurrentImage() {
    if (fMode == kNewOneUpReviewMode) {
        const long image = printRequestHost().IsSessionPrinting() ? onlySlotImage(GetDropPage()) : 0;
        // The range is tested before narrowing to short: a list position of 40000 gives 1 instead
        // of wrapping to a negative number.
        return image > 0 && image <= SHRT_MAX ? short(image) : short(1);
    }
    tImageToPrintState state = ImageToPrintState();
    state.ignoreCanvas = true;
    const short image = reviewImageToPrint(state);
    return image > 0 ? image : short(1);
}

// Null means that no single image can be named: there is no list, nothing is shown, or the page
// does not have exactly one slot with an image in it.
TImageFileObject* TPreviewImageWindow::GetCurrentImageObject() {
    if (!fWatchedList)
        return nullptr;
    if (isSingleImageReviewMode(fMode)) {
        const long shown = GetShownPosition();
        return shown > 0 ? fWatchedList->At(shown) : nullptr;
    }
    if (!isPageReviewMode(fMode))
        return nullptr;
    const long image = onlySlotImage(GetDropPage());
    // Positions count from 1, so the last one in range equals GetSize() and 0 stands for no image.
    return image > 0 && image <= long(fWatchedList->GetSize()) ? fWatchedList->At(image) : nullptr;
}

// True only when a page mode has no page built, and then the operator has already been told, so
// callers just return. The cast is there because GetDropPage is called from a const method.
bool TPreviewImageWindow::RefusesPagePrint() const {
    if (!isPageReviewMode(fMode) || const_cast<TPreviewImageWindow*>(this)->GetDropPage())
        return false;
    SysBeep(1);
    DisplayFailureMessage("The drag and drop page is not built: there is nothing to print.");
    return true;
}

void TPreviewImageWindow::ChoosePrintOption(long command) {
    const std::optional<tReviewPrint> print = reviewPrintFor(command, fMode, printsThroughSpooler());
    if (!print || RefusesPagePrint())
        return;
    // The preview's resolution holds for this print only.
    SInt16& highResolution = getMyPreviewPrefs()->useSetPrintResolution;
    // highResolution refers to the preference itself, so the assignment below changes the stored
    // setting. Both ways out put this value back; another return added between them would leave
    // one print's resolution in force.
    const SInt16 before = highResolution;
    if (print->highResolutionPreview)
        highResolution = *print->highResolutionPreview;
    // This branch leaves before FinishPageEditing because PrintPackage finishes and resumes the
    // editing itself. A stored package below 1 prints nothing, so PrintPackage's question for
    // package 0 is not reached from here.
    if (printsPackage(*print, fPackageMode)) {
        // A package takes the image shown, whatever the canvas of the Canvas tab takes: the same
        // print as the package buttons'.
        if (const short package = getMyPreviewPrefs()->currentPackage; package >= 1)
            (void)PrintPackage(package, print->spool, print->preview, print->priority);
        getMyPreviewPrefs()->useSetPrintResolution = before;
        return;
    }
    FinishPageEditing();
    const short image = GetImageToPrint(false);
    // The page printer is a temporary that lives until this statement ends, so runReviewPrint must
    // be through with the pointer when it returns.
    const short result = runReviewPrint(*print, image, PagePrinter().get());
    getMyPreviewPrefs()->useSetPrintResolution = before;
    ResumePageEditing();
    // The page is tidied only after a finished print; a cancelled or failed one leaves it as it
    // was.
    if (result == kPrintDone && print->mode == kDropPageReviewMode)
        TidyPageAfterPrint(print->preview);
}

void TPreviewImageWindow::SetPackageMode(bool on) {
    if (on == fPackageMode)
        return;
    if (on && fPrintToolbar)
        if (auto* popup = findSubViewAs<TPopup>(*fPrintToolbar, fourCC("pack"))) {
            // A number left from a longer list of packages would print nothing.
            SInt16& current = getMyPreviewPrefs()->currentPackage;
            // With 5 packages a stored 8 becomes 1, while a stored 5 stays. The change goes into
            // the preferences, not only into the popup.
            if (current > GetNumberOfPackages())
                current = 1;
            popup->SetChosenItem(current);
        }
    fPackageMode = on;
}

void TPreviewImageWindow::SetPrintPackageModeManual(bool on) {
    auto* toolbar = dynamic_cast<TPrintToolbarWindow*>(fPrintToolbar.get());
    if (!toolbar)
        return;
    // Asking for package mode on the drop page turns it off instead. The mode is set first because
    // the toolbar is then told to show it.
    SetPackageMode(on && fMode != kDropPageReviewMode);
    toolbar->ShowPackageMode();
}

// Package 0 asks the operator which package to print. A refused page and a dismissed question both
// return kPrintCancelled, before any page editing has been finished.
short TPreviewImageWindow::PrintPackage(short package, bool spool, bool preview, bool priority) {
    if (RefusesPagePrint())
        return kPrintCancelled;
    if (package == 0) {
        const std::optional<tPackageChoice> choice = askPackageToPrint(getMyPreviewPrefs()->currentPackage);
        if (!choice)
            return kPrintCancelled;
        package = choice->package;
        // The operator's choice can turn spooling on, but cannot turn off what the caller asked
        // for.
        spool = spool || choice->spool;
    }
    FinishPageEditing();
    // The session queue keeps the image with the package; otherwise the request asks for it.
    const short sessionImage = printRequestHost().IsSessionPrinting() ? GetCurrentImage() : short(0);
    // The composed pages are the sub-job of the package's canvases; the drop page is not.
    const std::unique_ptr<MDropPagePrinter> page = isComposedPageReviewMode(fMode) ? PagePrinter() : nullptr;
    // The request carries a bare pointer to the page printer, which the local unique_ptr keeps
    // alive for the whole call.
    const short result = runPackagePrint({package, spool, preview, priority, sessionImage, page.get()});
    ResumePageEditing();
    return result;
}

void TPreviewImageWindow::FinishPageEditing() {
    if (isComposedPageReviewMode(fMode))
        finishKeyingToolWindows(GetDropPage());
}

void TPreviewImageWindow::ResumePageEditing() {
    // On the chroma-key template page the editing goes on after a print, as a click on Edit.
    if (fMode != kChromaKeyTemplateReviewMode)
        return;
    // The button's event goes through the window's own DoEvent. Without an "edit" view, the page's
    // node is put into editing directly.
    if (TView* edit = FindSubView(fourCC("edit")))
        DoEvent(mButtonHit, edit);
    else if (TDropView* page = GetDropPage())
        editPageNode(*page);
}

short TPreviewImageWindow::PrintThisPackageForAllImages(bool markedOnly) {
    if (RefusesPagePrint())
        return kPrintCancelled;
    // One page printer serves the whole run over the images, and modes without a composed page
    // pass null.
    const std::unique_ptr<MDropPagePrinter> page = isComposedPageReviewMode(fMode) ? PagePrinter() : nullptr;
    return runPackageForEveryImage(markedOnly, getMyPreviewPrefs()->currentPackage, page.get());
}

void TPreviewImageWindow::PrintPackageOfKey(short package) {
    if (fPrintToolbar)
        if (auto* popup = findSubViewAs<TPopup>(*fPrintToolbar, fourCC("pack")))
            popup->SetChosenItem(package);
    const bool packageMode = fPackageMode;
    // The field is set directly because SetPackageMode would put the stored package back into the
    // popup, over the one just chosen by key. The earlier mode returns after the print.
    fPackageMode = true;
    (void)PrintPackage(package, printsThroughSpooler(), false, false);
    fPackageMode = packageMode;
}

// Only the drop page hands its page printer to the chooser print; every other mode prints by image
// number alone.
bool TPreviewImageWindow::DoChooserPrint(bool preview, bool toFile) {
    if (fMode != kDropPageReviewMode)
        return runChooserPrint(preview, toFile, GetImageToPrint(false));
    if (RefusesPagePrint())
        return false;
    const std::unique_ptr<MDropPagePrinter> page = PagePrinter();
    return runChooserPrint(preview, toFile, GetImageToPrint(false), page.get());
}

void TPreviewImageWindow::SaveCurrentImageSettings() {
    auto* view = dynamic_cast<TPreviewImageView*>(FindSubView(fourCC("cpic")));
    if (!view || !view->GetImage() || !fWatchedList)
        return;
    // The view holds the image read-only; the list gives it to change.
    const long position = fWatchedList->GetIdentityItemNo(view->GetImage());
    // An image that the list does not hold has no position, and its colour adjustment is not
    // stored. A one-up view additionally saves its own settings below.
    if (TImageFileObject* image = position > 0 ? fWatchedList->At(position) : nullptr)
        image->SetColorAdjustValue(&view->GetColorAdjust());
    if (auto* oneUp = dynamic_cast<TOneUpPreviewView*>(view))
        (void)oneUp->SaveAllSettingsToImage();
}
