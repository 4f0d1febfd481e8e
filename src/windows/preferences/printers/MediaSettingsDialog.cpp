/*
 * Runs the modal dialogs that edit one entry of a printer's media table. goToMediaSettingsWindow
 * finds the view for the printer type, picks the window class and the table entry, and poseOnEntry
 * shows the entry, waits for an answer and writes the controls back only on OK. The show and take
 * helpers skip a control that the view lacks, so one window class can serve views with different
 * controls and leaves the words without a control as they were. Types missing from kDialogViews
 * have no dialog.
 */
#include "windows/preferences/printers/MediaSettingsDialog.h"

#include "platform/framework/Menus.h"
#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/MitsubishiMediaSettings.h"
#include "settings/MediaSettingsStream.h"
#include "windows/preferences/canvas/CanvasPanel.h"

#include <array>
#include <memory>
#include <utility>

namespace {

constexpr OSType kTurnBox = fourCC("turn");
constexpr OSType kMediaPopup = fourCC("type");
constexpr OSType kCutBox = fourCC("cuth");
constexpr OSType kCutPopup = fourCC("cut ");      // item = cut choice + 1
constexpr OSType kPaperCutPopup = fourCC("cutm"); // item = cut choice (Mitsubishi 3800)
constexpr OSType kOrientation = fourCC("orie");
constexpr OSType kLandscape = fourCC("land");
constexpr OSType kPortrait = fourCC("port");
constexpr short kCutMenuOfWidePaper = 1083;
constexpr short kCutMenuOfOtherPaper = 1084;
constexpr short kGenericMitsubishiView = 1801;

// The option popups and the word each edits; a dialog holds those of its printer.
constexpr std::array<std::pair<OSType, SInt16 tMediaTypePref::*>, 5> kOptionPopups{{
    {fourCC("surf"), &tMediaTypePref::option4},
    {fourCC("lami"), &tMediaTypePref::option4},
    {fourCC("ribb"), &tMediaTypePref::option5},
    {fourCC("resi"), &tMediaTypePref::option6},
    {fourCC("prmo"), &tMediaTypePref::option7},
}};

// The generic Mitsubishi's cut popups, by the media type whose cut each holds (types 2 to 5).
constexpr std::array<std::pair<OSType, SInt16 tMitsubishiMediaPref::*>, 4> kMitsubishiCutPopups{{
    {fourCC("cutX"), &tMitsubishiMediaPref::cutForType2},
    {fourCC("cutL"), &tMitsubishiMediaPref::cutForType3},
    {fourCC("cutM"), &tMitsubishiMediaPref::cutForType4},
    {fourCC("cutW"), &tMitsubishiMediaPref::cutForType5},
}};

// Pairs of printer type and view resource. Two types may share a view, as 11 and 31 do with 1806,
// so a view number does not tell the printer type.
constexpr std::array<std::pair<SInt16, short>, 21> kDialogViews{{
    {9, 1805},  {11, 1806}, {15, 1807}, {16, 1808}, {21, 1800}, {23, kGenericMitsubishiView},
    {24, 1802}, {29, 1804}, {30, 1814}, {31, 1806}, {32, 1809}, {33, 1815},
    {36, 1809}, {37, 1816}, {38, 1817}, {39, 1818}, {40, 1819}, {41, 1821},
    {42, 1822}, {43, 1823}, {44, 1824},
}};

void showBox(TView& window, OSType identifier, SInt16 word) {
    if (auto* box = findSubViewAs<TCheckBox>(window, identifier))
        box->SetOn(word != 0);
}
// Without the box the word keeps its value. With it the word becomes 0 or 1, so a word of 2 shows
// as on and comes back as 1.
void takeBox(TView& window, OSType identifier, SInt16& word) {
    if (auto* box = findSubViewAs<TCheckBox>(window, identifier))
        word = box->IsOn() ? 1 : 0;
}
void showItem(TView& window, OSType identifier, SInt16 item) {
    if (auto* popup = findSubViewAs<TPopup>(window, identifier))
        popup->SetChosenItem(item);
}
// The offset undoes what ShowEntry added for the popup: a cut choice of 0 is shown as item 1 and
// taken back as 1 - 1 = 0.
void takeItem(TView& window, OSType identifier, SInt16& word, SInt16 offset = 0) {
    if (auto* popup = findSubViewAs<TPopup>(window, identifier))
        word = SInt16(popup->GetChosenItem() + offset);
}

// Menu items count from 1. A menu that cannot be found gives an empty list.
std::vector<std::string> menuTexts(short menuID) {
    std::vector<std::string> texts;
    MenuRef menu = GetMenu(menuID);
    for (SInt16 item = 1; menu && item <= CountMenuItems(menu); ++item)
        texts.push_back(Str255(menu->item(item).fText).toUtf8());
    return texts;
}

// The view resource must build a window of class Window; otherwise the call fails with
// resNotFound. Ownership leaves `made` only after the cast has succeeded, so until then the window
// is still deleted on the way out.
template <class Window> std::unique_ptr<Window> newDialog(short viewID) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(viewID);
    auto* window = dynamic_cast<Window*>(made.get());
    if (!window)
        Failure(resNotFound, 0);
    made.release();
    return std::unique_ptr<Window>(window);
}

// Shows the entry, poses the window and takes the entry back on OK.
template <class Window, class Entry> bool poseOnEntry(short viewID, Entry& entry) {
    std::unique_ptr<Window> window;
    try {
        window = newDialog<Window>(viewID);
    } catch (const TFailure&) {
        // A dialog that cannot be built gives the same answer as a cancelled one, and the entry
        // stays untouched.
        return false;
    }
    window->ShowEntry(entry);
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    window->TakeEntry(entry);
    return true;
}

} // namespace

// Loads whichever controls the view has. 'cuth', 'cut ' and 'cutm' all show cutChoice: as on or
// off, as item cutChoice + 1, and as the item itself.
void TMediaSettingsWindow::ShowEntry(const tMediaTypePref& entry) {
    showBox(*this, kTurnBox, entry.turnFlag);
    showItem(*this, kMediaPopup, entry.mediaType);
    showBox(*this, kCutBox, entry.cutChoice);
    showItem(*this, kCutPopup, SInt16(entry.cutChoice + 1));
    for (const auto& [identifier, word] : kOptionPopups)
        showItem(*this, identifier, entry.*word);
    // Only 1 means landscape; another value, 0 included, shows as portrait and is stored as 2 on
    // OK.
    if (auto* orientation = findSubViewAs<TCluster>(*this, kOrientation))
        orientation->SetChosen(entry.option3 == 1 ? kLandscape : kPortrait);
    if (FindSubView(kPaperCutPopup))
        FillCutMenu(entry.mediaType, entry.cutChoice);
}

// Mirrors ShowEntry. The three cut controls write the same word one after the other, so if a view
// held more than one of them the last one found would decide.
void TMediaSettingsWindow::TakeEntry(tMediaTypePref& entry) {
    takeBox(*this, kTurnBox, entry.turnFlag);
    takeItem(*this, kMediaPopup, entry.mediaType);
    takeBox(*this, kCutBox, entry.cutChoice);
    takeItem(*this, kCutPopup, entry.cutChoice, -1);
    takeItem(*this, kPaperCutPopup, entry.cutChoice);
    for (const auto& [identifier, word] : kOptionPopups)
        takeItem(*this, identifier, entry.*word);
    if (auto* orientation = findSubViewAs<TCluster>(*this, kOrientation))
        entry.option3 = orientation->GetChosen() == kPortrait ? 2 : 1;
}

// The items must be in place before the choice is set, because the choice is a position in the new
// list.
void TMediaSettingsWindow::FillCutMenu(SInt16 mediaType, SInt16 chosen) {
    auto* cut = findSubViewAs<TPopup>(*this, kPaperCutPopup);
    if (!cut)
        return;
    setPopupItems(*cut, menuTexts(mediaType == 2 ? kCutMenuOfWidePaper : kCutMenuOfOtherPaper));
    cut->SetChosenItem(chosen);
}

void TMediaSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kMediaPopup && FindSubView(kPaperCutPopup)) {
        const auto* media = dynamic_cast<TPopup*>(view);
        // Media item 1 leads to menu 1084, another item to menu 1083. The cut goes back to item 1,
        // since the earlier choice was a position in the list being replaced.
        FillCutMenu(media && media->GetChosenItem() == 1 ? 1 : 2, 1);
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

// The values go in first, because the two calls at the end read the 'cuth' box and the media popup
// to decide which cut popups are enabled and visible.
void TMitsuMediaWindow::ShowEntry(const tMitsubishiMediaPref& entry) {
    showBox(*this, kTurnBox, entry.turnFlag);
    showItem(*this, kMediaPopup, entry.mediaType);
    showBox(*this, kCutBox, entry.cutFlag);
    for (const auto& [identifier, word] : kMitsubishiCutPopups)
        showItem(*this, identifier, entry.*word);
    DimCutPopups();
    PlaceCutPopups();
}

// Takes the hidden cut popups as well as the visible one, so the cuts set for the other media
// types are kept when the type changes.
void TMitsuMediaWindow::TakeEntry(tMitsubishiMediaPref& entry) {
    takeBox(*this, kTurnBox, entry.turnFlag);
    takeItem(*this, kMediaPopup, entry.mediaType);
    takeBox(*this, kCutBox, entry.cutFlag);
    for (const auto& [identifier, word] : kMitsubishiCutPopups)
        takeItem(*this, identifier, entry.*word);
}

// Table index 0 belongs to media type 2, hence the + 2: item 3 shows index 1, 'cutL', and hides
// the other three. Item 1 has no cut popup, so it hides all four. An item outside 1 to 5 leaves
// the visibility alone.
void TMitsuMediaWindow::PlaceCutPopups() {
    const auto* media = findSubViewAs<TPopup>(*this, kMediaPopup);
    if (!media || media->GetChosenItem() < 1 || media->GetChosenItem() > 5)
        return;
    for (size_t index = 0; index < kMitsubishiCutPopups.size(); ++index)
        if (auto* popup = findSubViewAs<TPopup>(*this, kMitsubishiCutPopups[index].first))
            popup->Show(media->GetChosenItem() == SInt16(index + 2));
}

// Works on all four popups, hidden ones too, so the one PlaceCutPopups shows next already has the
// right state. Without a 'cuth' box they are disabled.
void TMitsuMediaWindow::DimCutPopups() {
    const auto* cut = findSubViewAs<TCheckBox>(*this, kCutBox);
    for (const auto& [identifier, word] : kMitsubishiCutPopups)
        if (auto* popup = findSubViewAs<TPopup>(*this, identifier))
            popup->SetEnabled(cut && cut->IsOn());
}

// A source that is no view gets identifier 0 and goes to the base class. Events from 'type' and
// 'cuth' end here and do not reach TWindow.
void TMitsuMediaWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType from = view ? view->GetIdentifier() : 0;
    if (from == kMediaPopup)
        PlaceCutPopups();
    else if (from == kCutBox)
        DimCutPopups();
    else
        TWindow::DoEvent(eventNumber, source);
}

short mediaDialogViewOf(SInt16 printerType) {
    for (const auto& [type, view] : kDialogViews)
        if (type == printerType)
            return view;
    return 0;
}

// The slot is used as the index without subtracting 1, so entries must reach index 40, and entry 0
// is never edited here. The generic Mitsubishi branches off before the common table is asked for,
// because its entry has another type. A printer without a table gives false.
bool goToMediaSettingsWindow(SInt16 printerType, SInt16 slot) {
    const short view = mediaDialogViewOf(printerType);
    if (view == 0 || slot < 1 || slot > 40)
        return false;
    if (view == kGenericMitsubishiView)
        return poseOnEntry<TMitsuMediaWindow>(view, getMyMitsubishiPrefs()->entries[slot]);
    tDefaultMediaTypePref* table = getMediaPrefsOfPrinter(printerType);
    return table && poseOnEntry<TMediaSettingsWindow>(view, table->entries[slot]);
}

// The callback captures nothing: it gets the printer type when called, so the same function serves
// the whole table. Whether the dialog was confirmed is not passed on.
void installMediaSettingsDialogs() {
    for (const auto& [type, view] : kDialogViews)
        installMediaSettingsDialog(type,
                                   [](SInt16 printerType, SInt16 slot) { goToMediaSettingsWindow(printerType, slot); });
}
