/*
 * Ties the overlay strips, overlay windows, folder views and spooler window to the names they are
 * registered under, so that a view resource naming one of them can be given the matching C++
 * class.
 */
#include "windows/layout/OverlayViewClasses.h"

#include "windows/layout/GraphicCategoryWindows.h"
#include "windows/layout/OverlayLists.h"
#include "windows/layout/OverlayWindows.h"
#include "windows/framework/ViewClasses.h"

void registerOverlayViewClasses() {
    registerViewClass<TFolderOverlayList>("TFolderOverlayList");
    registerViewClass<TOneUpOverlayList>("TOneUpOverlayList");
    registerViewClass<THorizontalOverlayList>("THorizontalOverlayList");
    registerViewClass<TFolderOverlayWindow>("TFolderOverlayWindow");
    registerViewClass<THorizontalOverlayWindow>("THorizontalOverlayWindow");
    registerViewClass<TDropOverlayWindow>("TDropOverlayWindow");
    // pickOverlayToChange casts the window made from its template to this class and answers null
    // when the cast fails.
    registerViewClass<TPickOverlayWindow>("TPickOverlayWindow");
    registerViewClass<TGraphicsFolderPopupView>("TGraphicsFolderPopupView");
    registerViewClass<TSelectOverlayFolderView>("TSelectOverlayFolderView");
    registerViewClass<TSelectOverlayFolderWindow>("TSelectOverlayFolderWindow");
    registerViewClass<TCopyToSpoolerWindow>("TCopyToSpoolerWindow");
}
