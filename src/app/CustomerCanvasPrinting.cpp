#include "app/CustomerCanvasPrinting.h"

#include "capture/CameraHandler.h"
#include "capture/SchoolModeFiles.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "printing/request/GeneralPrintHandler.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "sittings/CustomerFolderWork.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/UserMessages.h"

#include <utility>

namespace {

constexpr SInt16 kOneUpPreviewMode = 4;

std::optional<tCustomerCanvasChoice> noWindow() { return std::nullopt; }

// A setting the run changes, put back however the run ends.
template <class T> class TSettingKept {
public:
    TSettingKept(T& setting, T value) : fSetting(setting), fSaved(std::exchange(setting, value)) {}
    ~TSettingKept() { fSetting = fSaved; }
    TSettingKept(const TSettingKept&) = delete;
    TSettingKept& operator=(const TSettingKept&) = delete;

private:
    T& fSetting;
    T fSaved;
};

// A specification that names the folder, or one already in folder form.
FSSpec folderForm(const FSSpec& folder) { return folder.name.length() > 0 ? folderInsideOrNone(folder) : folder; }

// The next customer of the folder after `last`, among all or only those changed after the date.
Str255 nextCustomer(const Str255& last, const FSSpec& folder, const tCustomerCanvasChoice& choice) {
    return choice.allCustomers ? getNextCustomerFromInfoFile(last, folder)
                               : getNextCustomerFromInfoFileWithModDate(last, folder, choice.changedAfter);
}

// One pass: the listed images printed each once, or the whole list at once by a canvas of all
// images. False when a print failed.
bool printPass(TVORNFileHandler& handler, const tNewCanvasSizesVersion14& canvas, SInt16 printerType,
               const tPrintCanvasImage& print) {
    if (canvas.imageSource == 3)
        return print(canvas, printerType, 1) == 0;
    const long count = handler.GetNumberOfFiles();
    for (long position = 1; position <= count; ++position)
        if (print(canvas, printerType, short(position)) != 0)
            return false;
    return true;
}

} // namespace

constinit vorn::Installed<tAskCustomerCanvas> gAskCustomerCanvas{&noWindow};

bool printCanvasForCustomers(TVORNFileHandler& handler, const tPrintCanvasImage& print) {
    const SInt16 printerType = getMyPrinterType();
    FSSpec current;
    handler.GetCurrentFolderFSSpec(current);
    const FSSpec folder = folderForm(current);
    tNewCanvasSizesVersion14 canvas;
    std::optional<tCustomerCanvasChoice> choice;
    for (;;) {
        choice = gAskCustomerCanvas.get()();
        if (!choice)
            return false;
        if (printerType >= kFirstPrinterType && printerType <= kLastPrinterType &&
            GetCanvas(printerType, gCanvasSize, &canvas))
            break;
        DisplayNormalMessage("What happened");
    }

    SInt16& schoolMode = getMyInputPrefs()->schoolPhotographyMode;
    {
        // Every image of the folder, whoever's it is, for the customer files.
        const TSettingKept allImages(schoolMode, SInt16(0));
        handler.PutFilesInList(folder.vRefNum, folder.parID, true);
        (void)createCustomerFilesForList(handler, true);
        handler.ClearFileList();
    }

    const TSettingKept oneUp(getMyPreviewPrefs()->previewMode, kOneUpPreviewMode);
    const TSettingKept customers(schoolMode, SInt16(choice->customerMode ? 1 : 0));
    // A customer's pass lists only that customer's images, outside a running sitting too.
    const TSettingKept customerImagesOnly(gIsSpecialDbMode, true);
    TCameraHandler* camera = getCurrentCameraHandler();
    Str255 customer;
    for (;;) {
        handler.ClearFileList();
        if (choice->customerMode) {
            customer = nextCustomer(customer, folder, *choice);
            if (customer.length() == 0 || !camera)
                break;
            camera->SetCurrentStudent(customer);
        }
        handler.PutFilesInList(folder.vRefNum, folder.parID, false);
        if (!printPass(handler, canvas, printerType, print) || !choice->customerMode)
            break;
    }
    handler.ClearFileList();
    return true;
}

bool printCanvasForCustomers(TVORNFileHandler& handler) {
    return printCanvasForCustomers(handler,
                                   [](const tNewCanvasSizesVersion14& canvas, short printerType, short position) {
                                       TGeneralPrintHandler request;
                                       request.PrintWhat(cPrint_Canvas, true, false);
                                       request.SetCanvasToPrint(&canvas, printerType);
                                       request.SetImageNumberToPrint(position);
                                       return request.Print();
                                   });
}
