#pragma once
// The window of one print-to-file set entry (view resource 1803): which of the spooler's four
// print-to-file folders receives the canvas's files ('type'), whether the page keeps its alpha
// ('alph'), and whether the files go into a subfolder ('sasu') named one way ('cust', whose
// options 'cus1' are live only while it is on) or the other ('cst2'); the two namings exclude
// each other and each puts 'sasu' on. OK takes the window into the entry; anything else leaves
// the entry as it was.

#include "platform/framework/Views.h"
#include "settings/PrintToFileRecords.h"

#include <memory>

inline constexpr short kPrintToFileSetWindowViewID = 1803;

class TPrintToFileSettingsWindow : public TWindow {
public:
    void ShowEntry(const tPrint2FileItem& entry);
    void TakeEntry(tPrint2FileItem& entry);
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void DimNamingOptions(bool dimmed);
};

// The window made on the entry, hidden; fails with resNotFound when it cannot be made.
std::unique_ptr<TPrintToFileSettingsWindow> NewPrintToFileSettingsWindow(const tPrint2FileItem& entry);

// Poses the window on the entry; true, the entry changed, when it was closed with OK.
bool goToPrint2FileItemPrefSettingsWindow(tPrint2FileItem* entry);

// Offers the window to the canvas panel's Media Settings for the four print-to-file sets
// (printer types 25 to 28): it opens on the entry of the slot shown.
void installPrintToFileSetDialogs();
