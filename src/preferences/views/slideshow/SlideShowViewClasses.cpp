/*
 * Registers the slide show windows and the font style views by class name. Unlike the other groups
 * it does not register the shared preference classes itself.
 */
#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/slideshow/ConfigureSlideShowWindow.h"
#include "preferences/views/slideshow/FontStyleView.h"
#include "preferences/views/slideshow/SlideShowWindows.h"
#include "preferences/views/slideshow/StampWindow.h"

void registerSlideShowViewClasses() {
    registerViewClass<TConfigureSlideShowWindow>("TConfigureSlideShowWindow");
    registerViewClass<TVideoMonitorStampWindow>("TVideoMonitorStampWindow");
    registerViewClass<TNewFontStyleSettingsView>("TNewFontStyleSettingsView");
    registerViewClass<TStyleCluster>("TStyleCluster");
}
