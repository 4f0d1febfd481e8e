#include "settings/views/CanvasViewClasses.h"

#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferenceControls.h"
#include "settings/views/CanvasChooser.h"
#include "settings/views/CanvasEditWindow.h"
#include "settings/views/CanvasPanel.h"

void registerCanvasViewClasses() {
    registerFrameworkViewClasses();
    registerPreferenceControlClasses();
    registerViewClass<TCanvasEditWindow>("TCanvasEditWindow");
    registerViewClass<TOldLayoutView>("TOldLayoutView");
    registerViewClass<TCanvasPrefs>("TCanvasPrefs");
}
