/*
 * Keeps waiting canvas prints as entries that name their images by file, and turns those files
 * into positions in the current sitting at the moment of printing. Idle calls drive a started
 * queue: the front entry prints, leaves the queue on success, and on failure stays there while the
 * operator decides. Handing entries to the spooler uses the same front-entry routine in a loop.
 * The printer behind that routine is a replaceable function, by default a fresh print request for
 * the entry.
 */
#include "printing/queue/PrintQueue.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "platform/resources/AppResources.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerLock.h"
#include "printing/request/GeneralPrintHandler.h"
#include "printing/request/SittingMarks.h"
#include "settings/PrinterTypes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/CountedWords.h"
#include "utilities/operator/UserMessages.h"

#include <string>

namespace {

constexpr short kQueueFullEntry = 11;
constexpr short kPrinterNotQueuedEntry = 17;
constexpr short kPrintingStatusEntry = 10;
constexpr short kPausedStatusEntry = 12;

bool spoolerIsServing() {
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    return spool && isSpoolerServing(*spool);
}

Str255 listEntry(short listID, short index) {
    Str255 text;
    GetIndString(text, listID, index);
    return text;
}

} // namespace

short printQueueEntryThroughRequest(const tPrintQueueStruct& entry, short imagePosition, bool spooled) {
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Canvas, spooled, false);
    request.SetCanvasToPrint(&entry.canvas, entry.printerType);
    // A position of 0 sets no image; for the fill modes that pass 0 the request takes image 1 in
    // GetImageNumberToPrint.
    if (imagePosition > 0)
        request.SetImageNumberToPrint(imagePosition);
    return request.PrintForQueue(entry.copies);
}

// An empty function puts the print request back, so fPrinter can be called without a test.
tPrintQueuePrinter TPrintQueue::SetPrinter(tPrintQueuePrinter printer) {
    std::swap(fPrinter, printer);
    if (!fPrinter)
        fPrinter = printQueueEntryThroughRequest;
    return printer;
}

// The entry is built aside and appended after the last check, so a refusal leaves the queue as it
// was and announces nothing.
bool TPrintQueue::AddItem(long imageNumber) {
    if (spoolerIsServing()) {
        SysBeep(1);
        DisplayFailureMessage(kQueueWhileSpoolerRunsMessage);
        return false;
    }
    const SInt16 printerType = getMyPrinterType();
    if (printerType == kRemovableDiskPrinterType || printerType == kSystemPrintingPrinterType) {
        MessageAlert(kPrintQueueMessagesListID, kPrinterNotQueuedEntry);
        return false;
    }
    if (fEntries.size() >= size_t(kMaxPrintQueueEntries)) {
        MessageAlert(kPrintQueueMessagesListID, kQueueFullEntry);
        return false;
    }
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!canvas || !sitting)
        return false;

    tPrintQueueStruct entry;
    entry.printerType = printerType;
    // A copy, so later changes to the current canvas do not reach the waiting entry.
    entry.canvas = *canvas;
    if (canvas->imageSource == kFillMarkedImages) {
        if (sitting->GetNumberOfMarkedImages() < canvas->minimumMarkedImages) {
            SysBeep(1);
            const Str255 minimum(std::to_string(canvas->minimumMarkedImages));
            const Str255 word(imagesWord(canvas->minimumMarkedImages));
            ParamText(minimum, word, nullptr, nullptr);
            Alert(kPrintQueueTooFewMarkedAlertID);
            return false;
        }
        entry.markedImages = markedImageFiles(*sitting);
    }
    // Looked up in every fill mode, but a missing image refuses the entry only when the canvas
    // prints the chosen image.
    if (const TImageFileObject* image = sitting->GetImage(imageNumber))
        entry.image = image->GetFileSpec();
    else if (canvas->imageSource == kFillChosenImage)
        return false;

    if (canvas->imageSource == kFillChosenImage) {
        // A duplicate has the same printer type, canvas name and image file; copies are not
        // compared. The first match ends the search, so three equal entries still pose one
        // question.
        for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) {
            if (it->printerType == printerType && it->canvas.name == canvas->name &&
                sameFileSpec(it->image, entry.image)) {
                if (Alert(kPrintQueueDuplicateAlertID) != 1)
                    return false;
                break;
            }
        }
    }
    fEntries.push_back(std::move(entry));
    announce();
    return true;
}

void TPrintQueue::StartQueue() {
    fRunning = true;
    fReady = true;
    announce();
}

long TPrintQueue::IdleTicksWanted() const { return fRunning ? kPrintQueueIdleTicks : kNeverIdle; }

void TPrintQueue::StopQueue() {
    fRunning = false;
    fStatus = listEntry(kPrintQueueStatusListID, kPausedStatusEntry);
    announce();
}

Str255 TPrintQueue::StartButtonTitle() const {
    if (fRunning)
        return Str255("Pause");
    return Str255(fEntries.empty() ? "Start" : "Resume");
}

// The queue must not be empty, since front() is taken untested; both callers check first. Any
// nonzero result counts as failure to them, so the -1 given here and the printer's own codes are
// treated alike.
short TPrintQueue::printFirstEntry(bool spooled) {
    const tPrintQueueStruct& entry = fEntries.front();
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!sitting)
        return -1;
    short position = 0;
    if (entry.canvas.imageSource == kFillChosenImage) {
        position = sitting->FindImageByFile(entry.image);
        if (position < 1) {
            DisplayFailureMessage("The image of this queue entry is no longer in the sitting.");
            return -1;
        }
    }
    if (entry.canvas.imageSource != kFillMarkedImages)
        return fPrinter(entry, position, spooled);

    // All files are looked up before any mark changes: with one of five gone, the entry fails
    // whole instead of printing four.
    for (const FSSpec& file : entry.markedImages) {
        if (sitting->FindImageByFile(file) < 1) {
            DisplayFailureMessage("An image of this queue entry is no longer in the sitting.");
            return -1;
        }
    }
    // Must stand before the marking, so that it holds the operator's marks, and must live until
    // the printer has returned.
    const CSittingMarks keeper;
    markImagesExactly(*sitting, entry.markedImages);
    return fPrinter(entry, position, spooled);
}

void TPrintQueue::DoIdleQueue() {
    if (!fRunning)
        return;
    if (fEntries.empty()) {
        StopQueue();
        return;
    }
    if (!fReady)
        return;
    fStatus = listEntry(kPrintQueueStatusListID, kPrintingStatusEntry);
    // While the entry prints, a nested idle call returns at the fReady test above and cannot print
    // the same entry twice.
    fReady = false;
    announce();
    const short result = printFirstEntry(false);
    fReady = true;
    if (result != 0)
        DoFailure();
    else
        RemoveItemFromQueue(1);
}

void TPrintQueue::DoFailure() {
    // Not running while the alert is up, so an idle call meanwhile prints nothing.
    fRunning = false;
    const short hit = Alert(kPrintQueueFailedAlertID);
    if (hit == 1) {
        RemoveItemFromQueue(1);
        fRunning = true;
    } else if (hit == 3 || hit < 1) {
        // Without an answer (no alert to show) the queue stops rather than retrying forever.
        StopQueue();
    } else {
        fRunning = true;
    }
    announce();
}

// Each pass either shortens the queue or ends the loop. An entry leaves after its hand-over
// succeeded, and a failure returns without the failure alert.
void TPrintQueue::SendAllJobsToSpooler() {
    while (!fEntries.empty()) {
        if (printFirstEntry(true) != 0)
            return;
        RemoveItemFromQueue(1);
    }
}

bool TPrintQueue::RemoveItemFromQueue(short row) {
    if (row < 1 || row > CountEntries())
        return false;
    fEntries.erase(fEntries.begin() + (row - 1));
    announce();
    return true;
}

bool TPrintQueue::MoveUp(short row) {
    if (row <= 1 || row > CountEntries())
        return false;
    std::swap(fEntries[size_t(row - 1)], fEntries[size_t(row - 2)]);
    announce();
    return true;
}

bool TPrintQueue::MoveDown(short row) {
    // The last row has nothing below it: of 4 entries, row 3 swaps indexes 2 and 3, and row 4 is
    // refused.
    if (row < 1 || row >= CountEntries())
        return false;
    std::swap(fEntries[size_t(row - 1)], fEntries[size_t(row)]);
    announce();
    return true;
}

bool TPrintQueue::SetCopies(short row, short copies) {
    if (row < 1 || row > CountEntries() || copies < 1)
        return false;
    fEntries[size_t(row - 1)].copies = copies;
    announce();
    return true;
}

GWorldPtr TPrintQueue::Thumbnail(short row) const {
    TVORNFileHandler* sitting = getCurrentInputHandler();
    // The row is tested before Entry(row), whose at() throws outside the queue.
    if (row < 1 || row > CountEntries() || !sitting || Entry(row).canvas.imageSource != kFillChosenImage)
        return nullptr;
    const TImageFileObject* image = sitting->GetImage(sitting->FindImageByFile(Entry(row).image));
    return image ? image->GetOffscreen() : nullptr;
}

Str255 TPrintQueue::GetText(short row, short column) const {
    if (row < 1 || row > CountEntries())
        return Str255();
    // The image texts come from the entry, not the sitting, so a file that has left the sitting
    // still shows its name.
    const tPrintQueueStruct& entry = Entry(row);
    switch (column) {
    case 2:
        return Str255(std::to_string(row));
    case 3:
        if (entry.canvas.imageSource == kFillChosenImage)
            return Str255(entry.image.name.text());
        if (entry.canvas.imageSource == kFillMarkedImages)
            return Str255(std::to_string(entry.markedImages.size()) +
                          (entry.markedImages.size() == 1 ? " Marked Image" : " Marked Images"));
        return entry.canvas.imageSource == kFillAllImages ? Str255("All Images") : Str255();
    case 4:
        return Str255(std::to_string(entry.copies));
    case 5: {
        Str255 name;
        GetStringFromPrinterType(entry.printerType, name);
        return name;
    }
    case 6:
        return Str255(entry.canvas.name.text());
    default:
        return Str255();
    }
}

TPrintQueue& getPrintQueue() {
    static TPrintQueue queue;
    return queue;
}
