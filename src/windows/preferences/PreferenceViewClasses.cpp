/*
 * Registers the view classes a preferences window is built from, the framework's first and the
 * small preference controls last; it runs again for each window a session makes, so every
 * registration called here has to bear repeating.
 */
#include "windows/framework/ViewClasses.h"
#include "windows/preferences/PasswordDialog.h"
#include "windows/preferences/PredefinedTextsWindows.h"
#include "windows/preferences/PreferenceControls.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/PreferencesWindow.h"

void registerPreferenceViewClasses() {
    registerFrameworkViewClasses();
    registerViewClass<TPreferencesWindow>("TPreferencesWindow");
    registerViewClass<TPreferencesListView>("TPreferencesListView");
    registerViewClass<TPreferencesView>("TPreferencesView");
    registerViewClass<TPasswordView>("TPasswordView");
    registerViewClass<TPredefinedTextPrefs>("TPredefinedTextPrefs");
    registerViewClass<TEditPredefinedTextsWindow>("TEditPredefinedTextsWindow");
    registerPreferenceControlClasses();
}
