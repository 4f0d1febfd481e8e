/*
 * Prepares what the printer panels need before their windows are built: the shared preference
 * classes, the panel and window classes by name, and two sets of dialogs.
 */
#include "preferences/views/printers/PrinterPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/printers/GeneralPrintingPanel.h"
#include "preferences/views/printers/MediaSettingsDialog.h"
#include "preferences/views/printers/OSPrintingPanel.h"
#include "preferences/views/printers/PrintCountPanel.h"
#include "preferences/views/printers/PrintToFilePanel.h"
#include "preferences/views/printers/PrintToFileSetWindow.h"
#include "preferences/views/printers/SpoolFolderPanel.h"

void registerPrinterPanelViewClasses() {
    registerPreferenceViewClasses();
    registerViewClass<TPrintServerPrefs>("TPrintServerPrefs");
    registerViewClass<TPrintingPrefs>("TPrintingPrefs");
    registerViewClass<TChooserPreferences>("TChooserPreferences");
    registerViewClass<TPrintCountPrefs>("TPrintCountPrefs");
    registerViewClass<TMediaSettingsWindow>("TMediaSettingsWindow");
    registerViewClass<TMitsuMediaWindow>("TMitsuMediaWindow");
    // These two calls install dialogs and register no class by name here; the window classes those
    // panels use are registered separately, so a new window needs its own line.
    installMediaSettingsDialogs();
    installPrintToFileSetDialogs();
    registerViewClass<TPrintToFilePrefs>("TPrintToFilePrefs");
    registerViewClass<TPrintToFileSettingsWindow>("TPrintToFileSettingsWindow");
}
