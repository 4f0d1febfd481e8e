#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/slideshow/ConfigureSlideShowWindow.h"
#include "settings/views/FontStyleView.h"
#include "preferences/views/slideshow/SlideShowWindows.h"
#include "preferences/views/slideshow/StampWindow.h"

void registerSlideShowViewClasses() {
    registerViewClass<TConfigureSlideShowWindow>("TConfigureSlideShowWindow");
    registerViewClass<TVideoMonitorStampWindow>("TVideoMonitorStampWindow");
    registerTextStyleViewClasses();
}
