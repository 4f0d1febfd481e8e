/*
 * Registers the panel and window classes of the general preferences with the view framework, each
 * under a string equal to its class name.
 */
#include "windows/preferences/general/GeneralPanelViewClasses.h"

#include "windows/framework/ViewClasses.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/general/CDBurnPanel.h"
#include "windows/preferences/general/CDWritePanel.h"
#include "windows/preferences/general/DatabasePanel.h"
#include "windows/preferences/general/OptionPanels.h"
#include "windows/preferences/general/SaveFileWindow.h"
#include "windows/preferences/general/SittingAndUploadPanels.h"

void registerGeneralPanelViewClasses() {
    // The shared preference classes are registered through their own function, so callers need no
    // separate call for them. A further class of these panels needs its own line below, with the
    // string spelled exactly like the class.
    registerPreferenceViewClasses();
    registerViewClass<TGeneralPreferences>("TGeneralPreferences");
    registerViewClass<TAdvancedPreferences>("TAdvancedPreferences");
    registerViewClass<TCDWritePreferences>("TCDWritePreferences");
    registerViewClass<TCDWritePrefWindow>("TCDWritePrefWindow");
    registerViewClass<TCombineSittingPrefs>("TCombineSittingPrefs");
    registerViewClass<TCombineSittingPopupView>("TCombineSittingPopupView");
    registerViewClass<TInternetUploadPrefs>("TInternetUploadPrefs");
    registerViewClass<TCDBurnPrefs>("TCDBurnPrefs");
    registerViewClass<TDatabasePreferences>("TDatabasePreferences");
}
