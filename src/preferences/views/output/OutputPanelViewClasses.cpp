/*
 * Registers the output panels, their windows and the slider by class name, after the shared
 * preference classes. A view is created from its resource through this name, so a string here must
 * change together with the resources that use it.
 */
#include "preferences/views/output/OutputPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/output/CropMarkWindow.h"
#include "preferences/views/output/OutputFilesPanel.h"
#include "preferences/views/output/PreviewWindowPanel.h"
#include "preferences/views/output/ResizePanels.h"
#include "preferences/views/output/Slider.h"

void registerOutputPanelViewClasses() {
    registerPreferenceViewClasses();
    registerViewClass<TSlider>("TSlider");
    registerViewClass<TPreviewWindowPrefs>("TPreviewWindowPrefs");
    registerViewClass<TCroppingMarkWindow>("TCroppingMarkWindow");
    registerViewClass<TOutputPreferences>("TOutputPreferences");
    registerViewClass<TResizePreferences>("TResizePreferences");
    registerViewClass<TSelectImagePrefs>("TSelectImagePrefs");
}
