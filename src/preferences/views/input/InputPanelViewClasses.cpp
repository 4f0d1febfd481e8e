/*
 * Registers the input panel and its hot folder window by class name, after the shared preference
 * classes, so view resources can create them.
 */
#include "preferences/views/input/InputPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/input/HotFolderOptionsWindow.h"
#include "preferences/views/input/InputPanel.h"

void registerInputPanelViewClasses() {
    registerPreferenceViewClasses();
    registerViewClass<TInputPreferences>("TInputPreferences");
    registerViewClass<THotFolderOptionsWindow>("THotFolderOptionsWindow");
}
