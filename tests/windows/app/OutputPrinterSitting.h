#pragma once
// A sitting that prints for one of the outputs that are no printer (a CD, a flash drive): the
// output in use with the demo's canvases, as its printer panel stores it, the demo's captures
// fed in the next sitting started from the main window, the output chosen on the print toolbar
// and every image marked. The output's use is put back when the guard goes; the printer choice
// and canvas table are the caller's to keep (KeptPrinterChoice.h).

#include "support/OperatorSession.h"

#include "demo/DemoCanvases.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/PrinterTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn::test {

class COutputInUse {
public:
    explicit COutputInUse(SInt16 printerType) : fPrinterType(printerType), fWasInUse(getUsePrinter(printerType)) {
        setUsePrinter(printerType, 1);
        myWriteUsePrinterDefaultsPref(true);
    }
    ~COutputInUse() { setUsePrinter(fPrinterType, fWasInUse); }
    COutputInUse(const COutputInUse&) = delete;
    COutputInUse& operator=(const COutputInUse&) = delete;

private:
    SInt16 fPrinterType;
    UInt8 fWasInUse;
};

// From the demo's first review window to the sitting printing for the output; the test has
// failed fatally when it could not be reached.
inline void startSittingPrintingFor(COperatorSession& vornX, SInt16 printerType) {
    using namespace station;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kToolbar));
    ASSERT_GE(vornX.feedCaptures(), 2);
    const auto canvases = demoCanvasTable();
    std::copy(canvases.begin(), canvases.end(), getThePrinterCanvas(printerType));
    Str255 printerName;
    GetStringFromPrinterType(printerType, printerName);
    vornX.choose(kToolbar, fourCC("prtr"), printerName.toUtf8());
    ASSERT_EQ(getMyPrinterType(), printerType);
    vornX.activate(kReview);
    vornX.key(Qt::Key_A, Qt::ControlModifier);
}

} // namespace vorn::test
