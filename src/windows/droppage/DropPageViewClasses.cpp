#include "droppage/views/DropPageViewClasses.h"

#include "droppage/views/CIFilterColorAdjustView.h"
#include "droppage/views/ChromaKeyOrderWindow.h"
#include "droppage/views/ChromaKeyTemplatePreviewWindow.h"
#include "droppage/views/ChromaKeyToolWindow.h"
#include "droppage/views/ColorAdjustView.h"
#include "droppage/views/DragAndDropToolWindow.h"
#include "droppage/views/DropView.h"
#include "droppage/views/OverlayView.h"
#include "droppage/views/RGBValuesWindow.h"
#include "droppage/views/ShowValueScrollBar.h"
#include "droppage/views/SmallTabbedView.h"
#include "platform/framework/windows/ViewClasses.h"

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
    registerViewClass<vorn::TOverlayView>("TOverlayView");
    registerChromaKeyOrderClasses();
    registerChromaKeyTemplatePreviewClasses();
}
