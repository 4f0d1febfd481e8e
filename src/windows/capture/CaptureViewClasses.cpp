/*
 * Ties the class names used by the capture view resources to their C++ types, so that a template
 * window comes out as the right class.
 */
#include "windows/capture/CaptureViewClasses.h"

#include "windows/capture/CameraStatusWindow.h"
#include "windows/capture/CardSearchWindows.h"
#include "windows/capture/FormatCardWindow.h"
#include "windows/framework/ViewClasses.h"

void registerCaptureViewClasses() {
    registerViewClass<TCameraStatusWindow>("TCameraStatusWindow");
    registerViewClass<TCardSearchWindow>("TCardSearchWindow");
    registerViewClass<TFormatCardWindow>("TFormatCardWindow");
}
