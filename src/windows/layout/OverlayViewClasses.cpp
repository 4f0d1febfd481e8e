#include "layout/views/OverlayViewClasses.h"

#include "layout/views/GraphicCategoryWindows.h"
#include "layout/views/OverlayLists.h"
#include "layout/views/OverlayWindows.h"
#include "platform/framework/windows/ViewClasses.h"

void registerOverlayViewClasses() {
    registerViewClass<TFolderOverlayList>("TFolderOverlayList");
    registerViewClass<TOneUpOverlayList>("TOneUpOverlayList");
    registerViewClass<THorizontalOverlayList>("THorizontalOverlayList");
    registerViewClass<TFolderOverlayWindow>("TFolderOverlayWindow");
    registerViewClass<THorizontalOverlayWindow>("THorizontalOverlayWindow");
    registerViewClass<TDropOverlayWindow>("TDropOverlayWindow");
    registerViewClass<TPickOverlayWindow>("TPickOverlayWindow");
    registerViewClass<TGraphicsFolderPopupView>("TGraphicsFolderPopupView");
    registerViewClass<TSelectOverlayFolderView>("TSelectOverlayFolderView");
    registerViewClass<TSelectOverlayFolderWindow>("TSelectOverlayFolderWindow");
    registerViewClass<TCopyToSpoolerWindow>("TCopyToSpoolerWindow");
}
