#include "school/OrderPrinting.h"

#include "platform/files/FileSpecs.h"
#include "platform/framework/Alerts.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "school/GroupPhotos.h"
#include "school/StudentDatabaseChecks.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/RelayedMessages.h"
#include "utilities/operator/UserMessages.h"

namespace fs = std::filesystem;

namespace {

// The position of the image in the handler's list now; 0 when it is not listed.
short positionOf(const fs::path& image) {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    FSSpec spec;
    if (!handler || myMakeFSSpecFromPath(image, &spec) != noErr)
        return 0;
    const short position = handler->FindImageByFile(spec);
    return position > 0 ? position : short(0);
}

// Asked between the orders: the progress window shows where the run is, and its Stop ends the
// run before the next order. Each print runs the indicator itself; a Stop pressed during the
// last order's print counts too.
bool stopBefore(size_t index, size_t count, const fs::path& image) {
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    if (index > 0 && progress.StopRequested())
        return true;
    progress.Start(long(count), kPrintAllOrdersProgressWindow, Str255("Printing All Orders"), 0);
    progress.SetProgress(long(index), long(count), false);
    progress.SetText1(Str255::fromUtf8(image.filename().string()));
    const bool stop = progress.Continue(0);
    progress.Stop();
    return stop;
}

// What the run says of an order it could not print: the image and its packages.
std::string orderText(const fs::path& image, const tStudentOrder& order) {
    std::string packages;
    for (short n = 1; n <= kOrderEntryCount; ++n)
        if (const SInt16 quantity = order.quantity(n); quantity > 0)
            packages += (packages.empty() ? "" : ", ") + std::to_string(quantity) + " of package " + std::to_string(n);
    return "the order of \"" + image.filename().string() + "\" (" + packages + ")";
}

// Why the print of an order failed: what the print told the operator last, else its result.
std::string orderFailureReason(short result, const CMessageWitness& told) {
    if (!told.LastText().empty())
        return told.LastText();
    switch (result) {
    case kPrintCancelled:
        return "The print was cancelled.";
    case kPrintPartlyFailed:
        return "A canvas of one of its packages could not be printed.";
    default:
        return "The print was refused; its templates or its printer could not be used.";
    }
}

// Prints the image's order file, counted into the run; true when it failed. The failure is
// logged, and its order and reason become the alert's first two texts. An image no longer listed,
// or without a sound order, is passed over.
bool orderOfImageFailed(const fs::path& image, bool spool, tOrdersPrinted& run) {
    tStudentOrder order;
    const short position = positionOf(image);
    if (position == 0 || readStudentOrderFile(image, &order) != OrderRead::read || !order.ordersAnything())
        return false;
    // The order's own alert names why it failed.
    CRelayedMessages relayed;
    CMessageWitness told;
    const short result = printStudentOrder(order, position, spool, true);
    if (result == kPrintDone) {
        ++run.printed;
        return false;
    }
    ++run.failed;
    const std::string what = orderText(image, order);
    const std::string why = orderFailureReason(result, told);
    writeToLogFile(("An order could not be printed: " + what + ". " + why).c_str());
    ParamText(Str255::fromUtf8(what), Str255::fromUtf8(why), nullptr, nullptr);
    return true;
}

// The summary's prints keep their images listed for the run, the operator told when the
// settings would remove them; the setting comes back afterwards.
template <typename Print>
tOrdersPrinted keepingPrintedImagesListed(Print print) {
    tPrintingPrefs& printing = *getMyPrintingPrefs();
    const SInt16 removePrinted = printing.removePrintedImages;
    if (removePrinted != 0) {
        DisplayNormalMessage("Printed Images will not be removed from the thumbnail bar!");
        printing.removePrintedImages = 0;
    }
    const tOrdersPrinted run = print();
    printing.removePrintedImages = removePrinted;
    return run;
}

} // namespace

tStudentOrderStruct printOrderOf(const tStudentOrder& order) {
    tStudentOrderStruct printed;
    for (short n = 0; n < kOrderEntryCount; ++n)
        printed.entries[n] = {SInt16(n + 1), order.entries[n].quantity};
    return printed;
}

short printStudentOrder(const tStudentOrder& order, short imageNumber, bool spool, bool allOrders) {
    if (!order.ordersAnything())
        return kPrintCancelled;
    const tStudentOrderStruct printed = printOrderOf(order);
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Order, spool, false);
    request.SetPrintOrderData(&printed);
    request.SetPrintsAllOrders(allOrders);
    if (imageNumber > 0)
        request.SetImageNumberToPrint(imageNumber);
    return request.Print();
}

tOrdersPrinted printOrdersOfImages(const std::vector<fs::path>& images, bool spool) {
    tOrdersPrinted run;
    for (size_t i = 0; i < images.size(); ++i) {
        if (stopBefore(i, images.size(), images[i])) {
            run.stopped = true;
            break;
        }
        if (orderOfImageFailed(images[i], spool, run) && Alert(kOrderFailedAlert) == kStopOtherOrdersItem) {
            run.stopped = true;
            break;
        }
    }
    return run;
}

tOrdersPrinted printAllOrdersOfSitting(const TVORNFileHandler& handler) {
    std::vector<fs::path> images;
    for (long n = 1; n <= handler.GetNumberOfFiles(); ++n) {
        fs::path path;
        const TImageFileObject* image = handler.GetImage(n);
        const FSSpec spec = image ? image->GetFileSpec() : FSSpec();
        if (image && pathFromFSSpec(&spec, &path) == noErr)
            images.push_back(path);
    }
    tOrdersPrinted run;
    if (images.empty())
        return run;
    run.stopped = !confirmDatabaseWindow() || !showGroupPhotosBeforeOrders(images.front());
    return run.stopped ? run : printOrdersOfImages(images, true);
}

tOrdersPrinted printOrdersOfSummary(const std::vector<fs::path>& images, bool spool) {
    return keepingPrintedImagesListed([&] { return printOrdersOfImages(images, spool); });
}

tOrdersPrinted printOneOrderOfSummary(const fs::path& image, bool spool) {
    return keepingPrintedImagesListed([&] {
        tOrdersPrinted run;
        if (orderOfImageFailed(image, spool, run))
            (void)Alert(kOneOrderFailedAlert);
        return run;
    });
}
