/*
 * Tells the shared preferences window which rows its list has, which panel a row opens and which
 * view resource belongs to that panel. Row texts come from a string list resource and lead to a
 * panel by its name in kPanels, so the order of the rows need not follow the panel indexes. The
 * view classes are registered before the window runs.
 */
#include "windows/spooler/SpoolerPreferencesWindow.h"

#include "windows/framework/ViewClasses.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/PascalString.h"
#include "windows/preferences/PreferencesSession.h"
#include "windows/preferences/printers/PrinterPanelViewClasses.h"
#include "windows/spooler/BackgroundPrintWindow.h"
#include "windows/spooler/SpoolerPanels.h"

#include <array>
#include <string_view>

// A row of the list, not a panel index. LastSelectedRow hands it out by reference, so a value
// written there outlasts the panel list object, which lives for one run of the window.
SInt16 gSpoolerLastSelectedPreference = 1;

namespace {

struct tSpoolerPanel {
    std::string_view name;
    short viewID;
};

// By index; the print-to-file panel is the photo station's, over the spooler's own record.
constexpr std::array<tSpoolerPanel, 6> kPanels{{
    {"", 0},
    {"General Settings", kSpoolerPanelViewResourceBase + 1},
    {"Print To File", 1061},
    {"Vorn-Print Center", kSpoolerPanelViewResourceBase + 3},
    {"Print To File Sets", kSpoolerPanelViewResourceBase + 4},
    {"Print To CD Pref", kSpoolerPanelViewResourceBase + 5},
}};

} // namespace

short spoolerPanelOfText(std::string_view text) {
    // Index 0 is the empty entry and means no panel. The comparison is exact: "Print to CD Pref"
    // with a small t gives 0.
    for (short index = 1; index < short(kPanels.size()); ++index)
        if (kPanels[index].name == text)
            return index;
    return 0;
}

short CSpoolerPanelList::CountRows() const {
    short rows = 0;
    // Counting stops at the first empty text, so an empty string in the middle would hide the rows
    // after it. With five filled strings, row 6 is empty and the result is 5.
    while (!RowText(short(rows + 1)).empty())
        ++rows;
    return rows;
}

std::string CSpoolerPanelList::RowText(short row) const {
    Str255 text;
    GetIndString(text, kSpoolerPanelRowsListID, row);
    return text.toUtf8();
}

short CSpoolerPanelList::PanelOfRow(short row) const { return row > 0 ? spoolerPanelOfText(RowText(row)) : 0; }

std::string CSpoolerPanelList::PanelName(short index) const {
    return index > 0 && index < short(kPanels.size()) ? std::string(kPanels[index].name) : std::string();
}

short CSpoolerPanelList::PanelViewResource(short index) const {
    // Valid indexes are 1 to 5; anything else gives 0, as PanelName gives an empty name.
    return index > 0 && index < short(kPanels.size()) ? kPanels[index].viewID : 0;
}

void registerSpoolerViewClasses() {
    registerPrinterPanelViewClasses();
    registerViewClass<TSpoolerPrintServerPrefs>("TSpoolerPrintServerPrefs");
    registerViewClass<TProcessedJobsPrefs>("TProcessedJobsPrefs");
    registerViewClass<TPrintToFileSetPrefs>("TPrintToFileSetPrefs");
    registerViewClass<TPrintToCDPrefs>("TPrintToCDPrefs");
    registerViewClass<TBackgroundPrintWindow>("TBackgroundPrintWindow");
    registerViewClass<TJobsListView>("TJobsListView");
    registerViewClass<TErrorListView>("TErrorListView");
    registerViewClass<TPrintPreview>("TPrintPreview");
}

bool runSpoolerPreferencesWindow() {
    registerSpoolerViewClasses();
    CSpoolerPanelList panels;
    return runPreferencesWindow(kSpoolerPreferencesWindowViewID, panels);
}
