#pragma once
// The print request: a short-lived object that a caller creates, fills with what is to be
// printed (a canvas, a package, a student order, a package for many images) and runs once with
// Print. It checks the templates involved, asks for the quantity, creates the print handler of
// each canvas and lets it write job files for the spooler, render a preview or a file, or copy
// files for a CD or a removable disk, and keeps the print log. While it exists it is the
// current print request, through which the job writer and the slots' print drawing learn
// what is printed.
//
// Everything a run changes for its length is given back at its end: the current canvas,
// printer type, canvas number and overlay category, the printing settings' quantity switch,
// and the marks of the sitting.

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/MacTypes.h"
#include "settings/CanvasModel.h"

#include <vector>

// Kinds of print.
enum : short {
    cPrint_Canvas = 0,
    cPrint_Package = 1,
    cPrint_Order = 2,
    cPrint_PackageForAllImages = 3,
    cPrint_PackageForMarkedImages = 4,
    cPrint_SessionPackage = 5,
    cPrint_SessionCanvas = 6,
};

// Results of the runners. Only kPrintDone lets the sitting treat the images as printed.
inline constexpr short kPrintDone = 0;
inline constexpr short kPrintFailed = -1;        // refused or failed
inline constexpr short kPrintCancelled = -2;     // the operator stopped it before anything was output
inline constexpr short kPrintPartlyFailed = 102; // a canvas of a package failed, or the preview was killed

// The largest quantity one job can carry (its header holds it in 16 bits).
inline constexpr SInt32 kMaxJobQuantity = 32767;

// A student order: 50 pairs of package number and quantity.
inline constexpr int kOrderEntries = 50;
struct tStudentOrderStruct {
    struct tEntry {
        SInt16 packageNumber = 0;
        SInt16 quantity = 0;
    };
    tEntry entries[kOrderEntries];
};

class MComposedSubJobSource;
class TVornPrintHandler;

// The drag-and-drop page as a print request uses it: it draws the page itself instead of the
// template, or writes its own job (outside the composed-page modes 5 and 6, where it is the
// sub-job of the canvas's jobs instead).
class MDropPagePrinter {
public:
    virtual ~MDropPagePrinter() = default;
    // 0 when its job was written and named.
    virtual short CreateJobFile4BackgroundPrinting(bool rush) = 0;
    // The rendered page for the caller, or null.
    virtual GWorldPtr Draw4Printing(bool preview, bool saveToFile) = 0;
    // The image of its first image view that holds one; 0 when none does.
    virtual short FirstImageToPrint() = 0;
    // Starts its chroma-key cursor again: position 1 among the marked images, none handed out.
    virtual void RestartChromaKeyCursor() = 0;
    // The page as the sub-job of the canvas's jobs when no review window is open (borrowed);
    // null for none.
    virtual MComposedSubJobSource* SubJobSource() { return nullptr; }
};

class TGeneralPrintHandler {
public:
    TGeneralPrintHandler();
    ~TGeneralPrintHandler();
    TGeneralPrintHandler(const TGeneralPrintHandler&) = delete;
    TGeneralPrintHandler& operator=(const TGeneralPrintHandler&) = delete;

    // --- Setters ---
    void PrintWhat(short what, bool spool, bool rush);
    void SetPrintPreview(bool preview) { fPreview = preview; }
    void SetSaveToFile(bool saveToFile) { fSaveToFile = saveToFile; }
    // Asks the operator instead when the printing settings say so (the argument is then unused).
    void SetPackageNumberToPrint(short number);
    void SetCKTemplateToPrint(const FSSpec& file) { fCKTemplate = file; }
    void SetCanvasToPrint(const tNewCanvasSizesVersion14* canvas, short printerType);
    void SetDragAndDropView(MDropPagePrinter* view) { fDropView = view; }
    void SetImageNumberToPrint(short number) { fImageNumber = number; }
    // A preset quantity is printed as given: neither asked again nor taken from the settings.
    void SetCanvasQuantity(short quantity);
    void SetPackageQuantity(short quantity);
    void SetPrintOrderData(const tStudentOrderStruct* order) { fOrderData = order; }
    // One order of a run over every order: the drag-and-drop page prints the request's image
    // instead of the images its slots show.
    void SetPrintsAllOrders(bool allOrders) { fPrintsAllOrders = allOrders; }

    // --- Getters ---
    short WhatIsBeingPrinted() const { return fPrintWhat; }
    short GetImageNumberToPrint2() const { return fImageNumber; }
    bool PrintsAllOrders() const { return fPrintsAllOrders; }
    tNewCanvasSizesVersion14* GetCanvasBeingPrinted() { return &fCanvas; }
    short GetCanvasQuantity() const { return fCanvasQuantity; }
    short GetPackageQuantity() const { return fPackageQuantity; }
    short GetPackageNumber() const { return fPackageNumber; }
    bool IsSpooled() const { return fSpool; }

    // --- Runners (results above) ---
    short Print();
    short PrintCanvas();
    short PrintPackage();
    short PrintOrder();
    short PrintPackageForAllImages(bool marked);
    short PrintForQueue(short copies);
    // The prints of the order in 32 bits: entry quantity times the package's prints, summed.
    SInt32 CalculateNoOfPrints4Order() const;
    void GetImageNumberToPrint(bool forPackage);
    bool ValidateCanvas();

    // --- Template checks ---
    short ValidateAllTemplatesForEditableText();
    short ValidateAllTemplatesForFileOverlay();
    short ValidateAllTemplatesForGroupPhoto();
    short ValidateForEditableTextForTemplate(const FSSpec& file, short* texts);
    short ValidateForEditableTextForPackage(short package, short* texts);
    short ValidateForEditableTextForOrder(const tStudentOrderStruct* order, short* texts);
    short ValidateForFileOverlayForTemplate(const FSSpec& file);
    short ValidateForFileOverlayForPackage(short package);
    short ValidateForFileOverlayForOrder(const tStudentOrderStruct* order);
    short ValidateForGroupPhotoForTemplate(const FSSpec& file, std::vector<SInt32>* numbers);
    short ValidateForGroupPhotoForPackage(short package, std::vector<SInt32>* numbers);
    short ValidateForGroupPhotoForOrder(const tStudentOrderStruct* order, std::vector<SInt32>* numbers);
    bool CheckForPrinterItemInPackage(short printerType) const;

    // --- CD and removable-disk output ---
    short Prepare4WriteCD();
    short FinishWriteCD();
    short Prepare4WriteFloppy();
    short FinishWriteFloppy();

    // The canvas printed at once through the system printer by the review window, as the
    // system-printing canvas with the printer type switched for the print; false when the review
    // window is not open or nothing was printed.
    bool DoChooserPrint4Canvas();

private:
    short printOneCanvas(SInt32 quantity);
    short askQuantities(bool ask);

    FSSpec fCKTemplate;
    short fPrintWhat = cPrint_Canvas;
    bool fSpool = false;
    bool fPreview = false;
    bool fSaveToFile = false;
    bool fOrderToFile = false;
    bool fCDOriginals = false;
    bool fRush = false;
    bool fDiskOriginals = false;
    short fPackageNumber = 0;
    short fImageNumber = 0;
    bool fPrintsAllOrders = false;
    short fPrinterType = 0;
    tNewCanvasSizesVersion14 fCanvas;
    const tStudentOrderStruct* fOrderData = nullptr;
    MDropPagePrinter* fDropView = nullptr;
    short fCanvasQuantity = 1;
    short fPackageQuantity = 1;
    bool fQuantityAsked = false;
    bool fImageNumberFixed = false;
    bool fPackageQuantityPreset = false;
};

// The request that runs now, or null.
TGeneralPrintHandler* getCurrentPrintHandler();
