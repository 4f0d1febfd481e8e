#include "preferences/views/general/GeneralPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/general/CDBurnPanel.h"
#include "preferences/views/general/CDWritePanel.h"
#include "preferences/views/general/DatabasePanel.h"
#include "preferences/views/general/OptionPanels.h"
#include "preferences/views/general/SaveFileWindow.h"
#include "preferences/views/general/SittingAndUploadPanels.h"

void registerGeneralPanelViewClasses() {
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
