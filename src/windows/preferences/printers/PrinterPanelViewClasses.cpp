#include "preferences/views/printers/PrinterPanelViewClasses.h"

#include "platform/framework/windows/ViewClasses.h"
#include "preferences/views/PreferencesView.h"
#include "preferences/views/printers/ColorBlockPanel.h"
#include "preferences/views/printers/FujiPanel.h"
#include "preferences/views/printers/GeneralPrintingPanel.h"
#include "preferences/views/printers/KodakPanel.h"
#include "preferences/views/printers/MediaSettingsDialog.h"
#include "preferences/views/printers/MitsubishiPanel.h"
#include "preferences/views/printers/OSPrintingPanel.h"
#include "preferences/views/printers/PrintCountPanel.h"
#include "preferences/views/printers/PrintToFilePanel.h"
#include "preferences/views/printers/PrintToFileSetWindow.h"
#include "preferences/views/printers/ShinkoPanel.h"
#include "preferences/views/printers/SonyPanel.h"
#include "preferences/views/printers/SpoolFolderPanel.h"

void registerPrinterPanelViewClasses() {
    registerPreferenceViewClasses();
    registerViewClass<TPrintServerPrefs>("TPrintServerPrefs");
    registerViewClass<TPrintingPrefs>("TPrintingPrefs");
    registerViewClass<TChooserPreferences>("TChooserPreferences");
    registerViewClass<TPrintCountPrefs>("TPrintCountPrefs");
    registerViewClass<TMediaSettingsWindow>("TMediaSettingsWindow");
    registerViewClass<TMitsuMediaWindow>("TMitsuMediaWindow");
    installMediaSettingsDialogs();
    installPrintToFileSetDialogs();
    registerViewClass<TPrintToFilePrefs>("TPrintToFilePrefs");
    registerViewClass<TPrintToFileSettingsWindow>("TPrintToFileSettingsWindow");
    registerViewClass<TMitsubishiPrinterPrefs>("TMitsubishiPrinterPrefs");
    registerViewClass<TShinkoPrinterPrefs>("TShinkoPrinterPrefs");
    registerViewClass<TNoritsuPrinterPrefs>("TNoritsuPrinterPrefs");
    registerViewClass<TOlmecOP800PrinterPrefs>("TOlmecOP800PrinterPrefs");
    registerViewClass<TSonyPrinterPrefs>("TSonyPrinterPrefs");
    registerViewClass<TKodakPrinterPrefs>("TKodakPrinterPrefs");
    registerViewClass<TFujiPrinterPrefs>("TFujiPrinterPrefs");
}
