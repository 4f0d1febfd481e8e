#include "capture/views/CaptureViewClasses.h"

#include "capture/views/CameraStatusWindow.h"
#include "capture/views/CardSearchWindows.h"
#include "capture/views/FormatCardWindow.h"
#include "platform/framework/windows/ViewClasses.h"

void registerCaptureViewClasses() {
    registerViewClass<TCameraStatusWindow>("TCameraStatusWindow");
    registerViewClass<TCardSearchWindow>("TCardSearchWindow");
    registerViewClass<TFormatCardWindow>("TFormatCardWindow");
}
