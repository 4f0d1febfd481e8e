/*
 * Makes the canvas windows' view classes known under the names given here as strings. The
 * framework's own classes and the preference controls come first, through registration functions
 * of their own.
 */
#include "windows/preferences/canvas/CanvasViewClasses.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/preferences/PreferenceControls.h"
#include "windows/preferences/canvas/CanvasChooser.h"
#include "windows/preferences/canvas/CanvasEditWindow.h"
#include "windows/preferences/canvas/CanvasPanel.h"

void registerCanvasViewClasses() {
    registerFrameworkViewClasses();
    registerPreferenceControlClasses();
    registerViewClass<TCanvasEditWindow>("TCanvasEditWindow");
    registerViewClass<TOldLayoutView>("TOldLayoutView");
    registerViewClass<TCanvasPrefs>("TCanvasPrefs");
}
