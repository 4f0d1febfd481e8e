/*
 * Registers the shared preference view classes, which the general panels rely on.
 */
#include "preferences/views/general/GeneralPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"

void registerGeneralPanelViewClasses() { registerPreferenceViewClasses(); }
