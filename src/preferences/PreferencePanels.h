#pragma once
// The panels of the preferences window as data: each built-in panel's index (0 to 49), its name
// in the list, its settings key and the class of its panel; the rows the window shows (string
// list 4000, whose order differs from the built-in order: rows and indexes convert through the
// names), the row shown last, the lock flags and the rule that says which panels may be changed
// now. Headless; the window lives in views/.

#include "platform/toolbox/MacTypes.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

inline constexpr short kPanelCount = 50;              // built-in indexes 0 to 49, both ends markers
inline constexpr short kPanelRowsListID = 4000;       // the rows of the list, item 1 first
inline constexpr short kPanelViewResourceBase = 1040; // a panel's view resource: 1040 + index
// The spooler's preferences window makes its own panels from view resources 7040 + their index
// (1 to 5); like the station's, they are shown only inside the window.
inline constexpr short kSpoolerPanelViewResourceBase = 7040;
inline constexpr short kSpoolerPanelCount = 5;
inline constexpr bool isSpoolerPanelResource(short id) {
    return id > kSpoolerPanelViewResourceBase && id <= kSpoolerPanelViewResourceBase + kSpoolerPanelCount;
}

// Built-in indexes the program refers to by number.
enum : short {
    kInputPanel = 1,
    kOperationsWindowPanel = 2,
    kStartSittingPanel = 3,
    kSittingFoldersPanel = 4,
    kOutputCanvasesPanel = 5,
    kEditableTextPanel = 6,
    kColorSyncPanel = 17,
    kInternetUploadPanel = 20,
    kSlideShowPanel = 22,
    kEndOfPanels = 49,
};

struct tPanelInfo {
    std::string_view name;      // the list's text; two leading blanks mark an indented entry
    std::string_view key;       // the settings key its factory reset copies; "kPrefKeyDummyKey" for none
    std::string_view className; // the panel's class; empty when it has none of its own
};

// The built-in table by index; index 0 and 49 are the markers.
const std::array<tPanelInfo, kPanelCount>& builtInPanels();
// The panel of an index; the first marker's for an index out of range.
const tPanelInfo& panelInfo(short index);
// Whether the index names a panel (not a marker, within range).
bool isPanelIndex(short index);

// The first built-in index whose name equals the text exactly; 0 when none does.
short GetPrefFromItemText(std::string_view text);
// The text of row `row` of the list (string list 4000), UTF-8; empty past the last row.
std::string panelRowText(short row);
// The number of rows: the items of string list 4000 up to the first empty one.
short countPanelRows();
// The first row whose text equals the text; 0 when none does.
short GetPositionInList(std::string_view text);
// The row that shows built-in panel `index`; 0 when the list does not show it.
short getItemNumberFromConstant(short index);
// The built-in index of a row; 0 for a row that names no panel.
short panelIndexOfRow(short row);

// The row shown last (1 at program start); it outlives the window, so the window reopens on it,
// and other windows set it before they open the window on a given panel.
extern SInt16 gLastSelectedPreference;

// The lock flags by built-in index: all open at program start, kept in memory for the run only.
bool isPanelLocked(short index);
void setPanelLocked(short index, bool locked);
void unlockAllPanels();

// What decides whether a panel may be changed now.
struct tPanelAvailability {
    bool mainWindowShown = false;
    bool reviewWindowOpen = false;
    bool colorMatchingAvailable = true;
};

// Whether the panel of `index` may be changed now. A ColorSync panel without colour matching
// switches matching off in its record as it answers no.
bool checkIfOptionAvailable(short index, const tPanelAvailability& now);

// The controls of a panel that stay disabled while it is unavailable; empty for a panel that
// keeps them all (its Factory Settings button is disabled all the same).
std::span<const OSType> controlsDisabledWhenUnavailable(short index);
