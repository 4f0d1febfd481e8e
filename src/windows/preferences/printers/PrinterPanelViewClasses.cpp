/*
 * Ties the names of the printer panels and their windows to the C++ classes that implement them,
 * and installs the media settings dialogs. It has to run before such a window is made from its
 * template, since the makers expect an object of the registered class.
 */
#include "windows/preferences/printers/PrinterPanelViewClasses.h"

#include "windows/framework/ViewClasses.h"
#include "windows/preferences/PreferencesView.h"
#include "windows/preferences/printers/ColorBlockPanel.h"
#include "windows/preferences/printers/FujiPanel.h"
#include "windows/preferences/printers/GeneralPrintingPanel.h"
#include "windows/preferences/printers/KodakPanel.h"
#include "windows/preferences/printers/MediaSettingsDialog.h"
#include "windows/preferences/printers/MitsubishiPanel.h"
#include "windows/preferences/printers/OSPrintingPanel.h"
#include "windows/preferences/printers/PrintCountPanel.h"
#include "windows/preferences/printers/PrintToFilePanel.h"
#include "windows/preferences/printers/PrintToFileSetWindow.h"
#include "windows/preferences/printers/ShinkoPanel.h"
#include "windows/preferences/printers/SonyPanel.h"
#include "windows/preferences/printers/SpoolFolderPanel.h"

void registerPrinterPanelViewClasses() {
    registerPreferenceViewClasses();
    registerViewClass<TPrintServerPrefs>("TPrintServerPrefs");
    registerViewClass<TPrintingPrefs>("TPrintingPrefs");
    registerViewClass<TChooserPreferences>("TChooserPreferences");
    registerViewClass<TPrintCountPrefs>("TPrintCountPrefs");
    registerViewClass<TMediaSettingsWindow>("TMediaSettingsWindow");
    registerViewClass<TMitsuMediaWindow>("TMitsuMediaWindow");
    installMediaSettingsDialogs();
    // This only hands over callbacks. The window class they need is registered further down, in
    // time for the first call that opens a window.
    installPrintToFileSetDialogs();
    registerViewClass<TPrintToFilePrefs>("TPrintToFilePrefs");
    // NewPrintToFileSettingsWindow casts the window made from the template to this class and fails
    // with resNotFound when it is anything else.
    registerViewClass<TPrintToFileSettingsWindow>("TPrintToFileSettingsWindow");
    registerViewClass<TMitsubishiPrinterPrefs>("TMitsubishiPrinterPrefs");
    registerViewClass<TShinkoPrinterPrefs>("TShinkoPrinterPrefs");
    registerViewClass<TNoritsuPrinterPrefs>("TNoritsuPrinterPrefs");
    registerViewClass<TOlmecOP800PrinterPrefs>("TOlmecOP800PrinterPrefs");
    registerViewClass<TSonyPrinterPrefs>("TSonyPrinterPrefs");
    registerViewClass<TKodakPrinterPrefs>("TKodakPrinterPrefs");
    registerViewClass<TFujiPrinterPrefs>("TFujiPrinterPrefs");
}
