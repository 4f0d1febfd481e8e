/*
 * Turns a printer type number into a ready print handler for one canvas. A switch picks the
 * handler class, then the public function attaches the canvas, lets the handler set up its own
 * printer values and stores the type. The caller owns the result and must be ready for null.
 */
#include "printing/handlers/PrintHandlerFactory.h"

#include "printing/handlers/OutputHandlers.h"
#include "printing/handlers/PrinterFamilyHandlers.h"
#include "utilities/operator/UserMessages.h"

namespace {

// Several types can share one class, so the class alone does not tell which type was asked for: 13
// and 20 both give a TFuji4000PrintHandler.
std::unique_ptr<TVornPrintHandler> handlerOfType(short printerType) {
    switch (printerType) {
    case 1:
        return std::make_unique<TSony8800PrintHandler>();
    case 2:
        return std::make_unique<TSony5500PrintHandler>();
    case 3:
        return std::make_unique<TSony1500PrintHandler>();
    case 4:
        return std::make_unique<TFloppyPrintHandler>();
    case 5:
        return std::make_unique<TKodakXLS8600PrintHandler>();
    case 6:
        return std::make_unique<TKodakDS8650PrintHandler>();
    case 7:
        return std::make_unique<TKodakDS8657PrintHandler>();
    case 8:
        return std::make_unique<TChooserPrintHandler>();
    case 9:
    case 42:
        return std::make_unique<TSonyDR150PrintHandler>();
    case 10:
        return std::make_unique<TSony8800dpi300PrintHandler>();
    case 12:
        return std::make_unique<TFuji3000PrintHandler>();
    case 13:
    case 20:
        return std::make_unique<TFuji4000PrintHandler>();
    case 17:
    case 25:
    case 26:
    case 27:
    case 28:
        return std::make_unique<TPrintToFileHandler>();
    case 18:
        return std::make_unique<TSonyD50PrintHandler>();
    case 21:
        return std::make_unique<TSonyDR100PrintHandler>();
    case 22:
        return std::make_unique<TCDPrintHandler>();
    // These types get the plain base class, so creation succeeds for them, unlike types that reach
    // the default branch, such as 14, 19 or 35.
    case 11:
    case 15:
    case 16:
    case 23:
    case 24:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 43:
    case 44:
        return std::make_unique<TVornPrintHandler>();
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<TVornPrintHandler> CreatePrintHandler(short printerType, tNewCanvasSizesVersion14* canvas) {
    std::unique_ptr<TVornPrintHandler> handler = handlerOfType(printerType);
    if (!handler) {
        // Type 19 has no handler and is refused quietly; the others are said to be unsupported.
        if (printerType != 19)
            DisplayFailureMessage("Printer Currently Not Supported!");
        return nullptr;
    }
    // The canvas goes in before the settings are initialised because the Fuji handlers read its
    // resolution there: type 12 takes 300 from a canvas of 300 and falls back to 200 without a
    // canvas.
    handler->SetCanvas(canvas);
    handler->InitializePrinterSettings();
    handler->SetPrinterType(printerType);
    return handler;
}
