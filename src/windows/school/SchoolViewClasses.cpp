#include "school/views/SchoolViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "school/views/BarcodeFinderWindows.h"
#include "school/views/CompileWindows.h"
#include "school/views/DatabaseCheckWindows.h"
#include "school/views/OrderSummaryWindow.h"
#include "school/views/PackageButtonsWindow.h"
#include "school/views/PackageQuantityWindow.h"
#include "school/views/PackageWindows.h"
#include "school/views/SchoolPhotographyWindow.h"
#include "school/views/SessionPrintWindows.h"
#include "school/views/StudentDatabaseWindow.h"
#include "school/views/StudentNameWindow.h"

void registerSchoolViewClasses() {
    registerViewClass<TPackageQuantityWindow>("TPackageQuantityWindow");
    registerViewClass<TStudentNameWindow>("TStudentNameWindow");
    registerViewClass<TOrderSummaryWindow>("TOrderSummaryWindow");
    registerViewClass<TOrderSummaryGrid>("TOrderSummaryGrid");
    registerViewClass<TPackageWindow>("TPackageWindow");
    registerViewClass<TPackageListView>("TPackageListView");
    registerViewClass<TPackageEditWindow>("TPackageEditWindow");
    registerViewClass<TPackageItemGridView>("TPackageItemGridView");
    registerViewClass<TPackageButtonsWindow>("TPackageButtonsWindow");
    registerViewClass<TSchoolPhotographyWindow>("TSchoolPhotographyWindow");
    registerViewClass<TCompileFolderWindow>("TCompileFolderWindow");
    registerViewClass<TImportFileWindow>("TImportFileWindow");
    registerViewClass<TLabelListView>("TLabelListView");
    registerViewClass<TConfirmDbWindow>("TConfirmDbWindow");
    registerViewClass<TSessionPrintWindow>("TSessionPrintWindow");
    registerViewClass<TBigSessionWindow>("TBigSessionWindow");
    registerViewClass<TSessionPrintGridView>("TSessionPrintGridView");
    registerViewClass<TBigSessionGridView>("TBigSessionGridView");
    registerViewClass<TAuthorizationWindow>("TAuthorizationWindow");
    registerViewClass<TMyThumbnailListWindow>("TMyThumbnailListWindow");
    registerViewClass<TThumbnailListView>("TThumbnailListView");
    registerViewClass<TMyThumbNailView>("TMyThumbNailView");
}
