/*
 * Ties the class names of the school windows and their views to their C++ types, so that what is
 * made from a view resource gets the right class.
 */
#include "windows/school/SchoolViewClasses.h"

#include "windows/framework/ViewClasses.h"
#include "windows/school/BarcodeFinderWindows.h"
#include "windows/school/CompileWindows.h"
#include "windows/school/DatabaseCheckWindows.h"
#include "windows/school/OrderSummaryWindow.h"
#include "windows/school/PackageButtonsWindow.h"
#include "windows/school/PackageQuantityWindow.h"
#include "windows/school/PackageWindows.h"
#include "windows/school/SchoolPhotographyWindow.h"
#include "windows/school/SessionPrintWindows.h"
#include "windows/school/StudentDatabaseWindow.h"
#include "windows/school/StudentNameWindow.h"

// Each entry pairs a type with its own name as a string. The compiler does not compare the two, so
// a renamed class needs its string checked by hand against the view resources.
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
    // TBigSessionWindow adds nothing to its base, yet needs its own entry: Zoom asks for this type
    // and gives up when the window made is a plain TSessionPrintWindow.
    registerViewClass<TBigSessionWindow>("TBigSessionWindow");
    registerViewClass<TSessionPrintGridView>("TSessionPrintGridView");
    registerViewClass<TBigSessionGridView>("TBigSessionGridView");
    registerViewClass<TAuthorizationWindow>("TAuthorizationWindow");
    registerViewClass<TMyThumbnailListWindow>("TMyThumbnailListWindow");
    registerViewClass<TThumbnailListView>("TThumbnailListView");
    // The capital N belongs to this name, unlike in the two entries above.
    registerViewClass<TMyThumbNailView>("TMyThumbNailView");
}
