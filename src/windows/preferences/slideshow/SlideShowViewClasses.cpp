/*
 * Registers the two slide show window classes by name, then the text style view classes, so that
 * templates naming them can be built.
 */
#include "windows/framework/ViewClasses.h"
#include "windows/preferences/slideshow/ConfigureSlideShowWindow.h"
#include "windows/preferences/canvas/FontStyleView.h"
#include "windows/preferences/slideshow/SlideShowWindows.h"
#include "windows/preferences/slideshow/StampWindow.h"

void registerSlideShowViewClasses() {
    registerViewClass<TConfigureSlideShowWindow>("TConfigureSlideShowWindow");
    registerViewClass<TVideoMonitorStampWindow>("TVideoMonitorStampWindow");
    registerTextStyleViewClasses();
}
