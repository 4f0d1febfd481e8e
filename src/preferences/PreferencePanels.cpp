/*
 * Holds the fixed table of preference panels and answers questions about them: which row of the
 * displayed list belongs to a panel, whether a panel is locked, and whether it can be used now. A
 * panel is known by its index in the table, while the displayed list comes from a string list
 * resource with its own order. The two are joined by name alone, so GetPrefFromItemText and
 * GetPositionInList need exactly equal text. Index 0 is the start marker and doubles as the answer
 * for "not found".
 */
#include "preferences/PreferencePanels.h"

#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ColorSyncSettings.h"

SInt16 gLastSelectedPreference = 1;

namespace {

constexpr std::string_view kNoKey = "kPrefKeyDummyKey";

// The position of a row is the panel's index, so inserting or reordering rows renumbers panels.
// Leading spaces belong to the name: "  Sony" is found at 11, while "Sony" is not found and gives
// 0. The second column does not identify a panel, as several rows share "previewImagesPref" or
// kNoKey.
constexpr std::array<tPanelInfo, kPanelCount> kPanels{{
    {"StartOfList", "kPrefKeyFirstString", ""},
    {"Input", "inputPref", "TInputPreferences"},
    {"Operations Window", "previewWindowPref", "TPreviewWindowPrefs"},
    {"Start Sitting", "startSittingPref2", "TStartSittingPrefs"},
    {"Sitting Folders", "sittingFoldersPref", "TSittingPreferences"},
    {"Output Canvases", "outputCanvasesPref", "TCanvasPrefs"},
    {"  Editable Text", "EditableTextContentPrefs", "TPredefinedTextPrefs"},
    {"Resizing", "resizePrefs", "TResizePreferences"},
    {"Output Files", "outputFilesPref", "TOutputPreferences"},
    {"Vorn-Processor", "printServerPref", "TPrintServerPrefs"},
    {"Setup Printing", "generalPrintingPrefs", "TPrintingPrefs"},
    {"  Sony", "Sony 8800 Prefs", "TSonyPrinterPrefs"},
    {"  Kodak", "Kodak 86xx Prefs", "TKodakPrinterPrefs"},
    {"  Fuji", "FujiPG3000Prefs", "TFujiPrinterPrefs"},
    {"  OS Print Center", "OSPrintCenterPrefs", "TChooserPreferences"},
    {"General Options", "generalDefaultsPref", "TGeneralPreferences"},
    {"Advanced Options", kNoKey, "TAdvancedPreferences"},
    {"ColorSync", "colorsyncPrefs", "TColorSyncPreferences"},
    {"  Shinko", "Shinko 1245 Prefs", "TShinkoPrinterPrefs"},
    {"External Video Monitors", "exernalVideoPrefs", "TExternalVideoPrefs"},
    {"Internet Prefs", kNoKey, ""},
    {"  Print To File", "OldPrintToFilePrefs", "TPrintToFilePrefs"},
    {"Slide Show Prefs", "slideShowPrefs", "TSlideShowPrefs"},
    {"  Prompt For Images", "promptForImagesPref", "TSelectImagePrefs"},
    {"Freeze Frame Startup Prefs", kNoKey, ""},
    {"Freeze Frame Prefs", kNoKey, ""},
    {"Card Reader Prefs", kNoKey, ""},
    {"Preview Images", "previewImagesPref", "TPreviewImagePrefs"},
    {"  Graphics", kNoKey, "TSelectOverlayfolderPrefs"},
    {"  Thumbnail Window", "previewImagesPref", ""},
    {"  Print Toolbar", "previewImagesPref", ""},
    {"  ChromaKey Prefs", "chromaKeyModePref", "TNewOneUpPrefs"},
    {"CD-Write Prefs", "CDWritePrefs", "TCDWritePreferences"},
    {"Print Count Prefs", "printCountPref", "TPrintCountPrefs"},
    {"Customer Order Prefs", "customerOrderPrefs", "TCustomerOrderPrefs"},
    {"  Sepiatone Prefs", "sepiaTonePref", "TSepiatonePrefs"},
    {"Database Prefs", "databasePrefs", "TDatabasePreferences"},
    {"  Mitsubishi", "Mitsu9550Prefs", "TMitsubishiPrinterPrefs"},
    {"  Kodak 8500", "Kodak 8500 Prefs", ""},
    {"Network Options", kNoKey, ""},
    {"  Camera Station", kNoKey, ""},
    {"  Sales Station", kNoKey, ""},
    {"  Reprint Station", kNoKey, ""},
    {"Log-File Prefs", "logFilePrefs", "TLogFilePrefs"},
    {"CD-Burn Prefs", "CDBurnPrefs", "TCDBurnPrefs"},
    {"  Noritsu", "NoritsuNetOrderPrefs", "TNoritsuPrinterPrefs"},
    {"  Olmec OP800", "OlmecOP800Prefs", "TOlmecOP800PrinterPrefs"},
    {"  Old Time Color Prefs", "oldTimeColorPref", "TOldTimePhotoPrefs"},
    {"Barcode App Prefs", "barcodeAPPrefs", "TBarcodeAppPreferences"},
    {"EndOfList", "kPrefKeyEndOfString", ""},
}};

// One lock per panel, by table index, all open at start. checkIfOptionAvailable does not look at
// these, so a caller that cares about both has to ask both.
std::array<bool, kPanelCount> gLocked{};

// The codes are compared as four characters, trailing spaces included. The array length is written
// out, so adding a code means raising it too.
constexpr std::array<OSType, 3> kInputControls{fourCC("type"), fourCC("cnam"), fourCC("atlo")};
constexpr std::array<OSType, 4> kStartSittingControls{fourCC("cls1"), fourCC("cls2"), fourCC("cls3"), fourCC("vlnm")};
// Everything of the canvas that a running review prints with: both tonings and the slot's media
// settings as well.
constexpr std::array<OSType, 17> kCanvasControls{fourCC("name"), fourCC("use "), fourCC("usep"), fourCC("prtr"),
                                                 fourCC("size"), fourCC("mirr"), fourCC("colr"), fourCC("page"),
                                                 fourCC("prnt"), fourCC("rpea"), fourCC("link"), fourCC("dpi "),
                                                 fourCC("minm"), fourCC("cpia"), fourCC("otph"), fourCC("spec"),
                                                 fourCC("dash")};

} // namespace

const std::array<tPanelInfo, kPanelCount>& builtInPanels() { return kPanels; }

// Leaves out the start marker at 0 as well as kEndOfPanels and everything after it.
bool isPanelIndex(short index) { return index > 0 && index < kEndOfPanels; }

// An index outside the table gives the start marker's entry, so the reference is valid for any
// input.
const tPanelInfo& panelInfo(short index) { return index >= 0 && index < kPanelCount ? kPanels[index] : kPanels[0]; }

short GetPrefFromItemText(std::string_view text) {
    for (short index = 0; index < kPanelCount; ++index)
        if (kPanels[index].name == text)
            return index;
    return 0;
}

// Rows count from 1. The resource text is Mac OS Roman and is converted to UTF-8 here, before it
// is compared with the table's names.
std::string panelRowText(short row) {
    Str255 text;
    GetIndString(text, kPanelRowsListID, row);
    return text.toUtf8();
}

// The first empty text ends the count, so a blank row in the resource would hide every row after
// it.
short countPanelRows() {
    short rows = 0;
    while (!panelRowText(short(rows + 1)).empty())
        ++rows;
    return rows;
}

// Reads the rows from the resource again at each call and keeps nothing, so a changed list is
// picked up at once. 0 means that no row has this text.
short GetPositionInList(std::string_view text) {
    const short rows = countPanelRows();
    for (short row = 1; row <= rows; ++row)
        if (panelRowText(row) == text)
            return row;
    return 0;
}

// Goes from index to name to row. A panel that the displayed list leaves out gives 0, as an
// invalid index does.
short getItemNumberFromConstant(short index) {
    return isPanelIndex(index) ? GetPositionInList(kPanels[index].name) : 0;
}

// The way back, from row to name to index. A row whose text matches no table name gives 0, the
// start marker's index.
short panelIndexOfRow(short row) { return row > 0 ? GetPrefFromItemText(panelRowText(row)) : 0; }

bool isPanelLocked(short index) { return index >= 0 && index < kPanelCount && gLocked[index]; }

void setPanelLocked(short index, bool locked) {
    if (index >= 0 && index < kPanelCount)
        gLocked[index] = locked;
}

void unlockAllPanels() { gLocked.fill(false); }

// The order of the tests decides: the sitting folders are available whatever the state, and the
// canvases depend only on the review window, even while the main window is hidden.
bool checkIfOptionAvailable(short index, const tPanelAvailability& now) {
    if (index == kSittingFoldersPanel)
        return true;
    if (index == kColorSyncPanel && !now.colorMatchingAvailable) {
        // Asking has a side effect here: without colour matching the setting itself is switched
        // off, and it is not switched on again when matching returns.
        getMyColorSyncPrefs()->useColorSync = 0;
        return false;
    }
    if (index == kOutputCanvasesPanel)
        return !now.reviewWindowOpen;
    if (now.mainWindowShown)
        return true;
    // Input, the operations window and the start of a sitting change only under the main window.
    return index > kStartSittingPanel;
}

// The spans point into constants that live as long as the program, so a caller may keep them. An
// empty span means that no controls are named for the panel; ColorSync gets one too, although it
// can be unavailable.
std::span<const OSType> controlsDisabledWhenUnavailable(short index) {
    switch (index) {
    case kInputPanel:
        return kInputControls;
    case kStartSittingPanel:
        return kStartSittingControls;
    case kOutputCanvasesPanel:
        return kCanvasControls;
    default:
        return {};
    }
}
