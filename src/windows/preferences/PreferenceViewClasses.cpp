#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PasswordDialog.h"
#include "preferences/views/PredefinedTextsWindows.h"
#include "preferences/views/PreferenceControls.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/PreferencesWindow.h"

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
