#include "printing/views/PrintingViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "printing/views/BurnedDiscWindow.h"
#include "printing/views/PrintCountWindows.h"
#include "printing/views/PrintPreview.h"
#include "printing/views/PrintQueueWindow.h"

void registerPrintingViewClasses() {
    registerViewClass<TPrintCountWindow>("TPrintCountWindow");
    registerViewClass<TPackageTotalsWindow>("TPackageTotalsWindow");
    registerViewClass<TPrintQueueWindow>("TPrintQueueWindow");
    registerViewClass<TPrintQueueGridView>("TPrintQueueGridView");
    registerViewClass<TShowBurnedImageWindow>("TShowBurnedImageWindow");
    registerPrintPreviewClasses();
}
