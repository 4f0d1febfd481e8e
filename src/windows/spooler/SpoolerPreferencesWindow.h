#pragma once
// The spooler's preferences window (view resource 7002, command 1001): the preferences window of
// the photo station over the spooler's own five panels and its own store. OK saves every record
// of the spooler's store; Cancel gives every record its values from before the window opened.

#include "windows/preferences/PreferencePanelList.h"

inline constexpr short kSpoolerPreferencesWindowViewID = 7002;
// The rows of the list, item 1 first.
inline constexpr short kSpoolerPanelRowsListID = 7000;

// The spooler's panels by index.
enum : short {
    kSpoolerGeneralPanel = 1,
    kSpoolerPrintToFilePanel = 2,
    kSpoolerPrintCenterPanel = 3,
    kSpoolerPrintToFileSetsPanel = 4,
    kSpoolerPrintToCDPanel = 5,
};

// The row shown last (1 at program start).
extern SInt16 gSpoolerLastSelectedPreference;

class CSpoolerPanelList final : public MPreferencePanelList {
public:
    short CountRows() const override;
    std::string RowText(short row) const override;
    short PanelOfRow(short row) const override;
    std::string PanelName(short index) const override;
    short PanelViewResource(short index) const override;
    SInt16& LastSelectedRow() override { return gSpoolerLastSelectedPreference; }
};

// The index of a panel name; 0 when it names none of the five.
short spoolerPanelOfText(std::string_view text);

// Registers the spooler's panels, its control window and the preferences window's classes; safe
// to call again.
void registerSpoolerViewClasses();

// Poses the window over the spooler's store, which must be in force; true when confirmed.
bool runSpoolerPreferencesWindow();
