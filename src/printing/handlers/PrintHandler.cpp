// The common work of every print handler: print settings, rendering a canvas's pages, the
// direct output step, saving a page to a file.
#include "printing/handlers/PrintHandler.h"

#include "imaging/ColorSyncMatching.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "layout/drawing/NodeCache.h"
#include "layout/drawing/PageFinishing.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/handlers/ComposedPageChoice.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/view/PrintView.h"
#include "printing/view/SittingImages.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/CountedWords.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <string>

namespace {

constexpr short kTemplateMessagesList = 4600;
constexpr short kTemplateMissingEntry = 3;
constexpr short kNotEnoughMarkedAlert = 1002;

// The input handler in preview state for the length of a preview render.
class CPreviewState {
public:
    // The destructor sets the state to false, not to what it was before, so an inner object of
    // this kind would end the preview state of an outer one.
    explicit CPreviewState(bool on) : fOn(on) {
        if (fOn)
            if (TVORNFileHandler* handler = getCurrentInputHandler())
                handler->SetPreview(true);
    }
    ~CPreviewState() {
        if (fOn)
            if (TVORNFileHandler* handler = getCurrentInputHandler())
                handler->SetPreview(false);
    }

private:
    bool fOn;
};

} // namespace

// The name is checked before it is joined to the templates folder. A refused name leaves the file
// record untouched; a missing file leaves it filled in, with false returned.
bool templateFileOfCanvas(const templateInfo& info, FSSpec* file) {
    if (!isSafeFileNameComponent(info.templateFileName.text(), 63))
        return false;
    file->vRefNum = gTemplateFSSpec.vRefNum;
    file->parID = gTemplateFSSpec.parID;
    file->name = info.templateFileName;
    return IsExistingTemplateFile(file);
}

tPrintSettings* TVornPrintHandler::GetPrintSettings() {
    tPrintSettings* settings = getMyPrintSettings();
    // These switches are shared by the whole program. Without a canvas they keep the values of the
    // last one; colour 0 turns greyscale on.
    tPrintImageSwitches& switches = getPrintImageSwitches();
    if (fCanvas) {
        switches.mirror = fCanvas->mirror;
        switches.printAsGrayscale = fCanvas->color == 0 ? 1 : 0;
    }
    settings->printingPreference = UInt8(getMyPrintingPrefs()->printSettingsByte);
    settings->variant = 0;
    settings->colorSettings = nullptr;
    return settings;
}

bool TVornPrintHandler::MarkedEnoughImages(const templateInfo* info) const {
    if (!info || info->fillMode != kFillMarkedImages)
        return true;
    // The minimum itself is enough: 3 marked images pass a minimum of 3.
    if (info->minimumMarkedImages <= vorn::sittingMarkedImageCount())
        return true;
    SysBeep(1);
    // Nothing is prepared: the alert stands alone, without the print's progress.
    getTMyProgressIndicator()->Stop();
    const Str255 minimum(std::to_string(info->minimumMarkedImages));
    const Str255 word(imagesWord(info->minimumMarkedImages));
    ParamText(minimum, word, nullptr, nullptr);
    Alert(kNotEnoughMarkedAlert);
    return false;
}

// Draws the first page, then in a repeating run outputs each page before drawing the next. One
// page is held at a time, and the last one is left for the caller.
GWorldPtr TVornPrintHandler::PrepareForPrint(short imageNumber, bool preview) {
    releaseNodeCache();
    if (!fCanvas)
        return nullptr;
    const templateInfo info = templateInfoOf(*fCanvas);
    FSSpec templateFile;
    if (!templateFileOfCanvas(info, &templateFile)) {
        DisplayFailureMessage(kTemplateMessagesList, kTemplateMissingEntry);
        return nullptr;
    }
    if (!MarkedEnoughImages(&info))
        return nullptr;
    if (info.fillMode == kFillAllImages)
        imageNumber = 1;

    short resolution = fCanvas->resolution;
    // The preview state lasts until this method returns by any path, so every page of the run is
    // drawn in it.
    CPreviewState previewState(preview);
    if (preview) {
        const tPreviewPrefStruct* prefs = getMyPreviewPrefs();
        // A preview uses the set resolution when that is switched on and above 0, otherwise 72,
        // whatever the canvas's own resolution is.
        resolution =
            prefs->useSetPrintResolution && prefs->systemPrintResolution > 0 ? prefs->systemPrintResolution : 72;
    }
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    TPrintView view;
    progress->Continue(0);
    if (view.ReadObjects(templateFile, true) != kPrintViewTemplateRead || view.RefusePageAt(resolution))
        return nullptr;
    progress->Continue(0);

    // The slots of a composed page show the page that the job's sub-job draws, as the spooler
    // prints them; the order window's templates take a way of their own, and only where the job
    // takes them.
    const tComposedChoice choice = composedChoice(nullptr, info.fillMode);
    // No drop page is passed above, so a composed page can come only from an open review window or
    // the order window. This object and the two below put pictures in and out of the slots for as
    // long as they live; as named locals they cover each page drawn below, where a temporary would
    // undo its work at once.
    const bool composed = choice.composed && !choice.keyTemplates;
    const CKeyTemplatesAside keyTemplatesAside(!choice.keyTemplates);
    const CComposedPageSlots composedSlots(composed ? composedSubJob(choice.source, view, imageNumber) : nullptr, *fCanvas,
                                           fPrinterType, choice.reviewMode);
    GWorldPtr page = view.Draw4Printing(resolution, imageNumber, &info, nullptr, Rect{}, false);
    MPrintRequestHost& host = printRequestHost();
    // The mode is read for real prints too: an open review window decides it, and without one the
    // preview settings do.
    const short mode = host.IsReviewWindowOpen() ? host.ReviewWindowMode() : getMyPreviewPrefs()->previewMode;
    if (page && mode != kNewOneUpReviewMode)
        finishPrintPage(page, *fCanvas);

    // When saving to a file the page drawn above is the whole result, even if the template
    // repeats.
    const bool runOfPages =
        (info.fillMode == kFillMarkedImages || info.fillMode == kFillAllImages) && info.repeat && !fSaveToFile;
    if (page && runOfPages) {
        // With 5 marked images and 2 to a page, pages start at images 1, 3 and 5: the first two
        // are output in the loop and the third is returned. A step of 0 skips the loop, which
        // could not end otherwise.
        const long perPage = info.fillMode == kFillMarkedImages && view.IsSpecialMarkedLayout()
                                 ? view.SpecialCountImageObjects()
                                 : view.fImagesHandedOut;
        const long total =
            info.fillMode == kFillMarkedImages ? vorn::sittingMarkedImageCount() : vorn::sittingNonStaticImageCount();
        for (long next = perPage; perPage > 0 && next < total; next += perPage) {
            // The view must know its new page number before the next page is drawn.
            ++view.fPageNumber;
            bool output = true;
            if (preview)
                output = host.ShowPreview(page) == 0;
            else if (fPrinterModel == kSystemPrintingModel) {
                // The system print is followed by a disposal here, while DoPrint disposes of the
                // page itself. A second disposal after DoPrint would free the page twice.
                output = host.PrintThroughSystem(page, SystemPrintKind::other);
                myDisposeGWorld(page);
            } else
                output = DoPrint(page, false) == 0;
            // The page has been handed on or freed, so the pointer is cleared before anything can
            // return it.
            page = nullptr;
            // A page that could not be output ends the run; the pages before it stay output.
            if (!output)
                return nullptr;
            progress->Continue(0);
            // A run of marked images starts each page at a computed number, a run of all images at
            // the cursor the last page left.
            const short from = info.fillMode == kFillAllImages ? view.fImageCursor : short(next + 1);
            page = view.Draw4Printing(resolution, from, &info, nullptr, Rect{}, false);
            if (!page)
                break;
            finishPrintPage(page, *fCanvas);
        }
    }
    // Without a page no output step follows that would stop the progress.
    if (!page)
        progress->Stop();
    return page;
}

short TVornPrintHandler::DoPrint(GWorldPtr page, bool preview) {
    // The progress is stopped before the preview appears, and the page passes to the preview
    // without being disposed of here.
    if (preview) {
        getTMyProgressIndicator()->Stop();
        return printRequestHost().ShowPreview(page);
    }
    GetPrintSettings();
    myDisposeGWorld(page);
    return 0;
}

bool TVornPrintHandler::CanPrintToFile(FSSpec* file) { return file && printRequestHost().ChooseOutputFile(*file); }

// The page is used up whether or not the save succeeds, so the caller must not touch it
// afterwards. A null page is refused before any work is done.
OSErr TVornPrintHandler::PrintToFile(GWorldPtr page, const FSSpec& file) {
    if (!page)
        return paramErr;
    // Colour matching is applied to the page before the save, so that the file holds the matched
    // colours.
    matchInputAndOutput(page);
    FSSpec target = file;
    const bool saved = NewSaveOffscreenToFile(getMyOutputPrefs()->printToFileType, page, target, true);
    myDisposeGWorld(page);
    if (!saved)
        return ioErr;
    // Counted only once the file is there: a failed save is no print.
    addToPrintCount(1, kCountHandlerToFile, fPrinterType, slotOfCanvasNumber(fPrinterType, getCurrentCanvasNumber()));
    return noErr;
}
