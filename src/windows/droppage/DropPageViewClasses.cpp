/*
 * Registers the drop page's view and window classes by name, some directly and some through the
 * register functions of their own windows.
 */
#include "windows/droppage/DropPageViewClasses.h"

#include "windows/droppage/CIFilterColorAdjustView.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/ColorAdjustView.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropView.h"
#include "windows/droppage/OverlayView.h"
#include "windows/droppage/RGBValuesWindow.h"
#include "windows/droppage/ShowValueScrollBar.h"
#include "windows/droppage/SmallTabbedView.h"
#include "windows/framework/ViewClasses.h"

// Each string is the name a view resource asks for, so it must stay the same when a C++ class is
// renamed, and the registration must run before such a resource is built.
void registerDropPageViewClasses() {
    registerViewClass<TDropView>("TDropView");
    registerViewClass<TShowValueScrollBar>("TShowValueScrollBar");
    registerViewClass<TRotateAnyAngleScrollBar>("TRotateAnyAngleScrollBar");
    registerViewClass<TColorAdjustView>("TColorAdjustView");
    registerViewClass<TRGBValuesView>("TRGBValuesView");
    registerViewClass<TRGBValuesWindow>("TRGBValuesWindow");
    registerViewClass<TMySmallTabbedView>("TMySmallTabbedView");
    registerDragAndDropToolWindowClasses();
    registerChromaKeyToolWindowClasses();
    registerViewClass<TMyCIFilterColorAdjustView>("TMyCIFilterColorAdjustView");
    // The class lives in a namespace, but it is registered under its bare name.
    registerViewClass<vorn::TOverlayView>("TOverlayView");
    registerChromaKeyOrderClasses();
    registerChromaKeyTemplatePreviewClasses();
}
