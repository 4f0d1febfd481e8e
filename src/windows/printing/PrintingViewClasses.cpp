/*
 * Ties class names to C++ types, so that windows built from view resources come out as these
 * classes; showPrintQueueWindow, for one, fails if its window is made as another type.
 */
#include "windows/printing/PrintingViewClasses.h"

#include "windows/framework/ViewClasses.h"
#include "windows/printing/BurnedDiscWindow.h"
#include "windows/printing/PrintCountWindows.h"
#include "windows/printing/PrintPreview.h"
#include "windows/printing/PrintQueueWindow.h"

void registerPrintingViewClasses() {
    registerViewClass<TPrintCountWindow>("TPrintCountWindow");
    registerViewClass<TPackageTotalsWindow>("TPackageTotalsWindow");
    registerViewClass<TPrintQueueWindow>("TPrintQueueWindow");
    registerViewClass<TPrintQueueGridView>("TPrintQueueGridView");
    registerViewClass<TShowBurnedImageWindow>("TShowBurnedImageWindow");
    registerPrintPreviewClasses();
}
